#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "pci_auto/vemrin/vemrin_cal.h"

// The Vemrin boards whose input has one set of trims for all ranges: an offset before the gain
// stage, one after it, one for the unipolar ranges, and the gain. Each step sets one of the four.
//
// Every search is a bisection, after which long readings choose between the two last codes. The
// searches of the input ignore their argument.
class dqCalVemrinPrePostAdjust : public dqCalVemrinXX {
 public:
  std::int32_t DoADCal(unsigned step) override;
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  // Averages `samples` conversions, 8192 at the most.
  double ReadADC(unsigned samples) override { return ReadSamples(samples, AcqStartBits); }
  // An A/D coefficient file holds codes by range, which these boards do not have.
  bool ApplyADCUpdate() override { return false; }
  int StoreADCCoefficients() override;
  const char* ADRangeName(unsigned step) const override;
  const char* RangeNameSuffix() const override { return "."; }
  bool IsDACRangeSupported(unsigned range) const override;
  void ReadADCCoefficients() override;
  void ReadReferenceVoltages() override;
  // The one reference goes by the kinds of the two steps that use it. Any other index gives 0.
  float ReadReferenceVoltage(unsigned index) override;
  void CreateADCTrimDevice() override;
  double ADTarget(float volts) override;

  virtual std::int32_t CalADPostCoarseOffset(int);
  virtual std::int32_t CalADPostFineOffset(int);
  virtual std::int32_t CalADPreCoarseOffset(int);
  virtual std::int32_t CalADPreFineOffset(int);
  virtual std::int32_t CalADUniCoarseOffset(int);
  virtual std::int32_t CalADUniFineOffset(int);
  virtual std::int32_t CalADCoarseGain(int);
  virtual std::int32_t CalADFineGain(int);
  virtual std::int32_t CalDACoarseOffset();
  virtual std::int32_t CalDAFineOffset();
  virtual std::int32_t CalDACoarseGain();
  virtual std::int32_t CalDAFineGain();
  // The reference lies at the very top of its range. This moves the post-gain offset until ground
  // reads as `volts`, so that the reference does not clip, and returns the shift in counts.
  virtual double DownShift(double volts);
  // Put the engine's codes on the trim DACs.
  virtual void LoadADCoefficients() = 0;
  virtual void LoadDACoefficients(std::uint8_t range) = 0;
  virtual void TrimChannelMap() = 0;

 protected:
  // The calIndex of a step.
  enum Kind : std::uint8_t { kPreGainOffset, kPostGainOffset, kUnipolarOffset, kGain };
  // In the order in which the codes are stored, low byte first.
  enum Role {
    kPostFine,
    kPostCoarse,
    kPreFine,
    kPreCoarse,
    kGainFine,
    kGainCoarse,
    kUniFine,
    kUniCoarse,
    kRoles
  };

  static constexpr std::uint32_t kGroundSource = 6;
  static constexpr unsigned kShortReading = 1000;
  static constexpr unsigned kLongReading = 8000;

  // What a search writes to the trace.
  struct Words {
    const char* trim = "";
    const char* step = trim;
    const char* error = trim;
    const char* code = "offsetCode";
  };

  struct OutputSearch {
    enum class TargetLine { kCodeFirst, kTargetFirst, kNone };

    const char* scope;
    TrimKind trim;
    Sense sense;
    std::uint32_t settle = 50 * kMs;
    TargetLine target_line = TargetLine::kCodeFirst;
    const Words* words = nullptr;  // Where they are not the trim's usual ones.
  };

  struct OutputStep {
    // The outputs have a trim DAC of their own, and the input's stored codes are loaded afresh.
    bool loads_input_trims;
    bool unipolar_gain;  // The gain is measured on the 0 to 10 V range.
  };

  dqCalVemrinPrePostAdjust(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                           DQDelay* shared_delay);

  static std::vector<CalStep> UsualSteps();
  // Makes the trim DACs, logs what is stored and leaves every code at mid-scale.
  void CreateTrims();
  dqPCIDAC8804* AD8804() const { return dynamic_cast<dqPCIDAC8804*>(adcTrims.get()); }
  dqPCIDAC8804* DA8804() const { return dynamic_cast<dqPCIDAC8804*>(dacTrims.get()); }
  std::uint8_t ChannelOf(Role role) const;
  // On a trim DAC that the outputs have to themselves.
  static unsigned OutputChannel(unsigned output, TrimKind trim);
  // The source reaches the board with the next write to the A/D trim DAC.
  void RouteSource(std::uint32_t source);
  // Logs the write as `call`, the channel, the code and `close`.
  static void LoadTrim(dqPCIDAC8804& chip, unsigned channel, std::uint8_t code, const char* call,
                       const char* close);

  // Selects a step, and runs `searches` on it.
  std::int32_t RunInputStep(unsigned step, const std::function<std::int32_t()>& searches);
  // The coarse and the fine search of the selected step.
  std::int32_t TrimStep();
  std::int32_t RunOutputStep(unsigned channel, unsigned range, OutputStep how);

  std::int32_t TrimInput(const char* scope, Role role, const BisectionRule& rule);
  std::int32_t TrimOutput(const OutputSearch& search, dqPCIDAC8804& chip, unsigned channel);
  // Bisects the trims in turn towards `volts`, without keeping their codes.
  double ShiftOffset(double volts, const char* target_label, std::initializer_list<Role> roles,
                     Sense sense);

  std::uint16_t AcqStartBits = 0;
  std::uint16_t DATrimExtraBits = 0x400;
  std::array<std::uint8_t, kRoles> ADTrimCodes{};
  // Pre-gain, post-gain and unipolar offset, then the gain; each coarse and then fine.
  std::array<std::uint16_t, kRoles> TrimChannels{};
  // The channels of output 0, on the boards that trim their outputs with the A/D trim DAC.
  std::uint16_t DAFineOffsetTrimBase = 4;
  std::uint16_t DACoarseOffsetTrimBase = 5;
  std::uint16_t DAGainTrimBase = 6;
  unsigned bisection_samples_ = kShortReading;
  double gain_shift_volts_ = -0.0135;

 private:
  // One channel of a trim DAC, as a search drives it.
  struct Knob {
    dqPCIDAC8804& chip;
    std::uint8_t channel;
    Words words;
    std::uint32_t settle = 50 * kMs;
  };

  Knob InputKnob(Role role) const;
  double InputTarget(Role role);
  TrimBracket Bisect(const Knob& knob, const BisectionRule& rule, double target);
  std::uint8_t Search(const Knob& knob, const BisectionRule& rule, double target);
};
