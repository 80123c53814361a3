/*
 * Checks the socket layer, which reads and writes a card's attribute memory through the driver,
 * and WriteFieldCalFactors, which is built on it. A socket reads the memory into its image when it
 * is made, changes are made in that image, and a separate call sends them to the card. The tests
 * compare the requests that the driver saw, spoil single steps, and count writes and open handles,
 * so that a failure neither passes for success nor leaves a handle behind.
 */
#include "manual/pcmcia/cal_field.h"
#include "manual/pcmcia/chain.h"
#include "tests/manual/pcmcia/card_fixture.h"

namespace {

using testing::ElementsAre;
using Faults = sim::SocketDriver::Faults;

TEST(Socket, EachSystemGetsItsOwnRequests) {
  // The requests follow the calls below: read the memory, ask for the status, set the
  // configuration byte, write the memory. On NT 5 the status request is first sent to one instance
  // after another until the third reports the card's socket.
  const struct {
    sys::Version system;
    bool nt;
    std::vector<std::uint32_t> requests;
  } cases[] = {
      {test::kWindows98, false, {0x100A, 0x100F, 0x1010, 0x100B}},
      {test::kNt4, true, {0x86782028, 0x8678203C, 0x86782040, 0x86782060}},
      // The card's socket is served by the third instance.
      {test::kNt5,
       true,
       {0x8678203C, 0x8678203C, 0x8678203C, 0x86782028, 0x8678203C, 0x86782040, 0x86782060}},
  };
  for (const auto& [system, nt, requests] : cases) {
    const test::RunningOn running(system);
    sim::FendrilCard card(test::EightRanges(), 1);
    card.WhilePluggedIn([&] {
      const auto socket = MakeSocket(1, nt);
      EXPECT_EQ(card.driver.open_handles(), 1);
      EXPECT_EQ(socket->image(), card.memory.bytes);
      EXPECT_TRUE(socket->ReadStatus());
      EXPECT_EQ(socket->IOBase(), 0x340);
      EXPECT_TRUE(socket->WriteConfigByte(0x41));
      // This changes the copy in the socket. The card has the byte only after
      // WriteAttributeMemory.
      socket->image()[0x5FE] = 0x12;
      EXPECT_EQ(socket->WriteAttributeMemory(), 0);
    });
    EXPECT_EQ(card.driver.requests, requests);
    EXPECT_EQ(card.driver.config_byte, 0x41);
    EXPECT_EQ(card.memory.bytes[0x5FE], 0x12);
    EXPECT_EQ(card.driver.open_handles(), 0);
  }
}

// On socket 0 a buffer that the driver never touched looks like a good answer.
TEST(Socket, FailedRequestsOnSocketZeroShow) {
  for (const bool nt : {false, true}) {
    sim::FendrilCard card(test::EightRanges(), 1);
    card.driver.socket = 0;
    card.WhilePluggedIn([&] {
      const auto socket = MakeSocket(0, nt);
      // The socket's constructor has made the first read, so the second is the one in
      // ReadCISTuples. It has to report no tuples and leave the image of the first read intact.
      card.driver.faults = {.failing_read = 2, .write_fails = true};
      Tuples tuples;
      EXPECT_EQ(ReadCISTuples(*socket, tuples), 0);
      EXPECT_EQ(socket->image(), card.memory.bytes);
      EXPECT_NE(socket->WriteAttributeMemory(), 0);

      card.driver.faults = {.information_fails = true};
      const auto uninformed = MakeSocket(0, nt);
      EXPECT_FALSE(uninformed->IOBase());
      // Without an I/O base there is no port to use, so the measurement fails before any port
      // access.
      EXPECT_FALSE(CalFac::MeasurePoint(0, 0, *uninformed, false));
      // The first socket is still open. On NT a socket that gets no information keeps no handle,
      // while on Windows 98 it does.
      EXPECT_EQ(card.driver.open_handles(), nt ? 1 : 2);
    });
    EXPECT_EQ(card.port_accesses(), 0);
  }
}

TEST(WriteFieldCalFactors, SucceedsOnlyWhenTheCardReadsBackAsMeant) {
  // Reads: 1 by the socket's constructor, 2 of the chain, 3 before the write, 4 back.
  const struct {
    const char* what;
    Faults faults;
    int result;
    int writes;
  } cases[] = {
      {"sound", {}, 0, 1},
      {"no driver", {.no_driver = true}, 2, 0},
      {"constructor's read", {.failing_read = 1}, 0, 1},
      {"first read", {.failing_read = 2}, 2, 0},
      {"read before the write", {.failing_read = 3}, 3, 0},
      {"read-back", {.failing_read = 4}, 3, 1},
      {"write fails", {.write_fails = true}, 3, 0},
      {"write refused", {.write_refused = true}, 3, 0},
      {"write lost", {.write_lost = true}, 3, 0},
      {"field tuple corrupted", {.corrupted_byte = 310}, 3, 1},
      {"factory's tuple corrupted", {.corrupted_byte = 290}, 3, 1},
  };
  // Three values per range: mid-scale, lower and upper reading. For range 3 both spans are
  // 19597.8854 instead of 19660.8, an error of one count in about 312.5, stored as 0x138 = 312.
  // Mid-scale reads 7.3 low, which rounds to -7 or 0xF9.
  const double values[] = {32768, 13107.2, 52428.8, 32760.7, 13162.8146, 52358.5854};
  const unsigned ranges[] = {1, 3};
  for (const sys::Version system : {test::kWindows98, test::kNt4, test::kNt5}) {
    const test::RunningOn running(system);
    for (const auto& [what, faults, result, writes] : cases) {
      SCOPED_TRACE(what);
      sim::FendrilCard card(test::EightRanges(), 1);
      card.Program(300);
      card.driver.faults = faults;
      card.WhilePluggedIn([&] { EXPECT_EQ(WriteFieldCalFactors(1, values, ranges, 2), result); });
      EXPECT_EQ(card.memory.writes(), writes);
      EXPECT_EQ(card.driver.open_handles(), 0);
      // The checks below describe a completed write, whose last request is the read that compares
      // the card with what was meant.
      if (result != 0) continue;
      EXPECT_EQ(card.driver.requests.back(),
                system.platform_id == sys::Version::kNt ? 0x86782028 : 0x100A);
      EXPECT_THAT(test::FieldTuples(card.memory),
                  ElementsAre(test::Bytes{0x56, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF,  //
                                          3, 0xF9, 55, 0, 0x38, 0x01}));
    }
  }
}

// A record cannot say that a range's errors rise, so the card would correct them the wrong way.
TEST(WriteFieldCalFactors, WritesNothingWhereARangeReadsHigh) {
  // The second range reads 0.1 % high at both ends of its span.
  const double values[] = {32768, 13107.2, 52428.8, 32768, 13087.5, 52448.5};
  const unsigned ranges[] = {1, 3};
  sim::FendrilCard card(test::EightRanges(), 1);
  card.Program(300);
  const std::vector<std::uint8_t> before = card.Stored();
  card.WhilePluggedIn([&] { EXPECT_EQ(WriteFieldCalFactors(1, values, ranges, 2), kFactorsRise); });
  EXPECT_EQ(card.memory.writes(), 0);
  EXPECT_EQ(card.Stored(), before);
}

}  // namespace
