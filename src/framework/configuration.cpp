/*
 * Reads board settings through the device library and turns its error numbers into empty results,
 * with or without a message box.
 */
#include "framework/configuration.h"

#include "platform/ui/message_box.h"

std::optional<int> ReadConfigItem(const dqComponentNode& node, int item, int device, int info_type,
                                  int& error) {
  int value = 0;
  // Set on success too, so the caller's earlier error number does not survive.
  error = dqGetConfig(info_type, node.BoardNumber(), device, item, &value);
  if (error != dq::kNoError) return std::nullopt;
  return value;
}

std::optional<int> ConfigItem(const dqComponentNode& node, int item, int device, int info_type) {
  int error = dq::kNoError;
  const auto value = ReadConfigItem(node, item, device, info_type, error);
  return ShownUnlessRead(value, error);
}

std::string DeviceMessage(int error) {
  // Zeroed and one longer than the library's message size, so the text ends in a null even when
  // the message fills it.
  char text[dq::kErrMsgSize + 1] = {};
  dqGetErrMsg(error, text);
  return text;
}

std::optional<int> ShownUnlessRead(std::optional<int> value, int error) {
  if (!value) ui::ShowMessage(DeviceMessage(error));
  return value;
}
