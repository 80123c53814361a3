#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "device_interface/cal_pot.h"
#include "device_interface/component_node.h"
#include "platform/ui/property_sheet.h"

class dqCalPropertySheet;

// One step of a manual or software calibration.
//
// It copies the node's pots, selected pot and picture width when it is constructed, so a method may
// change them for the next page.
class dqCalPropertyPage : public ui::PropertyPage {
 public:
  static constexpr ui::Color kPaleYellow = 0x0080FFFF;

  dqCalPropertyPage(const dqComponentNode* node, int template_id, const char* title,
                    unsigned scale);

  // Takes a reading and shows it.
  virtual void UpdateReading() {}
  virtual ui::Color GetBoardViewColor() { return kPaleYellow; }

  const std::string& title() const { return title_; }
  void SetPageIndex(int index) { page_index_ = index; }

  unsigned GetPotCount() const { return pots_.size(); }
  dqCalPot& GetPot(unsigned index) { return pots_.at(index); }
  // May lie beyond the pots. Then none is selected, and the rectangle is empty.
  unsigned GetSelectedPot() const { return selected_pot_; }
  const ui::Rect& pot_rect() const { return pot_rect_; }

 protected:
  bool OnSetActive() override;
  bool OnKillActive() override;

  // Null in a wizard, which has no board picture.
  dqCalPropertySheet* BoardSheet() const;
  unsigned scale() const { return scale_; }
  int page_index() const { return page_index_; }

  const dqComponentNode* Node;

 private:
  std::string title_;
  unsigned scale_;
  int page_index_ = 0;
  unsigned selected_pot_;
  ui::Rect pot_rect_;
  unsigned picture_width_;
  std::vector<dqCalPot> pots_;
};

// The first `count` entries of a null-terminated array. Those after the null entry are empty.
std::vector<std::string> CopyLines(const char* const* lines, std::size_t count);

// Exchanges each line with the control at the same position.
void ExchangeLines(ui::DataExchange& exchange, std::initializer_list<int> controls,
                   std::vector<std::string>& lines);
