#pragma once

#include <span>
#include <string>

#include "platform/ui/window.h"
#include "usb_net_auto/channel_cal/channel_engine.h"

// Lets the user choose among up to eight channels, and names the terminals to wire for them. It
// opens with all of them chosen, and offers OK only while at least one is.
class ChannelDialog : public ui::Dialog {
 public:
  static constexpr int kTemplate = 216;

  // How a group of boards is wired for the offset steps.
  struct Wiring {
    std::span<const int> board_types;
    std::span<const unsigned, 8> inputs_of_box;  // Bit b is single-ended input b.
    std::string (*terminal)(int input);
    const char* destination;
  };

  // Bit c is channel c. It follows the boxes, whichever button closed the dialog.
  int GetChannelMask() const { return mask_; }
  // Runs the dialog, gives the engine its mask, and returns ui::kOk or ui::kCancel.
  int ChooseFor(ChannelEngine& engine);

 protected:
  ChannelDialog(int template_id, int channel_count, int board_type, ui::Window* parent,
                std::span<const Wiring> wirings);

  bool OnInitDialog() override;
  void OnClicked(int id) override;

 private:
  void OnSelectAll() { CheckAll(true); }
  void OnUnselectAll() { CheckAll(false); }
  void CheckAll(bool checked);
  void Refresh();
  void UpdateText();
  std::string Instruction() const;

  int channel_count_;
  const Wiring* wiring_ = nullptr;  // None for an unknown board, which gets no instruction.
  int mask_ = 0;
};

// For inputs that go to the HobrinQ's calibration output.
class dqHobrinChanSelDlg : public ChannelDialog {
 public:
  dqHobrinChanSelDlg(int template_id, int channel_count, int board_type, ui::Window* parent);
};

// For the inputs of a 12-bit device, which go to ground.
class dqUSBChanSelDlg : public ChannelDialog {
 public:
  dqUSBChanSelDlg(int template_id, int channel_count, int board_type, ui::Window* parent);
};
