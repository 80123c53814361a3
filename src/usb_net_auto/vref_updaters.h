#pragma once

#include <string>

#include "framework/updaters.h"

class dqHobrinBoardCal;
class dqUSBBoardCal;
class voxNetBoardCal;

// The reference-voltage updaters of the device families. A path registered through any of them is
// the one file for all. Update has the engine store a complete set in the device as it stands in
// the file, plausible or not, and is true when the set holds there.

// Its values may be negative.
class TOV_EXPORT dqHobrinVRefUpdater : public dqVRefUpdater {
 public:
  explicit dqHobrinVRefUpdater(std::string path);
  explicit dqHobrinVRefUpdater(dqHobrinBoardCal* engine) : engine_(engine) {}

  bool Update() override;

 private:
  dqHobrinBoardCal* engine_ = nullptr;
};

// Its values may be negative.
class TOV_EXPORT voxNetVRefUpdater : public dqVRefUpdater {
 public:
  explicit voxNetVRefUpdater(std::string path);
  explicit voxNetVRefUpdater(voxNetBoardCal* engine) : engine_(engine) {}

  bool Update() override;

 private:
  voxNetBoardCal* engine_ = nullptr;
};

// One value, read from its first digit: the voltage of the calibration output.
class TOV_EXPORT dqUSBVRefUpdater : public dqVRefUpdater {
 public:
  explicit dqUSBVRefUpdater(std::string path);
  explicit dqUSBVRefUpdater(dqUSBBoardCal* engine) : engine_(engine) {}

  bool Update() override;

 private:
  dqUSBBoardCal* engine_ = nullptr;
};
