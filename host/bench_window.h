#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "sim/board.h"

namespace host {

// The bench for a person at the display: the job, a source, a meter, wires, and the board's pots
// and switches. It stays beside the library's dialogs, and cannot be closed until the run has
// ended and it shows the result.
//
// A pot is turned by its slider: an arrow key or a notch of the wheel takes its smallest step, and
// with Shift a coarse one, or drag the slider. Beside it stands the converter's latest code, which
// tells when the converter sits at the end of its scale. The pots come centred in their travel.
class BenchWindow final : public ui::Dialog {
 public:
  explicit BenchWindow(sim::Board& board);

  // Shows what the run came to in place of the job, and returns when the person has closed the
  // bench. The bench must be open beside the library's dialogs, none of which is open any more.
  int ShowResult(const std::string& summary, const std::string& details);

 protected:
  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnSelectionChanged(int id) override;
  void OnScroll(int id, ui::ScrollCode code) override;
  void OnTimer(unsigned id) override;
  // Enter presses only a focused button, and Escape and the close box end the bench only once it
  // shows the result.
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;

 private:
  std::string Field(int id) const { return Item(id).Text(); }
  sim::Unit ChosenUnit(int list) const;
  void ShowJob() const;
  void FollowFlashingPot();
  void ShowPot() const;
  void ShowConversion() const;
  void ApplySource();
  void Report(const std::string& text) const;

  sim::Board& board_;
  std::vector<int> turned_;  // Steps from where each pot came.
  std::optional<unsigned> flashing_;
  bool finished_ = false;
};

}  // namespace host
