#include "host/bench_window.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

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
  kTurnHint,
  kWireList,
  kWireGroup,
  kSwitchGroup,
};

// The controls that the lines of wires push down.
constexpr int kBelowTheWires[] = {kSwitchGroup, kSwitchList, kSwitchPosition, kSetSwitch,
                                  kClear,       kClose,      kStatus};

// A number, perhaps signed and with spaces around it, and nothing else: what a person mistypes
// must not become a setting.
template <class Number>
std::optional<Number> Parsed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  if (text.starts_with('+')) text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite number within the source's reach.
std::optional<double> SourceValue(std::string_view text, sim::Unit unit) {
  const std::optional<double> value = Parsed<double>(text);
  if (!value || !std::isfinite(*value) || std::abs(*value) > sim::Bench::Reach(unit)) {
    return std::nullopt;
  }
  return value;
}

// A fine turn is the pot's smallest step; a coarse one, on a board's usual pot, about a count.
constexpr int kFineSteps = 1;
constexpr int kCoarseSteps = 20;
constexpr std::uint32_t kMeterPeriodMs = 200;
constexpr char kTurnHintText[] =
    "Raise: Up, Right, wheel up, Page Up. Lower: Down, Left, Page Down.\n"
    "Fine by arrow or wheel; coarse with Shift, or by Page Up and Down.";
// What a line of the wires' list surely holds, wires being wrapped whole onto the next line.
constexpr std::size_t kWireLineLength = 50;
// The longest word of a name that a refusal quotes in full: one line of the status holds it.
constexpr std::size_t kQuotedWordLength = 36;

// What a person typed, each word of it cut to what a line holds, so that a refusal that quotes it
// shows whole.
std::string Quoted(const std::string& typed) {
  std::string quoted;
  for (std::size_t start = 0; start <= typed.size();) {
    const std::size_t end = std::min(typed.find(' ', start), typed.size());
    std::string word = typed.substr(start, end - start);
    if (word.size() > kQuotedWordLength) word = word.substr(0, kQuotedWordLength - 3) + "...";
    quoted += (start > 0 ? " " : "") + word;
    start = end + 1;
  }
  return "\"" + quoted + "\"";
}

// What lies across a shorted source, whichever came first, the source or the wire.
constexpr char kZeroAcross[] = "0 volts lie across it.";

// In the order of sim::Unit, as the lists of units name them.
constexpr const char* kUnitNames[] = {"volts", "mA"};

bool Pressable(const ui::ControlView& control) {
  return control.kind == ui::Kind::kButton && control.visible && control.enabled;
}

// Whether a person could press a button there that says this: a disabled window takes no input.
bool Offers(const ui::WindowView& window, std::string_view button) {
  return window.enabled &&
         std::ranges::any_of(window.controls, [&](const ui::ControlView& control) {
           return Pressable(control) && control.text.starts_with(button);
         });
}

// Whether a person could cancel the run there.
bool OffersCancel(const ui::WindowView& window) { return Offers(window, "Cancel"); }

// What the answers to a run's question do, where the bench knows the question.
std::string Answers(const ui::WindowView& question) {
  constexpr struct {
    const char* asks;
    const char* answers;
  } kQuestions[] = {
      {"Do you wish to quit?",
       "Its dialog asks whether to quit: Yes there cancels the run, and No goes on with it."},
      {"Do you wish to calibrate voltage channels?",
       "Its dialog asks whether to calibrate the voltage channels: Yes there goes on with them, "
       "and No ends the run."},
  };
  const std::string text = question.Text();
  for (const auto& [asks, answers] : kQuestions) {
    if (text.find(asks) != std::string::npos) return answers;
  }
  return "Its dialog asks a question: answer it there.";
}

// A number keeps the word after it, its unit, so that a wrapped line parts no number from what it
// counts: "206.8 s" stays on one line.
std::string NumbersKeptWithTheirUnits(const std::string& text) {
  constexpr char kNoBreakSpace[] = "\u00A0";
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool after_a_number = i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]));
    if (text[i] == ' ' && after_a_number) {
      kept += kNoBreakSpace;
    } else {
      kept += text[i];
    }
  }
  return kept;
}

ui::ControlTemplate Label(int x, int y, int width, const char* text) {
  return {kText, ui::kNoId, {x, y + 2, width, 9}, text};
}

ui::DialogTemplate MakeLayout() {
  using ui::kHidden;
  return {0,
          "Bench",
          220,
          372,
          {{kGroupBox, kJobGroup, {5, 3, 210, 52}, "Job"},
           {kText, kJob, {11, 14, 198, 19}},
           {kText, kPinLabel, {11, 38, 60, 9}, "Pin names to type:"},
           {kDropList, kPinList, {73, 36, 66, 12}},
           {kText, kRoom, {145, 38, 66, 9}},
           {kText, kResult, {11, 14, 198, 27}, "", kHidden},
           {kText, kResultDetails, {11, 42, 198, 9}, "", kHidden},

           {kGroupBox, ui::kNoId, {5, 58, 210, 58}, "Source"},
           {kEditBox, kSourceValue, {11, 70, 82, 12}},
           {kDropList, kSourceUnit, {97, 70, 40, 12}},
           {kButton, kApply, {165, 69, 44, 13}, "Apply"},
           Label(11, 86, 30, "+ to pin"),
           {kEditBox, kSourcePlus, {43, 86, 50, 12}},
           Label(97, 86, 40, "Gnd to pin"),
           {kEditBox, kSourceGround, {139, 86, 50, 12}},
           Label(11, 101, 198, "\"Gnd\" is this source's ground. Wire any further Gnd pin to it."),

           {kGroupBox, ui::kNoId, {5, 119, 210, 88}, "Trim pots"},
           {kDropList, kPotList, {11, 131, 150, 12}},
           {kText, kFlashing, {165, 133, 48, 9}},
           {kTrackbar, kTurn, {9, 146, 202, 14}},
           {kText, kTurned, {11, 163, 198, 9}},
           {kText, kTurnHint, {11, 174, 198, 19}, kTurnHintText},
           {kText, kConverter, {11, 195, 198, 9}},

           {kGroupBox, ui::kNoId, {5, 210, 210, 46}, "Meter"},
           Label(11, 222, 24, "+ pin"),
           {kEditBox, kMeterPlus, {37, 222, 56, 12}},
           Label(97, 222, 30, "- pin"),
           {kEditBox, kMeterMinus, {129, 222, 56, 12}},
           {kDropList, kMeterUnit, {11, 238, 40, 12}},
           {kText, kMeterReading, {55, 240, 154, 9}, "", ui::kCentered},

           {kGroupBox, kWireGroup, {5, 259, 210, 42}, "Wires"},
           {kEditBox, kWireFrom, {11, 271, 56, 12}},
           {kEditBox, kWireTo, {70, 271, 56, 12}},
           {kButton, kConnect, {129, 270, 40, 13}, "Connect"},
           {kButton, kRemove, {171, 270, 40, 13}, "Remove"},
           {kText, kWireList, {11, 287, 198, 9}},

           {kGroupBox, kSwitchGroup, {5, 304, 210, 30}, "Switches"},
           {kDropList, kSwitchList, {11, 316, 115, 12}},
           {kEditBox, kSwitchPosition, {129, 316, 32, 12}},
           {kButton, kSetSwitch, {165, 315, 44, 13}, "Set"},
           {kButton, kClear, {155, 337, 60, 13}, "Unplug all"},
           {kButton, kClose, {155, 337, 60, 13}, "Close", kHidden},
           {kText, kStatus, {7, 352, 206, 18}}}};
}

const ui::DialogTemplate& Layout() {
  static const ui::DialogTemplate layout = MakeLayout();
  return layout;
}

}  // namespace

BenchWindow::BenchWindow(sim::Board& board, RunWindow run)
    : ui::Dialog(Layout()),
      board_(board),
      run_(std::move(run)),
      turned_(board.node().CalPotCount(), 0) {}

int BenchWindow::ShowResult(const std::string& summary, const std::string& details) {
  finished_ = true;
  Item(kJobGroup).SetText("Result");
  for (const int id : {kJob, kPinLabel, kPinList, kRoom, kClear}) Item(id).Show(false);
  Item(kResult).SetFont({.weight = 700});
  Item(kResult).SetText(NumbersKeptWithTheirUnits(summary));
  Item(kResultDetails).SetText(details);
  for (const int id : {kResult, kResultDetails, kClose}) Item(id).Show(true);
  Report("The run has ended.");
  Item(kClose).Focus();
  return DoModal();
}

bool BenchWindow::OnInitDialog() {
  for (const int list : {kSourceUnit, kMeterUnit}) {
    for (const char* unit : kUnitNames) List(list).Add(unit);
  }
  const tov_node::Node& node = board_.node();
  for (unsigned i = 0; i < turned_.size(); ++i) {
    List(kPotList).Add(sys::Format("%u: %s", i + 1, node.GetCalPot(i)->Label().c_str()));
  }
  for (const auto& [label, position] : board_.bench().switches) List(kSwitchList).Add(label);
  for (const sim::Pin& pin : board_.bench().pins) List(kPinList).Add(pin);
  for (const int id : {kPinLabel, kPinList}) Item(id).Show(!board_.bench().pins.empty());
  for (const int list : {kSourceUnit, kMeterUnit, kPotList, kSwitchList, kPinList})
    List(list).Select(0);
  Slider(kTurn).SetRange(-sim::TrimPot::kTravel, sim::TrimPot::kTravel);
  Slider(kTurn).SetLineSize(kFineSteps);
  Slider(kTurn).SetPageSize(kCoarseSteps);
  Slider(kTurn).SetTickFrequency(sim::TrimPot::kTravel / 4);
  TakeStepKeys();
  ShowJob();
  ShowPot();
  ShowWires();
  OnSelectionChanged(kSwitchList);
  SetTimer(1, kMeterPeriodMs);
  OnTimer(1);
  return true;
}

void BenchWindow::OnClicked(int id) {
  sim::Bench& bench = board_.bench();
  const bool wire = id == kConnect || id == kRemove;
  const auto unknown = wire ? UnknownPin({kWireFrom, kWireTo}) : std::nullopt;
  if (id == kApply) {
    ApplySource();
  } else if (wire && (Field(kWireFrom).empty() || Field(kWireTo).empty())) {
    Report("A wire needs a pin at each end.");
  } else if (unknown) {
    Report(*unknown);
  } else if (id == kConnect) {
    const bool shorted = bench.Shorted();
    bench.Connect(Field(kWireFrom), Field(kWireTo));
    Report(bench.Shorted() && !shorted
               ? "The wire is connected. It shorts the source: " + std::string(kZeroAcross)
               : "The wire is connected.");
  } else if (id == kRemove) {
    const bool removed = bench.Disconnect(Field(kWireFrom), Field(kWireTo));
    Report(removed ? "The wire is removed." : "No such wire is in place.");
  } else if (id == kClear) {
    bench.Clear();
    Report("The source and all wires are off.");
  } else if (id == kSetSwitch && bench.switches.contains(Field(kSwitchList))) {
    SetSwitch(bench.switches[Field(kSwitchList)]);
  } else if (id == kClose && finished_) {
    EndDialog(ui::kOk);
  }
  ShowWires();
}

void BenchWindow::OnSelectionChanged(int id) {
  if (id == kPotList) ShowPot();
  const auto& switches = board_.bench().switches;
  if (id != kSwitchList || !switches.contains(Field(id))) return;
  Item(kSwitchPosition).SetText(std::to_string(switches.at(Field(id))));
}

// Home, End and the thumb move the slider itself; the step keys come whatever has the focus.
void BenchWindow::OnScroll(int id, ui::ScrollCode /*code*/) {
  const int pot = List(kPotList).Selection();
  if (id == kTurn && pot >= 0) Turn(Slider(kTurn).Position() - turned_[pot]);
}

void BenchWindow::OnStepKey(ui::Key key, bool shift) {
  using enum ui::Key;
  const bool paged = key == kPageUp || key == kPageDown;
  const int steps = shift || paged ? kCoarseSteps : kFineSteps;
  Turn(key == kUp || key == kRight || key == kPageUp ? steps : -steps);
}

void BenchWindow::Turn(int steps) {
  const int pot = List(kPotList).Selection();
  if (pot < 0) return;
  const int taken = board_.TurnPot(pot, steps);
  turned_[pot] += taken;
  Report(taken == steps ? "" : "The pot is at its end stop.");
  ShowPot();
}

void BenchWindow::OnTimer(unsigned /*id*/) {
  ForgetStaleAnswer();
  ShowMeter();
  FollowFlashingPot();
  ShowConversion();
  ShowWires();
}

// What the board itself puts between two pins, with the leads either way round.
std::optional<double> BenchWindow::BoardLevel(sim::Unit unit, const sim::Pin& plus,
                                              const sim::Pin& minus) const {
  if (const auto level = board_.Measure(unit, plus, minus)) return level;
  if (const auto reversed = board_.Measure(unit, minus, plus)) return -*reversed;
  return std::nullopt;
}

// The meter's leads go only on pins of the board: until both are, it reads nothing. Leads on one
// pin read 0, and so do leads in volts on pins that wires join. Else it reads what the board puts
// between them, or the difference of what it puts between each and a third pin, such as two
// outputs against their ground; else the source where that lies across them; else nothing.
void BenchWindow::ShowMeter() const {
  const sim::Bench& bench = board_.bench();
  const auto plus = bench.PinNamed(Field(kMeterPlus));
  const auto minus = bench.PinNamed(Field(kMeterMinus));
  std::string text;
  if (plus && minus) {
    const sim::Unit unit = ChosenUnit(kMeterUnit);
    std::optional<double> reading;
    if (*plus == *minus || (unit == sim::Unit::kVolts && bench.Joined(*plus, *minus))) reading = 0;
    if (!reading) reading = BoardLevel(unit, *plus, *minus);
    for (const sim::Pin& third : bench.pins) {
      if (reading) break;
      const auto high = BoardLevel(unit, *plus, third);
      const auto low = high ? BoardLevel(unit, *minus, third) : std::nullopt;
      if (low) reading = *high - *low;
    }
    if (!reading) reading = bench.Across(unit, *plus, *minus);
    text = reading ? sys::Format("%+.6f %s", *reading + 0.0, Field(kMeterUnit).c_str())
                   : "The meter reads nothing between these pins.";
  } else if ((!Field(kMeterPlus).empty() && !plus) || (!Field(kMeterMinus).empty() && !minus)) {
    text = "No such pin on this board.";
  }
  Item(kMeterReading).SetText(text);
}

void BenchWindow::OnClose() {
  if (finished_) {
    EndDialog(ui::kCancel);
    return;
  }
  const std::string answer = WhyItStaysOpen(run_());
  Report(answer);
  answer_ = answer;
}

// What the bench said of the run's dialog holds only while the dialog offers the same.
void BenchWindow::ForgetStaleAnswer() {
  if (answer_ && WhyItStaysOpen(run_()) != *answer_) Report("");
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
  const auto pot = sim::FlashingPotOf(run_(), board_.node());
  if (pot && pot != flashing_) {
    List(kPotList).Select(*pot);
    ShowPot();
  }
  flashing_ = pot;
  Item(kFlashing).SetText(pot ? sys::Format("%u flashes", *pot + 1) : "");
}

void BenchWindow::ShowPot() const {
  const int pot = List(kPotList).Selection();
  for (const int id : {kPotList, kTurn, kTurnHint}) Item(id).Show(pot >= 0);
  if (pot < 0) {
    Item(kTurned).SetText("This board has no trim pots.");
    return;
  }
  Slider(kTurn).SetPosition(turned_[pot]);
  Item(kTurned).SetText(sys::Format("Turned %+d steps from where it came.", turned_[pot]));
}

void BenchWindow::ShowConversion() const {
  const auto conversion = board_.LastConversion();
  if (!conversion) {
    Item(kConverter).SetText("");
    return;
  }
  // Nothing else tells which way the pot has to go while the code stays pinned.
  const int top = conversion->codes - 1;
  const char* end = conversion->code <= 0 ? ": below its range" : "";
  if (conversion->code >= top) end = ": above its range";
  Item(kConverter).SetText(sys::Format("Converter: %d of 0 to %d%s", conversion->code, top, end));
}

// Every wire, each whole on a line, and the bench as much longer as the lines need.
void BenchWindow::ShowWires() {
  const auto& wires = board_.bench().wires();
  std::string list = wires.empty() ? "No wires are in place." : "In place:";
  std::size_t line_length = list.size();
  int lines = 1;
  for (auto wire = wires.begin(); wire != wires.end(); ++wire) {
    const std::string text =
        wire->first + " to " + wire->second + (std::next(wire) == wires.end() ? "." : ",");
    if (line_length + 1 + text.size() > kWireLineLength) {
      list += '\n';
      line_length = 0;
      ++lines;
    } else {
      list += ' ';
      ++line_length;
    }
    list += text;
    line_length += text.size();
  }
  Item(kWireList).SetText(list);
  if (lines != wire_lines_) Lengthen(lines, status_taller_);
}

// Moves down what lies below the wires, from where the layout put it, and makes the status taller
// by so many pixels.
void BenchWindow::Lengthen(int wire_lines, int status_taller) {
  if (laid_out_.empty()) {
    for (const int id : kBelowTheWires) laid_out_[id] = Item(id).Bounds();
    laid_out_[kWireList] = Item(kWireList).Bounds();
    laid_out_[kWireGroup] = Item(kWireGroup).Bounds();
    window_height_ = ClientRect().height;
  }
  const ui::Rect line = laid_out_.at(kWireList);
  const int lower = (wire_lines - 1) * line.height;
  for (const int id : kBelowTheWires) {
    ui::Rect bounds = laid_out_.at(id);
    bounds.y += lower;
    if (id == kStatus) bounds.height += status_taller;
    Item(id).Move(bounds);
  }
  for (const int id : {kWireList, kWireGroup}) {
    ui::Rect bounds = laid_out_.at(id);
    bounds.height += lower;
    Item(id).Move(bounds);
  }
  Resize(ClientRect().width, window_height_ + lower + status_taller);
  wire_lines_ = wire_lines;
  status_taller_ = status_taller;
}

sim::Unit BenchWindow::ChosenUnit(int list) const {
  return List(list).Selection() == 0 ? sim::Unit::kVolts : sim::Unit::kMilliamps;
}

void BenchWindow::ApplySource() {
  const sim::Unit unit = ChosenUnit(kSourceUnit);
  const std::string units = Field(kSourceUnit);
  const auto value = SourceValue(Field(kSourceValue), unit);
  std::optional<std::string> refusal;
  if (!value) {
    const double reach = sim::Bench::Reach(unit);
    refusal =
        sys::Format("The source takes a number from %+g to %+g %s.", -reach, reach, units.c_str());
  } else if (Field(kSourcePlus).empty() || Field(kSourceGround).empty()) {
    refusal = "The source needs a pin for + and one for Gnd.";
  } else {
    refusal = UnknownPin({kSourcePlus, kSourceGround});
  }
  if (!refusal) {
    board_.bench().Apply(*value, unit, Field(kSourcePlus), Field(kSourceGround));
    const std::string gives = sys::Format("The source gives %+g %s.", *value, units.c_str());
    Report(board_.bench().Shorted() ? gives + " The wires in place short it: " + kZeroAcross
                                    : gives);
    return;
  }
  // A refused setting changes nothing, so the source goes on giving what it gave.
  const auto set = board_.bench().setting();
  const std::string still = set ? sys::Format("It still gives %+g %s.", set->value,
                                              kUnitNames[static_cast<int>(set->unit)])
                                : "It is still off.";
  Report(*refusal + " " + still);
}

// A switch stands at a whole position: anything else leaves it where it was.
void BenchWindow::SetSwitch(int& position) {
  const std::optional<int> typed = Parsed<int>(Field(kSwitchPosition));
  if (!typed) {
    Report("A switch's position is a whole number, such as 0 or 1.");
    Item(kSwitchPosition).SetText(std::to_string(position));
    return;
  }
  position = *typed;
  Report("The switch is set.");
}

// The complaint about the first of the fields that names no pin of the board, if one does not.
std::optional<std::string> BenchWindow::UnknownPin(std::initializer_list<int> fields) const {
  if (board_.bench().pins.empty()) return "This board has no pins to wire.";
  for (const int field : fields) {
    if (!board_.bench().PinNamed(Field(field))) {
      return "No pin " + Quoted(Field(field)) + " on this board: see \"Pin names to type\" above.";
    }
  }
  return std::nullopt;
}

// The status grows to show the whole text, wrapped as its font wraps it, and never shrinks below
// its laid-out height.
void BenchWindow::Report(const std::string& text) {
  answer_.reset();
  Item(kStatus).SetText(NumbersKeptWithTheirUnits(text));
  if (laid_out_.empty()) Lengthen(wire_lines_, status_taller_);
  const int taller = std::max(Item(kStatus).TextHeight() - laid_out_.at(kStatus).height, 0);
  if (taller != status_taller_) Lengthen(wire_lines_, taller);
}

std::string WhyItStaysOpen(const ui::WindowView& run) {
  const std::string goes_on = "The bench stays open while the run goes on";
  const std::string until_it_closes = "The bench stays open until the run's dialog closes";
  // An idle dialog that offers OK may be the last or lead on to others.
  constexpr char kOnceEnded[] = " Once the run has ended, close the bench, which shows the result.";
  if (OffersCancel(run)) return goes_on + ": cancel the run in its own dialog.";
  if (Offers(run, "Yes") && Offers(run, "No")) return goes_on + ". " + Answers(run);
  const std::string let_it_end =
      goes_on + ". Its dialog offers no Cancel now: once the run has ended, close the bench.";
  if (run.working) {
    return Offers(run, "OK") ? goes_on + ": press OK in its dialog to go on." : let_it_end;
  }
  // The run stands idle: not yet begun, ended, or waiting for the person.
  if (Offers(run, "Calibrate") && Offers(run, "OK")) {
    return until_it_closes + ". Calibrate there starts the calibration, and OK closes the dialog." +
           kOnceEnded;
  }
  if (Offers(run, "OK")) return until_it_closes + ": press OK there." + kOnceEnded;
  return let_it_end;
}

}  // namespace host
