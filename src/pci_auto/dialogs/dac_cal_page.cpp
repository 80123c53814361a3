#include "pci_auto/dialogs/dac_cal_page.h"

#include <utility>

#include "device_interface/log_stream.h"
#include "platform/system/text.h"

namespace {

constexpr int kProgressEnd = 200;
constexpr unsigned kRangesPerPass = 2;

}  // namespace

dqPCIDACCalPropertyPage::dqPCIDACCalPropertyPage(const dqComponentNode* node, int template_id,
                                                 std::string caption)
    : dqPCIADCalPropertyPage(node, template_id, std::move(caption)) {
  status_text_ =
      "Automatic D/A Calibration in progress...\n"
      "\nThis process will take a few minutes to complete.\n"
      "\nFor best results, you may wish to Cancel and\n"
      "recalibrate the A/D's before proceeding if it has\n"
      "been a while since the A/D's have been calibrated.";
}

bool dqPCIDACCalPropertyPage::OnInitDialog() {
  const bool result = dqPCIADCalPropertyPage::OnInitDialog();
  SetUpProgress(kProgressEnd, 25);
  return result;
}

void dqPCIDACCalPropertyPage::Calibrate() {
  aborted_ = false;
  const auto engine =
      PrepareEngine({&dqPCIBoardCal::ApplyDACUpdate, &dqPCIBoardCal::ApplyVRefUpdate});
  const std::vector<Step> steps = engine != nullptr ? ListSteps(*engine) : std::vector<Step>{};
  if (steps.empty()) {
    ConcludeNothingToRun();
    return FinishAndClose();
  }

  const int count = static_cast<int>(steps.size());
  GetProgressCtrl().SetStep(kProgressEnd / count);
  ShowCancel();
  const auto run = [&](int index) {
    const Step step = steps[index];
    ShowStep(sys::Format("Calibrating DAC%d %s Range....", static_cast<int>(step.channel),
                         engine->DACRangeName(step.range)));
    return step.range < kRangesPerPass ? RunFirstPassStep(*engine, step)
                                       : RunSecondPassStep(*engine, step);
  };
  const auto log_second_pass = [&](int index) {
    const auto [channel, range] = steps[index];
    if (range >= kRangesPerPass) LogChannelOutcome(engine->DACRangeName(range), channel, "SUCCESS");
  };
  RunSteps(count, run, log_second_pass);
  Conclude([&] { return StoreResult(engine->StoreDACCoefficients()); });
  FinishAndClose();
}

std::vector<dqPCIDACCalPropertyPage::Step> dqPCIDACCalPropertyPage::ListSteps(
    const dqPCIBoardCal& engine) const {
  std::vector<Step> steps;
  for (const unsigned first : {0u, kRangesPerPass}) {
    for (unsigned channel = 0; channel < Node->Board()->AONumChans(); ++channel) {
      for (unsigned range = first; range < first + kRangesPerPass; ++range) {
        if (engine.IsDACRangeSupported(range)) steps.push_back({channel, range});
      }
    }
  }
  return steps;
}

std::int32_t dqPCIDACCalPropertyPage::RunFirstPassStep(dqPCIBoardCal& engine, Step step) {
  LogStepBanner();
  lout(kLogStep) << "Calibrating DAC" << step.channel << " " << engine.DACRangeName(step.range)
                 << " Range" << endl;
  const std::int32_t result = [&] {
    const ui::WaitCursor hourglass;
    return engine.DoDACCal(step.channel, step.range);
  }();
  GetProgressCtrl().StepIt();
  if (result == kCalOk && Node->ShowCalibrationDialogs()) PauseAfterStep();
  return result;
}

std::int32_t dqPCIDACCalPropertyPage::RunSecondPassStep(dqPCIBoardCal& engine, Step step) {
  const std::int32_t result = engine.DoDACCal(step.channel, step.range);
  if (result == kCalOk) GetProgressCtrl().StepIt();
  return result;
}
