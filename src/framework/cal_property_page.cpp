/*
 * Holds what one calibration page shows of the board, and keeps the sheet's picture in step as
 * pages come and go. The constructor takes a snapshot of the node; activation hands the sheet this
 * page's picture width and asks for a full repaint. The two free functions carry lines of text
 * from arrays to a page's controls.
 */
#include "framework/cal_property_page.h"

#include "framework/cal_property_sheet.h"
#include "resources/templates.h"

dqCalPropertyPage::dqCalPropertyPage(const dqComponentNode* node, int template_id,
                                     const char* title, unsigned scale)
    : ui::PropertyPage(resources::Template(template_id)),
      Node(node),
      title_(title),
      scale_(scale),
      selected_pot_(node->SelectedPot()),
      picture_width_(node->BoardImage()) {
  const unsigned count = node->CalPotCount();
  for (unsigned i = 0; i < count; ++i) pots_.emplace_back(*node->GetCalPot(i));
  // Without this test a selection beyond the pots would index past the vector.
  if (selected_pot_ < count) {
    dqCalPot& pot = pots_[selected_pot_];
    pot_rect_ = {static_cast<int>(pot.X()), static_cast<int>(pot.Y()),
                 static_cast<int>(pot.Width()), static_cast<int>(pot.Height())};
  }
}

dqCalPropertySheet* dqCalPropertyPage::BoardSheet() const {
  // The cast yields null for a sheet of another type, so both activation handlers test it.
  return dynamic_cast<dqCalPropertySheet*>(Sheet());
}

bool dqCalPropertyPage::OnSetActive() {
  if (dqCalPropertySheet* sheet = BoardSheet()) {
    sheet->LoadBoardImage(picture_width_);
    sheet->RequestFullRedraw();
  }
  return ui::PropertyPage::OnSetActive();
}

bool dqCalPropertyPage::OnKillActive() {
  if (dqCalPropertySheet* sheet = BoardSheet()) sheet->RedrawBoardView(false);
  return ui::PropertyPage::OnKillActive();
}

std::vector<std::string> CopyLines(const char* const* lines, std::size_t count) {
  std::vector<std::string> copies(count);
  // Stops at the null entry, since nothing after it may be read.
  for (std::size_t i = 0; i < count && lines[i] != nullptr; ++i) copies[i] = lines[i];
  return copies;
}

void ExchangeLines(ui::DataExchange& exchange, std::initializer_list<int> controls,
                   std::vector<std::string>& lines) {
  std::size_t line = 0;
  // There must be at least as many lines as controls; at() throws otherwise.
  for (const int id : controls) exchange.Text(id, lines.at(line++));
}
