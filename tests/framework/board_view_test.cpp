/*
 * Checks that a board view picks its bitmap by the width and the node's picture variant. Each case
 * builds a new board, sheet and view, loads the image and paints it onto a painter that only notes
 * the bitmap, whose address must be that of the expected resource.
 */
#include "framework/board_view.h"

#include <gtest/gtest.h>

#include "framework/cal_property_sheet.h"
#include "platform/dqw32/library_state.h"
#include "resources/pictures.h"
#include "tests/support/plain_board.h"

namespace {

// Notes the last picture that a view draws.
struct Easel : ui::Painter {
  void Fill(const ui::Rect& /*area*/, ui::Color /*color*/) override {}
  void Draw(const ui::ImageList& images, int /*frame*/, int /*x*/, int /*y*/) override {
    picture = images.bitmap();
  }
  // Stays null when the view draws nothing, and the comparison then fails.
  const ui::Bitmap* picture = nullptr;
};

struct View : dqBoardCalPotView {
  using dqBoardCalPotView::dqBoardCalPotView;
  using dqBoardCalPotView::OnPaint;
};

TEST(BoardView, KnowsABoardsPictureByItsWidthAndVariant) {
  const struct {
    unsigned width;
    int variant;
    int picture;
  } cases[] = {{376, 0, 150}, {376, 1, 219}, {288, 1, 149}, {287, 0, 195}, {123, 0, 148}};
  for (const auto& [width, variant, picture] : cases) {
    test::PlainBoard board;
    board.node().picture_variant = variant;
    dqCalPropertySheet sheet(&board.node(), "", width, nullptr);
    View view(&board.node(), sheet);
    view.LoadBoardImage(width);
    Easel easel;
    view.OnPaint(easel);
    EXPECT_EQ(easel.picture, &resources::Picture(picture)) << width << ", " << variant;
  }
  EXPECT_TRUE(dqw32::ErrorHandlingIsOff()) << "The sheet's pages report errors themselves.";
}

}  // namespace
