#pragma once

#include <optional>
#include <string>

#include "platform/ui/window.h"
#include "sim/board.h"

namespace host {

// The bench for a person at the display: the job, a source, a meter, wires, and the board's pots
// and switches.
class BenchWindow final : public ui::Dialog {
 public:
  explicit BenchWindow(sim::Board& board);

 protected:
  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnSelectionChanged(int id) override;
  void OnTimer(unsigned id) override;
  // Enter and Escape must not take the bench away in the middle of a calibration.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  std::string Field(int id) const { return Item(id).Text(); }
  sim::Unit ChosenUnit(int list) const;
  void ShowJob() const;
  void FollowFlashingPot();
  void ApplySource();
  void Turn(int steps);
  void Report(const std::string& text) const;

  sim::Board& board_;
  std::optional<unsigned> flashing_;
};

}  // namespace host
