/*
 * Adds this family's pages to the page manager and defines where they depart from the general
 * analog-input page. The sample-and-hold page converts twice for each value it returns. The
 * converter page fixes its own number of samples and shows two lines more than its base class,
 * which it keeps and exchanges itself. Each Add call begins with the number of the dialog
 * template, followed by the arguments of the page's constructor.
 */
#include "manual/brunok/brunok_pages.h"

#include "framework/bold_font.h"
#include "framework/page_manager.h"

namespace {

// The controls for the lines that the base page does not show, in the order of last_lines_.
constexpr std::initializer_list<int> kLastLineControls = {1017, 1063};
constexpr unsigned kBrunokRSamples = 10;

}  // namespace

void dqOldCalPageManager::AddSSHPage(Title title, Lines lines, unsigned range, unsigned channel,
                                     int target, unsigned scale, unsigned samples) {
  Add<dqSSHCalPropertyPage>(136, range, channel, title, lines, target, scale, samples);
}

void dqOldCalPageManager::AddBrunokRADCPage(Title title, Lines lines, unsigned range, int target,
                                            unsigned scale, unsigned samples) {
  Add<dqBrunokRCalPropertyPage>(198, range, title, lines, target, scale, samples);
}

void dqOldCalPageManager::AddBrunokRPGAPage(Title title, Lines lines, float /*unused*/) {
  Add<dqBrunokRPGACalPropertyPage>(200, title, lines);
}

dqSSHCalPropertyPage::dqSSHCalPropertyPage(const dqComponentNode* node, int template_id,
                                           unsigned range, unsigned channel, const char* title,
                                           const char* const* lines, int target, unsigned scale,
                                           unsigned samples)
    : dqADCalPropertyPage(node, template_id, range, title, lines, target, scale, samples) {
  // The base constructor takes no channel, so it is set once the base part exists.
  channel_ = channel;
}

// A conversion of channel 0 is what makes all channels take a new sample.
std::optional<std::uint16_t> dqSSHCalPropertyPage::Convert(unsigned channel, unsigned range) {
  // The value of this first conversion is dropped and only its success counts. If it fails, the
  // channel would still hold its old sample, so nothing is returned. Channel 0 is converted twice
  // as well.
  if (!dqADCalPropertyPage::Convert(0, range)) return std::nullopt;
  return dqADCalPropertyPage::Convert(channel, range);
}

dqBrunokRCalPropertyPage::dqBrunokRCalPropertyPage(const dqComponentNode* node, int template_id,
                                                   unsigned range, const char* title,
                                                   const char* const* lines, int target,
                                                   unsigned scale, unsigned /*samples*/)
    : dqADCalPropertyPage(node, template_id, range, title, lines, target, scale, kBrunokRSamples),
      last_lines_(CopyLines(lines, lines_.size() + kLastLineControls.size())) {
  // The copy holds the base page's lines followed by the extra two. With four lines in the base,
  // six are copied and the first four dropped, which leaves the fifth and sixth.
  last_lines_.erase(last_lines_.begin(), last_lines_.begin() + std::ssize(lines_));
}

bool dqBrunokRCalPropertyPage::OnInitDialog() {
  SetBoldFont(*this, kLastLineControls);
  return dqADCalPropertyPage::OnInitDialog();
}

void dqBrunokRCalPropertyPage::DoDataExchange(ui::DataExchange& exchange) {
  dqADCalPropertyPage::DoDataExchange(exchange);
  // The base exchanges the leading lines, so only the remainder is handled here.
  ExchangeLines(exchange, kLastLineControls, last_lines_);
}

bool dqBrunokRCalPropertyPage::OnSetActive() {
  // The reading is refreshed before the base class activates the page, and has no say in the
  // result, which is the base's alone.
  UpdateReading();
  return dqADCalPropertyPage::OnSetActive();
}
