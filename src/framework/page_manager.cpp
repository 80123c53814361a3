/*
 * Runs the queued calibration pages as a modal sheet and shows the fixed advice messages.
 * Calibrate builds a sheet for the node, FillSheet numbers the pages and adds them, and DoModal
 * then blocks until the user is done. Pages must therefore be queued before Calibrate is called.
 */
#include "framework/page_manager.h"

#include "framework/cal_property_page.h"
#include "framework/cal_property_sheet.h"
#include "framework/caption.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

dqCalPageManager::dqCalPageManager(const dqComponentNode* node) : Node(node) {}

// Defined here because destroying the queued pages needs the complete dqCalPropertyPage, which the
// header only declares.
dqCalPageManager::~dqCalPageManager() = default;

void dqCalPageManager::Calibrate() {
  dqCalPropertySheet sheet(Node, CaptionByBoardClass(*Node), Node->BoardImage(), nullptr);
  FillSheet(sheet);
  sheet.DoModal();
}

void dqCalPageManager::FillSheet(ui::PropertySheet& sheet) {
  int index = 0;
  for (const auto& page : pages_) {
    // Positions count from 0 in the order of queuing. The manager keeps owning the pages, so they
    // must outlive the sheet's use of them.
    page->SetPageIndex(index++);
    sheet.AddPage(*page);
  }
}

void dqCalPageManager::DrawDefaultInstructions() { ShowPotAdvice("ten"); }

void dqCalPageManager::Warn4To20() {
  ui::ShowMessage(
      "The operation of a 4-20 ma loop is very different from using\n"
      "a D/A as a voltage source.  In general the D/A board operates\n"
      "as a controlled current sink when wired in a loop with an\n"
      "external power supply.\n\n"
      "If you are not already familiar with how to wire the D/A\n"
      "into a 4-20 ma current loop, please refer to the D/A manual\n"
      "for detailed instructions");
}

dqOldCalPageManager::dqOldCalPageManager(const dqComponentNode* node) : dqCalPageManager(node) {}

dqOldCalPageManager::~dqOldCalPageManager() = default;

// The number is passed as a word, since it goes straight into the sentence: "ten" gives "turning
// back ten turns".
void ShowPotAdvice(const char* turns) {
  ui::ShowMessage(
      sys::Format("If during calibration you reach the end of the adjustment range of a pot\n"
                  "without reaching the target value, exit the calibration program and center\n"
                  "the pots by turning them until they hit the end of their adjustment range\n"
                  "and turning back %s turns. Then begin the calibration procedure from the start.",
                  turns));
}
