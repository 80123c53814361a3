#pragma once

#include "device_interface/log_stream.h"

// The trace of one read or store of calibration memory: an indented block with a value on each
// line.
class MemoryLog {
 public:
  static MemoryLog Read(const char* heading) { return {"Read...", heading}; }
  static MemoryLog Store(const char* heading) { return {"Store...", heading}; }

  ~MemoryLog() { lout(kLogMemory) << untab << endl; }
  MemoryLog(const MemoryLog&) = delete;
  MemoryLog& operator=(const MemoryLog&) = delete;

  void Line(auto value) const { lout(kLogMemory) << value << endl; }

 private:
  MemoryLog(const char* action, const char* heading) {
    lout(kLogMemory) << action << endl << heading << tab << endl;
  }
};
