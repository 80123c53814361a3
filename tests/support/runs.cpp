/*
 * Readies boards for procedures, plays a user or an interruption against a run, and judges what
 * the run showed. A test can look up a procedure, have a board made for it and drive a library
 * call on that board with a script. The rest serves temporary files and the parameters and names
 * of parameterized tests.
 */
#include "tests/support/runs.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "device_interface/device_library.h"

namespace test {

const host::Procedure& ProcedureOf(const std::string& model, sim::Section section) {
  const host::Procedure* procedure = host::FindProcedure(model, section);
  if (procedure == nullptr) throw std::invalid_argument("no such procedure of " + model);
  return *procedure;
}

std::unique_ptr<sim::Board> ReadyBoard(const host::Procedure& procedure, std::uint32_t seed) {
  auto board = procedure.make_board(seed);
  // A failed preparation fails the test without stopping it, so the caller still gets the board.
  EXPECT_TRUE(host::Prepare(procedure, *board));
  return board;
}

host::Transcript Drive(sim::Board& board, const host::LibraryCall& call,
                       const sim::Routine& script) {
  const host::Session session =
      host::RunSession(board, call, sim::AcceptEverything, {.script = script});
  EXPECT_TRUE(session.finished_script) << "The windows closed before the script had ended.";
  EXPECT_FALSE(session.endless);
  EXPECT_THAT(session.transcript.Clipped(), testing::IsEmpty());
  return session.transcript;
}

sim::Meddler Interrupt(Interruption how, int step, bool& happened) {
  happened = false;
  // The count and the last view live in the lambda between calls, but `happened` is held by
  // reference and must outlive it.
  return [=, &happened, last_seen = std::string(),
          answered = false](const ui::WindowView& window) mutable -> std::optional<ui::Action> {
    if (happened) {
      // Once the run is interrupted, the first visible Yes is clicked and nothing after it.
      if (answered || !window.Item(ui::kYes).visible) return std::nullopt;
      answered = true;
      return ui::action::Click{ui::kYes};
    }
    const auto offered = [&](int id) { return window.Item(id).visible && window.Item(id).enabled; };
    if (window.type == ui::WindowView::Type::kMessageBox || !offered(ui::kCancel)) {
      return std::nullopt;
    }
    // A run is under way while a dialog with a progress bar offers Cancel and not OK: each pause
    // of its bar or text is a step. Elsewhere each page that a window shows is one, and so is a
    // dialog that asks for a choice.
    std::string seen;
    const auto bar =
        std::ranges::find(window.controls, ui::Kind::kProgressBar, &ui::ControlView::kind);
    if (bar != window.controls.end()) {
      if (offered(ui::kOk)) return std::nullopt;
      seen = window.Text() + std::to_string(bar->position);
    } else {
      seen = std::to_string(window.serial) + "/" + std::to_string(window.active_tab);
    }
    // An unchanged view returns before `step` is touched, so a pause looked at twice counts once.
    // With `step` 1, the first view lowers it to 0 and passes, and the next different view
    // interrupts.
    if (seen == std::exchange(last_seen, seen) || step-- > 0) return std::nullopt;
    happened = true;
    if (how == Interruption::kQuit) return ui::action::Quit{};
    return ui::action::Click{ui::kCancel};
  };
}

namespace {

constexpr int kDeviceErrors[] = {
    dq::kErrBadRange,     dq::kErrNotSupported,  dq::kErrNotConfigurable, dq::kErrNoSuchBoard,
    dq::kErrUnknownItem,  dq::kErrBadChannel,    dq::kErrNotResponding,   dq::kErrScanFailed,
    dq::kErrMemoryAccess, dq::kErrSelfCalOffset, dq::kErrSelfCalGain,     dq::kErrSelfCalReference,
    dq::kErrSelfCalStore,
};

// Searches for the device library's text anywhere in a message, so words added around it do not
// hide the error.
bool ErrorShown(const host::Transcript& transcript) {
  return std::ranges::any_of(transcript.Messages(), [](const std::string& message) {
    return std::ranges::any_of(kDeviceErrors, [&](int code) {
      char text[dq::kErrMsgSize] = {};
      dqGetErrMsg(code, text);
      return message.find(text) != std::string::npos;
    });
  });
}

}  // namespace

bool StatedSuccess(const host::Procedure& procedure, const host::Report& report) {
  if (report.outcome != host::Outcome::kCompleted) return false;
  // A sheet can complete after showing an error, so its messages are searched too; for other
  // procedures completion is enough.
  return procedure.outcome != host::SheetOutcome || !ErrorShown(report.transcript);
}

TemporaryFile::TemporaryFile(const std::string& contents)
    : path_(std::filesystem::temp_directory_path() / "tovcal-XXXXXX") {
  // mkstemp creates the file and puts its real name into `path_` in place of the X's. Only the
  // name is needed, as each access opens the file anew.
  close(mkstemp(path_.data()));
  Write(contents);
}

TemporaryFile::~TemporaryFile() { std::filesystem::remove(path_); }

void TemporaryFile::Write(const std::string& contents) const {
  // In place: emptying a file and filling it again makes some file systems wait for the disk.
  std::fstream(path_, std::ios::in | std::ios::out | std::ios::binary) << contents;
  // Cuts off what longer earlier contents leave behind: "xy" over "abcdef" gives "xycdef" until
  // the size is set to 2. The stream above is a temporary, already flushed and closed here.
  std::filesystem::resize_file(path_, contents.size());
}

std::string TemporaryFile::Read() const {
  std::ostringstream contents;
  contents << std::ifstream(path_, std::ios::binary).rdbuf();
  return contents.str();
}

std::vector<const host::Procedure*> AllProcedures() {
  std::vector<const host::Procedure*> all;
  for (const host::Procedure& procedure : host::Procedures()) all.push_back(&procedure);
  return all;
}

std::vector<const host::Procedure*> AutomaticProcedures() {
  std::vector<const host::Procedure*> automatic = AllProcedures();
  std::erase_if(automatic, [](const host::Procedure* procedure) { return !procedure->automatic; });
  return automatic;
}

std::string TestName(std::string name) {
  // The character is taken as unsigned because isalnum is undefined for negative values. Names
  // that differ only in punctuation become equal.
  std::ranges::replace_if(
      name, [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
  return name;
}

std::string ProcedureName(const testing::TestParamInfo<const host::Procedure*>& info) {
  return TestName(info.param->Name());
}

std::vector<Share> Shares(const std::vector<const host::Procedure*>& procedures, int count) {
  std::vector<Share> shares;
  for (const host::Procedure* procedure : procedures) {
    // Indices run from 0 to count - 1, so each run number falls to exactly one share: with 3
    // shares, run 7 goes to index 1.
    for (int index = 0; index < count; ++index) shares.push_back({procedure, index, count});
  }
  return shares;
}

std::vector<Share> Shares(int count) {
  std::vector<Share> shares;
  for (int index = 0; index < count; ++index) shares.push_back({nullptr, index, count});
  return shares;
}

std::string ShareName(const testing::TestParamInfo<Share>& info) {
  const Share& share = info.param;
  const std::string procedure = share.procedure ? TestName(share.procedure->Name()) : "";
  // A lone share without a procedure would get an empty name here, which GoogleTest does not
  // accept, so such shares need a count above 1.
  if (share.count == 1) return procedure;
  const std::string part = std::to_string(share.index + 1) + "of" + std::to_string(share.count);
  return procedure.empty() ? part : procedure + "_" + part;
}

}  // namespace test
