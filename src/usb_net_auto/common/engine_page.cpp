#include "usb_net_auto/common/engine_page.h"

#include <utility>

#include "framework/result_texts.h"
#include "platform/system/text.h"
#include "usb_net_auto/common/step_results.h"

EnginePage::EnginePage(const dqComponentNode* node, int template_id, std::string caption,
                       const char* converter)
    : StepRunPage(node, template_id, std::move(caption)) {
  status_text_ = sys::Format(
      "%s Calibration in progress...\n\nThis process will take a few minutes to complete.",
      converter);
}

std::int32_t EnginePage::Perform(const std::function<std::int32_t()>& step) {
  std::int32_t result = kCalOk;
  {
    const ui::WaitCursor cursor;
    result = step();
  }
  if (IsDeclined(result)) {
    result = kCalOk;
    aborted_ = true;
    EndDialog(ui::kCancel);
  }
  GetProgressCtrl().StepIt();
  return result;
}
