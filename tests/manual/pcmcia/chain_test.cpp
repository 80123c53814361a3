/*
 * Places byte sequences in a simulated card's attribute memory, has the library read them as a
 * tuple chain and write field factors into it, and checks the bytes that result. Reading fills the
 * list of tuples that writing then takes, so each write is preceded by a read of the same memory.
 * A chain is either rewritten with one field tuple at its end or refused with nothing sent. Fixed
 * cases cover the limits of the two memory areas, and random damage to sound chains covers the
 * rest.
 */
#include "manual/pcmcia/chain.h"

#include "manual/pcmcia/cal_fac.h"
#include "tests/manual/pcmcia/card_fixture.h"
#include "tests/support/runs.h"

namespace {

using test::Bytes;
using testing::ElementsAre;
using testing::SizeIs;

Bytes operator+(Bytes one, const Bytes& other) {
  one.insert(one.end(), other.begin(), other.end());
  return one;
}

// A version tuple that takes this many bytes of the structure.
Bytes Filler(int size) {
  // The two header bytes count towards the size, so it must be at least 2.
  return Bytes{0x15, static_cast<std::uint8_t>(size - 2)} + Bytes(size - 2, 7);
}

Bytes Repeat(const Bytes& tuple, int times) {
  return times == 0 ? Bytes() : tuple + Repeat(tuple, times - 1);
}

const Bytes kEnd = {0xFF, 0xFF};
// The link's address is little-endian and counts structure bytes: 0x200, which doubles to memory
// offset 0x400, where the second area starts.
const Bytes kLongLink = {0x11, 4, 0x00, 0x02, 0x00, 0x00};
const Bytes kTarget = {0x13, 3, 'C', 'I', 'S'};
// An offset of -7.3 counts and a gain error of -0.32 % on range 2.
const dqFieldCal16 kSet(2, 32760.7, 13162.8146, 52358.5854);
// The tuple expected for kSet: code and length, the 0x56 that marks a field tuple, then six bytes
// for the range. A record of several ranges repeats those six.
const Bytes kField = {0x22, 7, 0x56, 2, 0xF9, 55, 0, 0x38, 0x01};

class Chain : public testing::Test {
 protected:
  // Gives the card these bytes of the structure in its two areas.
  void Hold(const Bytes& first, const Bytes& second = {}) {
    // Starts from the erased image so that nothing of an earlier case remains. The structure uses
    // the even offsets only, so byte i lies at 2 * i and an area of 0x100 bytes spans 0x200 of
    // memory.
    memory_.bytes = erased_;
    for (std::size_t i = 0; i < first.size(); ++i) memory_.bytes.at(2 * i) = first[i];
    for (std::size_t i = 0; i < second.size(); ++i) memory_.bytes.at(0x400 + 2 * i) = second[i];
  }

  // Steps by two, so an odd offset collects the bytes between those of the structure.
  Bytes At(std::size_t offset, std::size_t count) const {
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(memory_.bytes.at(offset + 2 * i));
    return bytes;
  }
  void ExpectAt(std::size_t offset, const Bytes& bytes) const {
    EXPECT_EQ(At(offset, bytes.size()), bytes) << "at " << offset;
  }

  std::size_t Read() { return ReadCISTuples(socket_, tuples_); }
  // Checks that the chain was readable, so that a result of 0 means that the writer refused it.
  std::size_t Rewrite(const FactorSets& sets = {&kSet}) {
    const std::size_t count = Read();
    EXPECT_GT(count, 0);
    return WriteCISTuples(socket_, tuples_, count, sets);
  }
  // A refusal must come before the first write, as a chain written in part could lose the card's
  // own tuples.
  void ExpectNothingSent(const FactorSets& sets = {&kSet}) {
    const int writes = memory_.writes();
    EXPECT_EQ(Rewrite(sets), 0);
    EXPECT_EQ(memory_.writes(), writes);
  }

  // Holds for every test of the fixture: no write may stray into the card's registers.
  void TearDown() override { EXPECT_FALSE(memory_.registers_changed()); }

  // The order matters, since members are made from top to bottom and destroyed in reverse. The
  // memory draws on random_, erased_ copies it before any test changes it, and the driver is
  // installed before the socket is made and until after it is gone.
  sim::Random random_{5};
  sim::AttributeMemory memory_{random_};
  const sim::AttributeMemory::Bytes erased_ = memory_.bytes;
  sim::SocketDriver driver_{memory_};
  sys::Installed<sys::Drivers> installed_{driver_};
  Win95Socket socket_{1};
  Tuples tuples_;
};

// The count includes end tuples, so an erased card gives 1 and 19 tuples with their end give 20,
// the most that is accepted. The first area runs on into the second without a link when it is
// exactly full, as with 100 + 156 bytes. In the second area 5 + 249 bytes leave two for the end
// tuple; with 250 the end's length byte would lie outside.
TEST_F(Chain, ReaderTakesOnlySoundChains) {
  const Bytes function = {0x21, 2, 0, 0};
  const Bytes strays = {0x1B, 1, 9, 0x86, 0x00};
  const struct {
    const char* what;
    Bytes first;
    Bytes second;
    std::size_t count;
  } cases[] = {
      {"erased", {}, {}, 1},
      {"null tuples count", Bytes{0, 0} + function, {}, 4},
      {"20 tuples", Repeat(function, 19), {}, 20},
      {"21 tuples", Repeat(function, 20), {}, 0},
      {"21 tuples, all null", Bytes(20, 0), {}, 0},
      {"unknown code", {0x23, 0}, {}, 0},
      {"size 0xFF", Filler(255), {}, 0},
      {"long link", kLongLink + kEnd, kTarget + function, 5},
      {"first area full", Filler(100) + Filler(156), function, 4},
      {"link in a circle", {0x11, 4, 0, 0, 0, 0}, {}, 0},
      {"link beyond the image", {0x11, 4, 0xFF, 0xFF, 0xFF, 0xFF}, {}, 0},
      {"end in the last two bytes", kLongLink, kTarget + Filler(249), 5},
      {"end's link beyond the image", kLongLink, kTarget + Filler(250), 0},
      {"data beyond the image", kLongLink, kTarget + Filler(200) + Bytes{0x15, 100}, 0},
      {"short long link", {0x11, 3, 0, 2, 0}, kTarget, 0},
      {"short identification", {0x20, 3, 0, 0, 2}, {}, 0},
      {"stray bytes of card 0x4002", Bytes{0x20, 4, 0, 0, 0x02, 0x40} + strays, {}, 3},
      {"the same on another card", Bytes{0x20, 4, 0, 0, 0x03, 0x40} + strays, {}, 0},
  };
  for (const auto& [what, first, second, count] : cases) {
    Hold(first, second);
    EXPECT_EQ(Read(), count) << what;
    EXPECT_THAT(tuples_, SizeIs(count)) << what;
  }
  // The type is the first data byte of a 0x22 tuple; it is 0 for one without data and for any
  // other code, even if that has the same byte.
  Hold({0x22, 0, 0x22, 1, 0x55, 0x21, 1, 0x55});
  ASSERT_EQ(Read(), 4);
  EXPECT_EQ(tuples_[0]->GetType(), 0);
  EXPECT_EQ(tuples_[1]->GetType(), 0x55);
  EXPECT_EQ(tuples_[2]->GetType(), 0);
}

// Both old field tuples and the stray 0x86, 0x00 go, the tuple between them moves up, and the new
// field tuple comes last. The null tuple in the head is kept.
TEST_F(Chain, FieldTupleReplacesTheOldOnesAndStraysAreDropped) {
  const Bytes head = {0x20, 4, 0, 0, 0x02, 0x40, 0x00, 0x1B, 1, 9};
  Hold(head + Bytes{0x86, 0x00} + Bytes{0x22, 2, 0x56, 1} + Filler(5) + Bytes{0x22, 1, 0x56});
  const Bytes chain = head + Filler(5) + kField + kEnd;
  EXPECT_EQ(Rewrite(), chain.size());
  ExpectAt(0, chain);
  // The odd offsets must still read zero.
  ExpectAt(1, Bytes(chain.size(), 0));
}

TEST_F(Chain, FieldTupleIsLinkedAwayUnlessTheEndFitsToo) {
  // 245 bytes, 9 of field tuple and 2 of end tuple fill the area's 256 exactly, so no link is
  // needed.
  Hold(Filler(245));
  EXPECT_EQ(Rewrite(), 0x100);
  ExpectAt(490, kField + kEnd);

  // With 249 the link's end tuple has the last byte; with 250 the link itself has.
  for (const int size : {246, 249, 250}) {
    SCOPED_TRACE(size);
    Hold(Filler(size));
    // The second round starts from the result of the first, and must replace the field tuple in
    // the second area without adding another link.
    for (int round = 0; round < 2; ++round) {
      // The size is counted as a position in the structure, so it includes the unused stretch up
      // to 0x200; target, field tuple and end take the other 5 + 9 + 2 bytes.
      EXPECT_EQ(Rewrite(), 0x200 + 16);
      ExpectAt(2 * size, kLongLink + Bytes(250 - size, 0xFF));
      ExpectAt(0x400, kTarget + kField + kEnd);
    }
  }
}

// The 256 bytes leave no room for a link, and none is needed: the chain runs on at 0x400, without
// a target tuple.
TEST_F(Chain, TupleThatWouldStartBetweenTheAreasStartsInTheSecond) {
  Hold(Filler(100) + Filler(156));
  EXPECT_GT(Rewrite(), 0);
  ExpectAt(0x400, kField + kEnd);
}

TEST_F(Chain, NothingIsSentOfAChainThatWouldNotReadBack) {
  const Bytes function = {0x21, 2, 0, 0};
  // Each chain can be read but not extended. 251 bytes and a link of 6 make 257, one too many; so
  // do 5 + 241 + 9 + 2 in the second area. In the fifth case 16 tuples, the link, its end, the
  // target, the field tuple and the last end make 21. A link to 0x210 doubles to 0x420, which is
  // not the start of the second area.
  const struct {
    const char* what;
    Bytes first;
    Bytes second;
  } cases[] = {
      {"no room for the long link", Filler(251), {}},
      {"end tuple in the last byte", Filler(100) + Filler(155), {}},
      {"no room in the second area", kLongLink, kTarget + Filler(241)},
      {"21 tuples", Repeat(function, 19), {}},
      {"21 tuples with the link's", Repeat(function, 15) + Filler(186), {}},
      {"link that doubles beyond the image", {0x11, 4, 0x00, 0x04, 0, 0}, kTarget},
      {"link that doubles elsewhere", {0x11, 4, 0x10, 0x02, 0, 0}, kTarget},
  };
  for (const auto& [what, first, second] : cases) {
    SCOPED_TRACE(what);
    Hold(first, second);
    ExpectNothingSent();
  }
}

TEST_F(Chain, ADamagedLongLinkDoesNotPassTheReadBack) {
  // Every byte of the link, its end tuple's code, and every byte of its target.
  for (const std::size_t offset :
       {492, 494, 496, 498, 500, 502, 504, 0x400, 0x402, 0x404, 0x406, 0x408}) {
    Hold(Filler(246));
    ASSERT_GT(Read(), 0);
    driver_.faults.corrupted_byte = offset;
    // The tuples are handed over, so each offset needs its own fill and read.
    EXPECT_FALSE(StoreFieldFactors(socket_, std::move(tuples_), {&kSet})) << offset;
  }
}

TEST_F(Chain, SetsThatARecordCannotHoldLeaveTheLastCalibration) {
  Hold(kField);
  const CalFac disabled;
  const dqFieldCal16 equal_readings(0, 5, 5, 5);
  // Shifts all three readings alike, which gives a pure offset error.
  const auto off_by = [](double counts) {
    return dqFieldCal16(0, 32768 + counts, 13107.2 + counts, 52428.8 + counts);
  };
  ExpectNothingSent({});
  ExpectNothingSent({&disabled});
  // The offset is rounded into a signed byte: 127.4 becomes 127 and fits, 127.6 becomes 128 and
  // does not. One such set refuses the whole record, even beside a good one.
  for (const dqFieldCal16& set : {equal_readings, off_by(127.6), off_by(-128.6), off_by(NAN)}) {
    ExpectNothingSent({&kSet, &set});
  }
  for (const dqFieldCal16& set : {off_by(127.4), off_by(-128.4)}) {
    EXPECT_GT(Rewrite({&disabled, &set}), 0);
    // The disabled set is left out, so the data is the marker and one record of six bytes.
    EXPECT_THAT(test::FieldTuples(memory_), ElementsAre(SizeIs(7)));
  }
}

TEST_F(Chain, EveryLengthOfTheFactorysChainSurvivesTwoCalibrationsOrIsLeftAlone) {
  for (const std::size_t ranges : {1, 2, 4, 8}) {
    const FactorSets sets(ranges, &kSet);
    for (unsigned end = 80; end < 0x200; end += 2) {
      SCOPED_TRACE(testing::Message() << ranges << " ranges, end at " << end);
      memory_.Program(0x3A, {}, end);
      // At 500 there are 12 bytes of memory left, which are the 6 structure bytes of a long link.
      // Beyond that not even the link fits.
      if (end > 500) {
        ExpectNothingSent(sets);
        continue;
      }
      const sim::CardChain factory = memory_.Chain().value();
      // Calibrates twice, so that the second run has to remove the tuple of the first.
      ASSERT_GT(Rewrite(sets), 0);
      ASSERT_GT(Rewrite(sets), 0);
      sim::CardChain chain = memory_.Chain().value();
      // After the marker, each range has its own copy of the six bytes, and taking this last tuple
      // away must leave the factory's chain.
      EXPECT_EQ(chain.back().data, Bytes{0x56} + Repeat(Bytes(&kField[3], &kField[8] + 1), ranges));
      chain.pop_back();
      EXPECT_EQ(chain, factory);
    }
  }
}

// Draws sound chains, damages them at random and checks that a rewrite loses nothing. All draws
// come from the fixture's one generator, so a new draw anywhere changes every chain after it.
class MutatedChain : public Chain, public testing::WithParamInterface<test::Share> {
 protected:
  // The bound must not be zero, as it divides.
  std::size_t Below(std::size_t bound) { return random_.Next() % bound; }

  // Sound chains of many lengths: as they leave the factory, and after a calibration.
  std::vector<sim::AttributeMemory::Bytes> SoundImages() {
    std::vector<sim::AttributeMemory::Bytes> images;
    for (unsigned end = 240; end < 0x200; end += 2) {
      const sim::CardChain extensions(Below(11), {0x22, {0x55, 1, 2, 3, 4}});
      memory_.Program(Below(4) == 0 ? 0x4002 : 0x3A, extensions, end);
      images.push_back(memory_.bytes);
      // A chain with no room for the sets is refused and adds only its factory image.
      if (Rewrite(FactorSets(1 + Below(8), &kSet)) > 0) images.push_back(memory_.bytes);
    }
    return images;
  }

  // Changes, inserts or removes a byte of the structure, or inserts a tuple that steers the chain.
  void Mutate(sim::AttributeMemory::Bytes& image) {
    static const Bytes telling = {0x00, 0x02, 0x04, 0x11, 0x13, 0x1B, 0x20, 0x22, 0x56, 0xFD, 0xFF};
    static const Bytes steering[] = {kLongLink, kLongLink + kEnd, kTarget, kField, {0}, {0x86, 0}};
    const std::size_t area = Below(4) == 0 ? 0x400 : 0;
    std::size_t at = Below(0x100);
    if (Below(2) == 0) {  // Aim at a tuple's code or link.
      at = 0;
      // Follows the tuples' lengths for up to 15 hops. The remainder keeps the position below
      // 0xFE, so that the length byte after it is still in the area.
      for (std::size_t hops = Below(16); hops > 0 && image[area + 2 * at] != 0xFF; --hops) {
        at = (at + 2 + image[area + 2 * at + 2]) % 0xFE;
      }
      at += Below(3) == 0 ? 1 : 0;
    }
    const auto byte = image.begin() + area + 2 * at;
    const auto end = image.begin() + area + 0x200;
    const std::size_t how = Below(6);
    if (how == 0) *byte = Below(0x100);
    if (how == 1) *byte = telling[Below(telling.size())];
    if (how == 2) *byte ^= 1 << Below(8);
    // Two bytes of memory are one byte of the structure, so the rest stays on even offsets.
    if (how == 3) std::shift_left(byte, end, 2);
    if (how < 4) return;
    const Bytes& inserted = steering[Below(std::size(steering))];
    // Near the end of the area the shift can be longer than what is left, and std::shift_right
    // then moves nothing; the loop below overwrites what fits and drops the rest.
    std::shift_right(byte, end, 2 * inserted.size());
    for (std::size_t i = 0; i < inserted.size() && at + i < 0x100; ++i) byte[2 * i] = inserted[i];
  }

  // Splits the field tuples off a chain, and drops those that only steer it.
  static std::pair<sim::CardChain, int> KeptAndFieldCount(sim::CardChain chain) {
    std::erase_if(chain, [](const sim::CardTuple& tuple) {
      return tuple.code == 0x11 || tuple.code == 0x13 || tuple.code == 0xFF;
    });
    const int field_tuples = std::erase_if(chain, [](const sim::CardTuple& tuple) {
      return tuple.code == 0x22 && !tuple.data.empty() && tuple.data[0] == 0x56;
    });
    return {std::move(chain), field_tuples};
  }

  // Also leaves the tuples in tuples_, where the write that follows takes them from.
  sim::CardChain ReadChain() {
    Read();
    sim::CardChain chain;
    for (const auto& tuple : tuples_) {
      chain.push_back({tuple->code(), {tuple->data().begin(), tuple->data().end()}});
    }
    return chain;
  }
};

// Every share draws the same chains, and tries its own of them.
TEST_P(MutatedChain, IsLeftAloneOrKeepsEveryOtherTuple) {
  const auto sound = SoundImages();
  int unreadable = 0;
  int refused = 0;
  int seen_by_card = 0;
  for (int round = 0; round < 100'000; ++round) {
    memory_.bytes = sound[Below(sound.size())];
    for (std::size_t n = 1 + Below(3); n > 0; --n) Mutate(memory_.bytes);
    const std::size_t sets = 1 + Below(8);
    // Skips only after all of the round's draws, or the shares would no longer see the same
    // chains.
    if (!GetParam().Takes(round)) continue;
    // The simulated computer's own reading of the chain, which does not depend on the library's
    // reader.
    const std::optional<sim::CardChain> on_card = memory_.Chain();
    const sim::CardChain before = ReadChain();
    const int writes = memory_.writes();
    driver_.requests.clear();

    if (WriteCISTuples(socket_, tuples_, before.size(), FactorSets(sets, &kSet)) == 0) {
      ASSERT_EQ(memory_.writes(), writes) << "round " << round;
      ++(before.empty() ? unreadable : refused);
      continue;
    }
    // Exactly one field tuple may be there afterwards, however many there were before, and the
    // other tuples must be the same in the same order.
    ASSERT_EQ(KeptAndFieldCount(ReadChain()), std::pair(KeptAndFieldCount(before).first, 1))
        << "round " << round;
    if (!on_card) continue;
    // A card that a computer recognised before must still be recognised.
    ++seen_by_card;
    const std::optional<sim::CardChain> after = memory_.Chain();
    ASSERT_TRUE(after) << "round " << round;
    ASSERT_EQ(KeptAndFieldCount(*after), std::pair(KeptAndFieldCount(*on_card).first, 1))
        << "round " << round;
  }
  // Guards against damage so mild or so heavy that one outcome hardly occurs: four shares each
  // need more than 500 cases of every kind.
  for (const int cases : {unreadable, refused, seen_by_card}) {
    EXPECT_GT(cases, 2'000 / GetParam().count);
  }
}

INSTANTIATE_TEST_SUITE_P(, MutatedChain, testing::ValuesIn(test::Shares(4)), test::ShareName);

}  // namespace
