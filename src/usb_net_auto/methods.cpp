#include "usb_net_auto/methods.h"

#include "usb_net_auto/device_run/halden_page.h"
#include "usb_net_auto/device_run/temperature_pages.h"
#include "usb_net_auto/device_run/wilvet_rx_page.h"
#include "usb_net_auto/titles.h"

namespace {

constexpr int kDeviceRunTemplate = 220;
constexpr int kPhaseChoiceTemplate = 222;

}  // namespace

dqHobrinDasCalMethod::dqHobrinDasCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
dqHobrinDasCalMethod::~dqHobrinDasCalMethod() = default;

void dqHobrinDasCalMethod::Calibrate(int which) {
  const std::string title = SerialTitle(*Node);
  if (which == kTemperature) {
    dqHobrinUCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
  } else if (which == kTemperatureAndVoltage) {
    dqWilvetRXCalPropertyPage(Node, kPhaseChoiceTemplate, title).DoModal();
  }
}

voxRulvatDasCalMethod::voxRulvatDasCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voxRulvatDasCalMethod::~voxRulvatDasCalMethod() = default;

void voxRulvatDasCalMethod::Calibrate(int which) {
  const std::string title = UsbSerialTitle(*Node);
  if (which == kTemperature) dqHobrinUCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}

voxYostelCalMethod::voxYostelCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
voxYostelCalMethod::~voxYostelCalMethod() = default;

void voxYostelCalMethod::Calibrate(int which) {
  const std::string title = YostelTitle(*Node);
  if (which == kTemperature) voxYostelVCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}

haldenCalMethod::haldenCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}
haldenCalMethod::~haldenCalMethod() = default;

void haldenCalMethod::Calibrate(int /*which*/) {}

void haldenCalMethod::CalibratePCI(int which) {
  const std::string title = HaldenPCITitle(*Node);
  if (which == kAnalogInput) haldenADCCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}

void haldenCalMethod::CalibrateUSB(int which) {
  const std::string title = HaldenUSBTitle(*Node);
  if (which == kAnalogInput) haldenADCCalPropertyPage(Node, kDeviceRunTemplate, title).DoModal();
}
