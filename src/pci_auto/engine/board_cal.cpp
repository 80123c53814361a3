/*
 * Drives a board's converters and calibration memory through its registers, for derived engines
 * that supply the trim searches. The range setters turn a library range code into register bits,
 * keep them in members, and let the control writers build the register word from those members.
 * Coefficients live in vectors of cells, empty until a derived engine fills them: setters change a
 * cell's value, stores write cells to the NVRAM and read them back. The stores here write between
 * two calls of EnableMemoryWrites, so a new path that writes cells needs the same.
 */
#include "pci_auto/engine/board_cal.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <span>

#include "device_interface/log_stream.h"
#include "pci_auto/engine/glumar_registers.h"
#include "pci_auto/engine/memory_log.h"
#include "platform/system/bus.h"

namespace {

constexpr int kConversionPolls = 10001;
constexpr std::uint16_t kSingleEnded = 0x0400;
constexpr std::uint16_t kMemoryWriteEnable = 0x4000;
constexpr std::uint32_t kByteWriteDelay = DQDelay::kUnitsPerMs;
constexpr unsigned kCellsPerReference = sizeof(float);

struct RangeBits {
  int range_code;
  std::uint8_t bits;
};

constexpr RangeBits kBipolarGains[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}};
constexpr RangeBits kUnipolarGains[] = {{100, 1}, {101, 0}, {102, 2}, {104, 3}};
constexpr RangeBits kOutputRanges[] = {{0, 0}, {1, 1}, {101, 2}, {100, 3}};

constexpr const char* kADRangeNames[] = {"10 Volt", "5 Volt", "2.5 Volt", "1.25 Volt"};
constexpr const char* kDACRangeNames[] = {"+/-5 Volt", "+/-10 Volt", "0-5 Volt", "0-10 Volt"};

const RangeBits* FindRange(std::span<const RangeBits> table, int range_code) {
  const auto found = std::ranges::find(table, range_code, &RangeBits::range_code);
  return found != table.end() ? &*found : nullptr;
}

}  // namespace

// BADR is declared before nvram and so is already filled when nvram takes BADR[0]; keep that order
// in the class.
dqPCIBoardCal::dqPCIBoardCal(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                             DQDelay* shared_delay)
    : board(pci_board),
      BADR(addresses->BaseAddresses()),
      nvram(pci_board, BADR[0]),
      delay(shared_delay) {
  refCount = 6;
}

// At least one sample is needed, since the sum is divided by the count. The settling wait comes
// once, before the first sample: the default 12000 units are 120 ms.
double dqPCIBoardCal::ReadADC(unsigned samples) {
  delay->Delay(settleDelay);
  double sum = 0;
  for (unsigned sample = 0; sample < samples; ++sample) {
    StartADConversion();
    board->Routw(BADR[2] + glumar::kADData, 0);
    bool ended = false;
    for (int poll = 0; poll < kConversionPolls && !ended; ++poll) {
      ended = (board->Rinw(BADR[1] + glumar::kADControl) & glumar::kEndOfConversion) != 0;
      delay->Delay(1);
    }
    if (!ended) lout(kLogFailure) << "No EOC during ReadADC!!!" << endl;
    sum += board->Rinw(BADR[2] + glumar::kADData);
  }
  const double mean = sum / samples;
  lout(kLogStep) << "ad_value = " << mean << endl;
  return mean;
}

void dqPCIBoardCal::StartADConversion() {
  board->Routw(BADR[2] + glumar::kADClear, 0);
  delay->Delay(ioDelay);
}

// A code missing from the bipolar table is taken as unipolar, and one in neither table gets gain
// bits 0. Code 101 on channel 3 sets unipolar to 1 and the gain to 0, so WriteADControl sends
// 0x0800 | 0x0400 | 0x33 = 0x0C33.
std::uint8_t dqPCIBoardCal::SetADChannelRange(std::uint8_t channel, int range_code) {
  const RangeBits* range = FindRange(kBipolarGains, range_code);
  unipolar = range == nullptr;
  if (unipolar) range = FindRange(kUnipolarGains, range_code);
  const std::uint8_t gain_code = range != nullptr ? range->bits : 0;
  SetADRange(gain_code);
  adFirstChannel = adLastChannel = channel;
  WriteADControl();
  return gain_code;
}

std::uint8_t dqPCIBoardCal::SetDACChannelRange(std::uint8_t channel, int range_code) {
  const RangeBits* range = FindRange(kOutputRanges, range_code);
  if (range == nullptr) unipolar = 1;
  dacChannel = channel;
  dacRangeBits = range != nullptr ? range->bits : 3;
  dacControlFlag = 1;
  WriteDACControl();
  return dacRangeBits;
}

void dqPCIBoardCal::WriteADControl() {
  board->Routw(BADR[1] + glumar::kADControl, unipolar << 11 | kSingleEnded | ADRange() << 8 |
                                                 adLastChannel << 4 | adFirstChannel);
}

// The word numbers the outputs from 1: output 0 at range bits 2 with the flag set gives 0xA00 |
// 0x20 | 0x02 = 0xA22.
void dqPCIBoardCal::WriteDACControl() {
  board->Routw(BADR[1] + glumar::kDACControl, glumar::BothOutputRanges(dacRangeBits) |
                                                  (dacChannel + 1) << 5 | dacControlFlag << 1);
}

const char* dqPCIBoardCal::ADRangeName(unsigned range) const {
  return range < std::size(kADRangeNames) ? kADRangeNames[range] : "";
}

const char* dqPCIBoardCal::DACRangeName(unsigned range) const {
  return range < std::size(kDACRangeNames) ? kDACRangeNames[range] : "";
}

void dqPCIBoardCal::SetADCoefficient(unsigned index, std::uint16_t value) {
  if (index < adcCells.size()) adcCells[index].value = static_cast<std::uint8_t>(value);
}

void dqPCIBoardCal::SetDACCoefficient(unsigned index, std::uint32_t value) {
  if (index < dacCells.size()) dacCells[index].value = static_cast<std::uint8_t>(value);
}

int dqPCIBoardCal::StoreADCCoefficients() {
  return StoreCells(adcCells, adcCoeffCount, "ADC Coefficients:");
}

int dqPCIBoardCal::StoreDACCoefficients() {
  return StoreCells(dacCells, dacCoeffCount, "DAC Coefficients:");
}

// The array has to hold refCount floats, since the count passed in is ignored. Writes are turned
// off again before the result is judged, whether or not the values held.
int dqPCIBoardCal::StoreReferenceVoltages(unsigned /*count*/, const float* values) {
  EnableMemoryWrites(true);
  const bool held = WriteReferences(values, "Reference Voltages:");
  EnableMemoryWrites(false);
  return held && !nvram.failed() ? 1 : 0;
}

bool dqPCIBoardCal::WriteReferences(const float* values, const char* heading) {
  bool held = true;
  {
    const auto log = MemoryLog::Store(heading);
    for (unsigned i = 0; i < refCount; ++i) {
      const float stored = WriteReferenceVoltage(i, values[i]);
      // Ground is skipped because it reads back as 0 whatever was given. Bits are compared, so a
      // NaN that was stored unchanged passes, which a comparison of floats would refuse.
      if (i > 0) {
        held &= std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(values[i]);
      }
      log.Line(values[i]);
    }
  }
  ReadReferenceVoltages();
  return held;
}

void dqPCIBoardCal::ReadADCCoefficients() {
  ReadCells(adcCells, adcCoeffCount, "ADC Coefficients");
}

void dqPCIBoardCal::ReadDACCoefficients() {
  ReadCells(dacCells, dacCoeffCount, "DAC Coefficients:");
}

void dqPCIBoardCal::ReadReferenceVoltages() {
  const auto log = MemoryLog::Read("Reference Voltages");
  for (unsigned i = 0; i < refCount; ++i) log.Line(ReadReferenceVoltage(i));
}

float dqPCIBoardCal::ReadReferenceVoltage(unsigned index) {
  if (!HasReference(index)) return 0.0f;
  std::uint32_t bits = 0;
  for (unsigned byte = 0; byte < kCellsPerReference; ++byte) {
    // Widened before the shift, as a byte moved up by 24 could overflow a signed int. Reference 2
    // starts at cell 4, and bytes 00 00 A0 40 there give 0x40A00000, which is 5.0.
    bits |= std::uint32_t{refCells[(index - 1) * kCellsPerReference + byte].Read(&nvram)}
            << 8 * byte;
  }
  return std::bit_cast<float>(bits);
}

float dqPCIBoardCal::WriteReferenceVoltage(unsigned index, float volts) {
  if (HasReference(index)) {
    const auto bits = std::bit_cast<std::uint32_t>(volts);
    for (unsigned byte = 0; byte < kCellsPerReference; ++byte) {
      dqPCICalCoeff& cell = refCells[(index - 1) * kCellsPerReference + byte];
      cell.value = static_cast<std::uint8_t>(bits >> 8 * byte);
      cell.Write(&nvram);
      delay->Delay(kByteWriteDelay);
    }
  }
  return ReadReferenceVoltage(index);
}

dqPCIBoardCal::Cells dqPCIBoardCal::MakeCells(std::uint32_t first_address, unsigned count) {
  Cells cells;
  for (unsigned i = 0; i < count; ++i) cells.emplace_back(first_address + i);
  return cells;
}

std::uint8_t dqPCIBoardCal::ReadCell(Cells& cells, unsigned index) {
  return index < cells.size() ? cells[index].Read(&nvram) : 0;
}

void dqPCIBoardCal::ReadCells(Cells& cells, unsigned count, const char* heading) {
  const auto log = MemoryLog::Read(heading);
  for (unsigned i = 0; i < count; ++i) log.Line(ReadCell(cells, i));
}

int dqPCIBoardCal::StoreCells(Cells& cells, unsigned count, const char* heading) {
  // A count larger than the number of cells fails before anything is written; a count of 0 passes
  // unless the NVRAM reports a failure.
  if (count > cells.size()) return 0;
  const std::span stored(cells.data(), count);
  EnableMemoryWrites(true);
  {
    const auto log = MemoryLog::Store(heading);
    for (const dqPCICalCoeff& cell : stored) {
      cell.Write(&nvram);
      log.Line(cell.value);
      delay->Delay(kByteWriteDelay);
    }
  }
  // Read replaces the cell's value, so the written one is copied first. The check is a second pass
  // after the writes and stops at the first mismatch, leaving that cell with what the memory gave.
  const bool held = std::ranges::all_of(stored, [this](dqPCICalCoeff& cell) {
    const std::uint8_t written = cell.value;
    return cell.Read(&nvram) == written;
  });
  EnableMemoryWrites(false);
  return held && !nvram.failed() ? 1 : 0;
}

bool dqPCIBoardCal::HasReference(unsigned index) const {
  return index > 0 && index <= refCells.size() / kCellsPerReference;
}

// This writes the whole register, so turning writes on or off also clears its other bits.
void dqPCIBoardCal::EnableMemoryWrites(bool enable) {
  sys::Use<sys::Ports>().Out16(BADR[1] + glumar::kTrimRegister, enable ? kMemoryWriteEnable : 0);
}
