/*
 * Scripts a technician through the output calibration sheet of a simulated board and checks what
 * reached the board. A script picks outputs on the first page and moves the offset and gain
 * sliders on the next two; the board logs its bus writes as text, holds the output codes and the
 * stored trims, and can fail chosen calls. The tests compare the order of those writes, the trims
 * left behind and the messages shown. The undo tests fail a call after trims have been moved and
 * compare the board with an untouched one built from the same arguments.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "sim/nirbel/nirbel_board.h"
#include "tests/support/runs.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using ui::action::Choose;
using ui::action::Drag;
using ui::action::Press;
using ui::action::SelectTab;
using Writes = std::vector<std::string>;

// Identifiers of the sheet's controls. The pages share one slider and one expected value, so what
// these stand for depends on the selected tab.
constexpr int kList = 1015;
constexpr int kExpectedValue = 1058;
constexpr int kVoltage = 1088;
constexpr int kCurrent = 1089;
constexpr int kPositiveLead = 1108;
constexpr int kNegativeLead = 1114;
constexpr int kSlider = 1118;
constexpr int kTrimValue = 1122;

const host::Procedure& Row(const char* model) {
  return test::ProcedureOf(model, sim::Section::kOutput);
}

// The writes that an action causes.
Writes WritesOf(sim::NirbelBoard& board, sim::Technician& user, const ui::Action& action) {
  // Clears the log first so that the result holds this action's writes alone. Earlier writes are
  // lost, so a test that needs the whole log must not use this helper.
  board.writes.clear();
  user.Do(action);
  return board.writes;
}

// A board with voltage outputs 0 to 3 and current outputs 4 to 7. The codes all differ, so that a
// code put back on the wrong output shows; outputs 2 and 3 hold the two end codes.
class NirbelQ : public testing::Test {
 protected:
  NirbelQ() { board_.codes = {0x1000, 0x1111, 0, 0xFFFF, 0x4444, 0x5555, 0x6666, 0x7777}; }
  void Drive(const sim::Routine& script) { test::Drive(board_, Row("NirbelQ").call, script); }

  sim::NirbelBoard board_{"NirbelQ", 4, 4, 1};
};

// A slider step is a pair of writes: register 8 selects the trim, register A carries the value.
// The select is repeated for every step, 0x10 for offset and 0x11 for gain. Page Down adds 8, from
// 0x7F90 to 0x7F98. On OK the outputs are put back before the pulse on register 0.
TEST(Nirbel, EveryCompletedMovementOfASliderReachesTheBoardOnce) {
  sim::NirbelBoard board("Nirbel", 2, 0, 1);
  test::Drive(board, Row("Nirbel").call, [&](sim::Technician& user) {
    const auto writes = [&](const ui::Action& action) { return WritesOf(board, user, action); };
    EXPECT_THAT(user.Look().Item(kList).items, ElementsAre("0", "1", "all"));
    user.Do(Choose{kList, 2});
    EXPECT_THAT(writes(SelectTab{1}),
                ElementsAre("reg 8=0x10", "out 0 (1)=0x8000", "out 1 (1)=0x8000"));
    EXPECT_THAT(writes(Press{ui::Key::kHome, kSlider}), ElementsAre("reg 8=0x10", "reg A=0x7F90"));
    EXPECT_THAT(writes(Press{ui::Key::kPageDown}), ElementsAre("reg 8=0x10", "reg A=0x7F98"));
    EXPECT_THAT(writes(Drag{kSlider, 0x8040}), ElementsAre("reg 8=0x10", "reg A=0x8040"));
    EXPECT_THAT(writes(SelectTab{2}),
                ElementsAre("reg 8=0x11", "out 0 (1)=0xFFFF", "out 1 (1)=0xFFFF"));
    EXPECT_THAT(writes(Press{ui::Key::kEnd, kSlider}), ElementsAre("reg 8=0x11", "reg A=0xFD58"));
    EXPECT_THAT(writes(ui::action::Click{ui::kOk}),
                ElementsAre("out 0 (1)=0x8000", "out 1 (1)=0x8000", "reg 0=0x0", "reg 0=0x80",
                            "reg 0=0x0"));
  });
}

// Visits each output by itself and returns to the first page, which must restore it before the
// next is chosen. Output 1 gets its 0x1111 back, while the 0 of output 2 and the 0xFFFF of output
// 3 come back as 0x8000.
TEST_F(NirbelQ, OutputsGetTheirCodesBackAndMidScaleForAnEndCode) {
  Drive([](sim::Technician& user) {
    for (const int type : {kVoltage, kCurrent}) {
      for (int entry = 0; entry < 4; ++entry) {
        user.Do(SelectTab{0});
        user.Click(type);
        user.Do(Choose{kList, entry});
        user.Do(SelectTab{2});
      }
    }
  });
  EXPECT_THAT(board_.codes,
              ElementsAre(0x1000, 0x1111, 0x8000, 0x8000, 0x4444, 0x5555, 0x6666, 0x7777));
}

// The value shown must follow both the type and the page: 0.1 mA for offset and 19.608 mA for
// gain.
TEST_F(NirbelQ, CurrentOutputsAreTrimmedJustInsideTheirRange) {
  Drive([](sim::Technician& user) {
    user.Click(kCurrent);
    for (const auto& [tab, milliamps] : {std::pair(1, 0.1F), std::pair(2, 19.608F)}) {
      user.Do(SelectTab{tab});
      EXPECT_FLOAT_EQ(user.Look().Item(kExpectedValue).value, milliamps);
    }
  });
}

// The old output must be restored before register 8 is switched to the other type, and with its
// own range, 1 for voltage and 204 for current; the range of the new type would give the code
// another level.
TEST_F(NirbelQ, AChangeOfTypeRestoresTheOldOutputsOnTheirOwnRange) {
  Drive([&](sim::Technician& user) {
    const auto choose = [&](int type) { return WritesOf(board_, user, ui::action::Click{type}); };
    user.Do(Choose{kList, 1});
    EXPECT_THAT(choose(kCurrent),
                ElementsAre("out 1 (1)=0x1111", "reg 8=0x4", "reg 8=0x22", "reg 8=0x23"));
    EXPECT_THAT(user.Look().Item(kList).items, ElementsAre("4", "5", "6", "7", "all"));
    EXPECT_EQ(user.Look().Item(kNegativeLead).text,
              "Connect the negative(-) lead of the Digital Ameter to AGND (pin#19).");

    // Entry 4 is "all" here, as the current list has four outputs before it.
    user.Do(Choose{kList, 4});
    EXPECT_EQ(user.Look().Item(kPositiveLead).text,
              "Connect the positive(+) lead of the Digital Ameter to all channels through "
              "resistive averaging circuit.");
    // After "all" the outputs get mid scale and not the codes that they held: output 4 had 0x4444
    // and gets 0x8000.
    EXPECT_THAT(choose(kVoltage),
                ElementsAre("out 4 (204)=0x8000", "out 5 (204)=0x8000", "out 6 (204)=0x8000",
                            "out 7 (204)=0x8000", "reg 8=0x0", "reg 8=0x20", "reg 8=0x21"));
  });
}

// Both endings run on the same board, so the second starts from what the first put back.
TEST_F(NirbelQ, CancelOrQuitPutsBackEveryMovedTrimBeforeTheClosingPulse) {
  const auto shipped = board_.Stored();
  for (const ui::Action& ending :
       std::vector<ui::Action>{ui::action::Click{ui::kCancel}, ui::action::Quit{}}) {
    Drive([&](sim::Technician& user) {
      // Voltage comes twice, so its trims are moved again after a change of type. The undo must go
      // back to the value before the first movement, not to the one found on the second visit.
      for (const int type : {kVoltage, kCurrent, kVoltage}) {
        user.Click(type);
        for (const int tab : {1, 2}) {
          user.Do(SelectTab{tab});
          user.Do(Press{ui::Key::kPageUp, kSlider});
        }
        user.Do(SelectTab{0});
      }
      // Shows that the trims really moved; without it the comparison after the sheet would pass
      // for a script that did nothing.
      EXPECT_NE(board_.Stored(), shipped);
      user.Do(ending);
    });
    EXPECT_EQ(board_.Stored(), shipped);
    // The pulse must be the last thing written, so a trim put back after it would fail here.
    EXPECT_THAT(Writes(board_.writes.end() - 3, board_.writes.end()),
                ElementsAre("reg 0=0x0", "reg 0=0x80", "reg 0=0x0"));
  }
}

// A failure cancels the sheet, or the user does, and a second strikes what the pages then do to
// undo: each trim and output that they moved is put back, or a message says which stays as moved.
TEST(NirbelQUndo, WhatCannotBePutBackIsNamed) {
  constexpr char kDeviceMessage[] = "The board does not respond.";
  // Never driven, so its stored trims are those that the other board started with.
  const sim::NirbelBoard shelf{"NirbelQ", 4, 4, 1};
  for (const bool user_cancels : {false, true}) {
    // Moves the second failure one call further on each round, to strike the undo at a different
    // write. Once it falls past the last call of the undo, everything must simply be back in
    // place.
    for (int then = 1; then <= 20; ++then) {
      SCOPED_TRACE(testing::Message() << (user_cancels ? "cancel, " : "failure, ") << then);
      sim::NirbelBoard board{"NirbelQ", 4, 4, 1};
      const auto codes = board.codes;
      const auto transcript = test::Drive(board, Row("NirbelQ").call, [&](sim::Technician& user) {
        user.Do(Choose{kList, 1});
        for (const int type : {kVoltage, kCurrent}) {
          user.Do(SelectTab{0});
          user.Click(type);
          for (const int tab : {1, 2}) {
            user.Do(SelectTab{tab});
            user.Do(Press{ui::Key::kPageUp, kSlider});
          }
        }
        // The first argument counts calls from here to the failing one, the second counts on from
        // that one to another, with 0 for none. With a cancel the user's click starts the undo and
        // only one call fails; otherwise call 1, the select of the slider step, starts it.
        board.FailCall(user_cancels ? then : 1, user_cancels ? 0 : then);
        user.Do(user_cancels ? ui::Action{ui::action::Click{ui::kCancel}}
                             : ui::Action{Press{ui::Key::kPageUp, kSlider}});
      });
      const std::vector<std::string> messages = transcript.Messages();
      // Both parts must stand in the same message, so that a bare device message does not pass for
      // one that names what was left.
      const auto says = [&](const std::string& words) {
        return std::ranges::any_of(messages, [&](const std::string& message) {
          return message.find(kDeviceMessage) != std::string::npos &&
                 message.find(words) != std::string::npos;
        });
      };
      // The step's select fails and so does the next call, which is the first of the undo. The
      // voltage offset was moved first and is the first put back, so it is the one named.
      if (!user_cancels && then == 1) {
        EXPECT_THAT(messages, ElementsAre(kDeviceMessage,
                                          std::string(kDeviceMessage) +
                                              "\n\nThe offset trim of the voltage outputs could "
                                              "not be put back: they keep its new setting."));
      }
      EXPECT_EQ(transcript.Result(ui::WindowView::Type::kSheet), ui::kCancel);
      // A message is demanded only where the board differs from the untouched one.
      if (board.Stored() != shelf.Stored()) {
        EXPECT_TRUE(says("trim of the")) << "a trim left moved";
      }
      if (board.codes != codes) {
        EXPECT_TRUE(says("could not be put back")) << "an output left";
      }
    }
  }
}

// A board that stops responding to writes from a moment on.
struct FailingNirbel : sim::NirbelBoard {
  FailingNirbel() : NirbelBoard("Nirbel", 2, 0, 1) {}
  const dqErrResult& AOut(int channel, int range, std::uint16_t code) override {
    // The base class is not reached while the board is dead, so neither an output nor a register
    // changes.
    return dead ? Fail(dq::kErrNotResponding) : NirbelBoard::AOut(channel, range, code);
  }
  const dqErrResult& Houtw(std::uint32_t port, std::uint16_t value) override {
    return dead ? Fail(dq::kErrNotResponding) : NirbelBoard::Houtw(port, value);
  }
  bool dead = false;
};

// Each failure is told once, and a trim is said to keep its new setting only where the board took
// it and nothing since can have touched it.
TEST(NirbelUndo, EachMessageIsToldOnceAndSaysOnlyWhatIsKnown) {
  const std::string device = "The board does not respond.";
  const std::string offset =
      device + "\n\nThe offset trim of the voltage outputs could not be put back: they ";
  const std::string output =
      device +
      "\n\nThe code of output 0 could not be put back: it may still hold the last "
      "level that it was driven to.";
  struct Case {
    const char* what;
    bool both_trims;  // Or the offset only.
    // Runs after the trims have been moved and just before the last action, so that calls are
    // counted from that action.
    std::function<void(FailingNirbel&)> strike;
    ui::Action last;
    // Compared in order and in full: an extra, missing or repeated message fails the case.
    std::vector<std::string> messages;
    bool trims_as_shipped;
  };
  const auto dies = [](FailingNirbel& board) { board.dead = true; };
  const auto fails = [](int n, int then) {
    return [=](FailingNirbel& board) { board.FailCall(n, then); };
  };
  const ui::Action cancel = ui::action::Click{ui::kCancel};
  const ui::Action ok = ui::action::Click{ui::kOk};
  // "Keep" is for a trim whose put-back never got past a failed select; "may keep" is for one
  // where a data write failed, since its value is then uncertain. Cancel puts the trims back
  // before the output, and OK starts with the output, which is why the two dead-board cases list
  // their messages in opposite order. In the last case OK writes output 0 as call 1, so call 2 is
  // the start of the pulse.
  const Case cases[] = {
      {"cancel on a dead board",
       false,
       dies,
       cancel,
       {offset + "keep its new setting.", output},
       false},
      {"OK on a dead board", false, dies, ok, {output, offset + "keep its new setting."}, false},
      {"a step's data fails, then its put-back's select",
       false,
       fails(2, 1),
       Press{ui::Key::kPageUp, kSlider},
       {device, offset + "may keep its new setting."},
       false},
      {"cancel, and the put-back's data fails",
       false,
       fails(2, 0),
       cancel,
       {offset + "may keep its new setting."},
       false},
      {"OK, and the closing pulse fails",
       true,
       fails(2, 0),
       ok,
       {device,
        "The offset trim of the voltage outputs and the gain trim of the voltage outputs were put "
        "back."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingNirbel board;
    const auto transcript = test::Drive(board, Row("Nirbel").call, [&](sim::Technician& user) {
      // Page 1 moves the offset trim and page 2 the gain trim.
      for (int tab = 1; tab <= (c.both_trims ? 2 : 1); ++tab) {
        user.Do(SelectTab{tab});
        user.Do(Press{ui::Key::kPageUp, kSlider});
      }
      c.strike(board);
      user.Do(c.last);
    });
    EXPECT_THAT(transcript.Messages(), testing::ElementsAreArray(c.messages));
    EXPECT_EQ(board.Stored() == FailingNirbel().Stored(), c.trims_as_shipped);
  }
}

// A put-back that the bus takes but the trim does not is no put-back: the trim is read back, after
// Cancel and after an OK that cannot end the sheet alike.
TEST(NirbelUndo, ATrimIsPutBackOnlyWhereItReadsBackWhatItHeld) {
  const ui::Action cancel = ui::action::Click{ui::kCancel};
  const ui::Action ok = ui::action::Click{ui::kOk};
  for (const bool by_ok : {false, true}) {
    SCOPED_TRACE(by_ok ? "OK" : "Cancel");
    FailingNirbel board;
    const auto transcript = test::Drive(board, Row("Nirbel").call, [&](sim::Technician& user) {
      user.Do(SelectTab{1});
      user.Do(Press{ui::Key::kPageUp, kSlider});
      // Set after the step, so that the trim stays at its moved value while the writes that should
      // undo it still succeed.
      board.trims_deaf = true;
      if (by_ok) board.FailCall(2);  // The closing pulse.
      user.Do(by_ok ? ok : cancel);
    });
    // Only the start is compared, as the value read back follows. The device message is not part
    // of it, since no call failed in the put-back.
    EXPECT_THAT(
        transcript.Messages(),
        testing::Contains(testing::StartsWith(
            "The offset trim of the voltage outputs could not be put back: it reads back ")));
    // Only one trim was moved, so a false claim of success would use the singular wording.
    EXPECT_THAT(transcript.Messages(),
                testing::Each(testing::Not(testing::HasSubstr("was put back"))));
    EXPECT_NE(board.Stored(), FailingNirbel().Stored());
  }
}

// Opening a trim's page may select it through register 8, but a write to register A would store a
// value that nobody chose.
TEST_F(NirbelQ, CancelWritesNoTrimThatWasNotMoved) {
  Drive([](sim::Technician& user) {
    user.Click(kCurrent);
    user.Do(SelectTab{1});
    user.Click(ui::kCancel);
  });
  EXPECT_THAT(board_.writes, testing::Not(testing::Contains(testing::StartsWith("reg A"))));
}

TEST_F(NirbelQ, ASliderIsFoundWhereItWasLeft) {
  Drive([&](sim::Technician& user) {
    user.Do(SelectTab{1});
    user.Do(Drag{kSlider, 32700});
    user.Do(SelectTab{2});
    user.Do(SelectTab{1});
    // The position 32700 is 0x7FBC, so one step to the right must write 0x7FBD. A slider that had
    // been reset on the way through the other page would write something else.
    EXPECT_EQ(user.Look().Item(kTrimValue).text, "32700");
    EXPECT_THAT(WritesOf(board_, user, Press{ui::Key::kRight, kSlider}),
                ElementsAre("reg 8=0x20", "reg A=0x7FBD"));
  });
}

// The fault puts the trim beyond the slider, so the technician has to give up. That is an ordinary
// cancel: no message, and the trims as they were.
TEST_F(NirbelQ, ABoardThatCannotBeTrimmedIsLeftAsItWas) {
  const auto shipped = board_.Stored();
  board_.Inject(sim::Fault::kTrimOutOfReach);
  const host::Report report = host::Calibrate(Row("NirbelQ"), board_);
  EXPECT_EQ(report.verdict, host::Verdict::kCancelled);
  EXPECT_THAT(report.transcript.Messages(), IsEmpty());
  EXPECT_EQ(board_.Stored(), shipped);
}

TEST(Nirbel, OnlyAPlainBoardHasItsPlaceInTheCaption) {
  struct : sim::NirbelBoard {
    using NirbelBoard::NirbelBoard;
    int SlotNum() const override { return -1; }
    std::uint8_t DevNum() const override { return 7; }
  } board("Nirbel", 2, 0, 1);
  // Opens a new sheet on each call, so the caption is made afresh after the board class has
  // changed.
  const auto title = [&] {
    return test::Drive(board, Row("Nirbel").call).entries.front().window.title;
  };
  EXPECT_EQ(title(), "Board Calibration: Nirbel(dev# 7)");
  board.node().SetBoardClass(1);
  EXPECT_EQ(title(), "Board Calibration: Nirbel");
}

}  // namespace
