/*
 * Opens the page manager's selection dialogs one at a time and checks what each returns and what
 * it leaves in the caller's variable. Selections() is the shared table: a row pairs a callable
 * that opens one dialog with a user's choice and the expected answers. Ask() runs a row against a
 * board, with the choice made or left out, and ends on the button given. The tests hold the
 * dialogs to one rule: 1 comes with a value, and 0 leaves the argument as it was.
 */
#include <gmock/gmock.h>

#include "device_interface/device_library.h"
#include "device_interface/property_items.h"
#include "framework/page_manager.h"
#include "tests/support/plain_board.h"
#include "tests/support/runs.h"

namespace {

using Manager = dqOldCalPageManager;
using ui::action::Choose;
using ui::action::Click;

// Preset in the argument before a dialog opens. No row expects it as an answer, so finding it
// afterwards shows that nothing was written.
constexpr unsigned kUntouched = 777;

struct Selection {
  const char* name;
  std::function<int(Manager&, unsigned&)> ask;
  std::optional<ui::Action> choice;  // Of something else than what the dialog opens on.
  unsigned first;
  unsigned chosen;
  bool list_comes_from_the_board = false;
};

// Adapts a member that takes some Value& to the table's unsigned. The preset 777 is cast to Value
// and back, so Value has to hold 777 unchanged or the Cancel checks would fail.
template <class Value>
std::function<int(Manager&, unsigned&)> Through(int (dqCalPageManager::*select)(Value&)) {
  return [select](Manager& pages, unsigned& answer) {
    auto value = static_cast<Value>(answer);
    const int result = (pages.*select)(value);
    answer = static_cast<unsigned>(value);
    return result;
  };
}

int ChannelAndRange(Manager& pages, unsigned& range) {
  unsigned channel = kUntouched;
  const int result = pages.SetDACChanRange(channel, range);
  // A row has room for one answer, so the channel is checked here: 0 after OK, still 777
  // otherwise.
  EXPECT_EQ(channel, result == 1 ? 0 : kUntouched);
  return result;
}

int RangeWithMessage(Manager& pages, unsigned& range) {
  std::string message = "Set the switches as chosen here.";
  return pages.SetADRangeMsg(message, range);
}

// The index in Choose counts from 0: {1009, 2} picks the third of FittedBoard's ranges 1, 11, 100,
// 109, 200, hence 100.
std::vector<Selection> Selections() {
  using Base = dqCalPageManager;
  return {
      {"input range", Through<unsigned>(&Base::SetADRange), Choose{1009, 2}, 1, 100, true},
      {"range with message", RangeWithMessage, Choose{1009, 2}, 1, 100, true},
      {"polarity", Through(&Base::SetADPolarity), Choose{1009, 1}, 0, 101, true},
      {"output channel", Through(&Base::SetDACChannel), Choose{1008, 2}, 0, 2, true},
      {"output range", ChannelAndRange, Choose{1010, 1}, 2, 102, true},
      {"fitted channel", Through(&Base::SetSSHChannel), Choose{1026, 1}, 2, 5, true},
      {"output type", Through(&Base::DACCalType), Choose{1019, 2}, 0, 2},
      {"current source", Through(&Base::SetCurrentRef), Choose{1017, 1}, 1, 2},
      {"bank", Through(&Base::SetOskelRange), Choose{1025, 1}, 0, 1},
      {"RTD", Through(&Base::SelectRTDConfig), Click{1028}, 1, 0},
      {"options", Through(&Base::SelectCalOptions), Click{1035}, 1, 3},
      {"reference", Through(&Base::GetVExtern), ui::action::Type{1018, "0.7e1 V"}, 0, 7},
      {"huge reference", Through(&Base::GetVExtern), ui::action::Type{1018, "1e39"}, 0, 0},
  };
}

struct FittedBoard : test::PlainBoard {
  FittedBoard() {
    FitAO(12, 4);
    DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, dq::kRangeNotFixed);
    own_node.AddList(dq::kADRangeProperty, {1, 11, 100, 109, 200});
    own_node.AddList(dq::kDACRangeProperty, {2, 102});
    own_node.AddList(dq::kADPolarityProperty, {0, 101});
    // Channel 1 is stored as false and is not offered. The list holds 2 and 5, so it opens on 2
    // and index 1 gives 5.
    for (const int channel : {1, 2, 5})
      own_node.AddSwitch(dq::kFirstSSHChannelProperty + channel, channel != 1);
  }
};

// The operation's result, and what it left in its argument.
std::pair<int, unsigned> Ask(sim::Board& board, const Selection& selection,
                             const std::optional<ui::Action>& choice, int button) {
  // No row expects -1, so it would show that the call never came back.
  std::pair<int, unsigned> answer{-1, kUntouched};
  const auto call = [&](const dqComponentNode& node) {
    Manager pages(&node);
    answer.first = selection.ask(pages, answer.second);
  };
  test::Drive(board, call, [&](sim::Technician& user) {
    if (choice) user.Do(*choice);
    user.Click(button);
  });
  return answer;
}

TEST(SelectionDialogs, HandOutTheChoiceOnlyForOk) {
  FittedBoard board;
  for (const Selection& selection : Selections()) {
    SCOPED_TRACE(selection.name);
    EXPECT_EQ(Ask(board, selection, std::nullopt, ui::kOk), std::pair(1, selection.first));
    EXPECT_EQ(Ask(board, selection, selection.choice, ui::kOk), std::pair(1, selection.chosen));
    EXPECT_EQ(Ask(board, selection, selection.choice, ui::kCancel), std::pair(0, kUntouched));
  }
}

TEST(SelectionDialogs, TakeOkOnAnEmptyListForCancel) {
  test::PlainBoard bare;
  bare.DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, dq::kRangeNotFixed);
  test::PlainBoard without_ranges;
  without_ranges.FitAO(12, 4);
  for (const Selection& selection : Selections()) {
    if (!selection.list_comes_from_the_board) continue;
    EXPECT_EQ(Ask(bare, selection, std::nullopt, ui::kOk), std::pair(0, kUntouched))
        << selection.name;
  }
  // With four outputs but no ranges there is a channel to give, and still the answer must be 0
  // with both arguments untouched.
  const Selection both{"channel and range", ChannelAndRange, std::nullopt, 0, 0};
  EXPECT_EQ(Ask(without_ranges, both, std::nullopt, ui::kOk), std::pair(0, kUntouched));
}

TEST(SelectionDialogs, OfferOnlyTheRangesOfTheBoardsPolarity) {
  const struct {
    int setting;
    std::size_t offered;
    unsigned first;
  } cases[] = {{-1, 5, 1}, {300, 2, 100}, {301, 2, 1}};
  for (const auto& [setting, offered, first] : cases) {
    FittedBoard board;
    // Replaces the setting made by FittedBoard. Of its five ranges, -1 keeps all, while 300 and
    // 301 keep two each, opening on 100 and on 1.
    board.DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, setting);
    unsigned range = kUntouched;
    const auto transcript =
        test::Drive(board, [&](const dqComponentNode& node) { Manager(&node).SetADRange(range); });
    EXPECT_EQ(transcript.entries.front().window.Item(1009).items.size(), offered);
    EXPECT_EQ(range, first);
  }
}

}  // namespace
