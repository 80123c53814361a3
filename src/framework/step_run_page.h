#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/auto_cal_page.h"

// A progress dialog whose run is a list of engine steps, followed by a store.
//
// It keeps the promises that all such runs share: nothing is stored after a cancel, a quit message
// or a failed step, and the success text appears only once the store has succeeded.
class StepRunPage : public dqAutoCalPropertyPage {
 public:
  static constexpr int kStepText = 1033;

  using dqAutoCalPropertyPage::dqAutoCalPropertyPage;

 protected:
  enum class Ending { kPassed, kFailed, kCancelled };

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  virtual void ShowSuccessMessage();
  virtual void ShowFailureMessage();

  // Sets the bar to reach its end after `count` steps, which must be at least one.
  void DivideProgress(int count);
  void ShowStep(const std::string& text);
  void ShowTexts(const std::string& status, const std::string& step);
  static void LogStepBanner();
  // Leaves a step's text on the screen long enough to be read.
  static void PauseAfterStep() { WaitMs(1500); }

  // Calls `step` with 0 to count - 1, keeping its result in ResultCode and pumping messages after
  // each. Stops at a failure or a cancel, also at one from an earlier call.
  // `after_pump` is told of each step that passed, unless a quit message followed it.
  void RunSteps(int count, const std::function<std::int32_t(int)>& step,
                const std::function<void(int)>& after_pump = {});
  // Returns false for a quit message, which cancels the run.
  bool PumpBetweenSteps();
  // Calls `store`, which returns 0 or a reason, if the steps have all passed. Then shows and logs
  // the outcome.
  Ending Conclude(const std::function<std::int32_t()>& store);
  // Takes the place of both, for a board without an engine or without steps.
  void ConcludeNothingToRun();
  // Finish; the dialog then closes by itself unless the node shows calibration dialogs, or Cancel
  // was pressed too late, whose presser must see how the run ended.
  void FinishAndClose();

  std::string StepText;
  std::int32_t ResultCode = 0;
};
