/*
 * Checks the exact text that lout writes, by pointing it at string streams with LogCapture objects
 * that act while they are in scope. Each line names its level first, and a capture may take only
 * some levels. Number base and indentation carry over from line to line, so the order of
 * statements within a test matters.
 */
#include "device_interface/log_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

#include "platform/tov_node/log_capture.h"

namespace {

TEST(LogStream, PrintsEveryKindOfValueWhateverTheLocale) {
  struct Continental : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::ostringstream out;
  // The locale owns the facet and deletes it. Printed directly, out would now show 4294967295 as
  // 4.294.967.295.
  out.imbue(std::locale(out.getloc(), new Continental));
  const tov_node::LogCapture capture(out);

  lout(kLogStep) << std::string("a") << dqString("b") << ' ' << std::uint8_t{65} << ' ' << -32768
                 << ' ' << 0xFFFFFFFFu << ' ' << 5.1f << ' ' << 32768.125 << endl;
  // Bytes print as numbers, a negative value keeps its own width (fffe, not fffffffe), and hex
  // leaves floating point alone.
  lout(kLogStep) << hex << std::uint8_t{0xAB} << ' ' << std::int16_t{-2} << ' ' << 2.5 << endl;
  EXPECT_EQ(out.str(), "ab 65 -32768 4294967295 5.1 32768.125\nab fffe 2.5\n");
}

TEST(LogStream, KeepsItsBaseThroughUnheardLinesButNotIntoANewCapture) {
  std::ostringstream outer, inner;
  const tov_node::LogCapture capture(outer, kLogMemory);
  // This capture does not take kLogStep, yet the hex still counts: 255 prints as ff below.
  lout(kLogStep) << "unheard" << hex << endl;
  {
    // Starts in decimal, and its end gives the outer capture its hex back.
    const tov_node::LogCapture nested(inner);
    lout(kLogMemory) << 255;
  }
  lout(kLogMemory) << 255 << dec << ' ' << 255;
  EXPECT_EQ(inner.str(), "255");
  EXPECT_EQ(outer.str(), "ff 255");
}

TEST(LogStream, ALineKeepsItsLevelAcrossARoutineThatLogsAtAnother) {
  std::ostringstream out;
  const tov_node::LogCapture capture(out, kLogMemory);
  const auto read = [] {
    lout(kLogStep) << "reading" << endl;
    return 7;
  };
  // The left side of << is evaluated first, so read() logs at another level in mid-line. The 7 and
  // the line end must still go out at kLogMemory.
  lout(kLogMemory) << "cell " << read() << endl;
  EXPECT_EQ(out.str(), "cell 7\n");
}

TEST(LogStream, IndentsWithinRoutines) {
  std::ostringstream out;
  const tov_node::LogCapture capture(out);
  // With no indentation to remove, untab changes nothing, and the mark starts at the margin.
  lout(kLogEntry) << untab << mark;
  {
    const TabIt scope("A::B");
    // The line break inside the text is indented as well, so both 1 and 2 stand four spaces in.
    lout(kLogMemory) << "Read..." << endl << tab << "1\n2" << untab << endl;
  }
  lout(kLogSummary) << "done" << endl;
  EXPECT_EQ(out.str(), "----\nA::B\n  Read...\n    1\n    2\ndone\n");
}

TEST(LogStream, IsSilentWhileDisabled) {
  std::ostringstream out;
  const tov_node::LogCapture capture(out);
  const bool was_on = enable_logging(false);
  lout(kLogFailure) << "lost" << endl;
  // enable_logging returns the previous state, hence false here. The switch outlives this test, so
  // it has to be put back.
  EXPECT_FALSE(enable_logging(was_on));
  lout(kLogFailure) << "kept";
  EXPECT_EQ(out.str(), "kept");
}

}  // namespace
