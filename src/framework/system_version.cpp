/*
 * Answers which Windows is running, from two cached values that are each filled on first use. The
 * platform and the major version are queried separately, and the two predicates build on those
 * getters.
 */
#include "framework/system_version.h"

#include "platform/system/version.h"

namespace {

// Zero can mark an empty cache because PlatformCode never returns it and a failed query is kept as
// kOSUnknown, -1.
constexpr int kNotAsked = 0;
int cached_platform = kNotAsked;
int cached_major_version = kNotAsked;

int PlatformCode(int platform_id) {
  switch (platform_id) {
    case sys::Version::kWin32s:
      return kOSWin32s;
    case sys::Version::kWindows9x:
      return kOSWindows9x;
    case sys::Version::kNt:
      return kOSWindowsNT;
    default:
      return kOSUnknown;
  }
}

}  // namespace

int GetOSPlatform() {
  if (cached_platform == kNotAsked) {
    const auto version = sys::Use<sys::SystemVersion>().Query();
    cached_platform = version ? PlatformCode(version->platform_id) : kOSUnknown;
  }
  return cached_platform;
}

int GetOSMajorVersion() {
  if (cached_major_version == kNotAsked) {
    const auto version = sys::Use<sys::SystemVersion>().Query();
    cached_major_version = version ? version->major : kOSUnknown;
  }
  return cached_major_version;
}

bool IsWinNT() { return GetOSPlatform() == kOSWindowsNT; }

// The major version is asked for only on NT; elsewhere the first test already decides.
bool IsWinNT5() { return IsWinNT() && GetOSMajorVersion() == 5; }

void ForgetOSVersion() { cached_platform = cached_major_version = kNotAsked; }
