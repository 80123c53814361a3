#include "pci_auto/dialogs/ad_cal_page.h"

#include <utility>

#include "device_interface/converters.h"
#include "device_interface/log_stream.h"
#include "device_interface/pci_board.h"
#include "pci_auto/engine/results.h"
#include "platform/system/text.h"

namespace {

// The JovarkKx models share three board types. The JovarkKo's engine has a type of its own, which
// no board reports.
constexpr int kFirstJovarkKxType = 53;
constexpr int kLastJovarkKxType = 55;
constexpr int kJovarkKoType = 106;

bool IsJovarkKo(const dqBoard* board) {
  const auto* jovark = dynamic_cast<const dqJovarkKx*>(board);
  return jovark != nullptr && jovark->IsJovarkKo();
}

}  // namespace

dqPCIADCalPropertyPage::dqPCIADCalPropertyPage(const dqComponentNode* node, int template_id,
                                               std::string caption)
    : StepRunPage(node, template_id, std::move(caption)) {
  status_text_ =
      "Automatic A/D Calibration in progress..."
      "\n\nThis process will take a few minutes to complete.";
}

bool dqPCIADCalPropertyPage::OnInitDialog() {
  const bool result = StepRunPage::OnInitDialog();
  SetUpProgress(100, 20);
  return result;
}

void dqPCIADCalPropertyPage::Calibrate() {
  aborted_ = false;
  const auto engine = PrepareEngine({&dqPCIBoardCal::ApplyADCUpdate, &dqPCIBoardCal::ApplyDACUpdate,
                                     &dqPCIBoardCal::ApplyVRefUpdate});
  if (engine == nullptr) {
    ConcludeNothingToRun();
    return FinishAndClose();
  }

  const int ranges = engine->lastRange - engine->firstRange + 1;
  DivideProgress(ranges);
  ShowCancel();
  RunSteps(ranges, [&](int step) { return CalibrateRange(*engine, engine->firstRange + step); });
  Conclude([&] {
    const int stored = engine->StoreADCCoefficients();
    // Even a store that failed may have changed some of the coefficients.
    Node->Board()->AI()->CalibrationChanged();
    return StoreResult(stored);
  });
  FinishAndClose();
}

void dqPCIADCalPropertyPage::ShowFailureMessage() {
  if ((ResultCode & 0xFF) != kImplausibleReference) return StepRunPage::ShowFailureMessage();
  ShowTexts(kIncompleteText,
            "A stored reference voltage is implausible. The new calibration was not stored.");
}

std::int32_t dqPCIADCalPropertyPage::CalibrateRange(dqPCIBoardCal& engine, unsigned range) {
  const std::string name = engine.ADRangeName(range);
  LogStepBanner();
  lout(kLogStep) << "Calibrating " << name << " Range...";
  ShowStep(sys::Format("Calibrating %s%s....", name.c_str(), engine.RangeNameSuffix()));
  const std::int32_t result = [&] {
    const ui::WaitCursor hourglass;
    return engine.DoADCal(range);
  }();
  GetProgressCtrl().StepIt();
  lout(kLogSummary) << name << " Range: " << (result == kCalOk ? "SUCCESS" : "FAILURE") << endl;
  if (result == kCalOk && Node->ShowCalibrationDialogs()) PauseAfterStep();
  return result;
}

dqWCalPCIAddressHelper dqPCIADCalPropertyPage::BoardAddresses() const {
  PciBaseAddresses addresses;
  for (unsigned i = 0; i < addresses.size(); ++i) addresses[i] = Node->Board()->BaseAddr(i);
  return dqWCalPCIAddressHelper(addresses);
}

std::unique_ptr<dqPCIBoardCal> dqPCIADCalPropertyPage::CreateUpdatedEngine(FileUpdates updates) {
  dqWCalPCIAddressHelper addresses = BoardAddresses();
  auto engine = CreateEngine(Node->Board()->GetBoardType(), &addresses);
  if (engine == nullptr) return nullptr;
  for (const auto update : updates) {
    (engine.get()->*update)();
    if (engine->fileStoreFailed) {
      ResultCode = kStoreFailed;
      break;
    }
  }
  return engine;
}

std::unique_ptr<dqPCIBoardCal> dqPCIADCalPropertyPage::PrepareEngine(FileUpdates updates) {
  auto engine = CreateUpdatedEngine(updates);
  const int type = Node->Board()->GetBoardType();
  if (type >= kFirstJovarkKxType && type <= kLastJovarkKxType && ResultCode == kCalOk) {
    // The whole group has one memory map, so the files that the first engine stored suit any model.
    engine.reset();
    dqWCalPCIAddressHelper addresses = BoardAddresses();
    engine = CreateEngine(IsJovarkKo(Node->Board()) ? kJovarkKoType : type, &addresses);
  }
  if (engine != nullptr && Node->CalFreq() > 0) engine->rate = Node->CalFreq();
  return engine;
}

void dqPCIADCalPropertyPage::SetUpProgress(int end, int step) {
  const ui::ProgressBar progress = GetProgressCtrl();
  progress.SetRange(0, end);
  progress.SetStep(step);
  progress.SetPosition(0);
}

void dqPCIADCalPropertyPage::LogChannelOutcome(const char* range_name, unsigned channel,
                                               const char* outcome) {
  lout(kLogSummary) << range_name << " Range, Channel " << dec << channel << hex << ": " << outcome
                    << endl;
}
