#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device_interface/component_node.h"
#include "platform/ui/property_sheet.h"

// The sheet of a software calibration. Its pages leave in it what they find, and nothing reaches
// the card or the device library before the wizard has ended with Finish. It takes only pages
// derived from dqCalPropertyPage.
//
// Constructing one switches the device library's own error messages off for good.
class WizardSheet : public ui::PropertySheet {
 protected:
  WizardSheet(const dqComponentNode* node, const std::string& caption, ui::Window* parent);

  bool OnInitDialog() override;

  const dqComponentNode* Node;
};

// Collects the readings of applied voltages.
class dqManualSoftwareCalPropertySheet : public WizardSheet {
 public:
  static constexpr unsigned kValuesPerPage = 3;
  using Values = std::array<double, 4 * kValuesPerPage>;
  enum class Mode { kNone = 0, kUpdate = 0x4000, kShow = 0x4001, kDisable = 0x4002 };

  dqManualSoftwareCalPropertySheet(const dqComponentNode* node, const std::string& caption,
                                   ui::Window* parent)
      : WizardSheet(node, caption, parent) {}

  // Ignores an index beyond the values.
  void SetValue(unsigned index, double value);
  const Values& values() const { return values_; }

  Mode mode = Mode::kNone;  // Set by the page that ends the wizard.

 private:
  Values values_{};
};

// Collects the trims of the analog outputs. They start as the device library has them.
class dqDACSoftwareCalPropertySheet : public WizardSheet {
 public:
  enum class Mode { kNone = 0, kUpdate = 4, kRestore = 7 };

  dqDACSoftwareCalPropertySheet(const dqComponentNode* node, const std::string& caption,
                                unsigned count, ui::Window* parent);

  // An index beyond the factors reads 0, and is not set.
  std::uint32_t GetFactor(unsigned index) const;
  void SetFactor(unsigned index, std::uint32_t value);

  Mode mode = Mode::kNone;  // Set by the page that ends the wizard.
  // Set by the start page.
  unsigned channel = 0;
  Mode choice = Mode::kNone;

 private:
  std::vector<std::uint32_t> factors_;
};
