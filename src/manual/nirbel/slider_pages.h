#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "manual/nirbel/nirbel_sheet.h"

// Drives the chosen output to a target, shows what the meter should read, and sets one trim of the
// chosen output type with a slider.
//
// Every completed movement of the slider goes to the board at once. Cancel puts back each trim that
// was moved, of either type, as it was first read, also after one of them has failed; a message
// names each that could not be put back, and says whether it surely keeps its new setting. A trim
// that could not be read is not moved, and none is put back twice.
class NirbelSliderPage : public dqNirbelPropertyPage {
 public:
  struct Trim {
    int template_id;
    double target_volts;
    double target_milliamps;
    int lowest;  // The slider's ends.
    int highest;
    std::uint16_t command;  // On a board that has voltage outputs only.
    const char* name;
  };

  NirbelSliderPage(const dqComponentNode* node, NirbelOutputs outputs, const Trim& trim);

  void ReadTrimValue() override;
  void SetTarget(int range) override;
  std::vector<std::string> PutBack() override;

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void OnCancel() override;
  void OnScroll(int id, ui::ScrollCode code) override;
  void OnMouseReleased(int id) override;

 private:
  std::uint16_t Command() const;
  // "offset trim of the voltage outputs"
  std::string TrimName(std::uint16_t command) const;
  void ApplySlider();
  void ShowTrimValue() const;

  Trim trim_;
  std::map<std::uint16_t, std::uint16_t> first_read_;  // By command.
  // By command, the trims that a write may have changed and that are not yet put back: whether the
  // board acknowledged the latest write, so that the trim surely holds it.
  std::map<std::uint16_t, bool> moved_;
};

class dqNirbelOffsetPage : public NirbelSliderPage {
 public:
  dqNirbelOffsetPage(const dqComponentNode* node, NirbelOutputs outputs);
};

class dqNirbelGainPage : public NirbelSliderPage {
 public:
  dqNirbelGainPage(const dqComponentNode* node, NirbelOutputs outputs);
};
