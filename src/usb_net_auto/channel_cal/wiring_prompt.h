#pragma once

#include <functional>
#include <utility>

#include "device_interface/log_stream.h"
#include "platform/ui/dialog_template.h"

// A request to rewire the inputs. The wiring serves the steps that follow too, so it is made once
// in a run, whatever the answer.
class WiringPrompt {
 public:
  // Logs `marker` and returns what `ask` does. After the first time it only returns ui::kOk.
  int Once(const char* marker, const std::function<int()>& ask) {
    if (std::exchange(shown_, true)) return ui::kOk;
    lout(kLogSummary) << marker << endl;
    return ask();
  }

 private:
  bool shown_ = false;
};
