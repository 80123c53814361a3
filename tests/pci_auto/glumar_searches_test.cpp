// The Glumar engines' searches, on boards with something wrong.

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>

#include "tests/pci_auto/glumar_fixture.h"

namespace {

using sim::GlumarBoard;
using test::GlumarRig;
using testing::HasSubstr;
using testing::Not;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Case {
  const char* name;
  std::function<void(GlumarBoard&)> spoil;
  // The low byte is the reason and the high byte the place: the range for the input, 4 * output +
  // range for an output. 0x0704 is output 1, range 3, reason 4. Zero means success.
  std::int32_t result;
};

// Spoils of input range 2, and of output 1 on one range.
auto InputOffset(bool unipolar, double counts) {
  // Captured by value, since the returned function runs long after the arguments are gone.
  return [=](GlumarBoard& board) { board.input_errors(2, unipolar).offset = counts; };
}
auto InputGain(bool unipolar, double error) {
  return [=](GlumarBoard& board) { board.input_errors(2, unipolar).gain = error; };
}
auto Reference(unsigned index, float volts) {
  // The same layout as in the memory: index 3 is at 136 and index 5 at 144.
  return [=](GlumarBoard& board) { board.nvram().SetFloat(124 + 4 * index, volts); };
}
auto Output(unsigned range, GlumarBoard::Errors errors) {
  return [=](GlumarBoard& board) { board.output_errors(1, range) = errors; };
}
// A trim so coarse, and an error of half its step, that no code lies in the window.
auto JumpingInput(double sim::GlumarTrimSteps::*trim, bool unipolar, GlumarBoard::Errors errors) {
  return [=](GlumarBoard& board) {
    // The step becomes twice the error and keeps its direction. An error of 0.9 counts gets a step
    // of 1.8, so the reading can be 0.9 above or 0.9 below and never in between.
    board.steps().*trim = std::copysign(2 * (errors.offset + errors.gain), board.steps().*trim);
    // The other polarity is made perfect, so that the failure can come from the polarity under
    // test alone.
    board.input_errors(2, !unipolar) = {0, 0};
    board.input_errors(2, unipolar) = errors;
  };
}

template <class Engine>
void ExpectInputResults(const sim::GlumarModel& model, const std::vector<Case>& cases) {
  for (const auto& [name, spoil, result] : cases) {
    // A new rig for each case, as a spoil changes the board's errors, steps or memory for good.
    GlumarRig<Engine> rig(model);
    spoil(rig.board);
    EXPECT_EQ(rig.engine.DoADCal(2), result) << name;
  }
}

// The range is the one in the expected result.
template <class Engine>
void ExpectOutputResults(const sim::GlumarModel& model, const std::vector<Case>& cases) {
  for (const auto& [name, spoil, result] : cases) {
    GlumarRig<Engine> rig(model);
    // The input is calibrated before the board is spoiled, so a failure after this belongs to the
    // output. ASSERT leaves the helper at once, because the results would mean nothing on an
    // uncalibrated input.
    ASSERT_EQ(rig.engine.CalibrateAllAD(), 0);
    spoil(rig.board);
    // The shift binds tighter than the &. For 0x0704 it gives 7, and the low two bits of that are
    // range 3; the remaining 4 stands for output 1, which is fixed in this call.
    EXPECT_EQ(rig.engine.DoDACCal(1, result >> 8 & 3), result) << name;
  }
}

TEST(GlumarBSearches, InputFailuresNameTheirReasonAndRange) {
  using Steps = sim::GlumarTrimSteps;
  // Bipolar and unipolar offsets share reasons 2 and 3, while the gains have 4 and 5 for bipolar
  // and 8 and 9 for unipolar. Range 2 depends on references 3 and 5, so spoiling either fails it,
  // and spoiling reference 2 does not.
  ExpectInputResults<dqGlumarBBoard>(
      sim::GlumarB(),
      {{"offset high", InputOffset(false, 80), 0x0202},
       {"offset low", InputOffset(false, -80), 0x0203},
       {"gain low", InputGain(false, -0.02), 0x0204},
       {"gain high", InputGain(false, 0.02), 0x0205},
       {"unipolar offset high", InputOffset(true, 80), 0x0202},
       {"unipolar gain low", InputGain(true, -0.02), 0x0208},
       {"unipolar gain high", InputGain(true, 0.02), 0x0209},
       {"dead gain pot",
        [](GlumarBoard& board) {
          // With no effect from the pot, even a small gain error of 0.002 sends the search to the
          // end of its codes, where it reports a gain that is out of reach.
          board.steps().input_gain = 0;
          InputGain(false, 0.002)(board);
        },
        0x0205},
       {"no noise", [](GlumarBoard& board) { board.converter().SetDither(0); }, 0x020B},
       {"jumping fine offset",
        [](GlumarBoard& board) {
          JumpingInput(&Steps::input_fine_offset, false, {0.9, 0})(board);
          // The coarse trim gets the same step of 1.8 as the fine one; otherwise it could move the
          // reading to a place from which the fine trim reaches the window.
          board.steps().input_coarse_offset = -1.8;
        },
        0x020B},
       {"erased reference", Reference(3, std::nanf("")), 0x020B},
       {"infinite reference", Reference(3, kInfinity), 0x020B},
       {"zero reference", Reference(3, 0), 0x020B},
       {"erased low reference", Reference(5, std::nanf("")), 0x020B},
       {"equal references",
        [](GlumarBoard& board) {
          std::vector<std::uint8_t>& bytes = board.nvram().bytes();
          // Copies reference 3 over reference 5. With both points at the same voltage there is no
          // span from which to work out a gain.
          std::copy_n(&bytes[136], 4, &bytes[144]);
        },
        0x020B},
       {"another range's reference", Reference(2, std::nanf("")), 0}});
}

TEST(GlumarBSearches, OutputFailuresNameTheirReasonOutputAndRange) {
  ExpectOutputResults<dqGlumarBBoard>(
      sim::GlumarB(), {{"gain high", Output(3, {0, 0.08}), 0x0704},
                       {"gain low", Output(2, {0, -0.08}), 0x0605},
                       {"offset high", Output(1, {0.1, 0}), 0x0506},
                       {"offset low", Output(0, {-0.1, 0}), 0x0407},
                       {"dead gain trims, span long",
                        [](GlumarBoard& board) {
                          board.output_errors(1, 0) = {0, 0.001};
                          // Both gain trims must be dead, or the other one would take out the
                          // small error. The sign of the error then decides the reason: 4 for a
                          // span too long, 5 for one too short.
                          board.steps().output_coarse_gain = board.steps().output_fine_gain = 0;
                        },
                        0x0404},
                       {"dead gain trims, span short",
                        [](GlumarBoard& board) {
                          board.output_errors(1, 1) = {0, -0.001};
                          board.steps().output_coarse_gain = board.steps().output_fine_gain = 0;
                        },
                        0x0505},
                       {"jumping fine gain",
                        [](GlumarBoard& board) {
                          board.output_errors(1, 0) = {0, 0.002};
                          // Coarse and fine steps are both twice the error of 0.002, so the gain
                          // lands 0.002 too high or too low whichever trim moves.
                          board.steps().output_coarse_gain = board.steps().output_fine_gain =
                              -0.004;
                        },
                        0x040B},
                       {"jumping offset",
                        [](GlumarBoard& board) {
                          board.output_errors(1, 0) = {0.005, 0};
                          board.steps().output_coarse_offset = -0.01;
                        },
                        0x040B}});
}

TEST(GlumarCwSearches, InputFailuresNameTheirReasonAndRange) {
  using Steps = sim::GlumarTrimSteps;
  // High and low errors lead to the opposite reasons from the GlumarB: a high offset is 3 here and
  // 2 there, and a high bipolar gain 4 instead of 5. This model does not use reference 5 for the
  // range, so erasing it changes nothing.
  ExpectInputResults<dqGlumarCwBoard>(
      sim::GlumarCw(),
      {{"offset low", InputOffset(false, -30), 0x0202},
       {"offset high", InputOffset(false, 30), 0x0203},
       {"gain high", InputGain(false, 0.004), 0x0204},
       {"gain low", InputGain(false, -0.004), 0x0205},
       {"unipolar gain high", InputGain(true, 0.004), 0x0208},
       {"unipolar gain low", InputGain(true, -0.004), 0x0209},
       {"coarse offset runs down to 0", InputOffset(true, 150), 0x0206},
       {"jumping offset", JumpingInput(&Steps::input_fine_offset, false, {1, 0}), 0x020B},
       {"jumping gain", JumpingInput(&Steps::input_gain, false, {0, 100e-6}), 0x020B},
       {"jumping unipolar gain", JumpingInput(&Steps::input_gain, true, {0, 100e-6}), 0x020B},
       {"jumping coarse offset", JumpingInput(&Steps::input_coarse_offset, true, {5, 0}), 0x020B},
       {"erased reference", Reference(3, std::nanf("")), 0x020B},
       {"unused reference", Reference(5, std::nanf("")), 0}});
}

TEST(GlumarCwSearches, OutputFailuresNameTheirReasonOutputAndRange) {
  // Half a coarse step is left for a dead fine trim to take out.
  const auto dead_fine_offset = [](unsigned range, double volts) {
    return [=](GlumarBoard& board) {
      board.output_errors(1, range) = {volts, 0};
      board.steps().output_fine_offset = 0;
    };
  };
  ExpectOutputResults<dqGlumarCwBoard>(
      sim::GlumarCw(), {{"gain high", Output(0, {0, 0.02}), 0x0404},
                        {"gain low", Output(3, {0, -0.02}), 0x0705},
                        {"offset high", Output(1, {0.02, 0}), 0x0507},
                        {"unipolar offset low", Output(2, {-0.02, 0}), 0x0606},
                        {"fine offset", dead_fine_offset(1, 60e-6), 0x0502},
                        {"unipolar fine offset", dead_fine_offset(3, 60e-6), 0x0706},
                        {"jumping offset",
                         [](GlumarBoard& board) {
                           board.output_errors(1, 0) = {0.5e-3, 0};
                           // The error of 0.5 mV is half of this step of 1 mV, so the coarse trim
                           // moves the output from 0.5 mV above to 0.5 mV below.
                           board.steps().output_coarse_offset = -1e-3;
                         },
                         0x040B}});
}

// The unipolar offset search of a GlumarCw alone, with its readings told in advance.
class ScriptedCw : public dqGlumarCwBoard {
 public:
  using dqGlumarCwBoard::dqGlumarCwBoard;

  double ReadADC(unsigned samples) override {
    // Until a script is set the real converter is read, which TrimGround relies on for its first
    // call.
    return script_ ? script_() : dqGlumarCwBoard::ReadADC(samples);
  }
  std::int32_t TrimGround(std::uint8_t& fine, std::function<double()> script) {
    // Run with real readings to bring the engine into a working state on range 0. The script is
    // set after it, so that no scripted reading is used up here.
    DoADCal(0);
    script_ = std::move(script);
    // The coarse and gain codes are throwaway locals. The search changes codes through the
    // references it is given, so the caller sees the new fine code.
    std::uint8_t coarse = 0;
    std::uint8_t gain = 128;
    return CalUnipolarADOffset({coarse, fine, gain}, false);
  }

 private:
  std::function<double()> script_;
};

TEST(GlumarCwSearches, TheRefinementStaysNearItsStartAndCannotAlternateForEver) {
  // Readings of 0.25 and 0.4 are accepted. One that stays outside moves the code by 8 and no
  // further: 0.45 takes 100 to 92 and 0.1 takes it to 108. Starts nearer than 8 to an end, 5 and
  // 250, stay where they are, while 8 and 247 arrive at 0 and 255 and fail with 6 and 7. Readings
  // that swing from side to side end with reason 11.
  const struct {
    std::uint8_t start;
    std::vector<double> readings;  // Over and over.
    std::uint8_t code;
    std::int32_t reason;
  } cases[] = {
      {100, {0.25}, 100, 0}, {100, {0.4}, 100, 0}, {100, {0.45}, 92, 0},
      {100, {0.1}, 108, 0},  {5, {0.1}, 5, 0},     {250, {0.45}, 250, 0},
      {8, {0.45}, 0, 6},     {247, {0.1}, 255, 7}, {100, {0.1, 0.45}, 100, 11},
  };
  for (const auto& [start, readings, code, reason] : cases) {
    GlumarRig<ScriptedCw> rig(sim::GlumarCw());
    std::uint8_t fine = start;
    std::size_t taken = 0;
    // The index wraps round, so the script never runs dry, however many readings the search takes.
    EXPECT_EQ(rig.engine.TrimGround(fine, [&] { return readings[taken++ % readings.size()]; }),
              reason);
    EXPECT_EQ(fine, code) << "from " << int{start};
  }
}

TEST(GlumarCwSearches, ACoarseStartAtTheTopFailsInsteadOfWrapping) {
  GlumarRig<dqGlumarCwBoard> rig(sim::GlumarCw());
  rig.board.input_errors(2, false) = {0, 0};
  // At 0.7 counts a code the error is 5 + 90.65 = 95.65 counts at the middle code, 128. Bringing
  // the ground down to 5 would take 129.5 codes, and 128 - 129.5 = -1.5 does not exist.
  rig.board.input_errors(2, true) = {5 + 0.7 * 129.5, 0};  // Ground reads 5 at code -1.5.
  EXPECT_EQ(rig.engine.DoADCal(2), 0x0207);
}

TEST(GlumarCwSearches, KeepsTheStoredBipolarCoarseOffset) {
  GlumarRig<dqGlumarCwBoard> rig(sim::GlumarCw());
  // 28 codes of 0.7 counts each, so the coarse code that cancels this error is 128 - 28 = 100, the
  // value set next. The search must work from it instead of replacing it.
  rig.board.input_errors(1, false).offset = 0.7 * 28;
  rig.engine.SetADCoefficient(3, 100);
  EXPECT_EQ(rig.engine.DoADCal(1), 0);
  rig.engine.StoreADCCoefficients();
  // Input code 3 lies at 188 + 3 = 191.
  EXPECT_EQ(rig.board.Stored()[191], 100);
}

// A GlumarB whose checks never pass.
class RestlessB : public dqGlumarBBoard {
 public:
  using dqGlumarBBoard::dqGlumarBBoard;

  std::optional<std::uint8_t> last_fine;  // Where the last attempt leaves the fine offset.
  std::string attempts;                   // "B" and "U" estimate their start, "b" and "u" keep it.

 protected:
  std::int32_t CalBipolarADGain(InputCodes codes, bool keep_start) override {
    attempts += keep_start ? 'b' : 'B';
    // The real search still runs, so the codes are properly trimmed. Just its verdict is replaced,
    // which forces the next attempt.
    dqGlumarBBoard::CalBipolarADGain(codes, keep_start);
    return kTryAgain;
  }
  std::int32_t CalUnipolarADOffset(InputCodes codes, bool keep_start) override {
    attempts += keep_start ? 'u' : 'U';
    dqGlumarBBoard::CalUnipolarADOffset(codes, keep_start);
    // Six letters mean the third unipolar attempt, the last one. The code is changed after the
    // search has finished, so nothing corrects it before the engine looks at it.
    if (attempts.size() == 6) codes.fine = last_fine.value_or(codes.fine);
    return kTryAgain;
  }
};

TEST(GlumarBSearches, ThreeAttemptsAreAcceptedUnlessAnOffsetTrimHasRunOut) {
  // Running out of attempts is not a failure in itself. It becomes one if the fine offset ends at
  // 255, giving reason 2, or at 0, giving reason 3, both with range 1 in the high byte.
  const std::pair<std::optional<std::uint8_t>, std::int32_t> cases[] = {
      {std::nullopt, 0}, {255, 0x0102}, {0, 0x0103}};
  for (const auto& [last_fine, result] : cases) {
    GlumarRig<RestlessB> rig(sim::GlumarB());
    rig.engine.last_fine = last_fine;
    EXPECT_EQ(rig.engine.DoADCal(1), result);
    // Each polarity gets three attempts. The first estimates its starting codes and the other two
    // go on from where the last one stopped.
    EXPECT_EQ(rig.engine.attempts, "BbbUuu");
  }
}

// A GlumarB whose 10 V range reads without noise, and with errors that no trim changes.
class UntrimmableB : public dqGlumarBBoard {
 public:
  using dqGlumarBBoard::dqGlumarBBoard;

  double ReadADC(unsigned /*samples*/) override {
    const unsigned source = static_cast<GlumarBoard*>(board)->trims().source().value();
    const GlumarBoard::Errors& error = errors[unipolar];
    // A 12-bit converter has 4096 / 20 = 204.8 counts per volt over +/-10 V, with zero at 2048,
    // and twice that over 0-10 V, with zero at 0. So 5 V reads 3072 bipolar and 2048 unipolar. The
    // gain error is doubled along with the counts.
    const double counts = ReadReferenceVoltage(source) * (204.8 + error.gain);
    return error.offset + (unipolar != 0 ? 2 * counts : 2048 + counts);
  }

  std::array<GlumarBoard::Errors, 2> errors{};  // In counts and counts per volt, by polarity.
};

TEST(GlumarBSearches, OnlyAReadingInsideItsWindowIsAccepted) {
  const struct {
    GlumarBoard::Errors bipolar;
    GlumarBoard::Errors unipolar;
    std::int32_t result;
  } cases[] = {
      {{0.24, 0.039}, {0.09, 0.039}, 0},
      {{-0.24, -0.039}, {-0.09, -0.039}, 0},
      {{0.26, 0}, {}, 2},
      {{0, 0.041}, {}, 5},
      {{}, {-0.11, 0}, 3},
      {{}, {0, -0.041}, 8},
  };
  for (const auto& [bipolar, unipolar, result] : cases) {
    GlumarRig<UntrimmableB> rig(sim::GlumarB());
    rig.engine.errors = {bipolar, unipolar};
    EXPECT_EQ(rig.engine.DoADCal(0), result);
  }
}

TEST(GlumarBSearches, AGainThatJumpsOverItsWindowIsLeftWhereItIs) {
  GlumarRig<dqGlumarBBoard> rig(sim::GlumarB());
  JumpingInput(&sim::GlumarTrimSteps::input_gain, false, {0, 0.001})(rig.board);
  const double ms = rig.Milliseconds([&] { EXPECT_EQ(rig.engine.DoADCal(2), 0); });
  // 511 rounds of two readings at 120 ms each make 122640 ms. The time shows that the search went
  // on for its full length before it accepted the gain as it was.
  EXPECT_GT(ms, 511 * 2 * 120);
}

TEST(GlumarBSearches, StartsAreHeldClearOfTheEnds) {
  // An estimate of 5 is moved in to 16 and one of 120 to 111, while 12 is used as it is. The log
  // prints the code in hex, so 111 is looked for as 6f.
  const std::pair<int, int> cases[] = {{5, 16}, {12, 12}, {120, 111}};
  for (const auto& [estimate, start] : cases) {
    GlumarRig<dqGlumarBBoard> rig(sim::GlumarB());
    rig.board.steps().input_gain = 1e-3;
    // With steps of 1e-3 around code 64, an estimate of 5 needs an error of 59.5e-3 and one of 120
    // needs -56.5e-3. The half step points away from 64 in each case.
    rig.board.input_errors(2, false).gain = (64 - estimate + (estimate < 96 ? 0.5 : -0.5)) * 1e-3;
    rig.engine.DoADCal(2);
    EXPECT_THAT(rig.Log(), HasSubstr(sys::Format("Initial gainCode = %x\n", start)));
  }
}

TEST(GlumarAHistogram, AveragesTheReadingsThatFitItsBins) {
  GlumarRig<dqGlumarABoard> rig(sim::GlumarA());
  for (const bool relative : {false, true}) {
    std::deque<std::uint16_t>& conversions = rig.board.conversions;
    conversions = {159, 160, 4095};  // The first is discarded, and the others are too high.
    // 500 readings fit the bins: 50 of 2, 225 of 14 and 225 of 10. Their average is (100 + 3150 +
    // 2250) / 500 = 11. The relative result of 1.8 equals 225 * 4 / 500, which is the sum with 10
    // counted as 0 and the 2s left out.
    conversions.insert(conversions.end(), 50, 2);
    conversions.insert(conversions.end(), 225, 14);
    conversions.insert(conversions.end(), 225, 10);
    EXPECT_NEAR(rig.engine.GetNumOfBins(relative).value(), relative ? 1.8 : 11.0, 1e-9);
    // Exactly the 503 queued readings must be taken. One left over would be read by the second
    // pass of the loop and spoil its result.
    EXPECT_TRUE(conversions.empty());
  }
  EXPECT_THAT(rig.Log(), Not(HasSubstr("ad_value")));
}

TEST(GlumarAHistogram, AGroundThatIsClippedAtZeroIsRaisedAndNotTakenForTrimmed) {
  // The fraction decides the target, which is 0 from one half up.
  for (const double offset : {-20.0, -20.5}) {
    GlumarRig<dqGlumarABoard> rig(sim::GlumarA());
    rig.board.input_errors(3, true).offset = offset;
    EXPECT_EQ(rig.engine.CalibrateAllAD(), 0);
    // The return value alone would not do here, since a clipped ground reads 0 and can look
    // finished; the remaining error has to be measured.
    EXPECT_LE(rig.board.WorstError(sim::Section::kInput), rig.board.Limit(sim::Section::kInput));
  }
}

TEST(GlumarAHistogram, AGroundThatNeverReadsLowEndsTheSearchWithTheLogRestored) {
  GlumarRig<dqGlumarABoard> rig(sim::GlumarA());
  rig.board.input_errors(3, true).offset = 150;
  EXPECT_EQ(rig.engine.DoADCal(3), 0x030B);
  // The call returns the earlier setting, so true means that logging was already on again after
  // the failed search.
  EXPECT_TRUE(enable_logging(true));
  // One reading at the settling time that this search leaves behind, and 5000 quick ones.
  rig.board.conversions.assign(5001, 160);
  EXPECT_NEAR(rig.Milliseconds([&] { EXPECT_FALSE(rig.engine.GetNumOfBins(false)); }),
              8.02 + 5000 * 2.52, 0.01);
}

template <class Engine>
void ExpectWholeBoardRuns(const sim::GlumarModel& model) {
  SCOPED_TRACE(model.name);
  GlumarRig<Engine> rig(model);
  // Ranges and outputs past the tables must be turned away before any port is written. Output 2 on
  // range 1 gives the place 4 * 2 + 1 = 9.
  const auto beyond_the_tables = [&] {
    EXPECT_EQ(rig.engine.DoADCal(4), 0x040B);
    EXPECT_EQ(rig.engine.DoDACCal(2, 1), 0x090B);
    EXPECT_NE(rig.engine.DoDACCal(0, 4), 0);
    rig.engine.LoadADCTrims(4);
    rig.engine.LoadDACTrims(4);
  };
  EXPECT_EQ(rig.board.Writes(beyond_the_tables), "");

  EXPECT_EQ(rig.engine.CalibrateAllAD(), 0);
  EXPECT_EQ(rig.engine.CalibrateAllDAC(), 0);
  for (const sim::Section section : {sim::Section::kInput, sim::Section::kOutput}) {
    EXPECT_LE(rig.board.WorstError(section), rig.board.Limit(section));
  }

  const auto stored = rig.board.Stored();
  // More gain error than range 3 can trim. The three ranges before it pass, yet the memory stays
  // as it was: the codes are stored together or not at all.
  rig.board.input_errors(3, true).gain = 0.1;
  EXPECT_NE(rig.engine.CalibrateAllAD(), 0);
  EXPECT_EQ(rig.board.Stored(), stored);
  // Halving the error makes this run arrive at codes other than the stored ones. With the same
  // codes, a protected memory would read back as expected and the failed write would not show.
  rig.board.output_errors(0, 0).gain /= 2;
  rig.board.Inject(sim::Fault::kWriteProtected);
  // Reason 10 without a place, because the store concerns the whole section and not one step.
  EXPECT_EQ(rig.engine.CalibrateAllDAC(), 10);
}

TEST(GlumarWholeBoard, CalibratesAndStoresASectionInOneCall) {
  ExpectWholeBoardRuns<dqGlumarBBoard>(sim::GlumarB());
  ExpectWholeBoardRuns<dqGlumarABoard>(sim::GlumarA());
  ExpectWholeBoardRuns<dqGlumarCwBoard>(sim::GlumarCw());
}

TEST(GlumarWholeBoard, TheGlumarCwLogsTheSearchThatFailed) {
  // In the log, iteration 0 is the bipolar search and 1 the unipolar one. The same error of 0.004
  // is put on one polarity at a time, so the line names the search that met it.
  const std::pair<bool, const char*> cases[] = {
      {false, "CalBipolarADGain failed: iteration=0ADRange()=2\n"},
      {true, "CalUnipolarADGain failed: iteration=1ADRange()=2\n"}};
  for (const auto& [unipolar, line] : cases) {
    GlumarRig<dqGlumarCwBoard> rig(sim::GlumarCw());
    InputGain(unipolar, 0.004)(rig.board);
    EXPECT_EQ(rig.engine.CalibrateAllAD(), unipolar ? 0x0208 : 0x0204);
    EXPECT_THAT(rig.Log(), HasSubstr(line));
  }
}

}  // namespace
