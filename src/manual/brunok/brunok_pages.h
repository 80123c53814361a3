#pragma once

#include <string>
#include <vector>

#include "manual/pages/ad_cal_page.h"

// The analog-input page for one channel of a sample-and-hold board, read through the parent board.
class dqSSHCalPropertyPage : public dqADCalPropertyPage {
 public:
  dqSSHCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                       unsigned channel, const char* title, const char* const* lines, int target,
                       unsigned scale, unsigned samples);

 protected:
  dqBoard& BoardToRead() const override { return *Node->Parent()->Board(); }
  std::optional<std::uint16_t> Convert(unsigned channel, unsigned range) override;
};

// The analog-input page with six lines. It always averages ten readings, and takes the first as
// soon as it is entered.
class dqBrunokRCalPropertyPage : public dqADCalPropertyPage {
 public:
  dqBrunokRCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                           const char* title, const char* const* lines, int target, unsigned scale,
                           unsigned samples);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnSetActive() override;

 private:
  std::vector<std::string> last_lines_;
};

// Five lines on trimming the amplifier against a voltmeter.
class dqBrunokRPGACalPropertyPage : public InstructionsPage {
 public:
  dqBrunokRPGACalPropertyPage(const dqComponentNode* node, int template_id, const char* title,
                              const char* const* lines)
      : InstructionsPage(node, template_id, title, lines, {1014, 1015, 1016, 1018, 1017}) {}
};
