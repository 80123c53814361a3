#pragma once

#include <string>
#include <vector>

#include "device_interface/export.h"

// A library in miniature, marked as the real one is. Only the marked class and the marked function
// may appear in its export table.

class TOV_EXPORT Marked {
 public:
  explicit Marked(int value);
  virtual ~Marked();
  virtual int Twice() const;
  // Inline and called nowhere in the library: it is exported all the same.
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int value_;
};

TOV_EXPORT int MarkedFunction(int value);

class Unmarked {
 public:
  int Sum() const;

 private:
  std::vector<int> values_{1, 2, 3};
};

int UnmarkedFunction(int value);
