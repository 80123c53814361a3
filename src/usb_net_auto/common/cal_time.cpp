/*
 * Stores the present local time in device memory as six bytes, and turns such a record back into
 * text. Both directions work on the same CalTimeRecord, either as one block or byte by byte with a
 * trace, and a write is confirmed by reading the record back.
 */
#include "usb_net_auto/common/cal_time.h"

#include <chrono>

#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "usb_net_auto/common/memory_log.h"

namespace {

constexpr int kBaseYear = 1900;
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2038;

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

CalTimeRecord Now() {
  const std::tm now = sys::Use<sys::Clock>().LocalTime();
  const auto low = [](int field) { return static_cast<std::uint8_t>(field); };
  // tm_year already counts from 1900, so 2010 is stored as 110. tm_mon counts from 0, hence the +
  // 1.
  return {low(now.tm_year), low(now.tm_mon + 1), low(now.tm_mday),
          low(now.tm_hour), low(now.tm_min),     low(now.tm_sec)};
}

}  // namespace

std::string CalTimeText(const CalTimeRecord& record) {
  const auto [years, month, day, hour, minute, second] = record;
  const int year = kBaseYear + years;
  const auto date = std::chrono::year(year) / month / day;
  // Has to come before the lookups below: date.ok() rules out month 0, which would index kMonths
  // at -1. A record of all zeros gives 1900 and one of all 0xFF gives 2155, so neither passes as a
  // time.
  if (year < kFirstYear || year > kLastYear || !date.ok() || hour > 23 || minute > 59 ||
      second > 59) {
    return kNoCalTimeText;
  }
  const std::chrono::weekday weekday{std::chrono::sys_days(date)};
  // The hour goes to the 12-hour clock: 0 and 12 give 12, and 13 gives 1.
  return sys::Format("%s, %s %02d, %d (%02d:%02d %s)", kWeekdays[weekday.c_encoding()],
                     kMonths[month - 1], day, year, (hour + 11) % 12 + 1, minute,
                     hour < 12 ? "AM" : "PM");
}

std::string ReadCalTimeRecord(const DeviceMemory& memory, int address, CalTimeAccess access) {
  CalTimeRecord record{};
  if (access == CalTimeAccess::kBlock) {
    return memory.ReadBytes(address, record) ? CalTimeText(record) : kUnreadCalTimeText;
  }
  LogMemoryAccess("Read...");
  const MemoryLogBlock block("Last Calibration Time");
  bool read = true;
  for (std::uint8_t& field : record) {
    // The read stands before `&& read`, so the remaining bytes are still fetched and traced after
    // one fails.
    read = memory.Read(address++, field) && read;
    lout(kLogMemory) << field << endl;
  }
  return read ? CalTimeText(record) : kUnreadCalTimeText;
}

bool WriteCalTimeRecord(const DeviceMemory& memory, int address, CalTimeAccess access) {
  const CalTimeRecord record = Now();
  {
    LogMemoryAccess("Write...");
    const MemoryLogBlock block("Calibration Time");
    if (access == CalTimeAccess::kBlock) {
      if (!memory.WriteBytes(address, record)) return false;
    } else {
      for (int k = 0; k < std::ssize(record); ++k) {
        const bool written = memory.Write(address + k, record[k]);
        lout(kLogMemory) << record[k] << endl;
        // The bytes before the failed one have already been replaced in the device.
        if (!written) return false;
      }
    }
  }
  if (access == CalTimeAccess::kBlock) return memory.HoldsBytes(address, record);
  // Compares with the record that was written, not with a new reading of the clock, which may have
  // moved on.
  for (int k = 0; k < std::ssize(record); ++k) {
    if (!memory.Holds(address + k, {record[k]})) return false;
  }
  return true;
}
