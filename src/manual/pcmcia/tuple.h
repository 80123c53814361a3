#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "manual/pcmcia/card_image.h"

class CalFac;

namespace cis {

// The tuple codes that these cards use.
enum Code : std::uint8_t {
  kNull = 0x00,
  kDevice = 0x01,
  kLongLink = 0x11,
  kLinkTarget = 0x13,
  kNoLink = 0x14,
  kVersion1 = 0x15,
  kConfiguration = 0x1A,
  kConfigurationEntry = 0x1B,
  kManufacturer = 0x20,
  kFunction = 0x21,
  kFunctionExtension = 0x22,
  kDate = 0x44,
  kEnd = 0xFF,
};

// The first data byte of a function extension that holds calibration data.
enum ExtensionType : std::uint8_t {
  kFactoryFactors = 0x55,
  kFieldFactors = 0x56,
  kFactoryReferences = 0x57,
};

// A range's record in the two factor tuples: range identifier, rounded offset, and the offset and
// gain factors, each with its low byte first.
constexpr std::size_t kRecordSize = 6;

}  // namespace cis

// One link of a card's chain: a code, the number of data bytes (the link), and the data.
class Tuple {
 public:
  virtual ~Tuple() = default;

  // Puts the tuple into the image at `offset`, or behind a long link to the second area if the
  // first has no room for it. Returns the image bytes used, skipped ones included; 0 for an invalid
  // tuple. It never stores outside the two areas: where it would have to, it returns nothing, and
  // the image is then fit only to be thrown away.
  [[nodiscard]] virtual std::optional<cis::Offset> Write(cis::Image& image,
                                                         cis::Offset offset) const;
  virtual void Build() {}
  // The extension type, or 0.
  virtual std::uint8_t GetType() const { return 0; }
  // In bytes of the structure.
  virtual std::size_t GetSize() const { return link_ + kHeaderSize; }
  // 0 when code, link and data are equal, else 1.
  int Compare(const Tuple& other) const;
  // Whether it is, byte for byte, one of the tuples that Write adds to reach the second area. A
  // computer is stricter about the link's address and the target's text than the reader here.
  bool PartOfLinkToSecondArea() const;

  std::uint8_t code() const { return code_; }
  std::span<const std::uint8_t> data() const { return data_; }
  bool invalid() const { return invalid_; }

 protected:
  static constexpr std::size_t kHeaderSize = 2;

  // The bytes of the structure that must be free in the first area for the tuple to go there.
  virtual std::size_t RoomNeeded() const { return GetSize(); }

  std::uint8_t code_ = cis::kNull;
  std::uint8_t link_ = 0;
  std::vector<std::uint8_t> data_;
  bool invalid_ = false;

 private:
  bool MustBeLinkedAway(cis::Offset offset) const;
};

using Tuples = std::vector<std::unique_ptr<Tuple>>;

// The sets stay their caller's.
using FactorSets = std::vector<const CalFac*>;

template <class Sets>
FactorSets AddressesOf(const Sets& sets) {
  FactorSets addresses;
  for (const CalFac& set : sets) addresses.push_back(&set);
  return addresses;
}

// A tuple as the card holds it; invalid if any of it lies beyond the image. A null tuple has
// neither link nor data, an end tuple no data.
class ReadTuple : public Tuple {
 public:
  ReadTuple(const cis::Image& image, cis::Offset offset);

  std::uint8_t GetType() const override;
};

// A function extension with a record for each enabled factor set. The sets must outlive Build.
class RangeTuple : public Tuple {
 public:
  explicit RangeTuple(const FactorSets& sets);

  // Makes the tuple invalid unless a set is enabled and every enabled one is usable.
  void Build() override;
  std::uint8_t GetType() const override { return cis::kFactoryFactors; }

 private:
  FactorSets enabled_sets_;
};

// The factors of a calibration in the field. It is the last tuple before the chain's end.
class FieldRangeTuple : public RangeTuple {
 public:
  using RangeTuple::RangeTuple;

  std::uint8_t GetType() const override { return cis::kFieldFactors; }

 private:
  std::size_t RoomNeeded() const override { return GetSize() + kHeaderSize; }
};

// The first function extension of this type, or null.
const Tuple* FindExtension(const Tuples& tuples, cis::ExtensionType type);
