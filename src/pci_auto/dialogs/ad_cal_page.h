#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "framework/step_run_page.h"
#include "pci_auto/engine/board_cal.h"

// The progress dialog that calibrates a PCI board's analog input, range after range. It is also the
// base of the other PCI progress dialogs, which replace its run.
//
// Registered files are stored before the first step, whatever becomes of the run. A file whose
// values did not hold fails the run there: no later file, step or store is written.
class dqPCIADCalPropertyPage : public StepRunPage {
 public:
  static constexpr int kTemplate = 166;

  dqPCIADCalPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

  // Null for a board type that has no engine.
  std::unique_ptr<dqPCIBoardCal> CreateEngine(int board_type, dqPCIAddressHelper* addresses) const;

 protected:
  // An engine's operations that take up the registered files, in the order in which to call them.
  using FileUpdates = std::initializer_list<bool (dqPCIBoardCal::*)()>;

  bool OnInitDialog() override;
  void Calibrate() override;
  void ShowFailureMessage() override;

  dqWCalPCIAddressHelper BoardAddresses() const;
  // The engine for the board's type, after it has taken up the files. Null where there is none.
  // A file's store that failed is kept in ResultCode, so that no step runs.
  std::unique_ptr<dqPCIBoardCal> CreateUpdatedEngine(FileUpdates updates);
  // The same, but the engine of the very model, and set to the node's calibration frequency.
  std::unique_ptr<dqPCIBoardCal> PrepareEngine(FileUpdates updates);

  void SetUpProgress(int end, int step);
  static void LogChannelOutcome(const char* range_name, unsigned channel, const char* outcome);

 private:
  std::int32_t CalibrateRange(dqPCIBoardCal& engine, unsigned range);
};
