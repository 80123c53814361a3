/*
 * Joins the simulated firmware to a board class of the device library, so that code written for
 * the library drives the simulation. GetConfig and SetConfig turn board items into ReadItem and
 * WriteItem, and fitted converters turn Calibrate into CalibrateInput or CalibrateOutput.
 */
#pragma once

#include <string>
#include <utility>

#include "device_interface/converters.h"
#include "sim/self_cal/self_cal_board.h"

namespace sim {

// A SelfCalBoard behind one of the device library's board classes.
template <class Device>
class SelfCalDevice : public SelfCalBoard, public Device {
 public:
  template <class... Arguments>
  SelfCalDevice(const std::string& name, SelfCalModel model, std::uint32_t seed,
                Arguments... device_arguments)
      : SelfCalBoard(std::move(model), seed), Device(device_arguments...), node_(name, *this) {}

  tov_node::Node& node() override { return node_; }

  const dqErrResult& GetConfig(int info_type, int /*device*/, int item, int* value) override {
    // `device` is ignored when reading, and `*value` stays untouched for another info type.
    return Report(info_type == dq::kBoardInfo ? ReadItem(item, *value) : dq::kErrUnknownItem);
  }
  const dqErrResult& SetConfig(int info_type, int device, int item, int value) override {
    return Report(info_type == dq::kBoardInfo ? WriteItem(device, item, value)
                                              : dq::kErrUnknownItem);
  }

  // Give the device a converter object of this class, whose Calibrate reaches the firmware.
  template <class Input>
  void FitSelfCalInput(unsigned bits, unsigned channels) {
    // Calibrate calls through `firmware`, which starts out null, so it is set in the statement
    // that fits the converter.
    this->template FitAI<Converter<Input, &SelfCalBoard::CalibrateInput>>(bits, channels).firmware =
        this;
  }
  template <class Output>
  void FitSelfCalOutput(unsigned bits, unsigned channels) {
    this->template FitAO<Converter<Output, &SelfCalBoard::CalibrateOutput>>(bits, channels)
        .firmware = this;
  }

 private:
  // The operation is a template argument, so one struct serves inputs and outputs alike.
  template <class Base, int (SelfCalBoard::*kOperation)(int)>
  struct Converter : Base {
    using Base::Base;
    // Hands back the firmware's error number itself, without going through Report.
    unsigned Calibrate(int which) override { return (firmware->*kOperation)(which); }

    SelfCalBoard* firmware = nullptr;
  };

  const dqErrResult& Report(int error) {
    return error == dq::kNoError ? this->Succeed() : this->Fail(error);
  }

  tov_node::Node node_;
};

}  // namespace sim
