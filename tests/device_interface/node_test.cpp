/*
 * Checks the node that describes a board to its callers: its pots, property items and pins. Tests
 * fill a tov_node::Node through its own type and read it through a const dqComponentNode
 * reference, so what is added on one side must appear on the other.
 */
#include "platform/tov_node/node.h"

#include <gtest/gtest.h>

#include "device_interface/converters.h"

namespace {

TEST(ComponentNode, AnswersForItselfWhatNoSubclassDoes) {
  const dqComponentNode node;
  EXPECT_EQ(node.Board(), nullptr);
  EXPECT_EQ(node.Oskel(), nullptr);
  EXPECT_STREQ(node.ADPlusPin(), "37");
  EXPECT_STREQ(node.ADGndPin(), "");
  EXPECT_EQ(node.DACGainCalVoltage(0), 0.0);
  EXPECT_FALSE(node.UsesCalFreq());
  // Works on a const node, as SelectTrimPot does below: constness does not freeze these settings.
  node.SetCalFreq(1);
  EXPECT_TRUE(node.UsesCalFreq());
}

class Node : public testing::Test {
 protected:
  dqBoard other_board_;  // So that the node's board is not number 0.
  dqBoard board_{/*board_type=*/77};
  // Members are built in the order declared, so the board must stand above the node that refers to
  // it, and the node above node_.
  tov_node::Node filled_{"UlvaskA", board_};
  const dqComponentNode& node_ = filled_;
};

TEST_F(Node, FollowsItsBoard) {
  // The converter is fitted after the node was built, so 4095, or 2^12 - 1, shows that the node
  // asks its board each time.
  board_.FitAI(12, 8);
  EXPECT_EQ(node_.MaxADCount(), 4095u);
  EXPECT_EQ(node_.BoardType(), 77);
  EXPECT_EQ(node_.BoardNumber(), board_.UserNum());
}

TEST_F(Node, MapsPotNumbersToIndexesAndAnUnknownNumberToNoPot) {
  // Pot numbers and indexes differ on purpose: 109 lands at index 0, and number 0 at index 1.
  filled_.AddPot(109, dqCalPot(1, 2, 9, 13, "R1"));
  filled_.AddPot(0, dqCalPot(dqTrimPot::kGain, 30, 4, 14, 13, "R2"));

  node_.SelectTrimPot(0);
  const dqCalPot& pot = *node_.GetCalPot(node_.SelectedPot());
  EXPECT_STREQ(pot.Label().c_str(), "R2");
  EXPECT_EQ(std::vector({pot.X(), pot.Y(), pot.Width(), pot.Height()}),
            std::vector({30u, 4u, 14u, 13u}));
  EXPECT_EQ(dqTrimPot{pot.TrimType()}, dqTrimPot::kGain);
  EXPECT_EQ(node_.GetCalPot(0)->TrimType(), 0u);

  node_.SelectTrimPot(109);
  EXPECT_EQ(node_.SelectedPot(), 0u);
  // 1 is a valid index but no pot's number. The selection then lies at or past CalPotCount, so
  // compare the two before passing it to GetCalPot.
  node_.SelectTrimPot(1);
  EXPECT_GE(node_.SelectedPot(), node_.CalPotCount());
}

TEST_F(Node, FindsPropertyItemsByTheirId) {
  filled_.AddList(dq::kADRangeProperty, {dq::kBip10Volts});
  filled_.AddSwitch(dq::kFirstSSHChannelProperty, true);
  filled_.AddSwitch(dq::kFirstSSHChannelProperty + 1, false);
  // Adding a list under an id already used replaces the first one: four additions leave three
  // properties, and this list has two items, not three.
  filled_.AddList(dq::kADRangeProperty, {dq::kBip5Volts, dq::kUni10Volts});

  EXPECT_EQ(node_.PropertyCount(), 3u);
  EXPECT_EQ(node_.GetPropertyItemByID(dq::kDACRangeProperty), nullptr);
  // Plain numbers instead of the constants, so a change to a constant's value fails here.
  EXPECT_TRUE(node_.GetPropertyItemByID(1400)->IsSet());
  EXPECT_FALSE(node_.GetPropertyItemByID(1401)->IsSet());
  const auto* list = dynamic_cast<dqBoardComboBoxItem*>(node_.GetPropertyItemByID(19968));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getItemListSize(), 2);
  EXPECT_STREQ(list->getItemText(1).c_str(), "0-10 Volts");
  EXPECT_EQ(list->getItemData(1), 100);
}

TEST_F(Node, NamesThePinsThatItHasAndNoOthers) {
  tov_node::Connector connector;
  connector.AddPin(dq::kFirstOutputSignal + 1, 21, "V1");
  // The non-const accessor returns a reference to the node's pointer. The node does not own the
  // connector, which must live as long as it is looked up.
  filled_.TestConnector() = &connector;
  filled_.dac_plus_pins = {"9", "27"};

  EXPECT_STREQ(node_.DACPlusPin(1), "27");
  // Index 2 is past the two names given and yields an empty text. Likewise, an unknown signal
  // yields pin 0, which has an empty name.
  EXPECT_STREQ(node_.DACPlusPin(2), "");
  EXPECT_EQ(node_.TestConnector()->FindPinNum(401, 1), 21);
  EXPECT_STREQ(node_.TestConnector()->FindPinName(21), "V1");
  EXPECT_EQ(node_.TestConnector()->FindPinNum(402, 1), 0);
  EXPECT_STREQ(node_.TestConnector()->FindPinName(0), "");
}

}  // namespace
