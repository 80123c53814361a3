/*
 * Relays the events of one lasting desktop to whichever watcher is attending, and keeps the latest
 * recorded result until ShowResult hands it to the bench.
 */
#include "host/station.h"

#include <utility>

namespace host {

Station::Station(sim::Board& board)
    : desktop_(ui::Desktop::Screen::kDisplay, kApplicationTitle, nullptr, this), bench_(board) {
  bench_.ShowBeside();
}

Station::~Station() = default;

void Station::Attend(ui::Watcher& watcher, const std::function<void()>& work) {
  watcher_ = &watcher;
  // The destructor clears the pointer even if the work throws, so later events cannot reach a
  // watcher that is gone.
  const struct Leave {
    ui::Watcher*& watcher;
    ~Leave() { watcher = nullptr; }
  } leave{watcher_};
  work();
}

void Station::Record(std::string summary, std::string details) {
  summary_ = std::move(summary);
  details_ = std::move(details);
}

void Station::ShowResult() {
  if (!summary_.empty()) bench_.ShowResult(summary_, details_);
}

void Station::Shown(const ui::WindowView& window) {
  if (watcher_ != nullptr) watcher_->Shown(window);
}

void Station::Closed(const ui::WindowView& window, int result) {
  if (watcher_ != nullptr) watcher_->Closed(window, result);
}

}  // namespace host
