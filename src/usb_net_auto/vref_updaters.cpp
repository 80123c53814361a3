/*
 * Reads reference voltages through the base updater and has an engine store them. An updater made
 * from a path has no engine, so its Update returns false; one made from an engine reads as many
 * values as that engine takes, or a single one for dqUSBVRefUpdater.
 */
#include "usb_net_auto/vref_updaters.h"

#include <utility>

#include "usb_net_auto/ethernet/net_engines.h"
#include "usb_net_auto/hobrin/hobrin_engine.h"
#include "usb_net_auto/older_usb/usb_engine.h"

namespace {

using enum ValueStart;

// True when a complete set was stored, and holds.
template <class Engine>
bool Store(Engine& engine, const std::optional<std::vector<float>>& references) {
  // Without a set the engine is not called, and the empty optional is not dereferenced.
  return references && engine.StoreVRefs(references->size(), references->data());
}

}  // namespace

dqHobrinVRefUpdater::dqHobrinVRefUpdater(std::string path) : dqVRefUpdater(std::move(path)) {}

bool dqHobrinVRefUpdater::Update() {
  return engine_ != nullptr &&
         Store(*engine_, ReadReferences(engine_->reference_count(), kFirstDigitOrMinus));
}

voxNetVRefUpdater::voxNetVRefUpdater(std::string path) : dqVRefUpdater(std::move(path)) {}

bool voxNetVRefUpdater::Update() {
  return engine_ != nullptr &&
         Store(*engine_, ReadReferences(engine_->reference_count(), kFirstDigitOrMinus));
}

dqUSBVRefUpdater::dqUSBVRefUpdater(std::string path) : dqVRefUpdater(std::move(path)) {}

bool dqUSBVRefUpdater::Update() {
  return engine_ != nullptr && Store(*engine_, ReadReferences(1, kFirstDigit));
}
