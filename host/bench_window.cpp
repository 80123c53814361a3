#include "host/bench_window.h"

#include <cstdlib>
#include <iterator>

#include "device_interface/cal_pot.h"
#include "platform/system/text.h"
#include "platform/ui/desktop.h"
#include "sim/technician/technician.h"
#include "sim/trim_pot/trim_pot.h"

namespace host {
namespace {

using enum ui::Kind;

enum Id {
  kJobGroup = 99,
  kJob,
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
  kTurn,
  kTurned,
  kConverter,
  kPinLabel,
  kResult,
  kResultDetails,
  kClose,
};

// A fine turn is the pot's smallest step; a coarse one, on a board's usual pot, about a count.
constexpr int kFineSteps = 1;
constexpr int kCoarseSteps = 20;
constexpr std::uint32_t kMeterPeriodMs = 200;

ui::ControlTemplate Label(int x, int y, int width, const char* text) {
  return {kText, ui::kNoId, {x, y + 2, width, 9}, text};
}

ui::DialogTemplate MakeLayout() {
  using ui::kHidden;
  return {0,
          "Bench",
          220,
          313,
          {{kGroupBox, kJobGroup, {5, 3, 210, 52}, "Job"},
           {kText, kJob, {11, 14, 198, 19}},
           {kText, kPinLabel, {11, 38, 44, 9}, "Pin names"},
           {kDropList, kPinList, {57, 36, 70, 12}},
           {kText, kRoom, {133, 38, 80, 9}},
           {kText, kResult, {11, 14, 198, 27}, "", kHidden},
           {kText, kResultDetails, {11, 42, 198, 9}, "", kHidden},

           {kGroupBox, ui::kNoId, {5, 58, 210, 46}, "Source"},
           {kEditBox, kSourceValue, {11, 70, 82, 12}},
           {kDropList, kSourceUnit, {97, 70, 40, 12}},
           {kButton, kApply, {165, 69, 44, 13}, "Apply"},
           Label(11, 86, 24, "to pin"),
           {kEditBox, kSourcePlus, {37, 86, 56, 12}},
           Label(97, 86, 30, "ground"),
           {kEditBox, kSourceGround, {129, 86, 56, 12}},

           {kGroupBox, ui::kNoId, {5, 107, 210, 70}, "Trim pots"},
           {kDropList, kPotList, {11, 119, 150, 12}},
           {kText, kFlashing, {165, 121, 48, 9}},
           {kTrackbar, kTurn, {9, 134, 202, 14}},
           {kText, kTurned, {11, 151, 198, 9}},
           {kText, kConverter, {11, 163, 198, 9}},

           {kGroupBox, ui::kNoId, {5, 180, 210, 46}, "Meter"},
           Label(11, 192, 24, "+ pin"),
           {kEditBox, kMeterPlus, {37, 192, 56, 12}},
           Label(97, 192, 30, "- pin"),
           {kEditBox, kMeterMinus, {129, 192, 56, 12}},
           {kDropList, kMeterUnit, {11, 208, 40, 12}},
           {kText, kMeterReading, {55, 210, 154, 9}, "", ui::kCentered},

           {kGroupBox, ui::kNoId, {5, 229, 210, 30}, "Wires"},
           {kEditBox, kWireFrom, {11, 241, 56, 12}},
           {kEditBox, kWireTo, {70, 241, 56, 12}},
           {kButton, kConnect, {129, 240, 40, 13}, "Connect"},
           {kButton, kRemove, {171, 240, 40, 13}, "Remove"},

           {kGroupBox, ui::kNoId, {5, 262, 210, 30}, "Switches"},
           {kDropList, kSwitchList, {11, 274, 115, 12}},
           {kEditBox, kSwitchPosition, {129, 274, 32, 12}},
           {kButton, kSetSwitch, {165, 273, 44, 13}, "Set"},
           {kButton, kClear, {155, 295, 60, 13}, "Unplug all"},
           {kButton, kClose, {155, 295, 60, 13}, "Close", kHidden},
           {kText, kStatus, {7, 297, 146, 9}}}};
}

const ui::DialogTemplate& Layout() {
  static const ui::DialogTemplate layout = MakeLayout();
  return layout;
}

}  // namespace

BenchWindow::BenchWindow(sim::Board& board)
    : ui::Dialog(Layout()), board_(board), turned_(board.node().CalPotCount(), 0) {}

int BenchWindow::ShowResult(const std::string& summary, const std::string& details) {
  finished_ = true;
  Item(kJobGroup).SetText("Result");
  for (const int id : {kJob, kPinLabel, kPinList, kRoom, kClear}) Item(id).Show(false);
  Item(kResult).SetFont({.weight = 700});
  Item(kResult).SetText(summary);
  Item(kResultDetails).SetText(details);
  for (const int id : {kResult, kResultDetails, kClose}) Item(id).Show(true);
  Report("The run has ended.");
  EnableClose(true);
  Item(kClose).Focus();
  return DoModal();
}

bool BenchWindow::OnInitDialog() {
  for (const int list : {kSourceUnit, kMeterUnit}) {
    List(list).Add("volts");
    List(list).Add("mA");
  }
  const tov_node::Node& node = board_.node();
  for (unsigned i = 0; i < turned_.size(); ++i) {
    List(kPotList).Add(sys::Format("%u: %s", i + 1, node.GetCalPot(i)->Label().c_str()));
  }
  for (const auto& [label, position] : board_.bench().switches) List(kSwitchList).Add(label);
  for (const sim::Pin& pin : board_.bench().pins) List(kPinList).Add(pin);
  for (const int list : {kSourceUnit, kMeterUnit, kPotList, kSwitchList, kPinList})
    List(list).Select(0);
  Slider(kTurn).SetRange(-sim::TrimPot::kTravel, sim::TrimPot::kTravel);
  Slider(kTurn).SetLineSize(kFineSteps);
  Slider(kTurn).SetPageSize(kCoarseSteps);
  Slider(kTurn).SetTickFrequency(sim::TrimPot::kTravel / 4);
  ShowJob();
  ShowPot();
  OnSelectionChanged(kSwitchList);
  EnableClose(false);
  SetTimer(1, kMeterPeriodMs);
  OnTimer(1);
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
  } else if (id == kClose && finished_) {
    EndDialog(ui::kOk);
  }
}

void BenchWindow::OnSelectionChanged(int id) {
  if (id == kPotList) ShowPot();
  const auto& switches = board_.bench().switches;
  if (id != kSwitchList || !switches.contains(Field(id))) return;
  Item(kSwitchPosition).SetText(std::to_string(switches.at(Field(id))));
}

void BenchWindow::OnScroll(int id, ui::ScrollCode /*code*/) {
  const int pot = List(kPotList).Selection();
  if (id != kTurn || pot < 0) return;
  const int wanted = Slider(kTurn).Position() - turned_[pot];
  const int taken = board_.TurnPot(pot, wanted);
  turned_[pot] += taken;
  Report(taken == wanted ? "" : "The pot is at its end stop.");
  ShowPot();
}

void BenchWindow::OnTimer(unsigned /*id*/) {
  const double reading =
      board_.Measure(ChosenUnit(kMeterUnit), Field(kMeterPlus), Field(kMeterMinus));
  Item(kMeterReading).SetText(sys::Format("%+.6f %s", reading, Field(kMeterUnit).c_str()));
  FollowFlashingPot();
  ShowConversion();
}

void BenchWindow::OnClose() {
  if (finished_) EndDialog(ui::kCancel);
}

void BenchWindow::OnCancel() { OnClose(); }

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
  if (pot && pot != flashing_) {
    List(kPotList).Select(*pot);
    ShowPot();
  }
  flashing_ = pot;
  Item(kFlashing).SetText(pot ? sys::Format("%u flashes", *pot + 1) : "");
}

void BenchWindow::ShowPot() const {
  const int pot = List(kPotList).Selection();
  for (const int id : {kPotList, kTurn}) Item(id).Show(pot >= 0);
  if (pot < 0) {
    Item(kTurned).SetText("This board has no trim pots.");
    return;
  }
  Slider(kTurn).SetPosition(turned_[pot]);
  Item(kTurned).SetText(sys::Format(
      "Turned %+d steps. Arrow keys or wheel: fine; with Shift: coarse.", turned_[pot]));
}

void BenchWindow::ShowConversion() const {
  const auto conversion = board_.LastConversion();
  if (!conversion) {
    Item(kConverter).SetText("");
    return;
  }
  const int top = conversion->codes - 1;
  const bool at_end = conversion->code <= 0 || conversion->code >= top;
  Item(kConverter)
      .SetText(sys::Format("Converter: %d of 0 to %d%s", conversion->code, top,
                           at_end ? ", at its end: over range" : ""));
}

sim::Unit BenchWindow::ChosenUnit(int list) const {
  return List(list).Selection() == 0 ? sim::Unit::kVolts : sim::Unit::kMilliamps;
}

void BenchWindow::ApplySource() {
  const double value = sys::ParseDecimal(Field(kSourceValue));
  board_.bench().Apply(value, ChosenUnit(kSourceUnit), Field(kSourcePlus), Field(kSourceGround));
  Report(sys::Format("The source gives %+g %s.", value, Field(kSourceUnit).c_str()));
}

void BenchWindow::Report(const std::string& text) const { Item(kStatus).SetText(text); }

}  // namespace host
