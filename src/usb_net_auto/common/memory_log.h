#pragma once

#include "device_interface/log_stream.h"

// Announces traffic with the device's memory in the trace: "Read...", "Write..." and the like.
inline void LogMemoryAccess(const char* action) {
  lout(kLogMemory) << mark << endl;
  lout(kLogMemory) << action << endl;
}

// A heading in the trace, under which the values are indented for the length of a scope.
class MemoryLogBlock {
 public:
  explicit MemoryLogBlock(const char* heading) { lout(kLogMemory) << heading << tab << endl; }
  ~MemoryLogBlock() { lout(kLogMemory) << untab; }
  MemoryLogBlock(const MemoryLogBlock&) = delete;
  MemoryLogBlock& operator=(const MemoryLogBlock&) = delete;
};
