/*
 * Lays out the calibration steps for the twelve-bit input stage and words the prompts that ask for
 * its rewiring. A channel mask becomes a list of terminal names through Selected, the AskFor
 * functions build their text around such lists, and AskToConnect shows it and returns the user's
 * answer.
 */
#include "usb_net_auto/channel_cal/twelve_bit_inputs.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace twelve_bit {
namespace {

template <class Name>
std::string Selected(int mask, int count, const char* separator, Name name) {
  std::string list;
  for (int channel = 0; channel < count; ++channel) {
    // The separator goes in only once the list has an entry, so gaps in the mask leave no stray
    // commas: mask 5 names channels 0 and 2.
    if ((mask >> channel & 1) != 0) list += (list.empty() ? "" : separator) + name(channel);
  }
  return list;
}

// Input 2 is on pin 2 + 1 + 1 = 4, and input 7 on pin 11.
std::string PinNumber(int input) { return std::to_string(PinOf(input)); }

}  // namespace

std::vector<CalStep> Steps(int differential_gain_range) {
  using enum CalStep::Kind;
  using enum CalStep::Mode;
  // Makes 1 + 8 offset steps and 2 gain steps. The offsets fill 8 + 8 * 4 = 40 coefficients and
  // the gains 8 + 4 = 12, as in kOffsetCount and kGainCount.
  std::vector<CalStep> steps = {{kOffset, kSingleEnded, dq::kBip10Volts}};
  for (const int range : kDifferentialRanges) steps.push_back({kOffset, kDifferential, range});
  steps.push_back({kGain, kSingleEnded, dq::kBip10Volts});
  steps.push_back({kGain, kDifferential, differential_gain_range});
  return steps;
}

std::string SelectedInputs(int mask, TerminalName name) {
  return Selected(mask, kInputs, ",", name);
}

std::string SelectedHighInputs(int mask, TerminalName name) {
  // Mask bit 1 is pair 1, with input 2 as its high side and input 3 as its low side.
  return Selected(mask, kPairs, ", ", [&](int pair) { return name(2 * pair); });
}

std::string SelectedLowInputs(int mask, TerminalName name) {
  return Selected(mask, kPairs, ", ", [&](int pair) { return name(2 * pair + 1); });
}

int AskToConnect(const std::string& instructions) {
  return ui::ShowMessage(instructions + "Press 'OK' when ready to continue.\n",
                         "Update Input Connections", ui::Buttons::kOkCancel,
                         ui::Icon::kExclamation);
}

int AskForPinsAtCal(int mask) {
  return AskToConnect("Please connect analog input pins: " + SelectedInputs(mask, PinNumber) +
                      "\nto the CAL output (pin 16)\n\n");
}

int AskForPinPairs(int mask, const std::optional<std::string>& ground_pins) {
  const std::string high = SelectedHighInputs(mask, PinNumber);
  // Only bits 0 to 3 count here, so a mask of 0xF0 also asks for nothing.
  if (high.empty()) return ui::kOk;
  std::string text = "Please connect analog channel high input pins: " + high +
                     "\nto the CAL output (pin 16).\n\n";
  if (ground_pins) {
    text += "Also, Please connect analog channel low input pins: " +
            SelectedLowInputs(mask, PinNumber) +
            "\n to one or more ground pins (pins: " + *ground_pins + ").\n\n";
  }
  return AskToConnect(text);
}

}  // namespace twelve_bit
