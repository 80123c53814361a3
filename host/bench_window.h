#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/desktop.h"
#include "platform/ui/window.h"
#include "sim/board.h"

namespace host {

// The bench for a person at the display: the job, a source, a meter, wires, and the board's pots
// and switches. It stays beside the library's dialogs, and cannot be closed until the run has
// ended and it shows the result. Its close box stays live, so that pressing it says why.
//
// The selected pot turns by the keys whatever was used last, unless a field is being typed in: an
// arrow key or a notch of the wheel takes its smallest step, and with Shift a coarse one, as do
// Page Up and Page Down. Up, Right, the wheel away from the person and Page Up raise it. Or drag
// its slider. Beside it stands the converter's latest code, which tells at which end of its scale
// the converter sits, if it does. The pots come centred in their travel.
class BenchWindow final : public ui::Dialog {
 public:
  // `run` shows the run's dialog as it stands: by default the top window.
  using RunWindow = std::function<ui::WindowView()>;
  explicit BenchWindow(sim::Board& board, RunWindow run = ui::Desktop::TopWindow);

  // Shows what the run came to in place of the job, and returns when the person has closed the
  // bench. The bench must be open beside the library's dialogs, none of which is open any more.
  int ShowResult(const std::string& summary, const std::string& details);

 protected:
  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnSelectionChanged(int id) override;
  void OnScroll(int id, ui::ScrollCode code) override;
  void OnStepKey(ui::Key key, bool shift) override;
  void OnTimer(unsigned id) override;
  // Enter presses only a focused button, and Escape and the close box end the bench only once it
  // shows the result: before, they say why it stays.
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;

 private:
  std::string Field(int id) const { return Item(id).Text(); }
  sim::Unit ChosenUnit(int list) const;
  void ShowJob() const;
  void FollowFlashingPot();
  void ShowPot() const;
  void Turn(int steps);
  void ShowConversion() const;
  void ShowWires();
  void Lengthen(int wire_lines, int status_taller);
  void ApplySource();
  std::optional<double> BoardLevel(sim::Unit unit, const sim::Pin& plus,
                                   const sim::Pin& minus) const;
  void ShowMeter() const;
  void SetSwitch(int& position);
  std::optional<std::string> UnknownPin(std::initializer_list<int> fields) const;
  void Report(const std::string& text);
  void ForgetStaleAnswer();

  sim::Board& board_;
  RunWindow run_;
  std::vector<int> turned_;  // Steps from where each pot came.
  std::optional<unsigned> flashing_;
  bool finished_ = false;
  int wire_lines_ = 1;
  int status_taller_ = 0;              // In pixels, beyond the status's laid-out height.
  std::optional<std::string> answer_;  // What the status says of the run's dialog, while it does.
  std::map<int, ui::Rect> laid_out_;   // In pixels, before any lines of wires were added.
  int window_height_ = 0;
};

// What the bench says where a person would close it before the run has ended, given the run's top
// window: to cancel the run there where that offers a Cancel; what the answers to its question do;
// while the run is at work, to let it go on; and once it stands idle, what its buttons do.
std::string WhyItStaysOpen(const ui::WindowView& run);

}  // namespace host
