#pragma once

#include <functional>
#include <string>

#include "host/bench_window.h"
#include "platform/ui/desktop.h"

namespace host {

inline constexpr char kApplicationTitle[] = "tovcal";

// Where a person calibrates one board at the display. The bench stands beside the library's dialogs
// from the first call to the last, so that what was wired and turned stays as it was, and then
// shows the result until the person closes it.
class Station final : private ui::Watcher {
 public:
  explicit Station(sim::Board& board);
  ~Station() override;
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Does `work`, which opens the library's windows, while `watcher` looks on.
  void Attend(ui::Watcher& watcher, const std::function<void()>& work);
  // What the last call came to, in the words of the line printed after it.
  void Record(std::string summary, std::string details);
  // Returns when the person has read the last result and closed the bench.
  void ShowResult();

 private:
  void Shown(const ui::WindowView& window) override;
  void Closed(const ui::WindowView& window, int result) override;

  ui::Desktop desktop_;
  BenchWindow bench_;
  ui::Watcher* watcher_ = nullptr;
  std::string summary_;
  std::string details_;
};

}  // namespace host
