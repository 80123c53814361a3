/*
 * Tests the board class and the flat functions that reach a board by its number, with a virtual
 * clock and mocked ports in place of the real ones. The first tests cover the board's default
 * answers, its error state, port access and unit conversion; the later ones go through the flat
 * functions, with ScanningBoard overriding the scan operations. A fake is declared before the
 * Installed object that puts it in place, so that it is destroyed after it.
 */
#include "device_interface/board.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <tuple>

#include "device_interface/converters.h"
#include "device_interface/device_library.h"
#include "platform/dqw32/library_state.h"
#include "platform/system/bus.h"
#include "platform/system/clock.h"

namespace {

using ::testing::Return;

TEST(Board, OperationsThatItLacksReportError41AndGiveTheirOwnAnswer) {
  dqBoard board;
  dqAO& output = board.FitAO(12, 2);
  std::uint16_t code = 0;
  std::uint8_t byte = 0;
  const struct {
    const char* name;
    std::function<int()> call;
    // What the call itself returns, checked apart from the board's error: MemRead answers 0 bytes
    // and GetRelayLogic -1, yet both must leave 41 behind.
    int answer;
  } cases[] = {
      {"AIn", [&] { return board.AIn(0, 0, &code).ErrNo(); }, 41},
      {"AOut", [&] { return board.AOut(0, 0, 0).ErrNo(); }, 41},
      {"SetCALOutput", [&] { return board.SetCALOutput(1); }, 41},
      {"GetDeviceId", [&] { return board.GetDeviceId(nullptr, 0).ErrNo(); }, 41},
      {"GetRelayLogic", [&] { return board.GetRelayLogic(); }, -1},
      {"GetDigitalAlarmMask", [&] { return board.GetDigitalAlarmMask(); }, 0},
      {"ProgramDevice", [&] { return board.ProgramDevice(); }, 1},
      {"Login", [&] { return board.Login("", ""); }, 41},
      {"MemRead", [&] { return board.MemRead(0, 0, &byte, 1); }, 0},
      {"MemWrite", [&] { return board.MemWrite(0, 0, &byte, 1); }, 0},
      {"dqAO::Calibrate", [&] { return output.Calibrate(0); }, 41},
  };
  for (const auto& [name, call, answer] : cases) {
    // Clears the error of the case before, so that each call has to set 41 by itself.
    board.Succeed();
    EXPECT_EQ(call(), answer) << name;
    EXPECT_EQ(board.Err().ErrNo(), 41) << name;
  }
}

TEST(Board, AnErrorOutlastsQueriesAndDelaysButNotTheNextOperation) {
  sys::VirtualClock clock;
  sys::Installed<sys::Clock> installed(clock);
  dqBoard board;
  char text[dq::kErrMsgSize];
  dqGetErrMsg(dq::kErrBadRange, text);

  board.Fail(dq::kErrBadRange);
  board.Delay(100);
  EXPECT_EQ(clock.Elapsed(), std::chrono::microseconds(100));
  // A query that must neither clear nor replace the error set above.
  EXPECT_EQ(board.AIBitness(), 0u);
  EXPECT_EQ(board.Err().ErrNo(), dq::kErrBadRange);
  EXPECT_STREQ(board.Err().ErrMsg(), text);
  // A number without a text of its own must still appear in the message.
  EXPECT_THAT(board.Fail(777).ErrMsg(), testing::HasSubstr("777"));

  // A port read counts as an operation, so it replaces the old error with success.
  board.Rinw(0x300);
  EXPECT_EQ(board.Err().ErrNo(), 0);
  EXPECT_STREQ(board.Err().ErrMsg(), "");
}

class MockPorts : public sys::Ports {
 public:
  MOCK_METHOD(void, Out8, (std::uint32_t, std::uint8_t), (override));
  MOCK_METHOD(void, Out16, (std::uint32_t, std::uint16_t), (override));
  MOCK_METHOD(void, Out32, (std::uint32_t, std::uint32_t), (override));
  MOCK_METHOD(std::uint8_t, In8, (std::uint32_t), (override));
  MOCK_METHOD(std::uint16_t, In16, (std::uint32_t), (override));
  MOCK_METHOD(std::uint32_t, In32, (std::uint32_t), (override));
};

TEST(Board, PortsAndRegistersReachTheBusAtTheirAddressAndWidth) {
  // The strict mock fails on any call that is not expected, so a wrong address or width cannot
  // pass unnoticed.
  testing::StrictMock<MockPorts> ports;
  sys::Installed<sys::Ports> installed(ports);
  dqBoard board;

  // Twice, because Hout and Rout must both end in the same port write; so must Houtw and Routw
  // below.
  EXPECT_CALL(ports, Out8(0xD001, 0x12)).Times(2);
  EXPECT_CALL(ports, Out16(0xD002, 0x1234)).Times(2);
  EXPECT_CALL(ports, Out32(0xD004, 0x12345678));
  board.Hout(0xD001, 0x12);
  board.Rout(0xD001, 0x12);
  board.Houtw(0xD002, 0x1234);
  board.Routw(0xD002, 0x1234);
  board.Routdw(0xD004, 0x12345678);

  // The values have their top bit set, so a read that was sign-extended or cut short on the way
  // would not compare equal.
  EXPECT_CALL(ports, In8(0xD001)).WillRepeatedly(Return(0x87));
  EXPECT_CALL(ports, In16(0xD002)).WillRepeatedly(Return(0x8765));
  EXPECT_CALL(ports, In32(0xD004)).WillOnce(Return(0x87654321));
  EXPECT_EQ(board.Hin(0xD001), 0x87);
  EXPECT_EQ(board.Rin(0xD001), 0x87);
  EXPECT_EQ(board.Hinw(0xD002), 0x8765);
  EXPECT_EQ(board.Rinw(0xD002), 0x8765);
  EXPECT_EQ(board.Rindw(0xD004), 0x87654321);
}

TEST(Board, EngineeringUnitsGiveTheNearestCodeAndSaturate) {
  dqBoard board;
  board.FitAO(16, 8);
  // A step of the 16-bit +/-10 V range is 20 / 65536 V, about 0.000305 V. So 0.0002 V lies 0.66
  // steps above 0x8000 and must round up to 0x8001, where truncation would give 0x8000. Full scale
  // works out at 65536 and is held at 0xFFFF; -11 V is held at 0. Of 20 mA, 5 mA is a quarter:
  // 16384, or 0x4000.
  const struct {
    int range;
    float value;
    std::uint16_t code;
  } cases[] = {
      {dq::kBip10Volts, 0.0f, 0x8000},     {dq::kBip10Volts, 0.0002f, 0x8001},
      {dq::kBip10Volts, 10.0f, 0xFFFF},    {dq::kBip10Volts, -11.0f, 0},
      {dq::k0To20Milliamps, 5.0f, 0x4000}, {dq::k0To20Milliamps, 20.0f, 0xFFFF},
  };
  for (const auto& [range, value, expected] : cases) {
    // No case expects 1, so a conversion that wrote nothing would show.
    std::uint16_t code = 1;
    EXPECT_EQ(board.FromEngUnits(range, value, &code).ErrNo(), 0);
    EXPECT_EQ(code, expected) << value;
  }
  std::uint16_t code = 1;
  EXPECT_EQ(board.FromEngUnits(dq::kUni5Volts, 1.0f, &code).ErrNo(), dq::kErrBadRange);
  // A refused range must leave the caller's code untouched.
  EXPECT_EQ(code, 1);
}

TEST(FlatFunctions, FindEachBoardByItsNumberWhileItLives) {
  dqBoard first;
  // Optional, so that this board can be destroyed in the middle of the test.
  std::optional<dqBoard> second(std::in_place);
  first.DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, 1);
  second->DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, 100);
  const auto range_of = [](int number) {
    // Stays -7 when the library finds no board and writes nothing.
    int range = -7;
    dqGetConfig(dq::kBoardInfo, number, 0, dq::kItemADRange, &range);
    return range;
  };

  EXPECT_EQ(range_of(first.UserNum()), 1);
  EXPECT_EQ(range_of(second->UserNum()), 100);
  second->SetUserNum(42);
  second->SetBoardNumber(9);
  EXPECT_EQ(range_of(second->GetBoardNumber()), 100);
  // From here on the number must lead nowhere: the read leaves -7 and the write reports that there
  // is no such board.
  second.reset();
  EXPECT_EQ(range_of(42), -7);
  EXPECT_EQ(dqSetConfig(dq::kBoardInfo, 42, 0, dq::kItemADRange, 0), dq::kErrNoSuchBoard);
}

TEST(FlatFunctions, OnlyDefinedItemsAreReadAndWritten) {
  sys::VirtualClock clock;
  sys::Installed<sys::Clock> installed(clock);
  dqBoard board;
  const int number = board.UserNum();
  // Defined for device 1 of the board only, so device 0 and the same item under kExpansionInfo
  // must both be refused.
  board.DefineItem(dq::kBoardInfo, 1, dq::kItemDACRange, 0);

  int value = -7;
  EXPECT_NE(dqSetConfig(dq::kBoardInfo, number, 0, dq::kItemDACRange, 5), 0);
  EXPECT_NE(dqGetConfig(dq::kBoardInfo, number, 0, dq::kItemDACRange, &value), 0);
  EXPECT_NE(dqGetConfig(dq::kExpansionInfo, number, 1, dq::kItemDACRange, &value), 0);
  // None of the refused calls may have written to the caller's variable.
  EXPECT_EQ(value, -7);
  EXPECT_EQ(board.Err().ErrNo(), dq::kErrUnknownItem);

  EXPECT_EQ(dqSetConfig(dq::kBoardInfo, number, 1, dq::kItemDACRange, 101), 0);
  EXPECT_EQ(dqGetConfig(dq::kBoardInfo, number, 1, dq::kItemDACRange, &value), 0);
  EXPECT_EQ(value, 101);
  EXPECT_EQ(board.Err().ErrNo(), 0);
  EXPECT_GT(clock.Elapsed().count(), 0) << "A poll that never sleeps would never end.";
}

// Fills the buffer with its channel span and range, and runs until it is stopped.
class ScanningBoard : public dqBoard {
 public:
  const dqErrResult& AInScan(int low, int high, long count, long* rate, int range,
                             std::uint16_t* buffer, int options) override {
    // Packs the arguments into one number, so that a single sample shows whether each arrived in
    // its place.
    std::fill_n(buffer, count, 100 * low + 10 * high + range);
    *rate /= 2;
    // Status queries report the whole count at once, as if the scan had already filled its buffer.
    count_ = count;
    status_ = options == dq::kScanBackground ? dq::kScanRunning : dq::kScanIdle;
    return Succeed();
  }
  const dqErrResult& GetSubSystemStatus(int, int& status, unsigned long& count,
                                        long& index) override {
    status = status_;
    count = count_;
    index = count_ - 1;
    return Succeed();
  }
  const dqErrResult& StopSubSystemBackground(int) override {
    status_ = dq::kScanIdle;
    return Succeed();
  }

 private:
  int status_ = dq::kScanIdle;
  long count_ = 0;
};

TEST(FlatFunctions, ScansReachTheBoard) {
  ScanningBoard board;
  const int number = board.UserNum();
  std::uint16_t* buffer = dqWinBufAlloc(8);
  long rate = 1000, count = 0, index = 0;
  // The flat function fills a short, while the board's own method fills an int, so the value is
  // converted on the way.
  short status = 0;

  EXPECT_EQ(dqAInScan(number, 2, 3, 8, &rate, 4, buffer, dq::kScanBackground), 0);
  // Channels 2 to 3 on range 4 give 100 * 2 + 10 * 3 + 4 = 234, in the last of the 8 samples too.
  EXPECT_EQ(buffer[7], 234);
  // The board halves the rate it is given, which shows that its change gets back to the caller.
  EXPECT_EQ(rate, 500);
  EXPECT_EQ(dqGetIOStatus(number, &status, &count, &index, dq::kAnalogInputSubsystem), 0);
  // With 8 samples the index of the last one is 7.
  EXPECT_THAT(std::tuple(status, count, index), testing::FieldsAre(dq::kScanRunning, 8, 7));
  dqStopIOBackground(number, dq::kAnalogInputSubsystem);
  dqGetIOStatus(number, &status, &count, &index, dq::kAnalogInputSubsystem);
  EXPECT_EQ(status, dq::kScanIdle);

  dqWinBufFree(buffer);
  // Freeing null must do no harm.
  dqWinBufFree(nullptr);
}

TEST(FlatFunctions, ErrorHandlingIsOffOnlyWithBothZero) {
  // One argument that is not zero must leave handling on. Checking this first means that the next
  // call has to turn it off.
  dqErrHandling(0, 1);
  EXPECT_FALSE(dqw32::ErrorHandlingIsOff());
  dqErrHandling(0, 0);
  EXPECT_TRUE(dqw32::ErrorHandlingIsOff());
}

}  // namespace
