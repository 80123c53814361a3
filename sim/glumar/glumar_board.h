#pragma once

#include <array>
#include <cstdint>

#include "device_interface/converters.h"
#include "device_interface/pci_board.h"
#include "platform/system/bus.h"
#include "sim/board.h"
#include "sim/chips/amcc_nvram.h"
#include "sim/converter.h"
#include "sim/glumar/models.h"
#include "sim/glumar/trim_register.h"

namespace sim {

// A Glumar board with an NVRAM, at its ports: one converter with four ranges of either polarity,
// and two outputs of four ranges each. It is shipped with its references measured and every trim
// code at mid-scale.
//
// It is judged as the device library would use it, each range with its stored codes.
class GlumarBoard : public Board, public dqPCIBoardAMC, public sys::Ports {
 public:
  // What is wrong with one range, in the units of its trims.
  struct Errors {
    double offset;
    double gain;
  };

  GlumarBoard(const GlumarModel& model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  void WhilePluggedIn(const std::function<void()>& work) override;
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override;
  std::vector<std::uint8_t> Stored() const override { return nvram_.bytes(); }
  std::vector<StoredRegion> StoredRegions() const override { return {CalibrationMemory(Stored())}; }
  // The input's bipolar ranges are 0 to 3 and its unipolar ones 4 to 7.
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override { nvram_.bytes() = bytes; }
  bool Inject(Fault fault) override;
  bool MisstateReferences(double ratio) override;
  WriteLog* write_log() override { return &nvram_.log; }
  ReadFault* read_fault() override { return &nvram_.misread; }
  std::vector<std::vector<unsigned>> StoredReferences() const override;
  Converter* adc() override { return &converter_; }

  void Out8(std::uint32_t port, std::uint8_t value) override;
  void Out16(std::uint32_t port, std::uint16_t value) override;
  std::uint8_t In8(std::uint32_t port) override;
  std::uint16_t In16(std::uint32_t port) override;

  // For tests, which make further faults of these.
  Errors& input_errors(unsigned range, bool unipolar) { return input_errors_[unipolar][range]; }
  Errors& output_errors(unsigned output, unsigned range) { return output_errors_[output][range]; }
  GlumarTrimSteps& steps() { return steps_; }
  AmccNvram& nvram() { return nvram_; }
  const GlumarTrimRegister& trims() const { return trims_; }
  Converter& converter() { return converter_; }
  // From now on no conversion ends, and the data register keeps its last value.
  void StallConverter() { stalled_ = true; }
  // For searches whose windows lie below the noise of a reading: the dither runs evenly through
  // its range once in every `conversions`, so that as many conversions in a row average to the
  // level within half of one part in `conversions` of a count.
  void DitherEvenly(int conversions);
  // By how much the span of an output's range is off, as a fraction, with the codes now on its
  // trims.
  double OutputGainError(unsigned output, unsigned range) const;

 private:
  static constexpr unsigned kRanges = 4;
  static constexpr unsigned kOutputs = 2;

  struct InputCodes {
    unsigned coarse_offset;
    unsigned fine_offset;
    unsigned gain;
  };
  struct OutputCodes {
    unsigned coarse_gain;
    unsigned coarse_offset;
    unsigned fine_gain;
    unsigned fine_offset;
  };

  void DrawErrors(Random& random);
  void Ship(Random& random);

  void StartConversion();
  void WriteOutputData(std::uint32_t offset, std::uint16_t code);
  double SourceVolts() const;
  InputCodes LoadedInputCodes() const;
  OutputCodes LoadedOutputCodes(unsigned output) const;

  // The circuits.
  Span InputSpan(unsigned range, bool unipolar) const;
  double InputLevel(double volts, unsigned range, bool unipolar, InputCodes codes) const;
  double OutputVolts(double ideal_volts, unsigned output, unsigned range, OutputCodes codes) const;
  unsigned GainMidScale() const { return model_.trims == GlumarModel::Trims::kGainPot ? 64 : 128; }

  double WorstInputError() const;
  double WorstOutputError() const;

  const GlumarModel model_;
  tov_node::Node node_;
  GlumarTrimSteps steps_;
  std::array<std::array<Errors, kRanges>, 2> input_errors_;
  std::array<std::array<Errors, kRanges>, kOutputs> output_errors_;
  std::array<float, 5> references_;

  AmccNvram nvram_;
  GlumarTrimRegister trims_;
  Converter converter_;
  bool stalled_ = false;
  int even_dither_ = 0;
  int dithered_ = 0;
  std::uint16_t input_control_ = 0;
  std::uint16_t output_control_ = 0;
  std::uint16_t status_ = 0;
  std::uint16_t input_data_ = 0;
  std::array<std::uint16_t, kOutputs> output_data_{};
};

}  // namespace sim
