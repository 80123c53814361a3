#include "manual/nirbel/slider_pages.h"

#include <string>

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

void NirbelSliderPage::PutBack() {
  WhileClosing(true);
  for (const auto& [command, value] : first_read_) {
    if (moved_.contains(command)) WriteTrim(command, value, TrimUndo(command));
  }
}

NirbelSliderPage::Undo NirbelSliderPage::TrimUndo(std::uint16_t command) const {
  const bool current = outputs_.current != 0 && (command & kForCurrentOutputs) != 0;
  return {sys::Format("The %s trim of the %s outputs", trim_.name, current ? "current" : "voltage"),
          "they keep its new setting"};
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

bool NirbelSliderPage::WriteTrim(std::uint16_t command, std::uint16_t value, const Undo& undo) {
  return WriteRegister(kSelect, command, undo) && WriteRegister(kTrimData, value, undo);
}

// A write that fails may have reached the trim, which Cancel therefore puts back. A trim whose
// value is not known could not be.
void NirbelSliderPage::ApplySlider() {
  if (!first_read_.contains(Command())) return;
  trim_value_ = static_cast<std::uint16_t>(Slider(kSlider).Position());
  moved_.insert(Command());
  WriteTrim(Command(), trim_value_);
  ShowTrimValue();
}

void NirbelSliderPage::ShowTrimValue() const {
  Slider(kSlider).SetPosition(trim_value_);
  Item(kTrimValue).SetText(std::to_string(trim_value_));
}
