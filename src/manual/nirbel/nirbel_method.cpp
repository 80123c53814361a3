/*
 * Assembles the channel, offset and gain pages on one sheet and runs it modally. The channel page
 * is built first, because its constructor already reads the board and so shows whether the sheet
 * can run at all. The two slider pages then act on the output and type that it stores in the
 * sheet.
 */
#include "manual/nirbel/nirbel_method.h"

#include <memory>

#include "framework/caption.h"
#include "manual/nirbel/channel_pages.h"
#include "manual/nirbel/slider_pages.h"
#include "platform/ui/message_box.h"

namespace {

constexpr int kChannelTemplate = 214;
constexpr int kTypeAndChannelTemplate = 208;

}  // namespace

dqNirbelCalMethod::dqNirbelCalMethod(const dqComponentNode* node, int voltage_outputs,
                                     int current_outputs)
    : dqCalMethod(node), voltage_outputs_(voltage_outputs), current_outputs_(current_outputs) {}

dqNirbelCalMethod::~dqNirbelCalMethod() = default;

void dqNirbelCalMethod::Calibrate(int /*which*/) {
  const NirbelOutputs outputs{voltage_outputs_, current_outputs_};
  dqNirbelCalPropertySheet sheet(Node->BoardClass() == 0 ? BusCaption(*Node, /*dev_gap=*/"")
                                                         : PlainCaption(*Node));
  // A board with current outputs needs the page that also offers the choice of type.
  const std::unique_ptr<dqNirbelChanPage> channel_page =
      outputs.current != 0
          ? std::make_unique<dqNirbelQChanPage>(Node, kTypeAndChannelTemplate, outputs)
          : std::make_unique<dqNirbelChanPage>(Node, kChannelTemplate, outputs);
  // Text is kept here only by a failed access in the constructor.
  if (const std::string& failure = channel_page->unreported(); !failure.empty()) {
    ui::ShowMessage(failure);
    return;
  }
  dqNirbelOffsetPage offset_page(Node, outputs);
  dqNirbelGainPage gain_page(Node, outputs);

  sheet.AddPage(*channel_page);
  sheet.AddPage(offset_page);
  sheet.AddPage(gain_page);
  sheet.DoModal();
}
