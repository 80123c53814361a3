#pragma once

#include <string>
#include <vector>

#include "framework/display_controls.h"
#include "manual/pages/timed_pages.h"

// Shows the temperature of an expansion board's cold-junction sensor, for the user to trim to the
// room's. It reads through the parent board, which the node must have. The display's limits are
// +/-`scale`; `target` plays no part.
class dqCJCCalPropertyPage : public ReadingPage {
 public:
  dqCJCCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                       const char* title, const char* const* lines, int target, unsigned scale,
                       unsigned samples);

  void UpdateReading() override;
  ui::Color GetBoardViewColor() override { return Display().GetBackColor(); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  dqBoard& BoardToRead() const override { return *Node->Parent()->Board(); }

  dqDVMCtrl Display() const;
  void SetDisplayLimits(float low, float high) const;
  void SetDisplayValue(float value) const { Display().SetValue(value); }

 private:
  std::vector<std::string> lines_;
  unsigned channel_;
  unsigned range_;
  unsigned samples_;
};

// Shows the temperature that the node's own board reports. One of three lamps tells whether it lies
// above, inside or below a narrow band around the expected one.
class dqFendrilVCalPropertyPage : public dqCJCCalPropertyPage {
 public:
  dqFendrilVCalPropertyPage(const dqComponentNode* node, int template_id, const char* title,
                            const char* const* lines, float expected_celsius, unsigned samples);

  void UpdateReading() override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  dqBoard& BoardToRead() const override { return *Node->Board(); }

 private:
  float expected_celsius_;
  std::vector<std::string> steps_;
};
