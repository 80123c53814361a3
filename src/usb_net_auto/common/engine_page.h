#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/delay.h"
#include "framework/step_run_page.h"

// What the progress dialogs of all USB and Ethernet engines share.
class EnginePage : public StepRunPage {
 public:
  // Null unless the node's board is of the engine's device class, and has an analog input.
  template <class Engine, class Device>
  static std::unique_ptr<Engine> EngineFor(const dqComponentNode& node) {
    auto* device = dynamic_cast<Device*>(node.Board());
    if (device == nullptr || device->AI() == nullptr) return nullptr;
    return std::make_unique<Engine>(device, DQDelay::Instance());
  }

 protected:
  static constexpr int kCalTimeText = 1141;

  // `converter` is "A/D" or "D/A".
  EnginePage(const dqComponentNode* node, int template_id, std::string caption,
             const char* converter);

  // Does a step under the wait cursor, and advances the bar. A declined prompt ends the dialog as a
  // cancel, and gives 0.
  std::int32_t Perform(const std::function<std::int32_t()>& step);
};
