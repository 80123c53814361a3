#include "usb_net_auto/device_run/halden_page.h"

#include "device_interface/converters.h"

void haldenADCCalPropertyPage::Calibrate() {
  const BlockingRun run(*this, /*progress_range=*/100, /*progress_step=*/10);
  RunSingleCall([input = Node->Board()->AI()] {
    return input != nullptr ? static_cast<int>(input->Calibrate(dq::kEveryRange))
                            : dq::kErrNotSupported;
  });
}
