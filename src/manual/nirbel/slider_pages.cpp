#include "manual/nirbel/slider_pages.h"

#include <optional>
#include <string>
#include <utility>

#include "framework/display_controls.h"
#include "platform/system/text.h"

namespace {

enum Control {
  kExpectedValue = 1058,
  kInstruction = 1103,
  kSlider = 1118,
  kSliderLabel = 1119,
  kHint = 1121,
  kTrimValue = 1122,
};

constexpr NirbelSliderPage::Trim kOffsetTrim{210, 0.0, 0.1, 0x7F90, 0x8070, 0x10, "offset"};
constexpr NirbelSliderPage::Trim kGainTrim{212, 10.0, 19.608, 0xFC78, 0xFD58, 0x11, "gain"};

// What is added to a trim's command.
constexpr std::uint16_t kOnBoardWithCurrentOutputs = 0x10;
constexpr std::uint16_t kForCurrentOutputs = 2;

constexpr int kStepsPerTick = 32;
constexpr int kStepsPerPage = 8;

}  // namespace

dqNirbelOffsetPage::dqNirbelOffsetPage(const dqComponentNode* node, NirbelOutputs outputs)
    : NirbelSliderPage(node, outputs, kOffsetTrim) {}

dqNirbelGainPage::dqNirbelGainPage(const dqComponentNode* node, NirbelOutputs outputs)
    : NirbelSliderPage(node, outputs, kGainTrim) {}

NirbelSliderPage::NirbelSliderPage(const dqComponentNode* node, NirbelOutputs outputs,
                                   const Trim& trim)
    : dqNirbelPropertyPage(node, trim.template_id, outputs), trim_(trim) {}

bool NirbelSliderPage::OnInitDialog() {
  dqNirbelPropertyPage::OnInitDialog();
  UseSheetFont({kInstruction, kHint, kSliderLabel, kTrimValue});
  const ui::Trackbar slider = Slider(kSlider);
  slider.SetRange(trim_.lowest, trim_.highest);
  slider.SetTickFrequency(kStepsPerTick);
  slider.SetPageSize(kStepsPerPage);
  slider.SetLineSize(1);
  ReadTrimValue();
  return true;
}

bool NirbelSliderPage::OnSetActive() {
  const int range = sheet().range;
  SetTarget(range);
  std::uint16_t code = 0;
  if (!Failed(node_->Board()->FromEngUnits(range, static_cast<float>(target_), &code))) {
    DriveOutputs(sheet().channel, range, code);
  }

  const dqDVMCtrl display(Item(kExpectedValue));
  display.SetValue(static_cast<float>(target_));
  display.SetUnits(range == NirbelOutputs::kCurrentRange ? "mA" : "Volts");
  ShowTrimValue();
  return dqNirbelPropertyPage::OnSetActive();
}

void NirbelSliderPage::OnCancel() { PutBack(); }

// A put-back whose select fails leaves the trim as it was; one whose data fails may have reached
// it. A trim is put back only where it reads back what it held.
std::vector<std::string> NirbelSliderPage::PutBack() {
  WhileClosing(true);
  std::vector<std::string> put_back;
  for (const auto& [command, held] : std::exchange(moved_, {})) {
    const std::string name = TrimName(command);
    const std::uint16_t first = first_read_.at(command);
    const auto undo = [&](bool surely) {
      return Undo{"The " + name,
                  surely ? "they keep its new setting" : "they may keep its new setting"};
    };
    if (!WriteRegister(kSelect, command, undo(held)) ||
        !WriteRegister(kTrimData, first, undo(false))) {
      continue;
    }
    const std::optional<std::uint16_t> now = ReadRegister(kReadBack, undo(false));
    if (!now) continue;
    if (*now != first) {
      Report(sys::Format("The %s could not be put back: it reads back %u, where it held %u.",
                         name.c_str(), unsigned{*now}, unsigned{first}));
      continue;
    }
    put_back.push_back(name);
  }
  return put_back;
}

std::string NirbelSliderPage::TrimName(std::uint16_t command) const {
  const bool current = outputs_.current != 0 && (command & kForCurrentOutputs) != 0;
  return sys::Format("%s trim of the %s outputs", trim_.name, current ? "current" : "voltage");
}

// A thumb that is being dragged takes effect when the mouse lets it go.
void NirbelSliderPage::OnScroll(int /*id*/, ui::ScrollCode code) {
  using enum ui::ScrollCode;
  if (code != kThumbPosition && code != kThumbTrack && code != kEndTrack) ApplySlider();
}

void NirbelSliderPage::OnMouseReleased(int /*id*/) { ApplySlider(); }

void NirbelSliderPage::SetTarget(int range) {
  target_ = range == NirbelOutputs::kCurrentRange ? trim_.target_milliamps : trim_.target_volts;
}

// A trim that cannot be read is never put back.
void NirbelSliderPage::ReadTrimValue() {
  if (!WriteRegister(kSelect, Command())) return;
  const auto value = ReadRegister(kReadBack);
  if (!value) return;
  trim_value_ = *value;
  first_read_.try_emplace(Command(), trim_value_);
  ShowTrimValue();
}

std::uint16_t NirbelSliderPage::Command() const {
  return trim_.command + (outputs_.current != 0 ? kOnBoardWithCurrentOutputs : 0) +
         (sheet().range == NirbelOutputs::kCurrentRange ? kForCurrentOutputs : 0);
}

// A write whose select fails does not reach the trim. One whose data fails may have, and Cancel
// therefore puts it back. A trim whose value is not known could not be.
void NirbelSliderPage::ApplySlider() {
  const std::uint16_t command = Command();
  if (!first_read_.contains(command)) return;
  trim_value_ = static_cast<std::uint16_t>(Slider(kSlider).Position());
  ShowTrimValue();
  if (!WriteRegister(kSelect, command)) return;
  const bool held = WriteRegister(kTrimData, trim_value_);
  moved_[command] = held;
}

void NirbelSliderPage::ShowTrimValue() const {
  Slider(kSlider).SetPosition(trim_value_);
  Item(kTrimValue).SetText(std::to_string(trim_value_));
}
