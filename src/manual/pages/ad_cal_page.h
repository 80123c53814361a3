#pragma once

#include <string>
#include <vector>

#include "framework/display_controls.h"
#include "manual/pages/timed_pages.h"

// The analog-input trim page: four instruction lines, and a bar that shows how far the converter's
// mean reading lies from the step's target, green inside the accepted band and red outside.
class dqADCalPropertyPage : public ReadingPage {
 public:
  dqADCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                      const char* title, const char* const* lines, int target, unsigned scale,
                      unsigned samples);

  void UpdateReading() override { ReadAndShow(channel_); }
  ui::Color GetBoardViewColor() override { return Meter().GetBackColor(); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  void ReadAndShow(unsigned channel);
  // Zooms the meter in as the deviation shrinks. One beyond the meter leaves the bar as it was.
  void ShowReading(float deviation);

  unsigned channel_ = 0;
  unsigned range_;
  unsigned samples_;
  int target_;
  std::vector<std::string> lines_;

 private:
  dqBarMeter Meter() const;
};

class dqOldADCalPropertyPage : public dqADCalPropertyPage {
 public:
  using dqADCalPropertyPage::dqADCalPropertyPage;
};
