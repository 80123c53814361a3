#pragma once

#include <optional>

#include "platform/system/service.h"

namespace sys {

struct Version {
  static constexpr int kWin32s = 0;
  static constexpr int kWindows9x = 1;
  static constexpr int kNt = 2;

  int platform_id = kNt;
  int major = 5;
};

// Tells which system this is. Without a version, the query fails.
class SystemVersion {
 public:
  explicit SystemVersion(std::optional<Version> version = Version{}) : version_(version) {}
  virtual ~SystemVersion() = default;

  virtual std::optional<Version> Query() { return version_; }

 private:
  std::optional<Version> version_;
};

template <>
SystemVersion*& Slot<SystemVersion>();

}  // namespace sys
