#include "pci_auto/morvek/morvek_page.h"

#include <utility>

#include "device_interface/log_stream.h"
#include "pci_auto/morvek/morvek_models.h"
#include "platform/system/text.h"

namespace {

template <class Engine>
std::unique_ptr<dqCalMorvek> Make(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay) {
  return std::make_unique<Engine>(board, addresses, delay);
}

constexpr struct {
  int board_type;
  std::unique_ptr<dqCalMorvek> (*make)(dqBoard*, dqPCIAddressHelper*, DQDelay*);
} kModels[] = {
    {0x20, Make<dqCalMorvekBn>}, {0x21, Make<dqCalMorvekKn>}, {0x22, Make<dqCalMorvekTn>},
    {0x23, Make<dqCalMorvekBw>}, {0x24, Make<dqCalMorvekKw>}, {0x25, Make<dqCalMorvekTw>},
};

}  // namespace

dqCalMorvekPropertyPage::dqCalMorvekPropertyPage(const dqComponentNode* node, int template_id,
                                                 std::string caption)
    : dqPCIADCalPropertyPage(node, template_id, std::move(caption)) {
  status_text_ =
      "Automatic D/A Calibration in progress..."
      "\n\nThis process will take a few minutes to complete.";
}

std::unique_ptr<dqCalMorvek> dqCalMorvekPropertyPage::CreateEngine(
    int board_type, dqPCIAddressHelper* addresses) const {
  for (const auto& model : kModels) {
    if (model.board_type == board_type) {
      return model.make(Node->Board(), addresses, DQDelay::Instance());
    }
  }
  return nullptr;
}

void dqCalMorvekPropertyPage::Calibrate() {
  aborted_ = false;
  dqWCalPCIAddressHelper addresses = BoardAddresses();
  const auto engine = CreateEngine(Node->Board()->GetBoardType(), &addresses);
  if (engine == nullptr) {
    ConcludeNothingToRun();
    return Finish();
  }

  const int steps = engine->outputs() * dqCalMorvek::kRanges;
  SetUpProgress(steps, 1);
  ShowCancel();
  for (unsigned output = 0; output < engine->outputs(); ++output) engine->InitDAC(output);
  RunSteps(steps, [&](int step) {
    return CalibrateOutput(*engine, step / dqCalMorvek::kRanges, step % dqCalMorvek::kRanges);
  });
  if (ResultCode != kCalOk) PumpBetweenSteps();  // Here a Cancel outranks the step that failed.
  const Ending ending =
      Conclude([&] { return engine->StoreDACCoefficients() == 0 ? kCalOk : kStoreFailed; });
  if (ending != Ending::kCancelled) Finish();
}

std::int32_t dqCalMorvekPropertyPage::CalibrateOutput(dqCalMorvek& engine, int output,
                                                      unsigned range) {
  const char* const name = engine.RangeName(range);
  LogStepBanner();
  lout(kLogStep) << "Calibrating DAC" << output << " " << name << " Range...";
  ShowStep(sys::Format("Calibrating DAC%d %s Range....", output, name));
  const std::uint32_t result = engine.DoDACCal(output, range);
  GetProgressCtrl().StepIt();
  lout(kLogSummary) << "...DAC" << output << " " << name << " : "
                    << (result == 0 ? "SUCCESS" : "FAILURE") << endl
                    << endl;
  return static_cast<std::int32_t>(result);
}

void dqCalMorvekPropertyPage::ShowFailureMessage() {
  // A step's result always has its 0x80 bit set, so that it cannot be taken for this one.
  if (ResultCode == kStoreFailed) return StepRunPage::ShowFailureMessage();
  ShowTexts(kIncompleteText,
            sys::Format("DAC%d Range=%d ", ResultCode >> 8 & 0xFF, ResultCode >> 16 & 0xFF));
}
