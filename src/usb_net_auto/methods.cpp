/*
 * Turns the host's request for a part of a device into one modal dialog. Each Calibrate builds the
 * title for its family, picks a page by `which` and blocks in DoModal until the dialog closes.
 * Most families leave the outcome to the dialog; the vox and vo USB methods also keep the page's
 * result and pass it to SetCalError. No state is shared between the methods.
 */
#include "usb_net_auto/methods.h"

#include "device_interface/log_stream.h"
#include "usb_net_auto/channel_cal/channel_cal_pages.h"
#include "usb_net_auto/device_run/halden_page.h"
#include "usb_net_auto/device_run/temperature_pages.h"
#include "usb_net_auto/device_run/wilvet_rx_page.h"
#include "usb_net_auto/device_run/zunket_c_page.h"
#include "usb_net_auto/titles.h"
#include "usb_net_auto/vox/progress_pages.h"

namespace {

constexpr int kOutputTemplate = 207;
constexpr int kInputTemplate = 217;
constexpr int kDeviceRunTemplate = 220;
constexpr int kPhaseChoiceTemplate = 222;

constexpr int kFirstZunketC = 0x110;
// Types 0x110 to 0x112 are ZunketC devices, and only this one has its outputs calibrated by the
// ZunketC page.
constexpr int kZunketCWithOutputs = 0x112;  // The last.

// Runs the progress dialog of a vox or a vo device, and returns its result.
template <class InputPage, class OutputPage>
std::int32_t RunProgressPage(const dqComponentNode* node, int which) {
  // The reference keeps the temporary page alive until its result has been read, which has to
  // happen after DoModal. Only the page that the condition selects is constructed.
  const auto run = [](auto&& page) {
    page.DoModal();
    return page.RunResult;
  };
  const std::string title = HexUsbSerialTitle(*node);
  return which == dqCalMethod::kAnalogInput ? run(InputPage(node, kInputTemplate, title))
                                            : run(OutputPage(node, kOutputTemplate, title));
}

}  // namespace

dqHobrinDasCalMethod::dqHobrinDasCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
dqHobrinDasCalMethod::~dqHobrinDasCalMethod() = default;

// A part that matches no branch opens no dialog and reports nothing.
void dqHobrinDasCalMethod::Calibrate(int which) {
  const std::string title = SerialTitle(*Node);
  if (which == kAnalogInput) {
    dqHobrinADCalPropertyPage(Node, kInputTemplate, title).DoModal();
  } else if (which == kTemperature) {
    dqHobrinUCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
  } else if (which == kTemperatureAndVoltage) {
    dqWilvetRXCalPropertyPage(Node, kPhaseChoiceTemplate, title).DoModal();
  }
}

voxRulvatDasCalMethod::voxRulvatDasCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voxRulvatDasCalMethod::~voxRulvatDasCalMethod() = default;

// Uses the same two pages as the method above, under a different title, and has no page for
// temperature and voltage together.
void voxRulvatDasCalMethod::Calibrate(int which) {
  const std::string title = UsbSerialTitle(*Node);
  if (which == kAnalogInput) dqHobrinADCalPropertyPage(Node, kInputTemplate, title).DoModal();
  if (which == kTemperature) dqHobrinUCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}

dqUSBDasCalMethod::dqUSBDasCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
dqUSBDasCalMethod::~dqUSBDasCalMethod() = default;

void dqUSBDasCalMethod::Calibrate(int /*which*/) {
  dqUSBADCalPropertyPage(Node, kInputTemplate, SerialTitle(*Node)).DoModal();
}

voxNetCalMethod::voxNetCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voxNetCalMethod::~voxNetCalMethod() = default;

void voxNetCalMethod::Calibrate(int which) {
  const std::string title = EthernetTitle(*Node);
  if (which == kAnalogInput) voxNetADCalPropertyPage(Node, kInputTemplate, title).DoModal();
}

voxUsbCalMethod::voxUsbCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voxUsbCalMethod::~voxUsbCalMethod() = default;

void voxUsbCalMethod::Calibrate(int which) {
  lout(kLogEntry) << mark << endl;
  // The object needs a name to last until the function returns; an unnamed one would be destroyed
  // at the end of this line.
  const TabIt scope("voxUsbCalMethod::Calibrate");
  // Any part other than kAnalogInput opens the output page. The result is stored first and then
  // handed on, so Result and the calibration error agree.
  result_ = RunProgressPage<voxUSBADCalPropertyPage, voxUSBDACalPropertyPage>(Node, which);
  SetCalError(result_);
}

voUsbCalMethod::voUsbCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voUsbCalMethod::~voUsbCalMethod() = default;

void voUsbCalMethod::Calibrate(int which) {
  lout(kLogEntry) << mark << endl;
  const TabIt scope("voUsbCalMethod::Calibrate");
  const int type = Node->BoardType();
  const bool zunket_c = type >= kFirstZunketC && type <= kZunketCWithOutputs;
  // Type 0x111 gets the ZunketC page for its input, but the common output page for any other part.
  // Type 0x112 gets the ZunketC page whatever is asked for, and `which` tells that page what to
  // calibrate.
  if (zunket_c && (which == kAnalogInput || type == kZunketCWithOutputs)) {
    voZunketCCalPropertyPage(Node, kDeviceRunTemplate, HexUsbSerialTitle(*Node), which).DoModal();
    // Returns before result_ is assigned, so Result still gives the value of an earlier run, or 0
    // if there was none.
    return;
  }
  result_ = RunProgressPage<voUSBADCalPropertyPage, voUSBDACalPropertyPage>(Node, which);
  SetCalError(result_);
}

voxYostelCalMethod::voxYostelCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voxYostelCalMethod::~voxYostelCalMethod() = default;

void voxYostelCalMethod::Calibrate(int which) {
  const std::string title = YostelTitle(*Node);
  // Any part but the temperature channels is ignored.
  if (which == kTemperature) voxYostelVCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}

haldenCalMethod::haldenCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
haldenCalMethod::~haldenCalMethod() = default;

void haldenCalMethod::Calibrate(int /*which*/) {}

// Differs from CalibrateUSB in the title alone, so a change to the page or its template belongs in
// both.
void haldenCalMethod::CalibratePCI(int which) {
  const std::string title = HaldenPCITitle(*Node);
  if (which == kAnalogInput) haldenADCCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}

void haldenCalMethod::CalibrateUSB(int which) {
  const std::string title = HaldenUSBTitle(*Node);
  if (which == kAnalogInput) haldenADCCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}
