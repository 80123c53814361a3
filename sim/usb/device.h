/*
 * Puts a simulated device core behind a class of the device library, so that code written for the
 * library's interface drives simulated scans and memory. Scan and memory calls go to the core,
 * whose error numbers `Report` turns into the library's own results. A background scan advances
 * only inside the status and stop calls, so a caller must poll to see samples arrive.
 */
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "device_interface/board.h"
#include "sim/usb/device_core.h"

namespace sim {

// A device core behind one of the device library's classes. It scans one channel at a time.
template <class DeviceClass>
class Device : public DeviceCore, public DeviceClass {
 public:
  tov_node::Node& node() override { return node_; }

  const dqErrResult& AInScan(int low_channel, int high_channel, long count, long* rate, int range,
                             std::uint16_t* buffer, int options) override {
    if (low_channel != high_channel) return Report(dq::kErrBadChannel);
    // A negative count must stop here, because the cast below would make it a huge span.
    if (buffer == nullptr || count <= 0) return Report(dq::kErrScanFailed);
    return Report(StartScan(low_channel, {buffer, static_cast<std::size_t>(count)},
                            static_cast<int>(*rate), range, options));
  }
  const dqErrResult& GetSubSystemStatus(int /*subsystem*/, int& status, unsigned long& count,
                                        long& index) override {
    std::uint32_t acquired = 0;
    const int error = ScanStatus(status, acquired);
    count = acquired;
    // The last sample's index: 100 samples give 99, and none, or a query that failed outright,
    // gives -1.
    index = static_cast<long>(acquired) - 1;
    return Report(error);
  }
  const dqErrResult& StopSubSystemBackground(int /*subsystem*/) override {
    StopScan();
    return this->Succeed();
  }

  using DeviceClass::MemRead, DeviceClass::MemWrite;
  int MemRead(int type, int address, std::uint8_t* bytes, int count) override {
    return Moved(ReadMemory(type, address, bytes, count), count);
  }
  int MemWrite(int type, int address, const std::uint8_t* bytes, int count) override {
    return Moved(WriteMemory(type, address, bytes, count), count);
  }

 protected:
  // The last arguments are those of the device class's constructor.
  template <class... Arguments>
  Device(const std::string& name, int bits, int memory_size, std::uint32_t seed,
         Arguments&&... arguments)
      : DeviceCore(bits, memory_size, seed),
        DeviceClass(std::forward<Arguments>(arguments)...),
        node_(name, *this) {}

  const dqErrResult& Report(int error) {
    return error == dq::kNoError ? this->Succeed() : this->Fail(error);
  }

 private:
  // Transfers count as all or nothing: a failure gives 0, never a partial count.
  int Moved(int error, int count) { return Report(error).ErrNo() == dq::kNoError ? count : 0; }

  tov_node::Node node_;
};

}  // namespace sim
