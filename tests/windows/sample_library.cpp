/*
 * Doubles an integer by having the marked code call the unmarked code.
 */
#include "tests/windows/sample_library.h"

#include <numeric>

Marked::Marked(int value) : name_("marked"), value_(value) {}
Marked::~Marked() = default;
int Marked::Twice() const { return MarkedFunction(value_); }

// Unmarked's values sum to 6, which the subtraction cancels: 5 gives 10 + 6 - 6 = 10.
int MarkedFunction(int value) { return UnmarkedFunction(value) + Unmarked().Sum() - 6; }

int Unmarked::Sum() const { return std::accumulate(values_.begin(), values_.end(), 0); }

int UnmarkedFunction(int value) { return 2 * value; }
