#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "sim/trim_pot/schematic.h"

namespace sim {

// Which variant of a board is on the bench, how it is switched, and what the job asks for. A board
// heeds what applies to it.
struct Variant {
  int type = 0;  // Of an expansion board: its parent's.
  int range = dq::kBip5Volts;
  int channel = 0;  // The output, or the bank of a multiplexer.
  bool differential = false;
  std::string choice = {};  // The answer to the board's own question, as its dialog words it.
  int reference = 5;        // The TessokB's: 5 for -5 V, 10 for -10 V, 0 for an external one.

  // Of expansion boards.
  std::optional<int> parent_setting = std::nullopt;  // Where no switch fixes `range`.
  int parent_bits = 12;
  int banks = 1;
  int cold_junction = 7;  // The parent's input.
  int board_gain = 2;     // On an OskelF or OskelG, 2 is x2.5.
  int gain_select = 7;
  int first_channel_gain = 10;
  int excitation = 0;
  std::bitset<16> three_wire = 0x8125;  // The other channels have four.
  std::bitset<16> in_use = 0x8027;      // Of the sample-and-hold channels.
};

using Schematic = TrimPotModel (*)(const Variant&);

TrimPotModel UlvaskA(const Variant& variant);
TrimPotModel UlvaskB(const Variant& variant);
TrimPotModel UlvaskC(const Variant& variant);
TrimPotModel UlvaskEw(const Variant& variant);

TrimPotModel FendrilA(const Variant& variant);
TrimPotModel FendrilB(const Variant& variant);
TrimPotModel FendrilBw(const Variant& variant);
TrimPotModel FendrilC(const Variant& variant);
TrimPotModel FendrilE(const Variant& variant);
TrimPotModel FendrilEq(const Variant& variant);
TrimPotModel FendrilG(const Variant& variant);
TrimPotModel FendrilH(const Variant& variant);
TrimPotModel FendrilKn(const Variant& variant);
TrimPotModel FendrilKw(const Variant& variant);
TrimPotModel FendrilL(const Variant& variant);
TrimPotModel FendrilR(const Variant& variant);
TrimPotModel FendrilV(const Variant& variant);

TrimPotModel LemtraA(const Variant& variant);

TrimPotModel BrunokE(const Variant& variant);
TrimPotModel BrunokT(const Variant& variant);

TrimPotModel OskelF(const Variant& variant);
TrimPotModel OskelG(const Variant& variant);
TrimPotModel OskelH(const Variant& variant);
TrimPotModel Oskelxx(const Variant& variant);

TrimPotModel TessokB(const Variant& variant);
TrimPotModel TessokHq(const Variant& variant);
TrimPotModel TessokK(const Variant& variant);
TrimPotModel TessokR(const Variant& variant);
TrimPotModel Tessokxx(const Variant& variant);
TrimPotModel MorvekR(const Variant& variant);

}  // namespace sim
