#pragma once

#include <array>

namespace sim {

// What one code more does to each trim's quantity. A dead trim has 0.
struct GlumarTrimSteps {
  double input_coarse_offset;  // Counts, alike on all ranges.
  double input_fine_offset;
  double input_gain;  // Fractions of the slope.
  double output_coarse_gain;
  double output_fine_gain;
  double output_coarse_offset;  // Volts.
  double output_fine_offset;
};

// The sizes between which a board's hidden errors are drawn, in the units of their trims.
struct GlumarErrorSizes {
  struct Size {
    double least;
    double most;
  };

  Size input_offset;           // Of the converter, and so common to all ranges.
  double input_offset_spread;  // Each range and polarity lies up to this far from that.
  Size input_gain;             // Any two ranges' lie apart, and so do any two outputs'.
  Size output_gain;
  Size output_offset;
};

// How close the calibration promises to come: the half-widths of its narrowest windows.
struct GlumarWindows {
  double input_bipolar_zero;  // Counts.
  double input_unipolar_zero;
  double input_gain;  // Fractions of the slope.
  double output_gain;
  double output_zero;              // Counts of the input range that measures it.
  double output_zero_range_volts;  // That range's full scale.
  bool output_zero_range_is_trimmed;
};

struct GlumarModel {
  enum class Trims {
    kGainPot,  // An AD7376 for the input's gain; its offsets on channels 6 and 7 of the DAC8800.
    kDualPot,  // A DAC08 and an AD8402 for the input; the outputs have the whole DAC8800.
  };
  enum class OutputData {
    kRegisterEach,
    kChosenByControlWord,
  };

  const char* name;
  int board_type;
  int bits;
  Trims trims;
  OutputData output_data;
  std::array<double, 4> range_gains;
  std::array<double, 5> reference_volts;  // Nominal. Each board stores what its own measure.
  GlumarTrimSteps steps;
  GlumarErrorSizes errors;
  GlumarWindows windows;
};

GlumarModel GlumarB();
GlumarModel GlumarA();
GlumarModel GlumarCn();
GlumarModel GlumarCw();

}  // namespace sim
