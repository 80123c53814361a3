#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/cal_property_page.h"

// A wizard page with a Test button for each voltage that the user is to apply.
//
// A test blocks while it averages uncorrected readings of channel 0. One that fails shows the
// device library's message and counts for nothing. Next is refused until all tests are done.
class MeasuringPage : public dqCalPropertyPage {
 protected:
  struct Layout {
    std::vector<int> line_controls;
    std::vector<int> test_buttons;
  };

  MeasuringPage(const dqComponentNode* node, int template_id, unsigned range, const char* title,
                const char* const* lines, unsigned samples, Layout layout);

  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void OnClicked(int id) override;
  Move OnWizardNext() override;

  // Nothing after a failure, which it has reported.
  virtual std::optional<double> Measure() = 0;
  virtual void MarkDone(ui::Control button) = 0;
  // Hands the readings, which are in the order of the buttons, to the sheet.
  virtual Move Deliver(const std::vector<double>& readings) = 0;

  // The mean of the page's samples, summed in the precision of `Sum`.
  template <class Sum>
  std::optional<double> Average(std::uint32_t pause_microseconds);
  // Whether the board's last operation failed; the user has then been told.
  bool Failed();
  // The same for an operation that put back what a test set aside: the message says that `what`
  // could not be put back, and what `stays`.
  bool NotPutBack(const std::string& what, const std::string& stays);
  void SetSheetValues(std::initializer_list<double> values);
  const Layout& layout() const { return layout_; }

 private:
  Layout layout_;
  unsigned range_;
  unsigned samples_;
  std::vector<std::string> lines_;
  std::vector<std::optional<double>> readings_;
};

// Three tests: at -60 % of full scale, at 0 V and at +60 %. A test can be repeated only by coming
// back to the page. A test switches the card's compensation off and on again: where it stays
// off, the reading still counts, and the user is told.
class dqManualSfwCalPropertyPage : public MeasuringPage {
 public:
  dqManualSfwCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                             const char* title, const char* const* lines, unsigned flag,
                             unsigned samples);

 private:
  bool OnSetActive() override;
  std::optional<double> Measure() override;
  void MarkDone(ui::Control button) override { button.Enable(false); }
  Move Deliver(const std::vector<double>& readings) override;
};

// Two tests, which can be repeated at will. They switch the board's compensation off, and only
// Finish switches it on again.
class dqUlvaskASfwCalPropertyPage : public MeasuringPage {
 public:
  dqUlvaskASfwCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                              const char* title, const char* const* lines, unsigned flag,
                              unsigned samples);

 private:
  std::optional<double> Measure() override;
  void MarkDone(ui::Control button) override { button.SetText("Done"); }
  Move Deliver(const std::vector<double>& readings) override;
};
