/*
 * Drives a page of three steps on a plain board and checks when it starts, stops, stores and
 * closes. The page notes each step's digit and an S for the store in the fixture, so a full run
 * reads "012S". The tests set what step 1 or the store returns, or script a user who waits for a
 * step's text and then acts.
 */
#include <gmock/gmock.h>

#include "framework/result_texts.h"
#include "framework/step_run_page.h"
#include "platform/system/clock.h"
#include "tests/support/plain_board.h"
#include "tests/support/runs.h"

namespace {

using ui::action::Press;

// A run of three steps that notes what it does.
class StepRun : public testing::Test {
 protected:
  class Page : public StepRunPage {
   public:
    Page(const dqComponentNode* node, StepRun& test) : StepRunPage(node, 166, "Run"), test_(test) {}

   private:
    void Calibrate() override {
      test_.started_after_ = sys::TickCount() - opened_;
      DivideProgress(3);
      ShowCancel();
      // A result of 0 lets the run go on. Only step 1 can be made to fail, so a failed run reads
      // "01", which shows that step 2 never began.
      RunSteps(3, [this](int step) {
        ShowStep(std::to_string(step));
        test_.done_ += std::to_string(step);
        return step == 1 ? test_.second_result_ : 0;
      });
      // The comma notes the S before the result is returned, so even a store that fails leaves its
      // mark.
      Conclude([this] { return test_.done_ += "S", test_.store_result_; });
      FinishAndClose();
    }

    StepRun& test_;
    // Taken when the page is constructed, so the difference read in Calibrate is the time from
    // opening to the start of the run.
    std::uint32_t opened_ = sys::TickCount();
  };

  // Clears the notes but not the two preset results, which stay in force for a second run in the
  // same test.
  host::Transcript Run(const sim::Routine& script = {}) {
    done_.clear();
    return test::Drive(
        board_, [this](const dqComponentNode& node) { result_ = Page(&node, *this).DoModal(); },
        script);
  }

  static void AwaitStep(sim::Technician& user, const char* step) {
    user.WaitUntil([=](const ui::WindowView& window) {
      return window.Item(StepRunPage::kStepText).text == step;
    });
  }

  test::PlainBoard board_;
  int second_result_ = 0;
  int store_result_ = 0;
  std::string done_;
  std::uint32_t started_after_ = 0;
  int result_ = -1;
};

TEST_F(StepRun, WaitsForOkOnlyWhileTheNodeShowsDialogs) {
  for (const bool shown : {true, false}) {
    board_.node().ShowCalibrationDialogs(shown);
    EXPECT_TRUE(Run().Said("Calibration Complete..."));
    EXPECT_EQ(done_, "012S");
    // The page waits 1500 ms before it starts when dialogs are shown and 500 ms when they are not;
    // in the second case it also closes by itself, with result 0.
    EXPECT_EQ(started_after_, shown ? 1500U : 500U);
    EXPECT_EQ(result_, shown ? ui::kOk : 0);
  }
}

TEST_F(StepRun, NeverShowsSuccessAfterAFailedStepOrStore) {
  store_result_ = kStoreFailed;
  host::Transcript transcript = Run();
  EXPECT_TRUE(transcript.Said("Calibration Incomplete...\nError in writing cal factors to NvRAM."));
  EXPECT_FALSE(transcript.Said("Calibration Complete"));

  // The store is still set to fail, but the run ends at step 1: the message is that of the step,
  // and no S is noted.
  second_result_ = 0x0203;
  transcript = Run();
  EXPECT_TRUE(transcript.Said("Calibration Incomplete...\nMin bipolar offset code reached."));
  EXPECT_EQ(done_, "01");
}

TEST_F(StepRun, StopsForYesAndGoesOnForNo) {
  for (const int answer : {ui::kYes, ui::kNo}) {
    Run([&](sim::Technician& user) {
      AwaitStep(user, "1");
      user.Click(ui::kCancel);
      EXPECT_THAT(user.Look().Text(), testing::HasSubstr("Do you wish to quit?"));
      user.Click(answer);
    });
    // Step 1 has already noted its digit when the user clicks, so Yes leaves "01" and only step 2
    // and the store are dropped.
    EXPECT_EQ(done_, answer == ui::kYes ? "01" : "012S");
  }
}

TEST_F(StepRun, StoresNothingAfterAQuitMessageEvenAtTheLastStep) {
  const auto transcript = Run([](sim::Technician& user) {
    AwaitStep(user, "2");
    user.Do(ui::action::Quit{});
  });
  EXPECT_EQ(done_, "012");
  EXPECT_EQ(host::StatedOutcome(transcript), host::Outcome::kCancelled);
}

TEST_F(StepRun, DoesNotStartUnderneathTheQuitQuestion) {
  Run([](sim::Technician& user) {
    // The question is left standing for a while before the Yes, and no step may begin behind it in
    // that time.
    user.Do(Press{ui::Key::kEscape});
    user.Wait(5);
    user.Click(ui::kYes);
  });
  EXPECT_EQ(done_, "");
}

TEST_F(StepRun, ClosesWithoutAQuestionOnceFinished) {
  board_.node().ShowCalibrationDialogs(true);
  const auto transcript = Run([](sim::Technician& user) {
    // A visible OK button with the focus marks the end of the run; Escape before that would bring
    // up the quit question.
    user.WaitUntil([](const ui::WindowView& window) {
      return window.Item(ui::kOk).focused && window.Item(ui::kOk).visible;
    });
    user.Do(Press{ui::Key::kEscape});
  });
  EXPECT_THAT(transcript.Messages(), testing::IsEmpty());
  EXPECT_EQ(result_, ui::kCancel);
}

}  // namespace
