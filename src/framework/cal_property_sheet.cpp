/*
 * Runs the tabbed window of a manual calibration and links its pages to the board view. The view
 * asks the sheet for pots and colour, and the sheet passes the question on to its pages. A page
 * that becomes active sets full_redraw_, which the next RedrawBoardView uses up. The layout is
 * worked out once, when the dialog opens.
 */
#include "framework/cal_property_sheet.h"

#include <algorithm>

#include "device_interface/device_library.h"
#include "framework/bold_font.h"
#include "framework/cal_property_page.h"

namespace {

constexpr int kBoardViewId = 4096;
constexpr int kBoardViewHeight = 58;
constexpr int kGapAboveBoardView = 20;

}  // namespace

dqCalPropertySheet::dqCalPropertySheet(const dqComponentNode* node, const std::string& caption,
                                       unsigned picture_width, ui::Window* parent)
    : ui::PropertySheet(caption, parent), picture_width_(picture_width), board_view_(node, *this) {
  dqErrHandling(0, 0);
}

dqCalPropertyPage& dqCalPropertySheet::CalPage(int index) const {
  // Unchecked, so a page of any other type added to the sheet would be undefined behaviour here
  // and in ActiveCalPage.
  return static_cast<dqCalPropertyPage&>(Page(index));
}

dqCalPropertyPage* dqCalPropertySheet::ActiveCalPage() const {
  return static_cast<dqCalPropertyPage*>(ActivePage());
}

unsigned dqCalPropertySheet::GetPotCount() const {
  return ActiveCalPage() != nullptr ? ActiveCalPage()->GetPotCount() : 0;
}

dqCalPot& dqCalPropertySheet::GetPot(unsigned index) const {
  // Needs an active page. Callers stay below GetPotCount, which is 0 when there is none.
  return ActiveCalPage()->GetPot(index);
}

ui::Color dqCalPropertySheet::GetBoardViewColor() const {
  for (int i = 0; i < PageCount(); ++i) {
    if (const ui::Color color = CalPage(i).GetBoardViewColor()) return color;
  }
  return 0;
}

void dqCalPropertySheet::RedrawBoardView(bool update_now) {
  if (full_redraw_) {
    board_view_.Invalidate(board_view_.ClientRect(), /*erase=*/true);
  } else if (const dqCalPropertyPage* page = ActiveCalPage()) {
    // Only the pot's rectangle is marked, and without erasing, so a blink does not clear the
    // picture first.
    board_view_.Invalidate(page->pot_rect(), /*erase=*/false);
  }
  full_redraw_ = false;
  if (update_now) board_view_.Update();
}

bool dqCalPropertySheet::OnInitDialog() {
  ui::PropertySheet::OnInitDialog();
  // The base class call comes first because the layout reads the bounds of existing controls.
  // Centring comes after it, since the layout changes the window's size.
  LayOut();
  SetBoldFont(*this, {ui::kOk, ui::kCancel});
  for (int i = 0; i < PageCount(); ++i) SetTabText(i, CalPage(i).title());
  Center();
  Item(ui::kOk).Focus();
  return false;
}

// The buttons move to a new column at the right, and the picture takes their place.
void dqCalPropertySheet::LayOut() {
  const ui::Rect ok = Item(ui::kOk).Bounds();
  const ui::Rect cancel = Item(ui::kCancel).Bounds();
  const int gap = cancel.x - ok.right();
  // With OK 75 wide and a gap of 6, the sheet grows by 81, just enough for the new column of
  // buttons.
  Resize(ClientRect().width + gap + ok.width, ClientRect().height + kBoardViewHeight);

  const ui::Rect page = PageRect();
  const int width = static_cast<int>(picture_width_);
  // A picture narrower than the page is centred under it: 300 in 380 starts 40 in. A wider one is
  // centred in the whole client area, and if it does not fit there either, max() keeps it at the
  // left edge.
  const ui::Rect room = width < page.width ? page : ClientRect();
  const int left = room.x + std::max(room.width - width, 0) / 2;
  board_view_.Create(*this, {left, page.bottom() + kGapAboveBoardView, width, kBoardViewHeight},
                     kBoardViewId);

  const ui::Rect new_ok{cancel.right() + gap, TabRowRect().bottom() + gap, ok.width, ok.height};
  Item(ui::kOk).Move(new_ok);
  Item(ui::kCancel).Move({new_ok.x, new_ok.bottom() + gap, ok.width, ok.height});
}
