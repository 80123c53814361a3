#include "framework/application.h"

#include "platform/ui/message_loop.h"

RegisteredFile adc_file;
CTov_calApp theApp;
RegisteredFile dac_file;
RegisteredFile vref_file;

namespace {

// The library's entry point: it runs at load, after the objects above have been constructed.
[[maybe_unused]] const bool started = theApp.InitInstance();

}  // namespace

bool CTov_calApp::InitInstance() {
  ui::EnableControlContainer();
  return true;
}
