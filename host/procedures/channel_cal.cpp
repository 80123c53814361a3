/*
 * Builds the input procedures whose method computes coefficients, channel by channel, for
 * simulated devices. Row fills in what the rows share, Maker supplies a function that makes the
 * device from a seed, and HobrinK and OlderUsb shorten the rows that repeat a device class. These
 * rows set channel_errors, so a run on some of the channels can be judged.
 */
#include "host/procedures/families.h"
#include "sim/technician/input_wiring.h"
#include "sim/usb/sixteen_bit_devices.h"
#include "sim/usb/twelve_bit_devices.h"
#include "usb_net_auto/methods.h"

namespace host {
namespace {

// These texts only describe a row. Row gives both kinds the same technician.
constexpr char kInternal[] = "automatic: coefficients from the device's own references";
constexpr char kWired[] = "automatic: coefficients from inputs wired as prompted";

template <class Method>
Procedure Row(const char* model, const char* description, const BoardMaker& make_board) {
  return {.model = model,
          .section = sim::Section::kInput,
          .description = description,
          .make_board = make_board,
          .call = Call<Method>(sim::Section::kInput),
          .technician = sim::WireInputs,
          .automatic = true,
          .channel_errors = [](const sim::Board& board) {
            // The cast is to a reference, so it throws std::bad_cast for a board that is not a
            // DeviceCore. A device added to this table must derive from it.
            return dynamic_cast<const sim::DeviceCore&>(board).WorstErrorByChannel();
          }};
}

// The arguments are copied into the maker and the seed is added last:
// Maker<sim::HobrinK>("HobrinK-130", 130) called with seed 7 constructs HobrinK("HobrinK-130",
// 130, 7). A model name is copied as a pointer, so it must be a literal or live as long as the
// maker.
template <class Device, class... Arguments>
BoardMaker Maker(Arguments... arguments) {
  return [=](std::uint32_t seed) { return std::make_unique<Device>(arguments..., seed); };
}

Procedure HobrinK(const char* model, int type) {
  return Row<dqHobrinDasCalMethod>(model, kWired, Maker<sim::HobrinK>(model, type));
}

Procedure OlderUsb(const char* model, int type, sim::OlderUsb::Variant variant) {
  return Row<dqUSBDasCalMethod>(model, kWired, Maker<sim::OlderUsb>(model, type, variant));
}

}  // namespace

// HobrinM and HobrinM-tagged share type 122 and differ in their variant, so they need separate
// names to be found separately.
std::vector<Procedure> ChannelCalProcedures() {
  using enum sim::OlderUsb::Variant;
  return {
      Row<dqHobrinDasCalMethod>("HobrinQ", kWired, Maker<sim::HobrinQ>()),
      HobrinK("HobrinK-130", 130),
      HobrinK("HobrinK-248", 248),
      Row<dqHobrinDasCalMethod>("ZunketA", kInternal, Maker<sim::HobrinZunketA>()),
      OlderUsb("USB-117", 117, kLabelled),
      OlderUsb("USB-135", 135, kLabelled),
      OlderUsb("USB-226", 226, kLabelled),
      OlderUsb("HobrinM", 122, kNumbered),
      OlderUsb("HobrinM-tagged", 122, kTagged),
      Row<voxNetCalMethod>("LudremA", kInternal, Maker<sim::LudremA>()),
  };
}

}  // namespace host
