// The progress dialog, the channel dialogs and the prompts of the Hobrin, Ethernet and older USB
// devices.

#include "tests/support/plain_board.h"
#include "tests/usb_net_auto/channel_cal_support.h"
#include "usb_net_auto/channel_cal/channel_dialogs.h"
#include "usb_net_auto/methods.h"

namespace {

using enum sim::OlderUsb::Variant;
using test::InputRun;
using test::RunInput;
using testing::Each;
using testing::ElementsAre;

constexpr char kPressOk[] = "Press 'OK' when ready to continue.\n";

template <class Device>
void ExpectStoreAndRefusal(Device&& device, int time_address, int reloads, const char* title) {
  SCOPED_TRACE(title);
  device.input().single_ended = 7;
  // Refused, or acknowledged and then lost or spoilt: a store that does not hold, and no time.
  using enum sim::ByteMemory::Writes;
  for (const auto writes : {kAreRefused, kAreIgnored, kAreCorrupted}) {
    device.memory.writes = writes;
    const auto time = device.memory.Bytes(time_address, 6);
    const InputRun run = RunInput(device);
    EXPECT_EQ(run.reason(), "Error in writing cal factors to NvRAM.");
    EXPECT_FALSE(run.transcript.Said("Calibration Complete..."));
    EXPECT_EQ(device.memory.Bytes(time_address, 6), time);
  }
  EXPECT_EQ(device.input().reloads, 3 * reloads);
  // Coefficients that hold, and a time that does not.
  device.memory.writes = kHold;
  device.memory.loses = {{time_address, 6}};
  const auto time = device.memory.Bytes(time_address, 6);
  EXPECT_EQ(RunInput(device).reason(), "Error in writing cal factors to NvRAM.");
  EXPECT_EQ(device.memory.Bytes(time_address, 6), time);
  device.memory.loses.reset();
  device.memory.Erase(time_address, 6);

  device.memory.writes = sim::ByteMemory::Writes::kHold;
  const InputRun run = RunInput(device);
  const ui::WindowView& last = run.transcript.entries.back().window;
  EXPECT_EQ(last.title, title);
  EXPECT_TRUE(run.transcript.Said("Not available."));
  EXPECT_THAT(last.Item(1141).text, testing::StartsWith("Mon, Mar 15, 2021 ("));
  EXPECT_THAT(device.memory.Bytes(time_address, 3), ElementsAre(121, 3, 15));
  EXPECT_EQ(last.Item(1000).position, last.Item(1000).maximum);
  EXPECT_EQ(device.input().reloads, 5 * reloads);
  EXPECT_EQ(device.input().single_ended, 7U);
}

TEST(ChannelCalPage, StatesSuccessAndStampsTheTimeOnlyOnceTheCoefficientsHold) {
  ExpectStoreAndRefusal(sim::HobrinQ(1), 0x1F4, 1, "Board Calibration: HobrinQ (serial# 41001)");
  ExpectStoreAndRefusal(sim::HobrinZunketA(1), 0x1F4, 0,
                        "Board Calibration: ZunketA (serial# 41001)");
  ExpectStoreAndRefusal(sim::HobrinK("HobrinK-130", 130, 1), 0x1F4, 0,
                        "Board Calibration: HobrinK-130 (serial# 12001)");
  ExpectStoreAndRefusal(sim::LudremA(1), 0x1E0, 1,
                        "Board Calibration: LudremA (# 02:00:5E:10:8E:01)");
  ExpectStoreAndRefusal(test::Usb117(), 0x1FA8, 1, "Board Calibration: USB-117 (serial# 12001)");
}

TEST(ChannelCalPage, WritesNoTimeAfterOneRefusedOrUnreadableCoefficient) {
  sim::OlderUsb sound = test::Usb117();
  RunInput(sound);
  // After the last coefficient write come 13 reads that check the tables, 6 writes and 6 reads of
  // the time, the 6 reads that show it, and the input mode put back.
  for (const int from_end : {32, 31, 19}) {
    SCOPED_TRACE(from_end);
    sim::OlderUsb device = test::Usb117();
    device.FailCall(sound.calls() - from_end);
    EXPECT_EQ(RunInput(device).reason(), "Error in writing cal factors to NvRAM.");
    EXPECT_THAT(device.memory.Bytes(0x1FA8, 6), Each(0xFF));
  }
}

// The input mode is put back at the end of every run, after a success or a failed step alike. An
// input left in another mode must be named.
template <class Make>
void ExpectInputModeSaid(const Make& make) {
  const std::string stays_differential =
      "The board does not respond.\n\nThe input mode could not be put back: the inputs stay "
      "differential.";
  auto sound = make();
  SCOPED_TRACE(sound.node().BoardName().c_str());
  const int first = sound.calls();
  ASSERT_TRUE(RunInput(sound).passed());
  const int calls = sound.calls() - first;
  // The last calls of a run, and readings each followed, at once or after one more call of the
  // failed step, by the put-back.
  std::vector<std::pair<int, int>> failures = {{calls, 0}, {calls - 1, 0}, {calls - 2, 0}};
  for (const int n : {calls / 4, calls / 2, calls * 3 / 4}) {
    for (const int then : {1, 2}) failures.emplace_back(n, then);
  }
  int left_differential[2] = {};  // After a success, after a failure.
  for (const auto& [n, then] : failures) {
    SCOPED_TRACE(testing::Message() << n << ", " << then);
    auto device = make();
    device.FailCall(n, then);
    const InputRun run = RunInput(device);
    if (device.input().single_ended == 1) {
      EXPECT_FALSE(run.transcript.Said("The input mode could not be put back"));
      continue;
    }
    ++left_differential[run.passed() ? 0 : 1];
    EXPECT_EQ(device.input().single_ended, 0U);
    EXPECT_EQ(run.transcript.Messages().back(), stays_differential);
  }
  EXPECT_GE(left_differential[0], 1);
  EXPECT_GE(left_differential[1], 1);
}

TEST(ChannelCalPage, SaysWhereTheInputModeCannotBePutBack) {
  ExpectInputModeSaid(test::Usb117);
  ExpectInputModeSaid([] { return sim::HobrinK("HobrinK-130", 130, 1); });
}

// Refuses the last request for an input mode that a sound run makes, which puts the saved mode
// back. `on_refusal` changes the input as the refusal strikes. Returns the last message shown.
template <class Device>
std::string RefusePutBack(const std::function<Device()>& make,
                          const std::function<void(sim::ModalInput&)>& on_refusal = {}) {
  Device sound = make();
  const int first = sound.calls();
  int last_request = 0;
  sound.input().call_fails = [&, asked = sound.input().call_fails] {
    const bool fails = asked();
    last_request = sound.calls();
    return fails;
  };
  RunInput(sound);

  Device device = make();
  device.FailCall(last_request - first);
  device.input().call_fails = [&, asked = device.input().call_fails] {
    const bool fails = asked();
    if (fails && on_refusal) on_refusal(device.input());
    return fails;
  };
  const InputRun run = RunInput(device);
  EXPECT_THAT(run.transcript.Clipped(), testing::IsEmpty());
  const std::vector<std::string> messages = run.transcript.Messages();
  return messages.empty() ? "" : messages.back();
}

TEST(ChannelCalPage, NamesTheInputModeThatStaysOnlyWhereItIsNotTheSavedOne) {
  const std::string refused =
      "The board does not respond.\n\nThe input mode could not be put back: ";
  const auto hobrin_q = [] { return sim::HobrinQ(1); };
  // Its steps leave the inputs single-ended, as they were.
  EXPECT_THAT(RefusePutBack<sim::HobrinQ>(hobrin_q),
              testing::Not(testing::HasSubstr("could not be put back")));
  // Its last step leaves them differential.
  EXPECT_EQ(RefusePutBack<sim::OlderUsb>(test::Usb117), refused + "the inputs stay differential.");
  const auto unknown = refused + "it is not known which mode the inputs stay in.";
  const auto stops_reporting = [](sim::ModalInput& input) { input.reports_mode = false; };
  EXPECT_EQ(RefusePutBack<sim::OlderUsb>(test::Usb117, stops_reporting), unknown);
  EXPECT_EQ(RefusePutBack<sim::HobrinQ>(hobrin_q, stops_reporting), unknown);
}

// An input that reads -1 for its mode before the run has none to be given back: the run requests
// no mode made of the -1. A model whose inputs are single-ended alone lacks the setting: where it
// still reads -1 and has refused no request, nothing is said. A model with differential channels
// has the setting, and its reads failed: it is said that the mode is not known. Where only the read
// before the run failed, the mode that stays is said, even where the steps end in the one it had.
TEST(ChannelCalPage, SaysThatTheModeWasNotPutBackOnlyWhereTheInputHasTheSetting) {
  const std::string not_reported =
      "The input mode could not be put back, as the device did not report it before the run: ";
  const auto last_message = [](auto device, const std::function<void(decltype(device)&)>& fault,
                               bool passes) {
    fault(device);
    const InputRun run = RunInput(device);
    EXPECT_EQ(run.passed(), passes);
    EXPECT_LE(device.input().single_ended, 1U) << "A mode was requested that the input never had.";
    EXPECT_THAT(run.transcript.Clipped(), testing::IsEmpty());
    const std::vector<std::string> messages = run.transcript.Messages();
    return messages.empty() ? "" : messages.back();
  };
  const auto never_reports = [](auto& device) { device.input().reports_mode = false; };
  const auto read_fails = [](auto& device) { device.input().failing_mode_reads = 1; };
  // Its first request for a mode.
  const auto refuses = [](auto& device) {
    device.input().reports_mode = false;
    device.input().call_fails = [refused = false]() mutable {
      return !std::exchange(refused, true);
    };
  };
  const std::string unknown = not_reported + "it is not known which mode the inputs stay in.";
  EXPECT_EQ(last_message(test::Usb117(), never_reports, true), unknown);
  EXPECT_EQ(last_message(sim::HobrinK("HobrinK-130", 130, 1), never_reports, true), unknown);
  EXPECT_THAT(last_message(sim::HobrinQ(1), never_reports, true),
              testing::Not(testing::HasSubstr("could not be put back")));
  EXPECT_EQ(last_message(test::Usb117(), read_fails, true),
            not_reported + "the inputs stay differential.");
  EXPECT_EQ(last_message(sim::HobrinQ(1), read_fails, true),
            not_reported + "the inputs stay single-ended.");  // As they were.
  EXPECT_EQ(last_message(test::Usb117(), refuses, false), unknown);
}

// A failed read of the stored references, or of the tag that tells a HobrinM's variant, is said to
// have failed, not taken for a search that did not converge, and nothing is stored.
TEST(ChannelCalPage, SaysThatTheStoredReferencesCouldNotBeRead) {
  // `retries` a failed read once, and needs a second failure.
  const auto expect = [](const std::function<sim::Board*()>& make, const char* logged,
                         bool retries = false) {
    SCOPED_TRACE(logged);
    int struck = 0;
    for (int n = 1; n <= 100; ++n) {  // The references are read within the first 100 calls.
      const std::unique_ptr<sim::Board> device(make());
      SCOPED_TRACE(device->node().BoardName().c_str());
      device->FailCall(n, retries ? 1 : 0);
      const auto before = device->Stored();
      const InputRun run = RunInput(*device);
      if (!run.Logged(logged)) continue;
      ++struck;
      SCOPED_TRACE(n);
      EXPECT_FALSE(run.passed());
      EXPECT_EQ(run.reason(), "Error in reading from EEPROM memory.");
      EXPECT_THAT(run.transcript.Clipped(), testing::IsEmpty());
      EXPECT_EQ(device->Stored(), before);
    }
    EXPECT_GE(struck, 1) << "No failed call struck the read of the references.";
  };
  constexpr char kReferences[] = "Reference Voltages: read error";
  expect([] { return new sim::OlderUsb(test::Usb117()); }, kReferences);
  expect([] { return new sim::HobrinQ(1); }, kReferences);
  expect([] { return new sim::LudremA(1); }, kReferences, /*retries=*/true);
  expect([] { return new sim::OlderUsb("HobrinM-tagged", 122, kTagged, 1); }, "Tag: read error");
}

// A device call that fails a run is said as the device's failure, not taken for readings that did
// not converge or strayed: a scan that gave no samples leaves only the cleared buffer to average,
// and a source that did not switch gives the readings of another. A spread of some 400 calls of
// each run fails once, every call of a short run.
TEST(ChannelCalPage, SaysTheDevicesFailureWhereACallFailsTheRun) {
  // `then`: calls after the failed one, to the next that fails.
  const auto expect = [](const std::function<sim::Board*()>& make, int then = 0) {
    const std::unique_ptr<sim::Board> sound(make());
    SCOPED_TRACE(sound->node().BoardName().c_str());
    const int first = sound->calls();
    ASSERT_TRUE(RunInput(*sound).passed());
    const int calls = sound->calls() - first;
    int said = 0;
    for (int n = 1; n <= calls; n += 1 + calls / 400) {
      const std::unique_ptr<sim::Board> device(make());
      device->FailCall(n, then);
      const InputRun run = RunInput(*device);
      if (run.passed()) continue;
      SCOPED_TRACE(n);
      EXPECT_THAT(run.reason(), testing::AnyOf("The board does not respond.",
                                               "Error in reading from EEPROM memory.",
                                               "Error in writing cal factors to NvRAM."));
      said += run.reason() == "The board does not respond.";
    }
    EXPECT_GE(said, std::min(calls, 400) / 4);
  };
  expect([] { return new sim::HobrinQ(1); });
  expect([] { return new sim::HobrinK("HobrinK-130", 130, 1); });
  expect([] { return new sim::HobrinZunketA(1); });
  // It asks again for a sample that it did not get, once.
  expect([] { return new sim::LudremA(1); }, /*then=*/1);
  expect([] { return new sim::OlderUsb(test::Usb117()); });
  expect([] { return new sim::OlderUsb("HobrinM-tagged", 122, kTagged, 1); });
}

// A scan that stops delivering samples, or ends with none and no error, fails its step with a
// reason of the engine's own, which says so: it is no error number of the device library, whose
// message for that number would name another failure.
TEST(ChannelCalPage, SaysWhereAScanDidNotComplete) {
  const auto expect = [](auto device) {
    SCOPED_TRACE(device.node().BoardName().c_str());
    for (const auto& fault : {sim::DeviceCore::ScanFaults{.stalls_after = 100},
                              sim::DeviceCore::ScanFaults{.ends_after = 0}}) {
      device.scan_faults = fault;
      const auto before = device.Stored();
      const InputRun run = RunInput(device);
      EXPECT_EQ(run.reason(), "A scan of the inputs did not complete in time.");
      EXPECT_FALSE(run.transcript.Said("Calibration Complete..."));
      EXPECT_THAT(run.transcript.Clipped(), testing::IsEmpty());
      EXPECT_TRUE(device.Stored() == before);
    }
  };
  expect(sim::HobrinQ(1));
  expect(sim::HobrinZunketA(1));
  expect(sim::HobrinK("HobrinK-130", 130, 1));
}

// The last call of a run closes the source. Where a step has left it on a reference, it may still
// drive the CAL output and the inputs wired to it, and is said to; where the last step grounded
// it, nothing is said.
TEST(ChannelCalPage, SaysWhereTheSourceMayStillBeOnAReference) {
  const auto fail_last_call = [](const auto& make) {
    auto sound = make();
    const int first = sound.calls();
    RunInput(sound);
    auto device = make();
    device.FailCall(sound.calls() - first);
    const InputRun run = RunInput(device);
    EXPECT_TRUE(run.passed());
    EXPECT_THAT(run.transcript.Clipped(), testing::IsEmpty());
    return std::pair(run.transcript.Messages(), device.sources.back());
  };
  const auto [hobrin_k, k_source] =
      fail_last_call([] { return sim::HobrinK("HobrinK-130", 130, 1); });
  EXPECT_THAT(hobrin_k, testing::Contains("The board does not respond.\n\nThe calibration source "
                                          "could not be put back: the CAL output may still be "
                                          "switched to a reference."));
  EXPECT_NE(k_source, 0);  // As the device holds it.
  for (auto [messages, source] : {fail_last_call([] { return sim::HobrinQ(1); }),
                                  fail_last_call([] { return sim::HobrinZunketA(1); })}) {
    EXPECT_THAT(messages, Each(testing::Not(testing::HasSubstr("calibration source"))));
    EXPECT_EQ(source, 0);
  }
}

TEST(ChannelCalPage, PausesAndWaitsForOkEvenWhereTheNodeShowsNoDialogs) {
  sim::LudremA device(1);
  RunInput(device);  // The first run also times the delay loop.
  device.node().ShowCalibrationDialogs(true);
  const double shown = RunInput(device).board_seconds;
  device.node().ShowCalibrationDialogs(false);
  const InputRun run = RunInput(device);
  EXPECT_NEAR(shown - run.board_seconds, 1.0, 0.05);  // The earlier first tick, and nothing else.
  EXPECT_EQ(run.transcript.entries.back().result, ui::kOk);
  EXPECT_TRUE(run.transcript.Said("Calibrating gain corrections for \nsingle-ended inputs...."));
}

TEST(ChannelCalPage, TakesADeclinedPromptAsACancel) {
  for (const char* model : {"HobrinQ", "HobrinK-248", "USB-226", "HobrinM-tagged"}) {
    for (int accepted = 0; accepted < (model == std::string("HobrinQ") ? 1 : 3); ++accepted) {
      SCOPED_TRACE(testing::Message() << model << ", prompt " << accepted);
      const auto board = test::ReadyBoard(test::ProcedureOf(model));
      const auto before = board->Stored();
      const InputRun run = RunInput(*board, [=](sim::Technician& user) {
        for (int i = 0; i < accepted; ++i) sim::WireInputs(user);
        user.WaitUntil(sim::OffersOk);
        user.Click(ui::kCancel);
      });
      EXPECT_EQ(run.outcome, host::Outcome::kCancelled);
      EXPECT_EQ(run.transcript.entries.back().result, ui::kCancel);
      EXPECT_THAT(run.log, testing::EndsWith(": SUCCESS\nCalibration: CANCELLED\n"));
      EXPECT_TRUE(board->Stored() == before);
    }
  }
}

TEST(ChannelCalPage, IsIncompleteForABoardWithoutAnEngine) {
  const auto expect_incomplete = [](dqBoard&& device, const host::LibraryCall& call) {
    test::PlainBoard holder;
    const tov_node::Node node("Other", device);
    const auto said = test::Drive(holder, [&](const dqComponentNode&) { call(node); });
    EXPECT_EQ(host::StatedOutcome(said), host::Outcome::kFailed);
  };
  using enum sim::Section;
  expect_incomplete(voxRulvatBoard(), host::Call<voxRulvatDasCalMethod>(kInput));
  expect_incomplete(dqHobrinBoard(125), host::Call<dqHobrinDasCalMethod>(kInput));  // No input.
  expect_incomplete(dqBoard(142), host::Call<voxNetCalMethod>(kInput));  // Of another class.
  expect_incomplete(dqUSBBoard(125), host::Call<dqUSBDasCalMethod>(kOutput));

  sim::LudremA device(1);
  EXPECT_TRUE(test::Drive(device, host::Call<voxNetCalMethod>(kTemperature)).entries.empty());
}

template <class Dialog>
void ExpectChoice(int board_type, const std::vector<int>& channels, int mask, const char* line) {
  SCOPED_TRACE(line);
  test::PlainBoard board;
  test::Drive(
      board,
      [&](const dqComponentNode&) {
        Dialog dialog(216, 8, board_type, nullptr);
        EXPECT_EQ(dialog.DoModal(), ui::kCancel);
        EXPECT_EQ(dialog.GetChannelMask(), mask);
      },
      [&](sim::Technician& user) {
        test::Choose(channels)(user);
        if (mask == 0xFF) user.Click(1140);
        EXPECT_EQ(user.Look().Item(1139).text, line);
        EXPECT_EQ(user.Look().Item(ui::kOk).enabled, mask != 0);
        EXPECT_EQ(user.Look().Item(1142).visible, mask == 0xFF);
        user.Click(ui::kCancel);
      });
}

TEST(ChannelDialog, NamesTheTerminalsOfTheChosenChannels) {
  ExpectChoice<dqHobrinChanSelDlg>(125, {}, 0, "No Channel is selected. ");
  ExpectChoice<dqHobrinChanSelDlg>(125, {6, 1}, 0x42,
                                   "Connect pins: 3, 13  to the CAL output (pin 17).");
  ExpectChoice<dqUSBChanSelDlg>(226, {1}, 0x02,
                                "Connect pins: CH1, CH2, CH3 to one or more GND pins.");
  ExpectChoice<dqUSBChanSelDlg>(
      122, {2}, 0x04, "Connect pins: 4, 7, 8 to one or more ground pins (pins: 3 6 9 12 15).");
  ExpectChoice<dqUSBChanSelDlg>(
      161, {}, 0xFF,
      "Connect pins: 1, 2, 4, 5, 7, 8, 10, 11 to one or more ground pins (pins: 3 6 9 12 15).");
  ExpectChoice<dqUSBChanSelDlg>(125, {0}, 0x01, "");
}

TEST(WiringPrompts, NameTheTerminalsInEachModelsWords) {
  const auto prompts = [](sim::Board&& board, const sim::Routine& script) {
    std::vector<std::string> texts = RunInput(board, script).transcript.Messages();
    for (std::string& text : texts) {
      EXPECT_THAT(text, testing::EndsWith(kPressOk));
      text.resize(text.find(kPressOk));
    }
    return texts;
  };
  const std::string to_cal =
      "Please connect analog input pins: 1,4\nto the CAL output (pin 16)\n\n";
  const std::string pairs =
      "Please connect analog channel high input pins: 1, 7\nto the CAL output (pin 16).\n\n"
      "Also, Please connect analog channel low input pins: 2, 8\n to one or more ground pins ";
  EXPECT_THAT(prompts(sim::HobrinK("HobrinK-130", 130, 1), test::Choose({0, 2})),
              ElementsAre(to_cal, pairs + "(pins: 3 6 9 12 15).\n\n"));
  EXPECT_THAT(prompts(sim::OlderUsb("HobrinM", 122, kNumbered, 1), test::Choose({0, 2})),
              ElementsAre(to_cal, pairs + "(pins: 3 6 9 12).\n\n"));
  EXPECT_THAT(
      prompts(test::Usb117(), test::Choose({0, 2})),
      ElementsAre("Please connect analog input channels (labeled CH0 IN,CH2 IN) to\n"
                  "the terminal labeled CAL .\n\n",
                  "Please connect analog input channels (labeled \nCH0 IN, CH4 IN) to the terminal "
                  "labeled CAL.\n\nAlso, please connect analog input channels (labeled \n"
                  "CH1 IN, CH5 IN) to ground (labeled GND).\n\n"));
  EXPECT_THAT(
      prompts(sim::OlderUsb("HobrinM-tagged", 122, kTagged, 1), {}),
      ElementsAre("Please connect all analog input channels to one or more ground pins.\n"
                  "Analog input pins: 1 4 7 8 10\nGround pins: 3 6 9 12\n\n",
                  "Please connect analog input pins: 1,4,10\nto the CAL output (pin 16)\n\n",
                  "Please connect analog channel high input pins: 7\n"
                  "to the CAL output (pin 16).\n\n"));
  // Channel 5 is no differential channel.
  EXPECT_EQ(prompts(sim::HobrinK("HobrinK-130", 130, 1), test::Choose({5})).size(), 1U);
  EXPECT_EQ(prompts(test::Usb117(), test::Choose({5})).size(), 1U);
}

}  // namespace
