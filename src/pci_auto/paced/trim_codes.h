#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "pci_auto/paced/trim_search.h"

// The four trims of an input range or of an output range, in the order of a coefficient file.
enum class TrimKind { kCoarseGain, kCoarseOffset, kFineGain, kFineOffset };

constexpr bool IsGain(TrimKind trim) {
  return trim == TrimKind::kCoarseGain || trim == TrimKind::kFineGain;
}

template <class T>
struct ByTrim {
  constexpr const T& operator[](TrimKind trim) const {
    if (IsGain(trim)) return trim == TrimKind::kCoarseGain ? coarse_gain : fine_gain;
    return trim == TrimKind::kCoarseOffset ? coarse_offset : fine_offset;
  }
  constexpr T& operator[](TrimKind trim) { return const_cast<T&>(std::as_const(*this)[trim]); }

  T coarse_gain{};
  T coarse_offset{};
  T fine_gain{};
  T fine_offset{};
};

using TrimCodes = ByTrim<std::uint8_t>;
using TrimChannelSet = ByTrim<std::uint8_t>;
using TrimSet = ByTrim<bool>;

constexpr TrimCodes kMidCodes = {kMidCode, kMidCode, kMidCode, kMidCode};
constexpr TrimSet kAllTrims = {true, true, true, true};

// `codes` with the trims of a set put to mid-scale.
constexpr TrimCodes Centred(TrimCodes codes, TrimSet trims) {
  using enum TrimKind;
  for (const TrimKind trim : {kCoarseGain, kCoarseOffset, kFineGain, kFineOffset}) {
    if (trims[trim]) codes[trim] = kMidCode;
  }
  return codes;
}

constexpr std::uint8_t HighByte(std::uint32_t word) { return static_cast<std::uint8_t>(word >> 8); }
constexpr std::uint8_t LowByte(std::uint32_t word) { return static_cast<std::uint8_t>(word); }
constexpr std::uint16_t MakeWord(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high << 8 | low);
}

// The two trims that share a word of the EEPROM.
struct TrimPair {
  constexpr std::uint16_t Pack(const TrimCodes& codes) const {
    return MakeWord(codes[high], codes[low]);
  }
  constexpr void Unpack(std::uint16_t word, TrimCodes& codes) const {
    codes[high] = HighByte(word);
    codes[low] = LowByte(word);
  }

  TrimKind high;
  TrimKind low;
};

// How four codes lie in two words.
using TrimWords = std::array<TrimPair, 2>;

// A stored code this near to an end is taken for an erased one, and replaced by mid-scale.
constexpr std::uint8_t PlausibleCode(std::uint8_t code) {
  return code < 0x10 || code > 0xF0 ? kMidCode : code;
}

constexpr std::uint16_t PlausibleCodes(std::uint16_t word) {
  return MakeWord(PlausibleCode(HighByte(word)), PlausibleCode(LowByte(word)));
}
