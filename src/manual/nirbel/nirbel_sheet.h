#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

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

  int channel = 0;
  int range = NirbelOutputs::kVoltageRange;
};

// Base of the Nirbel pages, with their access to the board. No access reports a failure.
class dqNirbelPropertyPage : public ui::PropertyPage {
 public:
  dqNirbelPropertyPage(const dqComponentNode* node, int template_id, NirbelOutputs outputs);

  virtual void ReadTrimValue();
  virtual void SetTarget(int range) = 0;

 protected:
  // The calibration registers: 16-bit ports above base address 2.
  enum Register : std::uint32_t {
    kControl = 0,
    kReadBack = 4,  // Of what is selected.
    kSelect = 8,    // Takes an output's number or a trim's command.
    kTrimData = 0xA,
  };

  std::uint16_t ReadRegister(Register offset) const;
  void WriteRegister(Register offset, std::uint16_t value) const;
  // Writes one output, or every output of the range's type.
  void DriveOutputs(int channel, int range, std::uint16_t code) const;

  // There from the moment that the page is added, and so before it has a window.
  dqNirbelCalPropertySheet& sheet() const;
  void UseSheetFont(std::initializer_list<int> controls) const;

  const dqComponentNode* node_;
  NirbelOutputs outputs_;
  double target_ = 0;             // In volts or milliamps.
  std::uint16_t trim_value_ = 0;  // What the board holds: the last value read or written.

 private:
  std::uint32_t register_base_;
};
