#include "manual/pcmcia/chain.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/cal_method.h"
#include "framework/result_texts.h"
#include "manual/pcmcia/cal_fac.h"
#include "platform/system/text.h"

namespace {

using cis::kStride;
using cis::Offset;

constexpr std::size_t kMostTuples = 20;
constexpr std::size_t kOversized = 0xFF;
constexpr std::size_t kAddressSize = 4;         // The data of a long link.
constexpr std::size_t kIdentificationSize = 4;  // Manufacturer and card, 16 bits each.

// This card carries two bytes that belong to no tuple behind a configuration entry.
constexpr std::uint32_t kCardWithStrayBytes = 0x4002;
constexpr std::uint8_t kStrayBytes[] = {0x86, 0x00};

constexpr std::uint8_t kAcceptedCodes[] = {
    cis::kNull,         cis::kDevice,   cis::kLongLink,          cis::kLinkTarget,
    cis::kNoLink,       cis::kVersion1, cis::kConfiguration,     cis::kConfigurationEntry,
    cis::kManufacturer, cis::kFunction, cis::kFunctionExtension, cis::kDate,
    cis::kEnd,
};

// A long link takes effect at the next end tuple, unless a link target comes first.
class PendingLink {
 public:
  // Returns the link's address when the chain jumps after this tuple.
  std::optional<Offset> JumpAfter(const Tuple& tuple) {
    if (tuple.code() == cis::kLongLink) {
      address_ = cis::LittleEndian(tuple.data().first(kAddressSize));
      pending_ = true;
    }
    if (tuple.code() == cis::kLinkTarget) pending_ = false;
    if (tuple.code() == cis::kEnd && pending_) return address_;
    return std::nullopt;
  }

 private:
  Offset address_ = 0;
  bool pending_ = false;
};

// Whether the code is known, and the data that the chain's readers look at is there.
bool WellFormed(const Tuple& tuple) {
  if (tuple.invalid() || std::ranges::count(kAcceptedCodes, tuple.code()) == 0) return false;
  if (tuple.code() == cis::kLongLink) return tuple.data().size() >= kAddressSize;
  if (tuple.code() == cis::kManufacturer) return tuple.data().size() >= kIdentificationSize;
  return true;
}

bool StrayBytesAt(const cis::Image& image, Offset position) {
  return position + kStride < image.size() && image[position] == kStrayBytes[0] &&
         image[position + kStride] == kStrayBytes[1];
}

// Empty unless the chain is sound. The limit on the tuples also ends a chain that runs in a circle.
Tuples Parse(const cis::Image& image) {
  Tuples tuples;
  PendingLink link;
  std::uint32_t card = 0;
  for (Offset position = 0; tuples.size() < kMostTuples;) {
    position = cis::TupleStart(position);
    const Tuple& tuple = *tuples.emplace_back(std::make_unique<ReadTuple>(image, position));
    if (!WellFormed(tuple)) break;
    if (const auto address = link.JumpAfter(tuple)) {
      position = *address;  // The usual 0x200 lies between the areas, and so leads to the second.
      continue;
    }
    if (tuple.GetSize() == kOversized) break;
    if (tuple.code() == cis::kEnd) return tuples;

    position += kStride * (tuple.code() == cis::kNull ? 1 : tuple.GetSize());
    if (tuple.code() == cis::kManufacturer) card = cis::LittleEndian(tuple.data().subspan(2, 2));
    if (card == kCardWithStrayBytes && tuple.code() == cis::kConfigurationEntry &&
        StrayBytesAt(image, position)) {
      position += kStride * std::size(kStrayBytes);
    }
  }
  return {};
}

// The chain to be: the old one without its field tuples, and tuples[count] before its end.
std::vector<const Tuple*> NewChain(const Tuples& tuples, std::size_t count) {
  std::vector<const Tuple*> chain;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (tuples[i]->GetType() != cis::kFieldFactors) chain.push_back(tuples[i].get());
  }
  chain.push_back(tuples[count].get());
  chain.push_back(tuples[count - 1].get());
  return chain;
}

// Returns the position after the last tuple, or nothing when the chain does not fit.
std::optional<Offset> LayOut(const std::vector<const Tuple*>& chain, cis::Image& image) {
  PendingLink link;
  Offset position = 0;
  for (const Tuple* tuple : chain) {
    const auto used = tuple->Write(image, position);
    if (!used) return std::nullopt;
    const auto address = link.JumpAfter(*tuple);
    position = address ? kStride * *address : position + *used;
  }
  return position;
}

// The link byte of an end tuple means nothing, and may even lie outside the structure.
bool Same(const Tuple& one, const Tuple& other) {
  return (one.code() == cis::kEnd && other.code() == cis::kEnd) || one.Compare(other) == 0;
}

bool Rises(const CalFac& set) { return set.enabled() && set.GetSlopeFlag() != 0; }

}  // namespace

std::size_t ReadCISTuples(Socket& socket, Tuples& tuples) {
  tuples = socket.ReadAttributeMemory() ? Parse(socket.image()) : Tuples();
  return tuples.size();
}

std::size_t WriteCISTuples(Socket& socket, Tuples& tuples, std::size_t count,
                           const FactorSets& sets) {
  if (count == 0 || count > tuples.size()) return 0;
  tuples.resize(count);
  Tuple& field_tuple = *tuples.emplace_back(std::make_unique<FieldRangeTuple>(sets));
  field_tuple.Build();
  if (field_tuple.invalid()) return 0;  // The last field calibration is better than none.

  // The whole image is sent, so all that is not rewritten must be what the card holds now.
  if (!socket.ReadAttributeMemory()) return 0;
  cis::Image draft = socket.image();
  const auto end = LayOut(NewChain(tuples, count), draft);
  if (!end || !VerifyFieldCal(count, tuples, Parse(draft))) return 0;

  socket.image() = draft;
  return socket.WriteAttributeMemory() == 0 ? *end / kStride : 0;
}

bool VerifyFieldCal(std::size_t count, const Tuples& written, const Tuples& read) {
  if (count == 0 || count >= written.size()) return false;
  const std::vector<const Tuple*> chain = NewChain(written, count);
  auto expected = chain.begin();
  for (const auto& tuple : read) {
    if (expected == chain.end()) return false;
    if (Same(**expected, *tuple)) {
      ++expected;
    } else if (!tuple->PartOfLinkToSecondArea()) {
      return false;
    }
  }
  return expected == chain.end();
}

bool AnyRises(const FactorSets& sets) {
  return std::ranges::any_of(sets, [](const CalFac* set) { return Rises(*set); });
}

namespace {

std::string RangesText(const std::vector<std::string>& names, const char* one, const char* more) {
  return "The " + ListText(names) + (names.size() == 1 ? one : more);
}

}  // namespace

// A set takes its drift in gain from another, which may have taken it from a third: only the last
// of them measures it. A set rises with that one where it reads high, and is then not the cause;
// a set between them passes the drift on whether it reads high from its own record or not.
std::string RisesText(const FactorSets& sets) {
  const auto find = [&](std::uint8_t range_id) -> const CalFac* {
    const auto found = std::ranges::find_if(sets, [range_id](const CalFac* set) {
      return set->enabled() && set->GetRangeId() == range_id;
    });
    return found != sets.end() ? *found : nullptr;
  };
  // Whether the set that measured the drift of `set`'s gain, not `set` itself, reads high.
  const auto follows = [&](const CalFac* set) {
    const CalFac* source = find(set->GainFrom());
    for (std::size_t hops = 0; source != nullptr && hops < sets.size(); ++hops) {
      const CalFac* next = find(source->GainFrom());
      if (next == nullptr || next == source) return Rises(*source);
      source = next;
    }
    return false;
  };
  std::vector<std::string> causes;
  std::vector<std::string> followers;
  std::size_t others = 0;
  for (const CalFac* set : sets) {
    if (!set->enabled()) continue;
    const char* name = RangeName(set->GetRangeId());
    const std::string shown = name ? name : sys::Format("%u", set->GetRangeId());
    if (Rises(*set) && !follows(set)) {
      causes.push_back(shown);
      continue;
    }
    ++others;
    if (Rises(*set)) followers.push_back(shown);
  }
  std::string text =
      causes.empty() ? "A range reads" : RangesText(causes, " range reads", " ranges read");
  text += " high, which no factor can correct.";
  const char* source = causes.size() == 1 ? "it" : "them";
  if (followers.size() == 1 && others == 1) {
    text += sys::Format(" The other range takes its correction from %s.", source);
  } else if (!followers.empty() && followers.size() == others) {
    text += sys::Format(" The other ranges take their correction from %s.", source);
  } else if (!followers.empty()) {
    text += " " + RangesText(followers, " range takes its", " ranges take their") +
            " correction from " + source + ".";
  }
  return text + "\nThe card keeps the factors that it had.";
}

bool StoreFieldFactors(Socket& socket, Tuples tuples, const FactorSets& sets) {
  const std::size_t count = tuples.size();
  Tuples read_back;
  return WriteCISTuples(socket, tuples, count, sets) != 0 &&
         ReadCISTuples(socket, read_back) != 0 && VerifyFieldCal(count, tuples, read_back);
}

std::string NotTakenUpText(const std::string& device_message, bool stored) {
  if (!stored) {
    return NotPutBackText(device_message, "The device library's copy of the card's factors",
                          "it corrects with those that it held before, until it reads the card "
                          "again");
  }
  return device_message +
         "\n\nThe new factors are stored on the card, but the device library could not take them "
         "up: it corrects with the old ones until it reads the card again.";
}
