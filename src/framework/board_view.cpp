/*
 * Draws the board's picture with the active page's trim pots over it. The pot images are fixed at
 * construction, while LoadBoardImage can swap the board picture later. Pots, selection and colour
 * are asked of the sheet at each painting, so a change of page needs no copying here.
 */
#include "framework/board_view.h"

#include <map>

#include "framework/cal_property_page.h"
#include "framework/cal_property_sheet.h"
#include "resources/pictures.h"

namespace {

using BitmapByWidth = std::map<unsigned, int>;

int BitmapFor(unsigned width, const BitmapByWidth& bitmaps, int any_other) {
  return bitmaps.contains(width) ? bitmaps.at(width) : any_other;
}

// The selected index may lie beyond the node's pots; there is then no pot to measure, and a width
// of 11 is used. A width of 14 picks picture 197, while 11 has no entry and gets 144.
ui::ImageList PotStrip(const dqComponentNode& node) {
  constexpr unsigned kUsualPotWidth = 11;
  const unsigned selected = node.SelectedPot();
  const unsigned count = node.CalPotCount();
  const unsigned width = selected < count ? node.GetCalPot(selected)->Width() : kUsualPotWidth;
  return ui::ImageList(resources::Picture(BitmapFor(width, {{9, 154}, {14, 197}, {20, 203}}, 144)),
                       width);
}

}  // namespace

// The sheet passes itself while it is still under construction, so this may only keep the
// reference and must not call the sheet.
dqBoardCalPotView::dqBoardCalPotView(const dqComponentNode* node, dqCalPropertySheet& sheet)
    : Node(node), sheet_(sheet), pot_images_(PotStrip(*node)) {}

void dqBoardCalPotView::LoadBoardImage(unsigned width) {
  const BitmapByWidth boards = {
      {200, 158}, {207, 152}, {209, 155}, {287, 195}, {288, 149},
      {289, 190}, {293, 156}, {300, 199}, {320, 163}, {376, Node->PictureVariant() ? 219 : 150},
      {397, 160}, {398, 161}, {400, 153},
  };
  board_image_ = ui::ImageList(resources::Picture(BitmapFor(width, boards, 148)), width);
}

unsigned dqBoardCalPotView::GetSelectedPot() const {
  const dqCalPropertyPage* page = sheet_.ActiveCalPage();
  return page != nullptr ? page->GetSelectedPot() : 0;
}

void dqBoardCalPotView::OnEraseBackground(ui::Painter& painter) {
  painter.Fill(ClientRect(), ui::TranslateColor(ui::kButtonFace));
}

void dqBoardCalPotView::OnPaint(ui::Painter& painter) {
  const ui::Rect client = ClientRect();
  painter.Fill(client, ui::TranslateColor(sheet_.GetBoardViewColor()));

  const ui::Rect board = board_image_.Frame(0);
  const bool centred = client.width > board.width;
  painter.Draw(board_image_, 0, centred ? (client.width - board.width) / 2 : 0,
               centred ? (client.height - board.height) / 2 : 0);

  for (unsigned i = 0; i < sheet_.GetPotCount(); ++i) {
    dqCalPot& pot = sheet_.GetPot(i);
    const bool selected = i == GetSelectedPot();
    painter.Draw(pot_images_, selected ? blink_phase_ : 0, pot.X(), pot.Y());
    // Flipped after the drawing, so the next painting shows the other frame. A selection beyond
    // the pots matches no index and leaves the phase alone.
    if (selected) blink_phase_ ^= 1;
  }
}
