#include "host/bench_window.h"

#include <cstdlib>
#include <iterator>

#include "device_interface/cal_pot.h"
#include "platform/system/text.h"

namespace host {
namespace {

using enum ui::Kind;

enum Id {
  kSourceValue = 100,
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
  kStatus,
  kPotList,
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
                            190,
                            226,
                            {{kGroupBox, ui::kNoId, {5, 3, 180, 46}, "Source"},
                             {kEditBox, kSourceValue, {11, 15, 70, 12}},
                             {kDropList, kSourceUnit, {85, 15, 40, 12}},
                             Label(11, 31, 22, "to pin"),
                             {kEditBox, kSourcePlus, {35, 31, 28, 12}},
                             Label(68, 31, 27, "ground"),
                             {kEditBox, kSourceGround, {97, 31, 28, 12}},
                             {kButton, kApply, {135, 30, 44, 13}, "Apply"},

                             {kGroupBox, ui::kNoId, {5, 52, 180, 46}, "Trim pots"},
                             {kDropList, kPotList, {11, 64, 168, 12}},

                             {kGroupBox, ui::kNoId, {5, 101, 180, 44}, "Meter"},
                             Label(11, 113, 22, "+ pin"),
                             {kEditBox, kMeterPlus, {35, 113, 28, 12}},
                             Label(68, 113, 27, "- pin"),
                             {kEditBox, kMeterMinus, {97, 113, 28, 12}},
                             {kDropList, kMeterUnit, {135, 113, 44, 12}},
                             {kText, kMeterReading, {11, 131, 168, 9}, "", ui::kCentered},

                             {kGroupBox, ui::kNoId, {5, 148, 180, 30}, "Wires"},
                             {kEditBox, kWireFrom, {11, 160, 28, 12}},
                             Label(43, 160, 10, "to"),
                             {kEditBox, kWireTo, {55, 160, 28, 12}},
                             {kButton, kConnect, {88, 159, 44, 13}, "Connect"},
                             {kButton, kRemove, {135, 159, 44, 13}, "Remove"},

                             {kGroupBox, ui::kNoId, {5, 181, 180, 30}, "Switches"},
                             {kDropList, kSwitchList, {11, 193, 88, 12}},
                             {kEditBox, kSwitchPosition, {103, 193, 28, 12}},
                             {kButton, kSetSwitch, {135, 192, 44, 13}, "Set"},
                             {kText, kStatus, {7, 214, 178, 9}}}};
  for (int i = 0; i < std::ssize(kTurns); ++i) {
    layout.controls.push_back(
        {kButton, kFirstTurn + i, {11 + 28 * i, 80, 27, 13}, sys::Format("%+d", kTurns[i])});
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
  for (const int list : {kSourceUnit, kMeterUnit, kPotList, kSwitchList}) List(list).Select(0);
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
