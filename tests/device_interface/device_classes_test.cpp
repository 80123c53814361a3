/*
 * Drives board and converter classes with no hardware behind them. Most tests derive a small local
 * class that overrides the virtual calls meant to reach a device, or opens up inherited members,
 * then use the ordinary interface and compare what comes back. The typed suites run one body over
 * several device classes, so a class joins a suite by being added to its type list.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "device_interface/converters.h"
#include "device_interface/halden_boards.h"
#include "device_interface/net_boards.h"
#include "device_interface/oskel.h"
#include "device_interface/pci_board.h"
#include "device_interface/usb_boards.h"

namespace {

using ::testing::ElementsAre;

TEST(PciBoard, HasSixBaseAddressesAndZeroBeyondThem) {
  const dqPCIBoard pci(15, {10, 11, 12, 13, 14, 15});
  // Reading through the base type shows that code knowing only dqBoard gets the PCI addresses too.
  const dqBoard& board = pci;
  EXPECT_EQ(board.BaseAddr(0), 10u);
  EXPECT_EQ(board.BaseAddr(5), 15u);
  EXPECT_EQ(board.BaseAddr(6), 0u);
  EXPECT_EQ(board.BaseAddr(-1), 0u);
}

TEST(PciBoard, GlumarImagesAreWrittenThroughAndTheFifoIsReadBack) {
  struct Registers : dqGlumarRegisters {
    // Differs from the 2 written below, so a result of 99 shows that GetADCFifoImage reads the
    // register, while the other three getters return what was last set.
    std::uint32_t ADCFifo() const override { return 99; }
    void WriteTrigger(std::uint32_t value) override { written[0] = value; }
    void WriteADCFifo(std::uint32_t value) override { written[1] = value; }
    void WriteADCMux(std::uint32_t value) override { written[2] = value; }
    void WriteDACCtrl(std::uint32_t value) override { written[3] = value; }
    std::uint32_t written[4] = {};
  } registers;
  dqGlumar board(15, {}, registers);

  board.SetTriggerImage(1);
  board.SetADCFifoImage(2);
  board.SetADCMuxImage(3);
  board.SetDACCtrlImage(4);
  EXPECT_THAT(registers.written, ElementsAre(1, 2, 3, 4));
  EXPECT_THAT((std::vector{board.GetTriggerImage(), board.GetADCFifoImage(), board.GetADCMuxImage(),
                           board.GetDACCtrlImage()}),
              ElementsAre(1, 99, 3, 4));
}

TEST(Converters, VoxInputKeepsModeAndGainApartAndIgnoresMissingChannels) {
  struct Input : voxAIUSBHS {
    using voxAIUSBHS::channel_config_, voxAIUSBHS::scan_config_, voxAIUSBHS::voxAIUSBHS;
  } input(16, 2);

  // The gain goes in first and must survive both mode changes. Mode 3 comes before mode 2 so that
  // a stale bit would show: 2 << 2 | 1 is 0b1001, whereas merely OR-ing the modes would leave
  // 0b1101. The scan entry holds the gain alone.
  input.SetChanGainCode(1, 1);
  input.SetChanInputMode(1, 3);
  input.SetChanInputMode(1, 2);
  // With two channels, -1 and 2 lie just outside either end. The array checks below also show that
  // these calls left the real entries alone.
  for (const int missing : {-1, 2}) {
    input.SetChanInputMode(missing, 3);
    input.SetChanGainCode(missing, 3);
    EXPECT_EQ(input.GetChanInputMode(missing), 0u);
  }
  EXPECT_EQ(input.GetChanInputMode(1), 2u);
  EXPECT_THAT(input.channel_config_, ElementsAre(0, 0b1001));
  EXPECT_THAT(input.scan_config_, ElementsAre(0, 0b0001));
}

TEST(Converters, InterruptCountIsZeroWithoutATransferSize) {
  struct Input : dqAIGlumar {
    using dqAIGlumar::dqAIGlumar;
    unsigned TransferSize() const override { return 64; }
  };
  EXPECT_EQ(Input(12, 8).ISRFullBufIntCount(), 4u);
  // Only the override separates this converter from the one above, so the 0 comes from the base
  // class's own transfer size.
  EXPECT_EQ(dqAIGlumar(12, 8).ISRFullBufIntCount(), 0u);
}

TEST(Oskel, ChannelsAreNumberedByTheParentsInput) {
  const dqOskel expansion(/*type=*/0, /*mux_channel=*/2);
  // Input 2 yields sixteen channels from 48, which is 16 * (2 + 1) and not 16 * 2.
  EXPECT_EQ(expansion.MinChan(0), 48);
  EXPECT_EQ(expansion.MaxChan(0), 63);
  EXPECT_EQ(expansion.CJCChan(0), -1);
}

// A device with four bytes of memory.
template <class Device>
struct SmallMemory : Device {
  using Device::MemRead, Device::MemWrite;
  // Moves only what fits before the end and returns that count: address 3 with count 2 gives 1.
  // The address must not exceed 4. The using-declaration above keeps the inherited three-argument
  // overloads visible, which these overrides would otherwise hide.
  int MemRead(int, int address, std::uint8_t* bytes, int count) override {
    count = std::min(count, 4 - address);
    std::copy_n(memory + address, count, bytes);
    return count;
  }
  // A short write still stores the bytes that fit, though the caller is told of failure.
  int MemWrite(int, int address, const std::uint8_t* bytes, int count) override {
    count = std::min(count, 4 - address);
    std::copy_n(bytes, count, memory + address);
    return count;
  }
  std::uint8_t memory[4] = {};
};

template <class Device>
class DeviceMemory : public testing::Test {};
using DevicesWithMemory = testing::Types<dqUSBBoard, dqHobrinBoard, voxNetBoard>;
// A type listed here must be default constructible and offer both the three-argument calls and the
// virtual four-argument ones.
TYPED_TEST_SUITE(DeviceMemory, DevicesWithMemory);

TYPED_TEST(DeviceMemory, SucceedsOnlyWhenEveryByteMoved) {
  SmallMemory<TypeParam> device;
  std::uint8_t bytes[2] = {7, 8};
  EXPECT_TRUE(device.MemWrite(1, bytes, 2));
  EXPECT_TRUE(device.MemRead(2, bytes, 2));
  // The write put 7 and 8 at addresses 1 and 2, so reading from 2 finds the 8 and then the
  // untouched 0 at 3.
  EXPECT_THAT(bytes, ElementsAre(8, 0));
  EXPECT_FALSE(device.MemWrite(3, bytes, 2));
  EXPECT_FALSE(device.MemRead(3, bytes, 2));
  // Without the override there is no memory to reach, and even address 0 fails.
  EXPECT_FALSE(TypeParam().MemRead(0, bytes, 2));
}

template <class Device>
class DeviceIdentity : public testing::Test {};
using NumberedDevices = testing::Types<dqUSBBoard, dqHobrinBoard, voUSBBoard, voxUSBBoard,
                                       haldenUSBBoard, haldenPCIBoard>;
// Types here are built from a model and a number, and compared with ==.
TYPED_TEST_SUITE(DeviceIdentity, NumberedDevices);

TYPED_TEST(DeviceIdentity, NeedsTheSameModelAndNumber) {
  EXPECT_TRUE(TypeParam(130, 5) == TypeParam(130, 5));
  EXPECT_FALSE(TypeParam(130, 5) == TypeParam(130, 6));
  EXPECT_FALSE(TypeParam(130, 5) == TypeParam(131, 5));
}

TEST(NetBoard, AttemptCountsNeedASocketAndAPositiveNumber) {
  struct Device : voxNetBoard {
    void Connect() { socket_ = std::make_unique<voxSocket>(); }
  } device;
  device.SetReadAttempts(3);
  EXPECT_EQ(device.ReadAttempts(), 0);

  device.Connect();
  device.SetReadAttempts(3);
  device.SetWriteAttempts(4);
  // Zero and negative counts are dropped, leaving the 3 and 4 set before.
  device.SetReadAttempts(0);
  device.SetWriteAttempts(-1);
  EXPECT_EQ(device.ReadAttempts(), 3);
  EXPECT_EQ(device.WriteAttempts(), 4);
}

TEST(NetBoard, MacTextHasTwoDigitsAByte) {
  EXPECT_STREQ(voxNetBoard(142, {2, 0, 0xA, 0xB0, 1, 0xFF}).MacStr().c_str(), "02:00:0A:B0:01:FF");
}

TEST(NetBoard, YostelFetchesASettingOnlyWhileItIsUnknown) {
  struct Device : yostel::voxYostelBoard {
    const dqErrResult& GetNetworkConfig(yostel::NetworkSettings& settings) override {
      // The address is the number of the fetch that supplied it, so a returned value tells whether
      // it was remembered or fetched anew.
      settings.default_ip = ++fetches;
      settings.flags = 0x20;
      return Succeed();
    }
    unsigned fetches = 0;
  } device;

  // Asking for the flag fetches nothing: the first DefaultIp below still gets fetch 1. That fetch
  // also brings the flags, which is why DHCPEnabled turns true afterwards.
  EXPECT_FALSE(device.DHCPEnabled());
  EXPECT_EQ(device.DefaultIp(), 1u);
  EXPECT_EQ(device.DefaultIp(), 1u);
  EXPECT_TRUE(device.DHCPEnabled());
  // The Get forms fetch even when the value is known, which accounts for fetches 2 and 3.
  EXPECT_EQ(device.GetDefaultIp(), 2u);
  EXPECT_FALSE(device.GetServerEnabled());
  EXPECT_EQ(device.fetches, 3u);
}

}  // namespace
