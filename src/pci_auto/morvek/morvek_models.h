#pragma once

#include "pci_auto/morvek/morvek_engine.h"

// The models with 12-bit outputs.
class dqCalMorvekBn : public dqCalMorvek {
 public:
  dqCalMorvekBn(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay)
      : dqCalMorvek(board, addresses, delay, /*outputs=*/2) {}
};

class dqCalMorvekKn : public dqCalMorvek {
 public:
  dqCalMorvekKn(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay)
      : dqCalMorvek(board, addresses, delay, /*outputs=*/4) {}
};

class dqCalMorvekTn : public dqCalMorvek {
 public:
  dqCalMorvekTn(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay)
      : dqCalMorvek(board, addresses, delay, /*outputs=*/8) {}
};

// The 16-bit sibling of such a model. The trims act the other way round, and a second reference
// DAC, with factory codes of its own, fills in between the steps of the first.
template <class Narrow>
class WideMorvek : public Narrow {
 public:
  WideMorvek(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay)
      : Narrow(board, addresses, delay),
        second_dac_(this->template OnSerialLines<dqMAX515>(this->devices_->registers.get(),
                                                           kSecondDacSelect)) {
    this->offset_polarity_ = false;
    this->gain_polarity_ = true;
    this->resolution_ = 16;
  }

  void SetFullScaleReference(unsigned range, unsigned output) override {
    Narrow::SetFullScaleReference(range, output);
    LoadSecondReference(this->ReferenceIndex(range), output);
  }
  void SetZeroReference(unsigned range, unsigned output) override {
    Narrow::SetZeroReference(range, output);
    LoadSecondReference(Narrow::kZeroReferenceWord, output);
  }

 private:
  static constexpr std::uint16_t kSecondDacSelect = 0x3E;
  static constexpr unsigned kSecondReferenceWords = 103;  // In the order of the first DAC's.

  void LoadSecondReference(unsigned first_word, unsigned output) {
    this->LoadReference(second_dac_, dqPCIVREF(kSecondReferenceWords + first_word), output);
  }

  dqMAX515 second_dac_;
};

class dqCalMorvekBw : public WideMorvek<dqCalMorvekBn> {
 public:
  using WideMorvek::WideMorvek;
};

class dqCalMorvekKw : public WideMorvek<dqCalMorvekKn> {
 public:
  using WideMorvek::WideMorvek;
};

class dqCalMorvekTw : public WideMorvek<dqCalMorvekTn> {
 public:
  using WideMorvek::WideMorvek;
};
