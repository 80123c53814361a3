/*
 * Checks number parsing, number formatting and the virtual clock at their edges. The locale test
 * changes state of the whole process, so it puts the C locale back at its end, and it is skipped
 * where no comma locale can be made.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

#include "platform/system/clock.h"
#include "platform/system/text.h"

namespace sys {
namespace {

using namespace std::chrono_literals;

TEST(Text, ParsesOnlyALeadingDecimalNumber) {
  // Parsing stops at the first character that no longer fits, so 1,5 gives 1 and 0x10 gives 0.
  // Text without a number gives 0, and a number too large gives infinity.
  const std::pair<const char*, double> cases[] = {
      {" \t-2.5e1 V", -25.0}, {"+.5", 0.5}, {"1,5", 1.0},
      {"0x10", 0.0},          {"inf", 0.0}, {"nan", 0.0},
      {"volts 3", 0.0},       {"", 0.0},    {"1e999", std::numeric_limits<double>::infinity()},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << text;
}

// Few machines have a locale with a decimal comma, so this compiles one.
bool EnterCommaLocale() {
  std::string folder = testing::TempDir() + "locale-XXXXXX";
  if (!mkdtemp(folder.data())) return false;
  std::ofstream(folder + "/source") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\n"
                                       "grouping -1\nEND LC_NUMERIC\n";
  // Its status reports the categories that the source leaves out.
  const std::string command = "localedef -c -i " + folder + "/source " + folder + "/comma 2>&-";
  std::ignore = std::system(command.c_str());
  setenv("LOCPATH", folder.c_str(), 1);
  // The loaded locale stays in force after its files are removed, so the folder need not outlive
  // this function.
  const bool entered = std::setlocale(LC_NUMERIC, "comma") != nullptr;
  unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
  return entered;
}

TEST(Text, KeepsTheDecimalPointUnderACommaLocale) {
  if (!EnterCommaLocale()) GTEST_SKIP() << "No locale with a decimal comma can be made here.";
  EXPECT_EQ(Format("%+.3f Volts", 2.5), "+2.500 Volts");
  EXPECT_EQ(ParseDecimal("2.5"), 2.5);
  EXPECT_EQ(std::to_string(2.5), "2,500000");  // The process's own locale is still in force.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(VirtualClock, SumsWaitsWhileItsTickCountWraps) {
  VirtualClock clock(0xFFFFFFF0);
  const Installed<Clock> installed(clock);
  Sleep(60'000);
  clock.Spin(25'000);

  EXPECT_EQ(clock.Elapsed(), 60'002'500us);
  // The clock starts 16 ticks before the wrap, so 60,002 whole milliseconds leave the count at
  // 59,986. The spin of 25,000 accounts for the 2,500 microseconds.
  EXPECT_EQ(TickCount(), 60'002u - 16);
  EXPECT_EQ(clock.LocalTime().tm_hour, 9);
  EXPECT_EQ(clock.LocalTime().tm_min, 31);
}

}  // namespace
}  // namespace sys
