/*
 * Calibrates inputs whose gain grows tenfold from range to range, with one table supplying each
 * range's name, gain and reference sources. Ranges 0 to 2 leave the unipolar offset to the base
 * class. Range 3 takes its target from the noise at ground: GetNumOfBins measures it with the
 * offset raised, then SearchGround moves the coarse and after it the fine offset until the noise
 * seen matches. The readings counted come from QuickReadADC, which polls the ports directly and
 * relies on a settled source.
 */
#include "pci_auto/glumar/glumar_a.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

#include "device_interface/log_stream.h"
#include "pci_auto/engine/glumar_registers.h"
#include "platform/system/bus.h"

namespace {

struct InputRange {
  const char* name;
  std::uint16_t gain;
  std::uint8_t reference;
  std::uint8_t unipolar_low_source;
};

constexpr InputRange kRanges[] = {
    {"10 Volt", 1, 1, 5},
    {"1 Volt", 10, 4, 5},
    {"0.1 Volt", 100, 3, 5},
    {"0.01 Volt", 1000, 5, 0},
};
constexpr InputRange kNoRange = {"", 1, 1, 5};
constexpr unsigned kMostSensitiveRange = 3;

constexpr std::uint32_t kQuickSettleDelay = 250;
constexpr std::uint32_t kShortSettleDelay = 800;
constexpr int kQuickPolls = 1000;

constexpr int kBins = 160;
constexpr int kCountedReadings = 500;
constexpr int kMostReadings = 5000;

const InputRange& RangeOf(unsigned range) {
  return range < std::size(kRanges) ? kRanges[range] : kNoRange;
}

}  // namespace

const char* dqGlumarABoard::ADRangeName(unsigned range) const { return RangeOf(range).name; }

std::uint8_t dqGlumarABoard::RangeCalSource(unsigned range) const {
  return RangeOf(range).reference;
}

std::uint8_t dqGlumarABoard::UnipolarLowSource(unsigned range) const {
  return RangeOf(range).unipolar_low_source;
}

std::uint16_t dqGlumarABoard::RangeGain() const { return RangeOf(ADRange()).gain; }

double dqGlumarABoard::DACSpan(double high, double low) const {
  // The 5 V outputs, ranges 0 and 2, fill half of the 10 V range that measures them.
  return (high - low) * (dacRangeBits % 2 == 0 ? 2 : 1);
}

double dqGlumarABoard::QuickReadADC(unsigned samples) {
  sys::Ports& ports = sys::Use<sys::Ports>();
  delay->Delay(kQuickSettleDelay);
  double sum = 0;
  for (unsigned sample = 0; sample < samples; ++sample) {
    StartADConversion();
    board->Routw(BADR[2] + glumar::kADData, 0);
    int polls = 0;
    for (bool ended = false; !ended && polls <= kQuickPolls; ++polls) {
      ended = (ports.In16(BADR[1] + glumar::kADControl) & glumar::kEndOfConversion) != 0;
      delay->Delay(1);
    }
    if (polls > kQuickPolls) lout(kLogFailure) << "No EOC during QuickReadADC!!!" << endl;
    sum += ports.In16(BADR[2] + glumar::kADData);
  }
  lout(kLogStep) << "ad_value = " << sum / samples << endl;
  return sum / samples;
}

// Readings of 160 and more use up tries but are not counted. With `relative`, 300 readings of 10,
// 150 of 11 and 50 of 8 make 10 the main bin; the 8s count as 10, so the result is 5150 / 500 - 10
// = 0.3. If two bins tie, the lower is the main one.
std::optional<double> dqGlumarABoard::GetNumOfBins(bool relative) {
  const TabIt scope = EnterSearch("dqGlumarABoard::GetNumOfBins");
  std::array<int, kBins> bins{};
  int counted = 0;
  // Each quick reading would log a line, up to 5000 of them. The former state is put back before
  // either return.
  const bool was_logging = enable_logging(false);
  ReadADC(1);  // Lets the converter settle.
  for (int taken = 0; counted < kCountedReadings && taken < kMostReadings; ++taken) {
    const double reading = QuickReadADC(1);
    if (reading >= kBins) continue;
    ++bins[Truncate(reading)];
    ++counted;
  }
  enable_logging(was_logging);
  if (counted < kCountedReadings) return std::nullopt;

  const int main_bin = std::ranges::max_element(bins) - bins.begin();
  lout(kLogStep) << "Main Bin = " << main_bin << endl;
  const int floor = relative ? main_bin : 0;
  double sum = 0;
  for (int bin = 0; bin < kBins; ++bin) sum += std::max(bin, floor) * bins[bin];
  const double average = sum / kCountedReadings - floor;
  lout(kLogStep) << "return TargetAverage = " << average << endl;
  return average;
}

std::int32_t dqGlumarABoard::CalUnipolarADOffset(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarABoard::CalUnipolarADOffset");
  if (ADRange() < kMostSensitiveRange) {
    return dqGlumarBBoard::CalUnipolarADOffset(codes, keep_start);
  }

  settleDelay = kShortSettleDelay;  // For the rest of the run too.
  const float reference = ReadReferenceVoltage(calCode);
  lout(kLogStep) << "HiVRef = " << reference << endl;
  lout(kLogStep) << "LoVRef = " << 0.0 << endl;
  lout(kLogStep) << "gainTarget = " << kCountsPerVolt << endl;
  lout(kLogStep) << "gain = " << RangeGain() << endl << endl;
  const GainProbe probe = ProbeAgainst(kGround, reference, 0);
  if (!probe.Usable()) return kDidNotConverge;

  // A higher code lowers the reading, so code 0 lifts the noise away from count 0, where its lower
  // side would be cut off. The target has to be measured in this state, before the searches move
  // the trim.
  SelectSource(trim_dac_, kGround);
  trim_dac_.Write(kCoarseChannel, 0);
  trim_dac_.Write(kFineChannel, kMidScale);
  const std::optional<double> target = GetNumOfBins(true);
  if (!target) return kDidNotConverge;
  lout(kLogStep) << "NumTargetAverage = " << *target << endl << endl;

  lout(kLogStep) << "Initial offsetCode = " << kMidScale << endl;
  const SearchEnd coarse =
      SearchGround(kCoarseChannel, Window::Around(*target, 0.5), "offsetCode=");
  lout(kLogStep) << "Final offsetCode = " << coarse.code << endl << endl;
  // The step limit accepts, so this happens only when GetNumOfBins ran out of readings.
  if (!coarse.converged) return kDidNotConverge;
  codes.coarse = coarse.code;

  lout(kLogStep) << "adjusting fine offsetCode..." << endl;
  const SearchEnd fine =
      SearchGround(kFineChannel, Window::Around(*target, 0.1), "fine offsetCode=");
  lout(kLogStep) << "Final fine offsetCode = " << fine.code << endl;
  if (!fine.converged) return kDidNotConverge;
  codes.fine = fine.code;

  lout(kLogStep) << "Checking gain..." << endl;
  return CheckUnipolarTrims(codes, probe, 0.1);
}

// A missing average becomes NaN, which ends the search unconverged. An average of 0 becomes minus
// infinity: with a target of 0.3 and a tolerance of 0.5 the window runs from -0.2 to 0.8 and would
// accept the 0, whereas minus infinity moves the code down and raises the offset.
SearchEnd dqGlumarABoard::SearchGround(std::uint8_t channel, Window window,
                                       const char* code_label) {
  const auto measure = [&](unsigned code) {
    trim_dac_.Write(channel, code);
    const std::optional<double> average = GetNumOfBins(false);
    lout(kLogStep) << code_label << code << endl;
    if (!average) return std::numeric_limits<double>::quiet_NaN();
    // A quiet board's window takes in 0, but a ground of which nothing shows may lie any way below.
    return *average > 0 ? *average : -std::numeric_limits<double>::infinity();
  };
  return StepSearch{measure, window, Sense::kLowers, kTopCode, StepLimit::AcceptAfter(255)}.From(
      kMidScale);
}
