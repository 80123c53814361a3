/*
 * Runs the automatic field calibration against simulated cards and judges it by the text of its
 * closing dialog and by what the card's memory holds afterwards. A successful run leaves one field
 * tuple with a record for each range of the board type, and the device library reloads the card.
 * The cases that end early spoil the driver, the factory's tuples, the converter or the store, and
 * check that the earlier contents survive. The last tests build factor sets directly, to check how
 * the ranges that read high are picked and named.
 */
#include "manual/pcmcia/cal_fac.h"
#include "manual/pcmcia/chain.h"
#include "tests/manual/pcmcia/card_fixture.h"
#include "tests/support/runs.h"

namespace {

using sim::FendrilCard;
using test::Bytes;
using testing::ElementsAre;
using testing::SizeIs;

constexpr char kApplied[] =
    "Calibration Complete...\n\nAll programs that use the Kestrel Library will now automatically "
    "have these correction factors applied.";
constexpr char kReadError[] = "CIS Read Error...Cannot run calibration!";
constexpr char kNotWritten[] =
    "Calibration Incomplete...\n\nCIS cal factors not written correctly!";
constexpr char kNoConvergence[] = "Calibration Incomplete...\n\nCal did not converge!";

// Returns the dialog as it was closed.
ui::WindowView CalibrateInTheField(FendrilCard& card) {
  const host::Transcript transcript = test::Drive(card, test::ProcedureOf("PCMFendrilA").call);
  // The window is taken from the last entry, so that entry has to be the dialog itself, closed
  // with OK.
  EXPECT_EQ(transcript.entries.back().result, ui::kOk);
  return transcript.entries.back().window;
}

std::string FinalText(FendrilCard& card) { return CalibrateInTheField(card).Item(1032).text; }

Bytes RangeIds(const Bytes& tuple) {
  Bytes ids;
  // Byte 0 of the tuple is its subcode. Records of six bytes follow, each beginning with its range
  // id, so the ids stand at 1, 7, 13 and so on.
  for (std::size_t i = 1; i < tuple.size(); i += 6) ids.push_back(tuple[i]);
  return ids;
}

TEST(FieldCalibration, EachBoardTypeGetsTheRecordsOfItsGroup) {
  // The ids are in the order in which the records must be stored, with 1 before 0. Their count
  // also sets how many ranges the simulated card has, so a new group needs a list that fits its
  // board type.
  const struct {
    std::vector<int> types;
    int bits;
    Bytes ids;
  } groups[] = {
      {{0x38, 0x39, 0x4008, 0x4009}, 16, {1, 0, 2, 3}},
      {{0x3A, 0x3B, 0x4006, 0x4007, 0x400B}, 12, {1, 0, 2, 3, 100, 101, 102, 104}},
      {{0x3C, 0x400A}, 12, {1, 0}},
  };
  for (const auto& [types, bits, ids] : groups) {
    for (const int type : types) {
      SCOPED_TRACE(type);
      FendrilCard card({"Card", type, bits, ids.size()}, type);
      const ui::WindowView dialog = CalibrateInTheField(card);
      EXPECT_EQ(dialog.title, "Automatic Software Calibration");
      EXPECT_EQ(dialog.Item(1032).text, kApplied);
      EXPECT_EQ(dialog.Item(1000).position, 80);
      // ElementsAre with a single matcher also demands that there is exactly one field tuple.
      EXPECT_THAT(test::FieldTuples(card.memory), ElementsAre(testing::ResultOf(RangeIds, ids)));
      EXPECT_LE(card.WorstError(test::kInput), card.Limit(test::kInput));  // Without a power cycle.
      EXPECT_EQ(card.control_word(), 0);
    }
  }
}

TEST(FieldCalibration, TwiceLeavesOneFieldTupleOnEverySystem) {
  for (const sys::Version system : {test::kWindows98, test::kNt4, test::kNt5}) {
    const test::RunningOn running(system);
    for (const unsigned end : {300, 480}) {
      FendrilCard card(test::EightRanges(), 2);
      card.Program(end);
      // The second round finds the field tuple of the first. It has to replace that tuple, since
      // appending another would leave two in the chain.
      for (int round = 0; round < 2; ++round) EXPECT_EQ(FinalText(card), kApplied);
      EXPECT_THAT(test::FieldTuples(card.memory), SizeIs(1));
      EXPECT_LE(card.WorstError(test::kInput), card.Limit(test::kInput));
      // The last request is the one that reads the card's memory, so the run ends by checking what
      // it wrote. Here NT 4 gets the same request as Windows 98, whereas WriteFieldCalFactors uses
      // 0x86782028 on NT 4 as well.
      EXPECT_EQ(card.driver.requests.back(), system.major == 5 ? 0x86782028 : 0x100A);
    }
  }
}

TEST(FieldCalibration, NeedsTheSocketAndAllOfTheFactorysData) {
  const auto factors = [](FendrilCard& card) -> Bytes& { return card.factory_tuples[0].data; };
  const auto references = [](FendrilCard& card) -> Bytes& { return card.factory_tuples[1].data; };
  // Each case spoils one thing that the calibration needs before it can start. Bytes 29 and 30 of
  // the factors are the gain factor of the fifth record: 1 + 6 * 4 = 25 is where that record
  // begins, and its gain factor lies 4 bytes further on. A value of 0xFF in both bytes 12 and 13
  // of the references fills the exponent of a float, which is then not a number.
  const std::pair<const char*, std::function<void(FendrilCard&)>> cases[] = {
      {"no driver", [](FendrilCard& c) { c.driver.faults.no_driver = true; }},
      {"no instance", [](FendrilCard& c) { c.driver.faults.no_instance = true; }},
      {"failed read", [](FendrilCard& c) { c.driver.faults.failing_read = 2; }},
      {"no port address", [](FendrilCard& c) { c.FailCall(11); }},  // After the read.
      {"no factors", [&](FendrilCard& c) { factors(c)[0] = 0x54; }},
      {"no references", [&](FendrilCard& c) { references(c)[0] = 0x54; }},
      {"last record cut", [&](FendrilCard& c) { factors(c).pop_back(); }},
      {"gain factor 0", [&](FendrilCard& c) { factors(c)[29] = factors(c)[30] = 0; }},
      {"last float cut", [&](FendrilCard& c) { references(c).resize(23); }},
      {"second point not finite",
       [&](FendrilCard& c) { references(c)[12] = references(c)[13] = 0xFF; }},
  };
  for (const auto& [what, spoil] : cases) {
    SCOPED_TRACE(what);
    FendrilCard card(test::EightRanges(), 1);
    spoil(card);
    card.Program(300);
    EXPECT_EQ(FinalText(card), kReadError);
    // The data is checked in full before the converter is touched, so a bad last record stops the
    // run as early as a missing driver does.
    EXPECT_EQ(card.port_accesses(), 0);
    EXPECT_EQ(card.memory.writes(), 0);
  }

  // A board with two ranges needs fewer reference points. Fourteen bytes are enough for it, while
  // 23 are too few for eight ranges.
  FendrilCard two_ranges({"Card", 0x3C, 12, 2}, 1);
  references(two_ranges).resize(14);
  two_ranges.Program(300);
  EXPECT_EQ(FinalText(two_ranges), kApplied);
}

TEST(FieldCalibration, AFailureKeepsTheLastCalibration) {
  const struct {
    const char* what;
    std::function<void(FendrilCard&)> spoil;
    const char* text;
  } cases[] = {
      {"never ready", [](FendrilCard& c) { c.never_ready = true; }, kNoConvergence},
      {"data flag stuck", [](FendrilCard& c) { c.data_flag_stuck = true; }, kNoConvergence},
      {"dead", [](FendrilCard& c) { c.Inject(sim::Fault::kDeadConverter); }, kNotWritten},
      {"far off", [](FendrilCard& c) { c.Inject(sim::Fault::kTrimOutOfReach); }, kNotWritten},
      {"write refused", [](FendrilCard& c) { c.driver.faults.write_refused = true; }, kNotWritten},
  };
  for (const auto& [what, spoil, text] : cases) {
    SCOPED_TRACE(what);
    FendrilCard card(test::EightRanges(), 1);
    // A first good run gives the card a field tuple that could be lost. Its one write and one
    // reload are included in the counts below.
    ASSERT_EQ(FinalText(card), kApplied);
    spoil(card);
    EXPECT_EQ(FinalText(card), text);
    EXPECT_EQ(card.memory.writes(), 1);
    EXPECT_EQ(card.control_word(), 0);
    // When the converter does not converge, the run ends before the store, and the device library
    // is not told. After a store that failed it is told again, which makes the second reload.
    EXPECT_EQ(card.reloads(), text == kNotWritten ? 2 : 1);
  }

  FendrilCard known(test::EightRanges(), 1);
  ASSERT_EQ(FinalText(known), kApplied);
  FendrilCard unknown(test::EightRanges(/*type=*/0x3D), 1);
  // The unknown board starts with a valid field tuple copied from the known one. Its type has no
  // group of records, and the run must leave that tuple as it is instead of replacing it with an
  // empty one.
  unknown.memory.bytes = known.memory.bytes;
  EXPECT_EQ(FinalText(unknown), kNotWritten);
  EXPECT_EQ(unknown.Stored(), known.Stored());
}

// The device library is told of what the card now holds, also after a store that failed. Where it
// cannot take that up, the user is told with which factors it goes on.
TEST(FieldCalibration, SaysWhereTheDeviceLibraryCannotTakeUpTheCard) {
  const std::string not_responding = "\n\nThe board does not respond.\n\n";
  const struct {
    bool refused;
    std::string text;
  } cases[] = {
      {false, "Calibration Complete..." + not_responding +
                  "The new factors are stored on the card, but the device library could not take "
                  "them up: it corrects with the old ones until it reads the card again."},
      {true, kNotWritten + not_responding +
                 "The device library's copy of the card's factors could not be put back: it "
                 "corrects with those that it held before, until it reads the card again."},
  };
  for (const auto& [refused, text] : cases) {
    SCOPED_TRACE(refused);
    // Both cards of a case are built alike, with the same seed, so that the number of calls
    // counted on one holds for the other.
    const auto card_for = [&] {
      auto card = std::make_unique<FendrilCard>(test::EightRanges(), 1);
      card->driver.faults.write_refused = refused;
      card->Program(300);
      return card;
    };
    const auto sound = card_for();
    // Building the card may already have made calls. They are subtracted, because FailCall counts
    // from the moment at which it is set.
    const int first = sound->calls();
    FinalText(*sound);
    const auto card = card_for();
    card->FailCall(sound->calls() - first);  // The last call: the device library told.
    EXPECT_EQ(FinalText(*card), text);
    EXPECT_EQ(card->reloads(), 0);
  }
}

TEST(FieldCalibration, AConverterStuckAtMidScaleIsNotCalibrated) {
  struct StuckCard : FendrilCard {
    using FendrilCard::FendrilCard;
    std::uint16_t In16(std::uint32_t port) override {
      // The real read still takes place, so the simulated converter moves on as usual and only the
      // value is replaced.
      const std::uint16_t word = FendrilCard::In16(port);
      return port == sim::SocketDriver::kIOBase ? 0x8000 : word;
    }
  } card({"Card", 0x3C, 12, 2}, 1);
  // A word of 0x8000 is 2048 in 12 bits for every voltage. Both readings of a range are then
  // equal, which leaves no span and gives factors of 0, and these are not stored.
  EXPECT_EQ(FinalText(card), kNotWritten);
  EXPECT_EQ(card.memory.writes(), 0);
}

// A record cannot say that a range reads high, so nothing is stored, and the user learns which.
// Where the +/-5 V range reads high, every other takes its drift in gain from that range's
// reference points, and rises with it. A +/-10 V range whose factory record holds almost no gain
// error reads high from its own record, after that drift; the others do not rise with it.
TEST(FieldCalibration, TheRangesThatReadHighAreNamedAndNothingIsStored) {
  const auto five_volts_rise = [](FendrilCard& card) {
    ASSERT_TRUE(card.Inject(sim::Fault::kRisingGain));
  };
  // The records lie in the order of the range codes, the unipolar ones after the bipolar.
  const auto records_without_gain_error = [](std::vector<std::size_t> records) {
    // The list is captured by value, because the returned function outlives this call.
    return [records](FendrilCard& card) {
      // The gain factor is the number of codes per count of error, so the largest one stands for
      // the smallest error: one count in 4095, or about 0.02 %. Hardly any upward drift is then
      // needed to make the range read high.
      constexpr std::uint16_t kLargestFactor = 0xFFF;
      constexpr std::uint8_t kRangeCodes[] = {dq::kBip5Volts, dq::kBip10Volts, dq::kBip2_5Volts,
                                              dq::kBip1_25Volts, dq::kUni10Volts};
      Bytes& data = card.factory_tuples[0].data;
      for (const std::size_t record : records) {
        const std::size_t at = 1 + 6 * record;
        // This makes sure that the record is the one meant before its gain factor is overwritten.
        // Record 4, for the 0-10 V range, begins at byte 25.
        ASSERT_EQ(data[at], kRangeCodes[record]);
        data[at + 4] = kLargestFactor & 0xFF;
        data[at + 5] = kLargestFactor >> 8;
      }
      card.Program(300);
    };
  };
  const auto ten_volts_record_without_gain_error = records_without_gain_error({1});
  const sim::FendrilCardModel two_ranges = {"Card", 0x3C, 12, 2};
  constexpr char kFiveVolts[] = "The +/-5 Volts range reads high, which no factor can correct.";
  constexpr char kTenVolts[] = "The +/-10 Volts range reads high, which no factor can correct.";
  // The seed decides the errors of the simulated card, and with them whether a range drifts
  // upwards. The expected texts hold for these seeds, so a change to how the card draws its errors
  // can call for others.
  const struct {
    sim::FendrilCardModel model;
    std::uint32_t seed;
    std::function<void(FendrilCard&)> spoil;
    std::string text;
  } cases[] = {
      {test::EightRanges(), 1, five_volts_rise,
       kFiveVolts + std::string(" The other ranges take their correction from it.")},
      {two_ranges, 1, five_volts_rise,
       kFiveVolts + std::string(" The other range takes its correction from it.")},
      {test::EightRanges(), 3, ten_volts_record_without_gain_error, kTenVolts},
      {two_ranges, 3, ten_volts_record_without_gain_error, kTenVolts},
      // The 0-10 V range takes its drift from the +/-10 V range, but that drift does not make it
      // read high: its own record does.
      {test::EightRanges(), 3, records_without_gain_error({4}),
       "The 0-10 Volts range reads high, which no factor can correct."},
      {test::EightRanges(), 3, records_without_gain_error({1, 4}),
       "The +/-10 Volts and 0-10 Volts ranges read high, which no factor can correct."},
  };
  for (const auto& [model, seed, spoil, text] : cases) {
    // Two cases expect the same text, so the number of ranges is added to tell them apart.
    SCOPED_TRACE(text + " " + std::to_string(model.ranges));
    FendrilCard card(model, seed);
    spoil(card);
    const auto stored = card.Stored();
    EXPECT_EQ(FinalText(card),
              "Calibration Incomplete...\n\n" + text + "\nThe card keeps the factors that it had.");
    EXPECT_EQ(card.memory.writes(), 0);
    EXPECT_EQ(card.Stored(), stored);
  }
}

// Sets as the field calibration and the wizard leave them.
struct Set : CalFac {
  Set(int range, bool rises, int gain_from = kNoRange) {
    range_id_ = static_cast<std::uint8_t>(range);
    slope_flag_ = rises ? 1 : 0;
    gain_from_ = static_cast<std::uint8_t>(gain_from);
    enabled_ = true;
  }
};

TEST(FieldCalibration, ARangeIsSaidToReadHighOnlyWhereItsOwnPointsDo) {
  const Set five_rises(dq::kBip5Volts, true);
  const Set five_falls(dq::kBip5Volts, false);
  const Set ten_follows(dq::kBip10Volts, true, dq::kBip5Volts);
  // The blame passes along a chain: this set follows the +/-10 V range, which in turn follows the
  // +/-5 V range. If the +/-5 V range rises, it alone is named. If it falls, the rise must come
  // from the records of the two ranges themselves, and both are named.
  const Set uni_ten_follows(dq::kUni10Volts, true, dq::kBip10Volts);
  const Set two_and_a_half_falls(dq::kBip2_5Volts, false, dq::kBip5Volts);
  // It takes its gain from no other range, so it is named beside the +/-5 V range and not counted
  // among those that follow it.
  const Set uni_five_rises(dq::kUni5Volts, true);
  constexpr char kKeeps[] = "\nThe card keeps the factors that it had.";
  const struct {
    FactorSets sets;
    std::string text;
  } cases[] = {
      {{&ten_follows, &five_rises, &uni_ten_follows},
       "The +/-5 Volts range reads high, which no factor can correct. The other ranges take their "
       "correction from it."},
      // The +/-10 V range reads high from its own record, and passes on only the drift of the
      // +/-5 V range, which does not.
      {{&ten_follows, &five_falls, &two_and_a_half_falls, &uni_ten_follows},
       "The +/-10 Volts and 0-10 Volts ranges read high, which no factor can correct."},
      {{&ten_follows, &five_rises},
       "The +/-5 Volts range reads high, which no factor can correct. The other range takes its "
       "correction from it."},
      {{&five_rises, &two_and_a_half_falls},
       "The +/-5 Volts range reads high, which no factor can "
       "correct."},
      {{&five_rises, &uni_five_rises},
       "The +/-5 Volts and 0-5 Volts ranges read high, which no factor can correct."},
  };
  for (const auto& [sets, text] : cases) {
    ASSERT_TRUE(AnyRises(sets));
    EXPECT_EQ(RisesText(sets), text + kKeeps);
  }
  EXPECT_FALSE(AnyRises({&five_falls, &two_and_a_half_falls}));
}

// The wizard's sets come from readings of the voltages that the user applied.
TEST(FieldCalibration, AWizardSetRisesWithItsOwnReadings) {
  // The spans on either side of mid-scale should be 19660.8. Here they are 19568 and 19532, so the
  // range reads low. In the next set they are 19768 and 19732, so that range reads high.
  const dqFieldCal16 falls(dq::kBip10Volts, 32768, 13200, 52300);
  const dqFieldCal16 rises(dq::kBip5Volts, 32768, 13000, 52500);
  EXPECT_TRUE(AnyRises({&falls, &rises}));
  EXPECT_FALSE(AnyRises({&falls}));
  // The line break right after the sentence shows that no other range is said to depend on this
  // one, since the +/-10 V set has readings of its own.
  EXPECT_THAT(
      RisesText({&falls, &rises}),
      testing::StartsWith("The +/-5 Volts range reads high, which no factor can correct.\n"));
}

}  // namespace
