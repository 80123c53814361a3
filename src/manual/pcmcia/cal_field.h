#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "manual/pcmcia/cal_fac.h"

// A factor set that is found without the user: the factory's, moved by the drift that the card's
// two internal reference points show.
class CalField : public CalFac {
 public:
  using CalFac::CalFac;

  // Measures one range, computes the set and enables it. A range that this type of board lacks
  // stays disabled, as all do without HasFactoryData. A unipolar range is not measured: it drifts
  // as `reference` did, a bipolar set that is already calibrated. Returns false when the converter
  // did not answer.
  [[nodiscard]] virtual bool FieldCalibrate(int board_type, unsigned select_code,
                                            const CalFac* reference, const Tuples& tuples,
                                            const Socket& socket);
};

// Whether the chain holds all that FieldCalibrate needs for this type of board.
bool HasFactoryData(int board_type, const Tuples& tuples);

enum FieldWriteResult {
  kFactorsWritten = 0,
  kBoardNameUnknown = 1,
  kBoardNotFound = 2,
  kFactorsNotWritten = 3,
  kFactorsRise = 4,  // Nothing was written: see AnyRises.
};

// Computes a 16-bit set for each of `count` range codes, writes them into the card and verifies
// them. `values` has three readings a range: of 0 V, -60 % and +60 % of full scale.
FieldWriteResult WriteFieldCalFactors(std::uint32_t socket_number, const double values[],
                                      const unsigned ranges[], std::size_t count);
// Where WriteFieldCalFactors gave kFactorsRise for these values: which ranges read high.
std::string FieldRisesText(const double values[], const unsigned ranges[], std::size_t count);
