/*
 * Checks that coefficients and reference voltages are read from a text file and stored only as a
 * complete set. The updater tests register a file for an updater class and then give an Engine to
 * a new updater, whose Update reads that file, passes the values on and calls the store. The
 * Engine notes what arrives, which tells a full store from none. The last test does this with
 * random edits of a sound file.
 */
#include "framework/updaters.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "sim/random.h"
#include "tests/support/runs.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Engine : UpdaterTarget {
  // Update therefore wants two values of each kind, and UpdateTwoPerChannel four.
  Engine() { adcCoeffCount = dacCoeffCount = refCount = 2; }

  void SetADCoefficient(unsigned index, std::uint16_t value) override {
    SetDACCoefficient(index, value);
  }
  void SetDACCoefficient(unsigned index, std::uint32_t value) override {
    // The index has to equal the number of values received so far, so they must arrive in order
    // from 0, without gaps or repeats.
    EXPECT_EQ(index, coefficients.size());
    coefficients.push_back(value);
  }
  // The comma notes the call before held is returned, so a store that does not hold is still seen
  // in stored.
  int StoreADCCoefficients() override { return stored += "A", held; }
  int StoreDACCoefficients() override { return stored += "D", held; }
  int StoreReferenceVoltages(unsigned count, const float* values) override {
    references.assign(values, values + count);
    return held;
  }

  // The result of every store: 1 when the values held, 0 when they did not.
  int held = 1;
  std::vector<std::uint32_t> coefficients;
  std::vector<float> references;
  std::string stored;
};

TEST(ValueFile, ReadsACoefficientFromTheStartOfItsLine) {
  // A leading 0 means octal: 0200 is 2 * 64 = 128, and 019 stops at the 9 and gives 1. A sign or a
  // letter in front gives 0, and a value beyond 32 bits ends at 0xFFFFFFFF.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"128", 128},
      {"0x80", 128},
      {" \t0X80 gain", 128},
      {"0200", 128},
      {"019", 1},
      {"0xg1", 0},
      {"gain 128", 0},
      {"-5", 0},
      {"+5", 0},
      {"4294967296", 0xFFFFFFFF},
      {"0x1ffffffff", 0xFFFFFFFF},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(ParseCoefficient(line), value) << line;
}

TEST(ValueFile, ReadsAReferenceFromItsFirstDigitOrMinus) {
  // Starting at the first digit loses a sign or a leading point, so "-1.25" gives 1.25 and ".5"
  // gives 5. Where a minus may start the value, the lone one in "V = - 1.5" is taken and gives 0.
  // The digit in "Vref1" counts as the value both ways.
  const struct {
    const char* line;
    float from_digit;
    float from_minus;
  } cases[] = {
      {"4.9987\r", 4.9987F, 4.9987F}, {"-1.25", 1.25F, -1.25F}, {".5", 5, 5},
      {"Vref1 = 2.5", 1, 1},          {"0x10", 0, 0},           {"25e-1 V", 2.5F, 2.5F},
      {"V = - 1.5", 1.5F, 0},
  };
  for (const auto& [line, from_digit, from_minus] : cases) {
    // The 9 stands on the heading's own line and must not be taken for a value.
    const test::TemporaryFile file(std::string("Reference Voltages 9\n") + line);
    EXPECT_EQ(ReadReferenceSection(file.path(), 1, ValueStart::kFirstDigit),
              std::vector{from_digit})
        << line;
    EXPECT_EQ(ReadReferenceSection(file.path(), 1, ValueStart::kFirstDigitOrMinus),
              std::vector{from_minus})
        << line;
  }
}

TEST(Updaters, StoreACompleteSetOfTheirOwnSection) {
  const std::string text =
      "Board 17\r\n-- ADC Coefficients --\r\n0x12345\r\nnone here\r\n\r\n7\r\n"
      "DAC Coefficients\n0x12345\n8\nReference Voltages\n2.5\n1.25";
  const test::RegisteredFile<dqADCUpdater> adc(text);
  const test::RegisteredFile<dqDACUpdater> dac(text);
  const test::RegisteredFile<dqVRefUpdater> vref(text);

  Engine input;
  EXPECT_TRUE(dqADCUpdater(&input).Update());
  // An input coefficient has 16 bits, so 0x12345 arrives as 0x2345, while the output below keeps
  // it whole. The line of words and the empty line between the two values are skipped.
  EXPECT_THAT(input.coefficients, ElementsAre(0x2345, 7));
  EXPECT_EQ(input.stored, "A");

  Engine output;
  EXPECT_TRUE(dqDACUpdater(&output).Update());
  EXPECT_THAT(output.coefficients, ElementsAre(0x12345, 8));
  EXPECT_EQ(output.stored, "D");

  Engine pairs;  // Another heading does not end the section.
  EXPECT_TRUE(dqDACUpdater(&pairs).UpdateTwoPerChannel());
  // The third and fourth values come from the reference lines, read as whole numbers: 2.5 gives 2
  // and 1.25 gives 1.
  EXPECT_THAT(pairs.coefficients, ElementsAre(0x12345, 8, 2, 1));

  EXPECT_TRUE(dqVRefUpdater(&input).Update());
  EXPECT_THAT(input.references, ElementsAre(2.5F, 1.25F));
}

TEST(Updaters, MarkAnEngineWhoseStoreDidNotHold) {
  // With the three headings on one line, each updater finds its own and reads the same 1 and 2
  // below it.
  const std::string text = "ADC Coefficients DAC Coefficients Reference Voltages\n1\n2\n";
  const test::RegisteredFile<dqADCUpdater> adc(text);
  const test::RegisteredFile<dqDACUpdater> dac(text);
  const test::RegisteredFile<dqVRefUpdater> vref(text);
  const std::function<bool(UpdaterTarget&)> updates[] = {
      [](UpdaterTarget& engine) { return dqADCUpdater(&engine).Update(); },
      [](UpdaterTarget& engine) { return dqDACUpdater(&engine).Update(); },
      [](UpdaterTarget& engine) { return dqVRefUpdater(&engine).Update(); },
  };
  for (const auto& update : updates) {
    for (const int held : {1, 0}) {
      Engine engine;
      engine.held = held;
      // Update returns true even when the store did not hold, because a complete set was found;
      // only fileStoreFailed tells the difference.
      EXPECT_TRUE(update(engine));
      EXPECT_EQ(engine.fileStoreFailed, held == 0);
    }
  }
}

TEST(Updaters, StoreNothingOfAFileThatIsNotComplete) {
  // In turn: an empty file, values without a heading, headings in lower case, a set one short
  // because the 1 on the heading's line does not count, and three million zero bytes.
  const std::string files[] = {
      "",
      "1\n2\n3\n",
      "adc coefficients dac coefficients reference voltages\n1\n2\n",
      "ADC Coefficients DAC Coefficients Reference Voltages 1\n2\n",
      std::string(3'000'000, '\0'),
  };
  for (const std::string& text : files) {
    const test::RegisteredFile<dqADCUpdater> adc(text);
    const test::RegisteredFile<dqDACUpdater> dac(text);
    const test::RegisteredFile<dqVRefUpdater> vref(text);
    Engine input;
    Engine output;
    EXPECT_FALSE(dqADCUpdater(&input).Update());
    EXPECT_FALSE(dqDACUpdater(&output).Update());
    EXPECT_FALSE(dqVRefUpdater(&input).Update());
    EXPECT_EQ(input.stored + output.stored, "");
    EXPECT_THAT(input.references, IsEmpty());
  }
}

TEST(Updaters, RejectAReferenceBeyondSinglePrecision) {
  // 1e39 fits a double but not a float, which ends near 3.4e38; 1e999 fits neither. The good 2.5
  // before it must not be stored alone.
  for (const std::string value : {"1e39", "1e999"}) {
    const test::RegisteredFile<dqVRefUpdater> file("Reference Voltages\n2.5\n" + value);
    Engine engine;
    EXPECT_FALSE(dqVRefUpdater(&engine).Update());
    EXPECT_THAT(engine.references, IsEmpty());
  }
}

TEST(Updaters, UseOnlyTheLastPathRegistered) {
  Engine engine;
  EXPECT_FALSE(dqADCUpdater(&engine).Update());
  const test::RegisteredFile<dqADCUpdater> good("ADC Coefficients\n1\n2\n");
  // A missing file, one that never ends and a directory.
  for (const char* path : {"/no/such/file", "/dev/zero", "/"}) {
    // Building an updater from a path registers that path in place of the good file, so the update
    // with an engine on the next line fails too.
    EXPECT_FALSE(dqADCUpdater(std::string(path)).Update()) << "It has no engine.";
    EXPECT_FALSE(dqADCUpdater(&engine).Update()) << path;
  }
}

std::string Mutate(std::string text, sim::Random& random) {
  const std::string pieces[] = {
      "\n", "\r", "-", ".", "e", "0x", "e38", "99999999999", "nan", " ", std::string(1, '\0')};
  for (auto edits = 1 + random.Next() % 6; edits > 0; --edits) {
    // The position may be the end of the text, where insert and replace append and erase removes
    // nothing.
    const std::size_t at = random.Next() % (text.size() + 1);
    switch (random.Next() % 3) {
      case 0:
        text.insert(at, pieces[random.Next() % std::size(pieces)]);
        break;
      case 1:
        text.erase(at, random.Next() % 8);
        break;
      default:
        text.replace(at, 1, 1, static_cast<char>(random.Next()));
    }
  }
  return text;
}

using UpdatersOfMutatedFiles = testing::TestWithParam<test::Share>;

// Every share draws the same files, and tries its own of them.
TEST_P(UpdatersOfMutatedFiles, StoreAWholeFiniteSetOrNothing) {
  const std::string sound =
      "ADC Coefficients\n128\n0x7F\nDAC Coefficients\n0200\n64\nReference "
      "Voltages\n4.9987\n-2.5e0\n";
  const test::RegisteredFile<dqADCUpdater> file(sound);
  const test::RegisteredFile<dqDACUpdater> dac("");
  const test::RegisteredFile<dqVRefUpdater> vref("");
  // Only the last path registered counts, so these two temporaries turn the other classes from
  // their empty files to this one, and a single Write in each round serves all three.
  dqDACUpdater{file.path()};
  dqVRefUpdater{file.path()};
  const auto whole_and_finite = [](const std::vector<float>& set) {
    return set.size() == 2 && std::isfinite(set[0]) && std::isfinite(set[1]);
  };

  sim::Random random(2026);
  for (int round = 0; round < 100'000; ++round) {
    const std::string text = Mutate(sound, random);
    // Comes after Mutate because a skipped round must still advance the generator; otherwise the
    // shares would draw different files.
    if (!GetParam().Takes(round)) continue;
    file.Write(text);
    Engine input;
    Engine output;
    const bool input_stored = dqADCUpdater(&input).Update();
    // An edit may change the values themselves, so the checks ask only that the set be whole or
    // absent and that the return value say which.
    ASSERT_EQ(input_stored, input.coefficients.size() == 2) << text;
    ASSERT_EQ(input.stored, input_stored ? "A" : "") << text;
    const bool output_stored = dqDACUpdater(&output).Update();
    ASSERT_EQ(output_stored, output.coefficients.size() == 2) << text;
    ASSERT_EQ(output.stored, output_stored ? "D" : "") << text;
    const bool references_stored = dqVRefUpdater(&input).Update();
    ASSERT_TRUE(references_stored ? whole_and_finite(input.references) : input.references.empty())
        << text;
    const auto of_family = ReadReferenceSection(file.path(), 2, ValueStart::kFirstDigitOrMinus);
    // A section that cannot be read gives no value at all, which is accepted; a set that is
    // returned must be whole and finite.
    ASSERT_TRUE(!of_family || whole_and_finite(*of_family)) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(, UpdatersOfMutatedFiles, testing::ValuesIn(test::Shares(20)),
                         test::ShareName);

}  // namespace
