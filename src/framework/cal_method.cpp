/*
 * Turns a range code and a converter's resolution into the voltages that a calibration works with.
 * Codes come from the board's configuration or from a dialog of the page manager, and one table
 * resolves them. LookUpInputRange and LookUpOutputRange set MaxCode first, then VoltRangeMinMax
 * fills the voltage members. The step and half-scale helpers read those shared members, so they
 * describe the range looked up last and need a successful lookup before them.
 */
#include "framework/cal_method.h"

#include <algorithm>
#include <cmath>

#include "device_interface/board.h"
#include "framework/configuration.h"
#include "framework/page_manager.h"
#include "platform/ui/message_box.h"

namespace {

// The span has its own column because it is not always twice the full scale: the row of 1.67 goes
// with 3.333. It also marks the kind of range, since a value above 0 means bipolar.
struct RangeRow {
  int code;
  double full_scale;
  double bipolar_span;  // 0 for a unipolar range.
  const char* name;
};

constexpr RangeRow kRanges[] = {
    {0, 5, 10, "+/-5 Volts"},
    {1, 10, 20, "+/-10 Volts"},
    {2, 2.5, 5, "+/-2.5 Volts"},
    {3, 1.25, 2.5, "+/-1.25 Volts"},
    {4, 1, 2, "+/-1 Volts"},
    {5, 0.625, 1.25, "+/-.625 Volts"},
    {6, 0.5, 1, "+/-.5 Volts"},
    {7, 0.1, 0.2, "+/-.1 Volts"},
    {8, 0.05, 0.1, "+/-.05 Volts"},
    {9, 0.01, 0.02, "+/-.01 Volts"},
    {10, 0.005, 0.01, "+/-.005 Volts"},
    {11, 1.67, 3.333, "+/-1.67 Volts"},
    {100, 10, 0, "0-10 Volts"},
    {101, 5, 0, "0-5 Volts"},
    {102, 2.5, 0, "0-2.5 Volts"},
    {103, 2, 0, "0-2 Volts"},
    {104, 1.25, 0, "0-1.25 Volts"},
    {105, 1, 0, "0-1 Volts"},
    {106, 0.1, 0, "0-.1 Volts"},
    {107, 0.01, 0, "0-.01 Volts"},
    {109, 1.67, 0, "0-1.67 Volts"},
};

const RangeRow* FindRange(int code) {
  const auto* row = std::ranges::find(kRanges, code, &RangeRow::code);
  return row == std::end(kRanges) ? nullptr : row;
}

// 1 with the range, or 0 after a message.
int ReadRange(const dqComponentNode& node, int item, int device, unsigned& range) {
  const auto setting = ConfigItem(node, item, device);
  // Assigned only after a successful read, so the caller's range survives a failure.
  if (setting) range = *setting;
  return setting.has_value() ? 1 : 0;
}

}  // namespace

std::optional<VoltLimits> NominalLimits(int range_code) {
  const RangeRow* row = FindRange(range_code);
  if (row == nullptr) return std::nullopt;
  return VoltLimits{row->bipolar_span > 0 ? -row->full_scale : 0, row->full_scale};
}

const char* RangeName(int range_code) {
  const RangeRow* row = FindRange(range_code);
  return row == nullptr ? nullptr : row->name;
}

dqCalMethod::dqCalMethod(const dqComponentNode* node)
    : Node(node), PageManager(std::make_unique<dqOldCalPageManager>(node)) {}

// Defined here rather than in the header, where the page manager is only forward-declared and
// unique_ptr could not delete it.
dqCalMethod::~dqCalMethod() = default;

int dqCalMethod::DACRange(int chan, unsigned& range) {
  return ReadRange(*Node, dq::kItemDACRange, chan, range);
}

int dqCalMethod::SelectDACChannel(unsigned& chan, unsigned& range) {
  if (PageManager->SetDACChannel(chan) != 1) return 0;
  return ReadRange(*Node, dq::kItemDACRange, static_cast<int>(chan), range);
}

int dqCalMethod::ADRange(unsigned& range, int dev) {
  return ReadRange(*Node, dq::kItemADRange, dev, range);
}

// At 4096 counts, code 0 gives -5 V and 5 - 10/4096 = 4.99756 V, and code 100 gives 0 V and 4095 *
// 10 / 4096 = 9.99756 V. For an unknown code the result only reflects the MinVolts of an earlier
// call, so it cannot serve as an error sign.
int dqCalMethod::VoltRangeMinMax(int range_code, unsigned counts, dqString& name) {
  const RangeRow* row = FindRange(range_code);
  if (row == nullptr) {
    ui::ShowMessage("Unknown voltage range (VoltRangeMinMax())");
    return MinVolts < 0;
  }
  const double codes = static_cast<std::int32_t>(counts);
  FullScaleVolts = row->full_scale;
  if (row->bipolar_span > 0) {
    MinVolts = -FullScaleVolts;
    TopVolts = FullScaleVolts - row->bipolar_span / codes;
  } else {
    MinVolts = 0;
    TopVolts = (codes - 1) * FullScaleVolts / codes;
  }
  name = row->name;
  return MinVolts < 0;
}

double dqCalMethod::RoundUpLeadingDigit(double x) {
  if (!std::isfinite(x) || x <= 0) return 0.0;
  int decades = 0;
  for (; x < 1; ++decades) x *= 10;
  return (std::trunc(x) + 1) / std::pow(10.0, decades);
}

int dqCalMethod::IsEven(unsigned n) { return n % 2 == 0; }

dqOldCalPageManager& dqCalMethod::Pages() const {
  // Valid because the constructor creates a dqOldCalPageManager. Putting another kind of manager
  // into PageManager would make this unchecked cast undefined.
  return static_cast<dqOldCalPageManager&>(*PageManager);
}

void dqCalMethod::SetResolution(unsigned bits) {
  // 12 bits give 4095. The shift is done in 64 bits because shifting a 32-bit one by 32 would be
  // undefined; larger counts are cut to 32.
  MaxCode = static_cast<std::uint32_t>((std::uint64_t{1} << std::min(bits, 32U)) - 1);
}

std::optional<VoltRange> dqCalMethod::LookUpRange(unsigned code) {
  dqString name;
  const bool bipolar = VoltRangeMinMax(code, MaxCode + 1, name);
  // The table is asked again because the return value of VoltRangeMinMax does not tell an unknown
  // code from a known one. The message has been shown by then.
  if (FindRange(code) == nullptr) return std::nullopt;
  return VoltRange{code, name.c_str(), bipolar, MaxCode, TopVolts};
}

std::optional<VoltRange> dqCalMethod::LookUpInputRange(unsigned code) {
  const dqComponentNode* reader = Node->Oskel() != nullptr ? Node->Parent() : Node;
  // MaxCode stays at this resolution even if the lookup then fails.
  SetResolution(reader->Board()->AIBitness());
  return LookUpRange(code);
}

std::optional<VoltRange> dqCalMethod::LookUpOutputRange(unsigned code) {
  SetResolution(Node->Board()->AOBitness());
  return LookUpRange(code);
}

std::optional<VoltRange> dqCalMethod::AskInputRange() {
  unsigned code = 0;
  return PageManager->SetADRange(code) ? LookUpInputRange(code) : std::nullopt;
}

std::optional<VoltRange> dqCalMethod::AskInputRange(std::string note) {
  unsigned code = 0;
  return Pages().SetADRangeMsg(note, code) ? LookUpInputRange(code) : std::nullopt;
}

// On the +/-5 V range at 12 bits this is 9.99756 * 5 / 4096, about 0.0122 V.
double dqCalMethod::FiveSteps() const { return (TopVolts - MinVolts) * 5 / (MaxCode + 1); }

double dqCalMethod::FiveStepsOfFloatSpan() const {
  const double span = static_cast<float>(TopVolts - MinVolts);
  return span * 5 / (MaxCode + 1);
}

double dqCalMethod::HalfScaleVolts() const {
  // TopVolts lies MaxCode steps above MinVolts, so the division yields one step. For 0-10 V at 12
  // bits that is 9.99756 / 4095 * 2048 = 5 V. MinVolts is not added, so the result is a voltage
  // only where the range starts at 0.
  const unsigned mid_code = (MaxCode + 1) / 2;
  return (TopVolts - MinVolts) / MaxCode * mid_code;
}
