#pragma once

#include "device_interface/board.h"
#include "device_interface/converters.h"
#include "sim/board.h"

namespace test {

// A board without a circuit, for tests of dialogs. Its input reads whatever it is told to.
struct PlainBoard : sim::Board, dqBoard {
  tov_node::Node& node() override { return own_node; }
  double WorstError(sim::Section /*section*/) const override { return 0; }
  double Limit(sim::Section /*section*/) const override { return 0; }

  const dqErrResult& AIn(int /*channel*/, int /*range*/, std::uint16_t* value) override {
    *value = reading;
    return Succeed();
  }

  std::uint16_t reading = 0;
  tov_node::Node own_node{"Plain", *this};
};

}  // namespace test
