#pragma once

#include <optional>
#include <string>
#include <vector>

#include "usb_net_auto/channel_cal/channel_engine.h"

// The input stage of the HobrinK and the older USB devices: eight single-ended inputs on +/-10 V,
// which pair up to four differential channels with eight ranges. Inputs 2c and 2c + 1 are the high
// and low side of differential channel c, and bit c of a mask selects both input c and channel c.
namespace twelve_bit {

constexpr int kInputs = 8;
constexpr int kPairs = 4;
constexpr double kMidScale = 2048;
constexpr double kCalVolts = 2.5;

// In the order of the steps and of the coefficients.
constexpr int kDifferentialRanges[] = {dq::kBip20Volts,   dq::kBip10Volts,  dq::kBip5Volts,
                                       dq::kBip4Volts,    dq::kBip2_5Volts, dq::kBip2Volts,
                                       dq::kBip1_25Volts, dq::kBip1Volts};

// Both tables start with the single-ended inputs. The differential channels then have an offset for
// each range, and one gain for all.
constexpr int kOffsetCount = 40;
constexpr int kGainCount = 12;
constexpr int ChannelOfCoefficient(int index) { return index < kInputs ? index : index % kPairs; }

// All offsets, then the single-ended gain, then the differential one on this range.
std::vector<CalStep> Steps(int differential_gain_range);

// On the devices with numbered screw terminals, every third of which is ground.
constexpr int PinOf(int input) { return input + input / 2 + 1; }

// Names for the lists of terminals in the prompts.
using TerminalName = std::string (*)(int input);
std::string SelectedInputs(int mask, TerminalName name);
std::string SelectedHighInputs(int mask, TerminalName name);
std::string SelectedLowInputs(int mask, TerminalName name);

// The prompts, each of which returns ui::kOk or ui::kCancel.

// Shows `instructions` in a message box.
int AskToConnect(const std::string& instructions);
int AskForPinsAtCal(int mask);
// Asks for the low sides too if there are `ground_pins`, and nothing if no pair is selected.
int AskForPinPairs(int mask, const std::optional<std::string>& ground_pins);

}  // namespace twelve_bit
