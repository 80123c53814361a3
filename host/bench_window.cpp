#include "host/bench_window.h"

#include <cstdlib>
#include <iterator>

#include "device_interface/cal_pot.h"
#include "platform/system/text.h"
#include "platform/ui/desktop.h"
#include "sim/technician/technician.h"

namespace host {
namespace {

using enum ui::Kind;

enum Id {
  kJob = 100,
  kPinList,
  kRoom,
  kSourceValue,
  kSourceUnit,
  kSourcePlus,
  kSourceGround,
  kApply,
  kMeterPlus,
  kMeterMinus,
  kMeterUnit,
  kMeterReading,
  kWireFrom,
  kWireTo,
  kConnect,
  kRemove,
  kSwitchList,
  kSwitchPosition,
  kSetSwitch,
  kClear,
  kStatus,
  kPotList,
  kFlashing,
  kFirstTurn,
};

constexpr int kTurns[] = {-100, -10, -1, 1, 10, 100};
constexpr std::uint32_t kMeterPeriodMs = 200;

ui::ControlTemplate Label(int x, int y, int width, const char* text) {
  return {kText, ui::kNoId, {x, y + 2, width, 9}, text};
}

ui::DialogTemplate MakeLayout() {
  ui::DialogTemplate layout{0,
                            "Bench",
                            220,
                            289,
                            {{kGroupBox, ui::kNoId, {5, 3, 210, 52}, "Job"},
                             {kText, kJob, {11, 14, 198, 19}},
                             Label(11, 36, 44, "Pin names"),
                             {kDropList, kPinList, {57, 36, 70, 12}},
                             {kText, kRoom, {133, 38, 80, 9}},

                             {kGroupBox, ui::kNoId, {5, 58, 210, 46}, "Source"},
                             {kEditBox, kSourceValue, {11, 70, 82, 12}},
                             {kDropList, kSourceUnit, {97, 70, 40, 12}},
                             {kButton, kApply, {165, 69, 44, 13}, "Apply"},
                             Label(11, 86, 24, "to pin"),
                             {kEditBox, kSourcePlus, {37, 86, 56, 12}},
                             Label(97, 86, 30, "ground"),
                             {kEditBox, kSourceGround, {129, 86, 56, 12}},

                             {kGroupBox, ui::kNoId, {5, 107, 210, 46}, "Trim pots"},
                             {kDropList, kPotList, {11, 119, 150, 12}},
                             {kText, kFlashing, {165, 121, 48, 9}},

                             {kGroupBox, ui::kNoId, {5, 156, 210, 46}, "Meter"},
                             Label(11, 168, 24, "+ pin"),
                             {kEditBox, kMeterPlus, {37, 168, 56, 12}},
                             Label(97, 168, 30, "- pin"),
                             {kEditBox, kMeterMinus, {129, 168, 56, 12}},
                             {kDropList, kMeterUnit, {11, 184, 40, 12}},
                             {kText, kMeterReading, {55, 186, 154, 9}, "", ui::kCentered},

                             {kGroupBox, ui::kNoId, {5, 205, 210, 30}, "Wires"},
                             {kEditBox, kWireFrom, {11, 217, 56, 12}},
                             {kEditBox, kWireTo, {70, 217, 56, 12}},
                             {kButton, kConnect, {129, 216, 40, 13}, "Connect"},
                             {kButton, kRemove, {171, 216, 40, 13}, "Remove"},

                             {kGroupBox, ui::kNoId, {5, 238, 210, 30}, "Switches"},
                             {kDropList, kSwitchList, {11, 250, 115, 12}},
                             {kEditBox, kSwitchPosition, {129, 250, 32, 12}},
                             {kButton, kSetSwitch, {165, 249, 44, 13}, "Set"},
                             {kButton, kClear, {155, 271, 60, 13}, "Unplug all"},
                             {kText, kStatus, {7, 273, 146, 9}}}};
  for (int i = 0; i < std::ssize(kTurns); ++i) {
    layout.controls.push_back(
        {kButton, kFirstTurn + i, {11 + 33 * i, 135, 32, 13}, sys::Format("%+d", kTurns[i])});
  }
  return layout;
}

const ui::DialogTemplate& Layout() {
  static const ui::DialogTemplate layout = MakeLayout();
  return layout;
}

}  // namespace

BenchWindow::BenchWindow(sim::Board& board) : ui::Dialog(Layout()), board_(board) {}

bool BenchWindow::OnInitDialog() {
  for (const int list : {kSourceUnit, kMeterUnit}) {
    List(list).Add("volts");
    List(list).Add("mA");
  }
  const tov_node::Node& node = board_.node();
  const unsigned pots = node.CalPotCount();
  for (unsigned i = 0; i < pots; ++i) {
    List(kPotList).Add(sys::Format("%u: %s", i + 1, node.GetCalPot(i)->Label().c_str()));
  }
  for (const auto& [label, position] : board_.bench().switches) List(kSwitchList).Add(label);
  for (const sim::Pin& pin : board_.bench().pins) List(kPinList).Add(pin);
  for (const int list : {kSourceUnit, kMeterUnit, kPotList, kSwitchList, kPinList})
    List(list).Select(0);
  ShowJob();
  OnSelectionChanged(kSwitchList);
  EnableClose(false);
  SetTimer(1, kMeterPeriodMs);
  return true;
}

void BenchWindow::OnClicked(int id) {
  sim::Bench& bench = board_.bench();
  if (id == kApply) {
    ApplySource();
  } else if (id == kConnect) {
    bench.Connect(Field(kWireFrom), Field(kWireTo));
    Report("The wire is connected.");
  } else if (id == kRemove) {
    bench.Disconnect(Field(kWireFrom), Field(kWireTo));
    Report("The wire is removed.");
  } else if (id == kClear) {
    bench.Clear();
    Report("The source and all wires are off.");
  } else if (id == kSetSwitch && bench.switches.contains(Field(kSwitchList))) {
    bench.switches[Field(kSwitchList)] = std::atoi(Field(kSwitchPosition).c_str());
    Report("The switch is set.");
  } else if (id >= kFirstTurn) {
    Turn(kTurns[id - kFirstTurn]);
  }
}

void BenchWindow::OnSelectionChanged(int id) {
  const auto& switches = board_.bench().switches;
  if (id != kSwitchList || !switches.contains(Field(id))) return;
  Item(kSwitchPosition).SetText(std::to_string(switches.at(Field(id))));
}

void BenchWindow::OnTimer(unsigned /*id*/) {
  const double reading =
      board_.Measure(ChosenUnit(kMeterUnit), Field(kMeterPlus), Field(kMeterMinus));
  Item(kMeterReading).SetText(sys::Format("%+.6f %s", reading, Field(kMeterUnit).c_str()));
  FollowFlashingPot();
}

void BenchWindow::ShowJob() const {
  std::string answers;
  for (const std::string& answer : board_.bench().job)
    answers += (answers.empty() ? "" : "; ") + answer;
  Item(kJob).SetText(answers.empty() ? "Follow the instructions."
                                     : "When asked, choose: " + answers);
  Item(kRoom).SetText(sys::Format("Room: %.1f deg C", sim::Bench::kRoomCelsius));
}

// The list moves to each new flashing pot, but leaves the person free to pick another.
void BenchWindow::FollowFlashingPot() {
  const auto pot = sim::FlashingPotOf(ui::Desktop::TopWindow(), board_.node());
  if (pot && pot != flashing_) List(kPotList).Select(*pot);
  flashing_ = pot;
  Item(kFlashing).SetText(pot ? sys::Format("%u flashes", *pot + 1) : "");
}

sim::Unit BenchWindow::ChosenUnit(int list) const {
  return List(list).Selection() == 0 ? sim::Unit::kVolts : sim::Unit::kMilliamps;
}

void BenchWindow::ApplySource() {
  const double value = sys::ParseDecimal(Field(kSourceValue));
  board_.bench().Apply(value, ChosenUnit(kSourceUnit), Field(kSourcePlus), Field(kSourceGround));
  Report(sys::Format("The source gives %+g %s.", value, Field(kSourceUnit).c_str()));
}

void BenchWindow::Turn(int steps) {
  const int pot = List(kPotList).Selection();
  if (pot < 0) return;
  Report(board_.TurnPot(pot, steps) == steps ? "" : "The pot is at its end stop.");
}

void BenchWindow::Report(const std::string& text) const { Item(kStatus).SetText(text); }

}  // namespace host
