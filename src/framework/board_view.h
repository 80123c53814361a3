#pragma once

#include "device_interface/component_node.h"
#include "platform/ui/view.h"

class dqCalPropertySheet;

// The picture of the board, with the active page's trim pots on it.
//
// Each painting shows the selected pot in the other phase of its blink. The pot strip is chosen
// once, by the width of the pot that the node has selected at construction.
class dqBoardCalPotView : public ui::View {
 public:
  dqBoardCalPotView(const dqComponentNode* node, dqCalPropertySheet& sheet);

  // A board's picture is known by its width.
  void LoadBoardImage(unsigned width);
  unsigned GetSelectedPot() const;

 protected:
  void OnEraseBackground(ui::Painter& painter) override;
  void OnPaint(ui::Painter& painter) override;

 private:
  const dqComponentNode* Node;
  dqCalPropertySheet& sheet_;
  ui::ImageList board_image_;
  ui::ImageList pot_images_;
  int blink_phase_ = 0;
};
