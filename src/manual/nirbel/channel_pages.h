#pragma once

#include <cstdint>
#include <string>

#include "manual/nirbel/nirbel_sheet.h"

// Chooses the output to measure on, and says where the meter's leads go.
//
// The slider pages drive the chosen output, so this page remembers its code and puts that back when
// the choice changes and when the sheet closes.
class dqNirbelChanPage : public dqNirbelPropertyPage {
 public:
  dqNirbelChanPage(const dqComponentNode* node, int template_id, NirbelOutputs outputs);

  void ReadTrimValue() override {}
  void SetTarget(int /*range*/) override {}
  // Lists the outputs of this range's type.
  virtual void SetRange(int range);

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void OnSelectionChanged(int id) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  static constexpr int kNone = -1;
  static constexpr std::uint16_t kMidScale = 0x8000;

  void ReadSelected();
  bool WriteOutputs();
  void FillChannelList(int first, int count);
  void SelectChannel(int channel);
  // SelectChannel, for when the previous output has its code back already.
  void TakeChannel(int channel);
  void ShowLeads() const;
  std::string PinText(unsigned signal) const;
  void EndCalibration();

  int range_ = kNone;
  int channel_ = kNone;
  std::uint16_t restore_value_ = kMidScale;
};

// The channel page of a board that has current outputs too. It adds the choice of the type.
class dqNirbelQChanPage : public dqNirbelChanPage {
 public:
  using dqNirbelChanPage::dqNirbelChanPage;

  void SetRange(int range) override;

 protected:
  bool OnInitDialog() override;
  void OnClicked(int id) override;
};
