#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "sim/random.h"
#include "sim/read_fault.h"
#include "sim/write_log.h"

namespace sim {

struct CardTuple {
  bool operator==(const CardTuple&) const = default;

  std::uint8_t code;
  std::vector<std::uint8_t> data;
};
using CardChain = std::vector<CardTuple>;

// A card's attribute memory: the information structure in the even bytes of 0x000 to 0x1FF and
// 0x400 to 0x5FF, and between them the card's own registers.
class AttributeMemory {
 public:
  using Bytes = std::array<std::uint8_t, 0x600>;

  // Erased.
  explicit AttributeMemory(Random& random);

  // Erases the structure and writes what the factory does: the tuples that every card has, with
  // `extensions` among them. The version tuple is padded so that the end tuple lies at
  // `end_offset`.
  void Program(std::uint16_t card_id, const CardChain& extensions, unsigned end_offset);
  // What the socket driver sends.
  void Write(std::span<const std::uint8_t> image);

  // The chain as a computer walks it, without null, link and end tuples. Nothing if the computer
  // would not recognise the card.
  std::optional<CardChain> Chain() const;
  // Where the data of each function extension of this type lies in `bytes`, in the order of
  // `Extensions`: the image offset of each data byte.
  std::vector<std::vector<unsigned>> ExtensionPlaces(std::uint8_t type) const;
  // The image offset of every data byte of the chain's tuples.
  std::set<unsigned> DataPlaces() const;

  int writes() const { return writes_; }
  // Whether any write has changed a byte between the two areas.
  bool registers_changed() const { return registers_changed_; }

  Bytes bytes;
  // Every byte of the structure that a write changes, by its address as a computer counts them:
  // the image holds them at every other offset. A byte that it leaves as it was is not counted.
  WriteLog log;
  // A read of the image through the socket driver that misreads one byte of its tuples' data, and
  // which of those bytes it loads.
  ReadFault misread{8};

 private:
  int writes_ = 0;
  bool registers_changed_ = false;
};

// The data of each function extension of this type.
std::vector<std::vector<std::uint8_t>> Extensions(const CardChain& chain, std::uint8_t type);

}  // namespace sim
