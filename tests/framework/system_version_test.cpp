#include "framework/system_version.h"

#include <gtest/gtest.h>

#include "platform/system/version.h"

namespace {

TEST(SystemVersion, MapsTheSystemsAnswerAndNeverAsksAgain) {
  const struct {
    std::optional<sys::Version> answer;
    int platform;
    int major;
    bool nt5;
  } cases[] = {
      {sys::Version{0, 3}, 2, 3, false}, {sys::Version{1, 5}, 3, 5, false},
      {sys::Version{2, 4}, 4, 4, false}, {sys::Version{2, 5}, 4, 5, true},
      {sys::Version{2, 6}, 4, 6, false}, {sys::Version{3, 5}, -1, 5, false},
      {std::nullopt, -1, -1, false},
  };
  for (const auto& [answer, platform, major, nt5] : cases) {
    ForgetOSVersion();
    {
      sys::SystemVersion system(answer);
      const sys::Installed<sys::SystemVersion> in_force(system);
      GetOSPlatform();
      GetOSMajorVersion();
    }
    EXPECT_EQ(GetOSPlatform(), platform);
    EXPECT_EQ(GetOSMajorVersion(), major);
    EXPECT_EQ(IsWinNT(), platform == 4);
    EXPECT_EQ(IsWinNT5(), nt5);
  }
  // Keeps the last case's unknown version from reaching later tests.
  ForgetOSVersion();
}

}  // namespace
