#pragma once

// Which Windows this is. Each of the two queries asks the system once and keeps the answer, even a
// failure.

constexpr int kOSUnknown = -1;
constexpr int kOSWin32s = 2;
constexpr int kOSWindows9x = 3;
constexpr int kOSWindowsNT = 4;

int GetOSPlatform();
int GetOSMajorVersion();
bool IsWinNT();
// False above major version 5 too.
bool IsWinNT5();

// Makes the next queries ask the system again.
void ForgetOSVersion();
