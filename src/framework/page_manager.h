#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device_interface/component_node.h"
#include "device_interface/export.h"

class dqCalPropertyPage;
namespace ui {
class PropertySheet;
}

// How a method describes a manual or software calibration: it asks the user for settings, queues
// one page for each step, and runs the pages as a sheet or a wizard.
//
// A page copies its title, its lines and the node's selected pot when it is added. A selection
// returns 1 for OK; otherwise it returns 0 and leaves its arguments alone. This base adds no page
// and selects nothing, but for GetVExtern and DACCalType.
class TOV_EXPORT dqCalPageManager {
 public:
  using Title = const char*;
  using Lines = const char* const*;  // Ends with a null entry.

  // What a wizard gives when it has changed the device library's factors; otherwise it gives 0.
  static constexpr unsigned kFactorsChanged = 0x4003;

  explicit dqCalPageManager(const dqComponentNode* node);
  virtual ~dqCalPageManager();

  // Runs the queued pages in a sheet, with the board's picture beneath.
  virtual void Calibrate();

  virtual void ManualSfwCal(unsigned /*ranges*/[]) {}
  virtual unsigned UlvaskASfwCal(unsigned /*ranges*/[]) { return 0; }
  virtual unsigned PCMTessokBSfwCal() { return 0; }

  virtual void AddADCPage(Title, Lines, unsigned /*range*/, int /*target*/, unsigned /*scale*/,
                          unsigned /*samples*/) {}
  virtual void AddDACPage(Title, Lines, unsigned /*range*/, unsigned /*channel*/, unsigned /*code*/,
                          float /*volts*/) {}
  virtual void AddDACIPage(Title, Lines, unsigned /*range*/, unsigned /*channel*/,
                           unsigned /*code*/) {}
  virtual void AddPGAPage(Title, Lines, unsigned /*range*/, int, unsigned, unsigned) {}
  virtual void AddVrefPage(Title, Lines, float /*volts*/) {}
  virtual void AddVExcPage(Title, Lines, float /*volts*/) {}
  virtual void AddCJCPage(Title, Lines, unsigned /*range*/, int /*target*/, unsigned /*scale*/,
                          unsigned /*samples*/) {}
  virtual void AddOskelPage(Title, Lines, unsigned /*bank*/, unsigned /*range*/, int /*target*/,
                            unsigned /*channel*/, unsigned /*scale*/, unsigned /*samples*/) {}
  virtual void AddOskelx25GainPage(Title, Lines, unsigned /*bank*/, unsigned /*range*/,
                                   int /*target*/, unsigned /*channel*/, unsigned /*scale*/,
                                   unsigned /*samples*/) {}
  virtual void AddOskelIexcPage(Title, Lines) {}
  virtual void AddSSHPage(Title, Lines, unsigned /*range*/, unsigned /*channel*/, int /*target*/,
                          unsigned /*scale*/, unsigned /*samples*/) {}
  virtual void AddRTDIAPage(Title, Lines, unsigned /*bank*/, unsigned /*range*/, int /*target*/,
                            unsigned /*channel*/, unsigned /*scale*/, unsigned /*samples*/) {}
  virtual void AddManSfwPage(Title, Lines, unsigned /*range*/, unsigned /*scale*/,
                             unsigned /*samples*/) {}
  virtual void AddManSfwStartPage(Title, Lines, unsigned /*mode*/) {}
  virtual void AddManSfwFinishPage(Title, Lines, unsigned /*mode*/) {}
  virtual void AddUlvaskASfwStartPage(Title, Lines, unsigned /*mode*/) {}
  virtual void AddUlvaskASfwCalPage(Title, Lines, unsigned /*range*/, unsigned /*scale*/,
                                    unsigned /*samples*/) {}
  virtual void AddUlvaskASfwFinishPage(Title, Lines, unsigned /*mode*/) {}
  virtual void AddISA16BitCalPage(Title, Lines, unsigned /*range*/, int /*target*/,
                                  unsigned /*scale*/, unsigned /*samples*/) {}
  virtual void AddPCMTessokBSfwStartPage(Title, Lines) {}
  virtual void AddPCMTessokBPage(Title, unsigned /*range*/, unsigned /*gain*/) {}
  virtual void AddTessokBSfwFinishPage(Title, Lines, unsigned /*mode*/) {}
  virtual void AddTempPage(Title, Lines, float /*celsius*/, unsigned /*samples*/) {}

  virtual int SetDACChannel(unsigned& /*chan*/) { return 0; }
  virtual int SetDACChanRange(unsigned& /*chan*/, unsigned& /*range*/) { return 0; }
  virtual int SetADRange(std::string& /*text*/, unsigned& /*range*/) { return 0; }
  virtual int SetADRange(unsigned& /*range*/) { return 0; }
  virtual int SetADPolarity(unsigned& /*range*/) { return 0; }
  virtual int SetCurrentRef(unsigned& /*choice*/) { return 0; }
  virtual int SetOskelRange(unsigned& /*choice*/) { return 0; }
  virtual int SetSSHChannel(unsigned& /*chan*/) { return 0; }
  virtual int SelectRTDConfig(int& /*choice*/) { return 0; }
  virtual int SelectCalOptions(unsigned& /*choice*/) { return 0; }

  // Tells the user what to do when a pot reaches its end.
  virtual void DrawDefaultInstructions();
  virtual void Warn4To20();
  virtual int GetVExtern(float& volts);
  virtual int DACCalType(unsigned& type);

  const dqComponentNode& node() const { return *Node; }

 protected:
  template <class Page, class... Arguments>
  void Add(int template_id, Arguments... arguments) {
    pages_.push_back(std::make_unique<Page>(Node, template_id, arguments...));
  }
  // Gives each queued page its position and puts it into the sheet.
  void FillSheet(ui::PropertySheet& sheet);

  const dqComponentNode* Node;

 private:
  std::vector<std::unique_ptr<dqCalPropertyPage>> pages_;
};

// The manager that every method gets. Each operation is defined beside its page or dialog.
class TOV_EXPORT dqOldCalPageManager : public dqCalPageManager {
 public:
  explicit dqOldCalPageManager(const dqComponentNode* node);
  ~dqOldCalPageManager() override;

  // Trim-pot pages.
  void AddADCPage(Title title, Lines lines, unsigned range, int target, unsigned scale,
                  unsigned samples) override;
  void AddDACPage(Title title, Lines lines, unsigned range, unsigned channel, unsigned code,
                  float volts) override;
  void AddDACIPage(Title title, Lines lines, unsigned range, unsigned channel,
                   unsigned code) override;
  void AddVrefPage(Title title, Lines lines, float volts) override;
  void AddVExcPage(Title title, Lines lines, float volts) override;
  void AddCJCPage(Title title, Lines lines, unsigned range, int target, unsigned scale,
                  unsigned samples) override;
  void AddOskelPage(Title title, Lines lines, unsigned bank, unsigned range, int target,
                    unsigned channel, unsigned scale, unsigned samples) override;
  void AddOskelx25GainPage(Title title, Lines lines, unsigned bank, unsigned range, int target,
                           unsigned channel, unsigned scale, unsigned samples) override;
  void AddOskelIexcPage(Title title, Lines lines) override;
  void AddSSHPage(Title title, Lines lines, unsigned range, unsigned channel, int target,
                  unsigned scale, unsigned samples) override;
  void AddRTDIAPage(Title title, Lines lines, unsigned bank, unsigned range, int target,
                    unsigned channel, unsigned scale, unsigned samples) override;
  void AddISA16BitCalPage(Title title, Lines lines, unsigned range, int target, unsigned scale,
                          unsigned samples) override;
  void AddTempPage(Title title, Lines lines, float celsius, unsigned samples) override;

  // Selections.
  using dqCalPageManager::SetADRange;
  int SetDACChannel(unsigned& chan) override;
  int SetDACChanRange(unsigned& chan, unsigned& range) override;
  int SetADRange(unsigned& range) override;
  int SetADPolarity(unsigned& range) override;
  int SetCurrentRef(unsigned& choice) override;
  int SetOskelRange(unsigned& choice) override;
  int SetSSHChannel(unsigned& chan) override;
  int SelectRTDConfig(int& choice) override;
  int SelectCalOptions(unsigned& choice) override;

  // Software calibrations: the wizards, and the pages that belong in them.
  void ManualSfwCal(unsigned ranges[]) override;  // Takes the ranges of the four measuring pages.
  unsigned UlvaskASfwCal(unsigned ranges[]) override;
  unsigned PCMTessokBSfwCal() override;
  void AddManSfwPage(Title title, Lines lines, unsigned range, unsigned scale,
                     unsigned samples) override;
  void AddManSfwStartPage(Title title, Lines lines, unsigned mode) override;
  void AddManSfwFinishPage(Title title, Lines lines, unsigned mode) override;
  void AddUlvaskASfwStartPage(Title title, Lines lines, unsigned mode) override;
  void AddUlvaskASfwCalPage(Title title, Lines lines, unsigned range, unsigned scale,
                            unsigned samples) override;
  void AddUlvaskASfwFinishPage(Title title, Lines lines, unsigned mode) override;
  void AddPCMTessokBSfwStartPage(Title title, Lines lines) override;
  void AddPCMTessokBPage(Title title, unsigned range, unsigned gain) override;
  void AddTessokBSfwFinishPage(Title title, Lines lines, unsigned mode) override;

  // Operations that only this manager has.
  virtual void AddVref2Page(Title title, Lines lines, float volts);
  virtual void AddBrunokRADCPage(Title title, Lines lines, unsigned range, int target,
                                 unsigned scale, unsigned samples);
  virtual void AddBrunokRPGAPage(Title title, Lines lines, float /*unused*/);
  virtual int SetADRangeMsg(std::string& message, unsigned& range);

 private:
  // Runs the queued pages as a wizard, and returns whether it ended with Finish.
  bool RunWizard(ui::PropertySheet& sheet);
};

// The advice for a pot that has reached its end; `turns` back from there is its centre.
void ShowPotAdvice(const char* turns);
