#pragma once

#include "device_interface/component_node.h"
#include "platform/ui/window.h"

// Asks at which of the node's conversion rates to calibrate the input. OK stores it in the node.
class dqCalFreqPage : public ui::Dialog {
 public:
  static constexpr int kTemplate = 196;
  static constexpr int kFrequencyList = 1064;
  static constexpr int kPrompt = 1065;

  dqCalFreqPage(const dqComponentNode* node, int template_id);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const dqComponentNode* node_;
};
