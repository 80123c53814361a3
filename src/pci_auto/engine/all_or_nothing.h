#pragma once

#include <functional>

// Applies a coefficient file to an engine's table, and restores the table unless the file held a
// complete set. A run does not search every entry, so its store would keep what a short file left.
template <class Table>
bool AllOrNothing(Table& table, const std::function<bool()>& update) {
  const Table before = table;
  const bool complete = update();
  if (!complete) table = before;
  return complete;
}
