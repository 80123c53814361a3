#pragma once

#include <cstdint>

#include "pci_auto/devices/trim_pots.h"
#include "pci_auto/glumar/glumar_engine.h"

// The engine of the 16-bit GlumarCw. The input's coarse offset is trimmed by a DAC of its own, and
// its gain and fine offset by a dual pot. Each output has all four trims.
//
// The coarse offset of a bipolar range is never searched: it keeps its stored code. The unipolar
// searches make one attempt, and aim at a ground that reads just above 0.
class dqGlumarCwBoard : public GlumarEngine {
 public:
  dqGlumarCwBoard(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // Drives the output that the control word has chosen.
  void WriteDAC(std::uint16_t code) override;

 protected:
  std::int32_t CalBipolarADOffset(InputCodes codes, bool keep_start) override;
  std::int32_t CalBipolarADGain(InputCodes codes, bool keep_start) override;
  std::int32_t CalUnipolarADOffset(InputCodes codes, bool keep_start) override;
  std::int32_t CalUnipolarADGain(InputCodes codes, bool keep_start) override;
  std::int32_t TrimOutput() override;
  void WriteInputTrims(InputCodes codes) override;
  void LogFailedSearch(const char* search, int iteration) const override;

 private:
  struct OutputOffsetSearch;

  std::int32_t CalDACCoarseGain();
  std::int32_t CalDACFineGain();
  std::int32_t CalDACCoarseOffset();
  std::int32_t CalDACFineOffset();
  std::int32_t CalDACCoarseOffsetUnipolar();
  std::int32_t CalDACFineOffsetUnipolar();

  void SelectInputSource(unsigned source);
  // Grounds the input and writes the gain before the fine offset.
  void LoadGroundedInput(InputCodes codes);
  double ReadWithCoarseOffset(std::uint8_t code);
  double ReadWithFineOffset(std::uint8_t code);
  // Raises the ground clear of code 0, so that a slope can be measured from it.
  SearchEnd RaiseUnipolarGround();
  SearchEnd SearchGain(const GainProbe& probe, std::uint8_t start);
  SearchEnd RefineUnipolarOffset(std::uint8_t start);
  // Writes the output's trims that come before `searched` from their cells, the others mid-scale.
  void WriteOutputTrimsBefore(OutputTrim searched);
  std::int32_t SearchOutputOffset(const OutputOffsetSearch& row);

  dqPCIAD8402 input_pot_;
  dqPCIDAC08 coarse_offset_dac_;
  // From a range's unipolar gain search to its offset search: a code at which ground reads about 5.
  std::uint8_t unipolar_coarse_start_ = 0;
};
