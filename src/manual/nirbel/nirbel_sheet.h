#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device_interface/component_node.h"
#include "device_interface/device_library.h"
#include "platform/ui/property_sheet.h"

// How many outputs of each type a board has. A type is known by its range code.
struct NirbelOutputs {
  static constexpr int kVoltageRange = dq::kBip10Volts;
  static constexpr int kCurrentRange = dq::k0To20Milliamps;

  int First(int range) const { return range == kCurrentRange ? voltage : 0; }
  int Count(int range) const { return range == kCurrentRange ? current : voltage; }
  // The channel number that stands for all outputs of a type.
  int All() const { return voltage + current; }

  int voltage;
  int current;
};

// The sheet of the Nirbel pages. It carries the channel page's choice to the slider pages.
class dqNirbelCalPropertySheet : public ui::PropertySheet {
 public:
  static constexpr ui::Font kFont{"Arial", 14, 600};

  explicit dqNirbelCalPropertySheet(const std::string& caption);

  // Has every page read its trim, shown or not. All pages must be Nirbel pages.
  void ReadTrimValues() const;
  // Has every page put back the trims that it moved, and returns the names of those put back.
  std::vector<std::string> PutBackTrims() const;

  int channel = 0;
  int range = NirbelOutputs::kVoltageRange;
};

// Base of the Nirbel pages, with their access to the board.
//
// An access that fails shows the device library's message and cancels the sheet, whose pages then
// put back what they changed. One before the sheet runs is kept for the method, which then runs no
// sheet. While the sheet closes, a failure is only shown. Where a put-back fails, the message also
// says what could not be put back and what it holds.
class dqNirbelPropertyPage : public ui::PropertyPage {
 public:
  dqNirbelPropertyPage(const dqComponentNode* node, int template_id, NirbelOutputs outputs);

  virtual void ReadTrimValue();
  virtual void SetTarget(int range) = 0;
  // Writes each trim that the page has moved, and not put back yet, as it was first read. Returns
  // the names of those that the board took, as "offset trim of the voltage outputs".
  virtual std::vector<std::string> PutBack() { return {}; }

  // The device library's message for an access that failed before the sheet ran, or nothing.
  const std::string& unreported() const { return unreported_; }

 protected:
  // The calibration registers: 16-bit ports above base address 2.
  enum Register : std::uint32_t {
    kControl = 0,
    kReadBack = 4,  // Of what is selected.
    kSelect = 8,    // Takes an output's number or a trim's command.
    kTrimData = 0xA,
  };

  // For an access that puts back what the pages changed: what it puts back, and what that holds
  // where it fails. Empty for any other access.
  struct Undo {
    std::string what;
    std::string stays;
  };

  // Nothing, or false, after a failure.
  std::optional<std::uint16_t> ReadRegister(Register offset, const Undo& undo = {});
  bool WriteRegister(Register offset, std::uint16_t value, const Undo& undo = {});
  // Writes one output, or every output of the range's type, and stops at a failure.
  bool DriveOutputs(int channel, int range, std::uint16_t code);
  // Gives one output, or every output of the range's type, its code back. Every output is written
  // even after one fails; one message names those that failed.
  bool PutBackOutputs(int channel, int range, std::uint16_t code);
  // Whether the access failed. If so, the user is told and, but while the sheet closes, Cancel is
  // pressed.
  bool Failed(const dqErrResult& result, const Undo& undo = {});
  // For the pages' handlers of Cancel and of the end of the sheet.
  void WhileClosing(bool closing) { closing_ = closing; }

  // There from the moment that the page is added, and so before it has a window.
  dqNirbelCalPropertySheet& sheet() const;
  void UseSheetFont(std::initializer_list<int> controls) const;
  // Tells the user of a failure, as a failed access is told.
  void Report(const std::string& text);

  const dqComponentNode* node_;
  NirbelOutputs outputs_;
  double target_ = 0;             // In volts or milliamps.
  std::uint16_t trim_value_ = 0;  // What the board holds: the last value read or written.

 private:
  // The outputs that a channel stands for, from first to one past the last.
  std::pair<int, int> Selected(int channel, int range) const;

  std::uint32_t register_base_;
  std::string unreported_;  // A failure from before the sheet ran.
  bool closing_ = false;
};
