#pragma once

#include <string>

#include "device_interface/cal_pot.h"
#include "device_interface/component_node.h"
#include "framework/board_view.h"
#include "platform/ui/property_sheet.h"

class dqCalPropertyPage;

// The sheet of a manual calibration: a tab for each step, OK and Cancel at the right, and the
// board's picture beneath. It takes only pages derived from dqCalPropertyPage.
//
// Constructing one switches the device library's own error messages off for good, because the
// pages report errors themselves.
class dqCalPropertySheet : public ui::PropertySheet {
 public:
  dqCalPropertySheet(const dqComponentNode* node, const std::string& caption,
                     unsigned picture_width, ui::Window* parent);

  void LoadBoardImage(unsigned width) { board_view_.LoadBoardImage(width); }
  void RequestFullRedraw() { full_redraw_ = true; }
  // Repaints the whole view once after a change of page, and from then on only the selected pot.
  void RedrawBoardView(bool update_now);
  // The first colour other than 0 that a page asks for.
  ui::Color GetBoardViewColor() const;

  // Null in a sheet without pages.
  dqCalPropertyPage* ActiveCalPage() const;
  unsigned GetPotCount() const;
  dqCalPot& GetPot(unsigned index) const;

 protected:
  bool OnInitDialog() override;

 private:
  dqCalPropertyPage& CalPage(int index) const;
  void LayOut();

  bool full_redraw_ = true;
  unsigned picture_width_;
  dqBoardCalPotView board_view_;
};
