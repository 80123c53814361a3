#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_interface/export.h"
#include "framework/value_file.h"

// The host registers a file of calibration values by constructing an updater with its path; nothing
// is read then. An engine applies the file by constructing an updater on itself and calling Update,
// at the start of every later run.
//
// Update returns true when the file held a complete set and the engine was told to store it. A
// store that did not hold marks the engine, whose run must then write nothing more. The
// coefficients of a short file stay in the engine, unstored.

// What the updaters need of an engine.
class UpdaterTarget {
 public:
  virtual ~UpdaterTarget() = default;

  virtual void SetADCoefficient(unsigned index, std::uint16_t value) = 0;
  virtual void SetDACCoefficient(unsigned index, std::uint32_t value) = 0;
  // Each returns 1 when every value read back as written, else 0.
  virtual int StoreADCCoefficients() = 0;
  virtual int StoreDACCoefficients() = 0;
  virtual int StoreReferenceVoltages(unsigned count, const float* values) = 0;

  std::uint32_t adcCoeffCount = 0;
  std::uint32_t dacCoeffCount = 0;
  std::uint32_t refCount = 0;
  // Set by an update whose store returned 0.
  bool fileStoreFailed = false;
};

class TOV_EXPORT dqADCUpdater {
 public:
  explicit dqADCUpdater(std::string path);
  explicit dqADCUpdater(UpdaterTarget* engine) : engine_(engine) {}

  bool Update();

 private:
  UpdaterTarget* engine_ = nullptr;
};

class TOV_EXPORT dqDACUpdater {
 public:
  explicit dqDACUpdater(std::string path);
  explicit dqDACUpdater(UpdaterTarget* engine) : engine_(engine) {}

  bool Update() { return UpdateWith(1); }
  bool UpdateTwoPerChannel() { return UpdateWith(2); }

 private:
  bool UpdateWith(unsigned values_per_coefficient);

  UpdaterTarget* engine_ = nullptr;
};

// The updaters of other device families derive from this one and share its one registered path.
class TOV_EXPORT dqVRefUpdater {
 public:
  dqVRefUpdater() = default;
  explicit dqVRefUpdater(std::string path);
  explicit dqVRefUpdater(UpdaterTarget* engine) : engine_(engine) {}

  virtual bool Update();
  static std::string GetPath();

 protected:
  // A complete set from the registered file, or nothing.
  static std::optional<std::vector<float>> ReadReferences(std::size_t count, ValueStart start);

 private:
  UpdaterTarget* engine_ = nullptr;
};
