/*
 * Builds the procedures in which the device calibrates itself and the technician only has to start
 * the run. The small builders each choose a method, an entry point and a description for a group
 * of models, and pass them to DeviceRun, which adds the shared technician and outcome. The outcome
 * is read from the last window in the transcript by StatusOutcome, not by the default
 * StatedOutcome.
 */
#include "sim/technician/device_run.h"

#include "host/procedures/families.h"
#include "sim/self_cal/models.h"
#include "usb_net_auto/methods.h"

namespace host {
namespace {

using enum sim::Section;

// By the status line. A failed phase is a failure even when a later one was done.
Outcome StatusOutcome(const Transcript& transcript) {
  constexpr int kStatusLine = 1138;
  if (transcript.Said("Failed.")) return Outcome::kFailed;
  // This must come before the next line, since back() may not be called on an empty vector.
  if (transcript.entries.empty()) return Outcome::kCancelled;
  const std::string& status = transcript.entries.back().window.Item(kStatusLine).text;
  // An empty status line counts as a run that was not started, hence a cancel and not a failure.
  if (status.empty() || status.ends_with("canceled.")) return Outcome::kCancelled;
  // Both spellings are accepted, and the words must end the line. A status such as "Channel 3"
  // left by a run that stopped midway is neither done nor canceled, so it gives kFailed.
  const bool done = status.ends_with("Done.") || status.ends_with("done.");
  return done ? Outcome::kCompleted : Outcome::kFailed;
}

// The one place where these rows get their technician, outcome and automatic flag. A change here
// reaches the whole table.
Procedure DeviceRun(const char* model, sim::Section section, const char* description,
                    const BoardMaker& make_board, const LibraryCall& call) {
  return {.model = model,
          .section = section,
          .description = description,
          .make_board = make_board,
          .call = call,
          .technician = sim::StartDeviceRun,
          .outcome = StatusOutcome,
          .automatic = true};
}

template <class Method>
Procedure OneCall(const char* model, const BoardMaker& make_board) {
  return DeviceRun(model, kTemperature, "by the device: one call", make_board,
                   Call<Method>(kTemperature));
}

// bind_front fixes the board type and leaves the seed open, which gives the one-argument function
// that BoardMaker needs.
Procedure TwoPhaseHobrinU(const char* model, int board_type) {
  return DeviceRun(model, kTemperature, "by the device: temperature, then voltage channels",
                   std::bind_front(sim::MakeTwoPhaseHobrinU, board_type),
                   Call<dqHobrinDasCalMethod>(kTemperature));
}

// Call<> always goes through Calibrate(section), but these methods are entered by a member
// function of their own. The entry is therefore passed as a member pointer, kept by value in the
// call, and invoked with the analog input constant.
Procedure Halden(const char* model, const BoardMaker& make_board,
                 void (haldenCalMethod::*entry)(int)) {
  return DeviceRun(model, kInput, "by the device: every range in one call", make_board,
                   [entry](const dqComponentNode& node) {
                     haldenCalMethod method(&node);
                     (method.*entry)(dqCalMethod::kAnalogInput);
                   });
}

// The section both words the description and is passed on to Calibrate, so one builder serves
// inputs and outputs.
Procedure ZunketC(const char* model, int board_type, sim::Section section) {
  return DeviceRun(
      model, section,
      section == kInput ? "by the device: range by range" : "by the device: channel by channel",
      std::bind_front(sim::MakeZunketC, board_type), Call<voUsbCalMethod>(section));
}

}  // namespace

// The ZunketC types are written in hexadecimal and their names in decimal: 0x110 is 272, 0x111 is
// 273 and 0x112 is 274. ZunketC-274 has two rows, one for each section, and is told apart by the
// section in FindProcedure.
std::vector<Procedure> DeviceRunProcedures() {
  return {
      OneCall<dqHobrinDasCalMethod>("HobrinU", sim::MakeHobrinU),
      TwoPhaseHobrinU("HobrinU-187", 187),
      TwoPhaseHobrinU("HobrinU-188", 188),
      DeviceRun("WilvetRX", kTemperatureVoltage, "by the device: the channels chosen",
                sim::MakeWilvetRX, Call<dqHobrinDasCalMethod>(kTemperatureVoltage)),
      OneCall<voxRulvatDasCalMethod>("Rulvat", sim::MakeRulvat),
      OneCall<voxYostelCalMethod>("Yostel",
                                  [](std::uint32_t seed) { return sim::MakeYostel(seed); }),
      ZunketC("ZunketC-272", 0x110, kInput),
      ZunketC("ZunketC-273", 0x111, kInput),
      ZunketC("ZunketC-274", 0x112, kInput),
      ZunketC("ZunketC-274", 0x112, kOutput),
      Halden("halden-PCI", sim::MakeHaldenPCI, &haldenCalMethod::CalibratePCI),
      Halden("halden-USB", sim::MakeHaldenUSB, &haldenCalMethod::CalibrateUSB),
  };
}

}  // namespace host
