#pragma once

#include "device_interface/export.h"

// Root of the device library's classes. Its objects stand for hardware, so they are never copied.
class TOV_EXPORT dqObject {
 public:
  dqObject() = default;
  dqObject(const dqObject&) = delete;
  dqObject& operator=(const dqObject&) = delete;
  virtual ~dqObject() = default;

  virtual int ArchiveReadError() const { return 0; }
};
