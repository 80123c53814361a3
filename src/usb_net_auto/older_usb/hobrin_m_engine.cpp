/*
 * Adapts the older USB engine to a variant that is recognised by a tag in device memory. The
 * constructor reads the tag once, and tagged_ then steers everything else: which channels a step
 * measures, which coefficients are written and what the user is told to wire. Without the tag,
 * steps, coefficient selection and the ground prompt go to the base class.
 */
#include "usb_net_auto/older_usb/hobrin_m_engine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "usb_net_auto/channel_cal/twelve_bit_inputs.h"

namespace {

constexpr int kTagAddress = 0x1FD0;

// One bit for each channel: 0x45 selects channels 0, 2 and 6, and 0x04 selects channel 2 alone.
constexpr int TaggedMask(bool differential) { return differential ? 0x04 : 0x45; }

// Nothing where the tag cannot be read.
std::optional<bool> HasTag(const DeviceMemory& memory) {
  std::array<std::uint8_t, 16> bytes{};
  if (!memory.ReadBytes(kTagAddress, bytes)) return std::nullopt;
  // The text ends at the first zero byte, or after all 16 bytes if there is none. The tag may
  // stand anywhere in it.
  const std::string text(bytes.begin(), std::ranges::find(bytes, 0));
  return text.find("xsDT") != std::string::npos;
}

}  // namespace

dqHobrinMCal::dqHobrinMCal(dqUSBBoard* board, DQDelay* delay) : dqUSBBoardCal(board, delay) {
  const std::optional<bool> tagged = HasTag(memory_);
  // A tag that cannot be read is noted, and the device is then handled as untagged.
  if (!tagged) NoteFailedRead("Tag");
  tagged_ = tagged.value_or(false);
}

int dqHobrinMCal::CalibrateStep(int step) {
  // The mask must be in place before the base class runs the step, because the modes use different
  // channels. HasStep guards the index into steps_.
  if (tagged_ && HasStep(step)) SetChannelMask(TaggedMask(steps_[step].differential()));
  return dqUSBBoardCal::CalibrateStep(step);
}

// Each part of the tables goes under the mask that it was measured with.
bool dqHobrinMCal::IsCoefficientWritten(int index) const {
  if (!tagged_) return dqUSBBoardCal::IsCoefficientWritten(index);
  // Does not use channel_mask_, which holds only the mask of the latest step. Channel 6 is written
  // in the single-ended part, as 0x45 >> 6 is 1, but not in the differential part, as 0x04 >> 6 is
  // 0.
  return (TaggedMask(index >= twelve_bit::kInputs) >> ChannelOfCoefficient(index) & 1) != 0;
}

int dqHobrinMCal::PromptGround() {
  if (!tagged_) return dqUSBBoardCal::PromptGround();
  return ground_prompt_.Once("CONNECT ALL TO GND", [] {
    return twelve_bit::AskToConnect(
        "Please connect all analog input channels to one or more ground pins.\n"
        "Analog input pins: 1 4 7 8 10\n"
        "Ground pins: 3 6 9 12\n\n");
  });
}

int dqHobrinMCal::PromptAllToCal() {
  return all_to_cal_prompt_.Once("CONNECT ALL TO CAL",
                                 [this] { return twelve_bit::AskForPinsAtCal(channel_mask_); });
}

int dqHobrinMCal::PromptOddToGround() {
  return odd_to_ground_prompt_.Once("CONNECT ODD TO GND", [this] {
    // The tagged variant's low side has been at ground since the first step.
    if (tagged_) return twelve_bit::AskForPinPairs(channel_mask_, std::nullopt);
    return twelve_bit::AskForPinPairs(channel_mask_, "3 6 9 12");
  });
}
