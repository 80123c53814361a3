#pragma once

#include <initializer_list>

#include "manual/pages/timed_pages.h"

// Holds a voltage output at one code and shows what an external voltmeter should then read.
//
// The code is written each time the page is entered, and stays after it is left. A failed write
// shows the device library's message and cancels the sheet: the voltmeter would show whatever the
// output held before, and the user would trim the pot to that.
class dqDACCalPropertyPage : public InstructionsPage {
 public:
  dqDACCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                       unsigned channel, unsigned code, const char* title, const char* const* lines,
                       float expected,
                       std::initializer_list<int> controls = {1014, 1016, 1017, 1018});

  void UpdateReading() override;

 protected:
  bool OnInitDialog() override;

 private:
  unsigned code_;
  unsigned channel_;
  unsigned range_;
  float expected_;
};

// The same for a 4 to 20 mA output. A picture of the loop takes the display's place, and the lines
// name the current.
class dqDACiCalPropertyPage : public dqDACCalPropertyPage {
 public:
  dqDACiCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                        unsigned channel, unsigned code, const char* title,
                        const char* const* lines);

 protected:
  bool OnInitDialog() override;
};

// Shows what an external voltmeter should read at a reference or an excitation supply. Its first
// line stays hidden.
class dqVRefCalPropertyPage : public InstructionsPage {
 public:
  dqVRefCalPropertyPage(const dqComponentNode* node, int template_id, const char* title,
                        const char* const* lines, float expected);

 protected:
  bool OnInitDialog() override;

 private:
  float expected_;
};
