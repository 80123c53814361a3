/*
 * Builds the messages that tell the user how a calibration or an undo ended.
 */
#include "framework/result_texts.h"

#include "platform/system/text.h"

const char* FailureText(std::int32_t result) {
  // Only the low byte holds the reason: 0x0203 is read as 3, kMinBipolarOffset, whatever the place
  // in the upper bytes.
  switch (result & 0xFF) {
    case kMaxBipolarOffset:
      return "Max bipolar offset code reached.";
    case kMinBipolarOffset:
      return "Min bipolar offset code reached.";
    case kMaxBipolarGain:
      return "Max bipolar gain code reached.";
    case kMinBipolarGain:
      return "Min bipolar gain code reached.";
    case kMaxUnipolarOffset:
      return "Max unipolar offset code reached.";
    case kMinUnipolarOffset:
      return "Min unipolar offset code reached.";
    case kMaxUnipolarGain:
      return "Max unipolar gain code reached.";
    case kMinUnipolarGain:
      return "Min unipolar gain code reached.";
    case kStoreFailed:
      return "Error in writing cal factors to NvRAM.";
    // kCalOk would end up here too, so test for success before asking for a text.
    default:
      return kNoConvergenceText;
  }
}

std::string NotPutBackText(const std::string& device_message, const std::string& what,
                           const std::string& stays) {
  return sys::Format("%s\n\n%s could not be put back: %s.", device_message.c_str(), what.c_str(),
                     stays.c_str());
}

std::string ListText(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last item gets " and " and those between get a comma: three items give "a, b and c". One
    // item stands alone, and an empty list gives an empty string.
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}
