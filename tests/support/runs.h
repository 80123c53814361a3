#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/session.h"

namespace test {

// The procedure that `tovcal list` names so. Throws where there is none.
const host::Procedure& ProcedureOf(const std::string& model,
                                   sim::Section section = sim::Section::kInput);

// A board off the shelf, with its input calibrated where the procedure relies on that.
std::unique_ptr<sim::Board> ReadyBoard(const host::Procedure& procedure, std::uint32_t seed = 1);

// Makes a call into the library while `script` plays the user; whatever is still open after that is
// closed with OK. Expects the script to reach its end and every text to fit.
host::Transcript Drive(sim::Board& board, const host::LibraryCall& call,
                       const sim::Routine& script = {});

// Ends a run from outside at its `step`th step, counted from 0: a pause between the steps of an
// automatic run, or a page or choice that a window offers. `happened` tells whether the run got
// that far.
enum class Interruption { kCancel, kQuit };
sim::Meddler Interrupt(Interruption how, int step, bool& happened);

// Whether the run stated a success: a dialog said so, or a sheet was closed with OK and no error of
// the device library was shown on the way.
bool StatedSuccess(const host::Procedure& procedure, const host::Report& report);

// A file that lasts for a scope.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& contents = {});
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  void Write(const std::string& contents) const;
  std::string Read() const;

 private:
  std::string path_;
};

// Registers a file of calibration values for a scope, as the host would.
template <class Updater>
class RegisteredFile : public TemporaryFile {
 public:
  explicit RegisteredFile(const std::string& contents) : TemporaryFile(contents) {
    Updater{path()};
  }
  ~RegisteredFile() { Updater{std::string()}; }
};

// For tests that take a procedure as their parameter.
std::vector<const host::Procedure*> AllProcedures();
std::vector<const host::Procedure*> AutomaticProcedures();
// A name that a test may bear: each character but letters and digits becomes '_'.
std::string TestName(std::string name);
std::string ProcedureName(const testing::TestParamInfo<const host::Procedure*>& info);

// One of `count` tests that share out the runs of a long test of one procedure, so that each stays
// short under the sanitizers. Runs are dealt out in turn, so that every share gets a like mix of
// the early and the late ones.
struct Share {
  const host::Procedure* procedure;
  int index;
  int count;

  // Whether run `n` (of any numbering) falls to this share.
  bool Takes(int n) const { return n % count == index; }
};
inline void PrintTo(const Share& share, std::ostream* out) {
  if (share.procedure) *out << share.procedure->Name() << ", ";
  *out << "share " << share.index + 1 << " of " << share.count;
}
std::vector<Share> Shares(const std::vector<const host::Procedure*>& procedures, int count);
// The shares of a long test that takes no procedure, whose `procedure` is null.
std::vector<Share> Shares(int count);
// "GlumarB_input_2of3", "2of3"; a test that is not shared out keeps the procedure's name.
std::string ShareName(const testing::TestParamInfo<Share>& info);

}  // namespace test
