#pragma once

#include <cstddef>
#include <string>

#include "manual/pcmcia/socket.h"
#include "manual/pcmcia/tuple.h"

// Reads and rewrites the chain of tuples that is a card's information structure.
//
// No computer recognises a card whose chain is damaged, and a write cannot be undone. So the new
// chain is laid out in a copy of the card's memory and parsed there, and only a copy that has
// passed is sent.

// Reads the card afresh into `tuples` and returns their number, null and end tuples included. With
// a card that cannot be read or a chain that is not sound, `tuples` is empty and the result 0.
[[nodiscard]] std::size_t ReadCISTuples(Socket& socket, Tuples& tuples);

// Writes the first `count` tuples, as ReadCISTuples gave them, back to the card, with a new field
// tuple of the enabled sets in place of any earlier one. The new tuple is left at tuples[count].
//
// Returns the length of the structure in bytes, or 0: either the driver refused the write, or
// nothing was sent because the sets cannot be stored, the card cannot be read, or the chain does
// not fit or would not read back.
[[nodiscard]] std::size_t WriteCISTuples(Socket& socket, Tuples& tuples, std::size_t count,
                                         const FactorSets& sets);

// Whether `read` is the chain that WriteCISTuples means to make of `written`: every tuple that it
// keeps, unchanged and in order, then the new field tuple, and nothing else but the tuples of the
// writer's own long link.
[[nodiscard]] bool VerifyFieldCal(std::size_t count, const Tuples& written, const Tuples& read);

// Writes the sets into the chain that was read, and returns whether the card then holds that.
[[nodiscard]] bool StoreFieldFactors(Socket& socket, Tuples tuples, const FactorSets& sets);

// A record has no room for the slope flag, and the card takes every staircase to fall. A set whose
// staircase rises would make its range worse than it is, so none of the sets may then be stored:
// the card keeps the factors that it has.
[[nodiscard]] bool AnyRises(const FactorSets& sets);

// Names the ranges whose own points read high, as the pages name them: "The +/-5 Volts range reads
// high, ...", and says which take their correction from them and so rise too.
std::string RisesText(const FactorSets& sets);

inline constexpr char kNotWrittenText[] = "CIS cal factors not written correctly!";

// For where the device library could not take up what the card holds after a store: its message,
// and with which factors it goes on correcting. After a store that failed, which may have changed
// the card, that is a put-back that failed.
std::string NotTakenUpText(const std::string& device_message, bool stored);
