#include "sim/technician/input_wiring.h"

#include <algorithm>
#include <sstream>

#include "sim/technician/instructions.h"

namespace sim {
namespace {

// A wording, as one pattern for the list of inputs and one for the terminal that they go to.
struct Wording {
  const char* inputs;
  const char* terminal;
};

constexpr Wording kWordings[] = {
    {R"(pins: ([\d, ]+)\s+to the CAL output)", R"(CAL output \(pin (\d+))"},
    {R"(pins: ([\d, ]+)\s+to one or more ground)", R"(ground pins \(pins: (\d+))"},
    {R"(pins: ([\d ]+)\nGround pins)", R"(Ground pins: (\d+))"},
    {R"(pins: ([CH\d, ]+) to one or more GND)", R"(one or more (GND) pins)"},
    {R"(\(labeled\s+([^()]+)\) to\s+the terminal)", R"(terminal labeled (\w+))"},
    {R"(\(labeled\s+([^()]+)\) to ground)", R"(ground \(labeled (\w+))"},
};

}  // namespace

void WireAsTold(const std::string& text, Bench& bench) {
  for (const Wording& wording : kWordings) {
    auto list = Find(text, wording.inputs);
    const auto terminal = list ? Find(text, wording.terminal) : std::nullopt;
    if (!terminal) continue;
    std::ranges::replace(*list, ',', ' ');
    std::istringstream words(*list);
    for (Pin pin; words >> pin;) {
      if (pin == "IN") continue;  // The rest of a label such as "CH0 IN".
      bench.Free(pin);
      bench.Connect(pin, *terminal);
    }
  }
}

void WireInputs(Technician& technician) {
  technician.WaitUntil(OffersOk);
  WireAsTold(technician.Look().Text(), technician.bench());
  technician.Click(ui::kOk);
}

}  // namespace sim
