#include "sim/glumar/models.h"

namespace sim {
namespace {

constexpr double kPpm = 1e-6;
constexpr double kMillivolt = 1e-3;

}  // namespace

// Each step is less than the width of its trim's narrowest window, and each fine trim spans the
// window of its coarse one.
GlumarModel GlumarB() {
  return {.name = "GlumarB",
          .board_type = 15,
          .bits = 12,
          .trims = GlumarModel::Trims::kGainPot,
          .output_data = GlumarModel::OutputData::kRegisterEach,
          .range_gains = {1, 2, 4, 8},
          .reference_volts = {7.0, 3.5, 1.75, 0.875, 0.00875},
          .steps = {.input_coarse_offset = -0.4,
                    .input_fine_offset = -0.03,
                    .input_gain = 150 * kPpm,
                    .output_coarse_gain = -400 * kPpm,
                    .output_fine_gain = -45 * kPpm,
                    .output_coarse_offset = -0.5 * kMillivolt,
                    .output_fine_offset = 0},
          .errors = {.input_offset = {10, 25},
                     .input_offset_spread = 1.5,
                     .input_gain = {1000 * kPpm, 8000 * kPpm},
                     .output_gain = {5000 * kPpm, 20000 * kPpm},
                     .output_offset = {10 * kMillivolt, 30 * kMillivolt}},
          .windows = {.input_bipolar_zero = 0.5,
                      .input_unipolar_zero = 0.1,
                      .input_gain = 0.04 / 204.8,
                      .output_gain = 1.0 / 40960,
                      .output_zero = 1,
                      .output_zero_range_volts = 1.25,
                      .output_zero_range_is_trimmed = false}};
}

GlumarModel GlumarA() {
  GlumarModel model = GlumarB();
  model.name = "GlumarA";
  model.board_type = 26;
  model.range_gains = {1, 10, 100, 1000};
  model.reference_volts = {7.0, 3.5, 0.0875, 0.875, 0.00875};
  // The unipolar ground of the 0.01 V range is found by its noise, which puts the target up to half
  // a count above zero.
  model.windows.input_unipolar_zero += 0.5;
  model.windows.output_zero_range_volts = 1;
  return model;
}

GlumarModel GlumarCn() {
  GlumarModel model = GlumarB();
  model.name = "GlumarCn";
  model.board_type = 16;
  model.output_data = GlumarModel::OutputData::kChosenByControlWord;
  return model;
}

// The fine offset alone must reach a bipolar zero, and seven of its steps must span a coarse one.
GlumarModel GlumarCw() {
  GlumarModel model = GlumarCn();
  model.name = "GlumarCw";
  model.board_type = 1;
  model.bits = 16;
  model.trims = GlumarModel::Trims::kDualPot;
  model.steps = {.input_coarse_offset = 0.7,
                 .input_fine_offset = 0.12,
                 .input_gain = -20 * kPpm,
                 .output_coarse_gain = -100 * kPpm,
                 .output_fine_gain = -5 * kPpm,
                 .output_coarse_offset = -0.12 * kMillivolt,
                 .output_fine_offset = -0.01 * kMillivolt};
  model.errors = {.input_offset = {4, 7},
                  .input_offset_spread = 4,
                  .input_gain = {500 * kPpm, 1500 * kPpm},
                  .output_gain = {2000 * kPpm, 8000 * kPpm},
                  .output_offset = {2 * kMillivolt, 8 * kMillivolt}};
  model.windows = {.input_bipolar_zero = 0.5,
                   .input_unipolar_zero = 0.4,
                   .input_gain = 0.04 / 3276.8,
                   .output_gain = 1.0 / 65536,
                   .output_zero = 0.5,
                   .output_zero_range_volts = 1.25,
                   .output_zero_range_is_trimmed = true};
  return model;
}

}  // namespace sim
