/*
 * Looks up settings in the configuration of the board above an expansion board's node. The lookups
 * dereference the parent without a test, so HasParentBoard must have held first. Item and channel
 * reads end in ReadConfigItem, and the forms without `error` pass its outcome on to
 * ShownUnlessRead.
 */
#include "manual/parent_board.h"

bool HasParentBoard(const dqComponentNode& node) {
  return node.Oskel() != nullptr && node.Parent() != nullptr;
}

std::optional<int> ParentRangeSetting(const dqComponentNode& node) {
  return ConfigItem(*node.Parent(), dq::kItemADRange);
}

unsigned ListedBipolarRange(const dqComponentNode& node) {
  // Null when the property is missing or is no combo box. The loop then does not run and +/-10 V
  // is the answer.
  const auto* ranges = dynamic_cast<const dqBoardComboBoxItem*>(
      node.Parent()->GetPropertyItemByID(dq::kADRangeProperty));
  for (int i = 0; ranges != nullptr && i < ranges->getItemListSize(); ++i) {
    if (ranges->getItemData(i) == dq::kBip5Volts) return dq::kBip5Volts;
  }
  return dq::kBip10Volts;
}

std::optional<int> ExpansionItem(const dqComponentNode& node, int item, int& error) {
  return ReadConfigItem(*node.Parent(), item, 0, dq::kExpansionInfo, error);
}

std::optional<int> ExpansionItem(const dqComponentNode& node, int item) {
  int error = dq::kNoError;
  const auto value = ExpansionItem(node, item, error);
  return ShownUnlessRead(value, error);
}

std::optional<int> ChannelItem(const dqComponentNode& node, int channel, int item, int& error) {
  // The parent numbers the channels of its expansion boards, so the board's first one is added: if
  // that is 16, channel 3 is read as 19.
  return ReadConfigItem(*node.Parent(), item, node.Oskel()->MinChan(0) + channel,
                        dq::kExpansionChannelInfo, error);
}

std::optional<int> ChannelItem(const dqComponentNode& node, int channel, int item) {
  int error = dq::kNoError;
  const auto value = ChannelItem(node, channel, item, error);
  return ShownUnlessRead(value, error);
}
