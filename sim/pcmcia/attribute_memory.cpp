/*
 * Keeps the image of a card's attribute memory and walks the tuples in it as a computer would.
 * Program() lays down a factory chain, Write() applies an image sent later, and the readers walk
 * the current bytes anew on each call, so they follow every change to the public `bytes`. The
 * structure uses the even image offsets only: structure address n lies at image offset 2n. Results
 * that are called places are image offsets.
 */
#include "sim/pcmcia/attribute_memory.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace sim {
namespace {

constexpr std::size_t kRegistersBegin = 0x200;
constexpr std::size_t kRegistersEnd = 0x400;

// A computer addresses the structure byte by byte: in pages, of which page 1 is the registers.
constexpr std::size_t kPageSize = 0x100;

constexpr std::uint8_t kNull = 0x00;
constexpr std::uint8_t kLongLink = 0x11;
constexpr std::uint8_t kLinkTarget = 0x13;
constexpr std::uint8_t kVersion = 0x15;
constexpr std::uint8_t kConfigurationEntry = 0x1B;
constexpr std::uint8_t kManufacturer = 0x20;
constexpr std::uint8_t kFunctionExtension = 0x22;
constexpr std::uint8_t kEnd = 0xFF;

// The factory left two bytes behind the configuration entry of this card.
constexpr std::uint16_t kUntidyCard = 0x4002;
constexpr std::uint8_t kLeftOver[] = {0x86, 0x00};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> start) {
  return bytes.size() >= start.size() && std::ranges::equal(bytes.first(start.size()), start);
}

// A tuple, and the image offset of each of its data bytes.
struct PlacedTuple {
  CardTuple tuple;
  std::vector<unsigned> places;
};
using PlacedChain = std::vector<PlacedTuple>;

// The card's number is in the third and fourth data bytes, low byte first: 0x02, 0x40 gives
// 0x4002.
bool IsUntidy(const PlacedChain& chain) {
  return std::ranges::any_of(chain, [](const PlacedTuple& placed) {
    const CardTuple& tuple = placed.tuple;
    return tuple.code == kManufacturer && tuple.data.size() >= 4 &&
           (tuple.data[2] | tuple.data[3] << 8) == kUntidyCard;
  });
}

enum class PageEnd { kDamaged, kEndTuple, kFull };

// Appends the tuples of the page with this number. None may reach beyond it.
PageEnd Walk(const AttributeMemory::Bytes& bytes, std::size_t page, PlacedChain& chain) {
  std::vector<std::uint8_t> even(kPageSize);
  // Structure page 2 starts at structure address 0x200, which is image offset 0x400.
  for (std::size_t i = 0; i < kPageSize; ++i) even[i] = bytes[2 * (page * kPageSize + i)];
  std::span<const std::uint8_t> rest = even;
  while (!rest.empty()) {
    if (rest[0] == kEnd) return PageEnd::kEndTuple;
    // A null tuple is a single byte with no length behind it.
    if (rest[0] == kNull) {
      rest = rest.subspan(1);
      continue;
    }
    // Checks first that there is a length byte at all, then that the data ends within the page.
    if (rest.size() < 2 || rest.size() < 2U + rest[1]) return PageEnd::kDamaged;
    const auto data = rest.subspan(2, rest[1]);
    PlacedTuple placed{{rest[0], {data.begin(), data.end()}}, {}};
    // Counts from `rest` before it moves past this tuple. A tuple at the start of page 2 has its
    // first data byte at structure address 514, image offset 1028.
    const std::size_t first = page * kPageSize + (kPageSize - rest.size()) + 2;
    for (std::size_t i = 0; i < data.size(); ++i) {
      placed.places.push_back(static_cast<unsigned>(2 * (first + i)));
    }
    chain.push_back(std::move(placed));
    rest = rest.subspan(2 + data.size());
    // Read as a tuple, the two bytes would be one with code 0x86 and no data, and would end up in
    // the chain. The manufacturer tuple has to come earlier in the chain for the card to be known
    // here.
    if (chain.back().tuple.code == kConfigurationEntry && IsUntidy(chain) &&
        StartsWith(rest, kLeftOver)) {
      rest = rest.subspan(std::size(kLeftOver));
    }
  }
  return PageEnd::kFull;
}

// The chain as a computer walks it, without null, link and end tuples. Nothing if the computer
// would not recognise the card.
std::optional<PlacedChain> WalkChain(const AttributeMemory::Bytes& bytes) {
  // The target address is stored low byte first: 0x200 in structure bytes, the start of page 2.
  const CardTuple link_to_page_2 = {kLongLink, {0x00, 0x02, 0x00, 0x00}};
  const CardTuple target = {kLinkTarget, {'C', 'I', 'S'}};
  const auto is_link = [](const PlacedTuple& placed) {
    return placed.tuple.code == kLongLink || placed.tuple.code == kLinkTarget;
  };

  PlacedChain chain;
  const PageEnd first = Walk(bytes, 0, chain);
  const bool linked = std::erase_if(chain, [&](const PlacedTuple& placed) {
                        return placed.tuple == link_to_page_2;
                      }) > 0;
  if (first == PageEnd::kDamaged) return std::nullopt;
  // Page 2 is read if a link leads there or if page 0 ran to its last byte without an end tuple.
  // Otherwise its contents do not matter.
  if (linked || first == PageEnd::kFull) {
    const std::size_t start = chain.size();
    if (Walk(bytes, 2, chain) != PageEnd::kEndTuple) return std::nullopt;
    // A linked page has to open with the target tuple. A page reached without a link needs none,
    // and one found there makes the chain invalid below.
    if (linked && (start == chain.size() || chain[start].tuple != target)) return std::nullopt;
    if (linked) chain.erase(chain.begin() + start);
  }
  // Any other link leads nowhere.
  if (std::ranges::any_of(chain, is_link)) return std::nullopt;
  return chain;
}

}  // namespace

// With every structure byte at 0xFF, the first is an end tuple, so Chain() gives an empty chain
// and not nothing. The registers get random contents, so a write that does not preserve them will
// almost surely show.
AttributeMemory::AttributeMemory(Random& random) {
  bytes.fill(0xFF);
  for (std::size_t i = kRegistersBegin; i < kRegistersEnd; ++i) bytes[i] = random.Next() & 0xFF;
}

void AttributeMemory::Program(std::uint16_t card_id, const CardChain& extensions,
                              unsigned end_offset) {
  const auto low = static_cast<std::uint8_t>(card_id);
  const auto high = static_cast<std::uint8_t>(card_id >> 8);
  CardChain chain = {{0x01, {0x00, 0x00, 0xFF}},
                     {kVersion, {4, 1}},
                     {kManufacturer, {0x7E, 0x0A, low, high}},
                     {0x21, {0x00, 0x00}},
                     {0x1A, {0x01, 0x01, 0x00, 0x02, 0x03}},
                     {kConfigurationEntry, {0xC1, 0x01, 0x18, 0x64, 0x30, 0xFF}}};
  chain.insert(chain.end(), extensions.begin(), extensions.end());

  // The leftover bytes take up room before the end tuple, so they count towards the size.
  const bool untidy = card_id == kUntidyCard;
  std::size_t size = untidy ? std::size(kLeftOver) : 0;
  for (const CardTuple& tuple : chain) size += 2 + tuple.data.size();
  // Checked before any byte changes, so a refused call leaves the image as it was. The six fixed
  // tuples take 34 bytes, so `end_offset` is at least 68 without extensions. The upper bound keeps
  // the end tuple in page 0 and each length within its one byte.
  if (end_offset / 2 < size || end_offset >= kRegistersBegin) {
    throw std::invalid_argument("the chain cannot end there");
  }
  // Relies on the version tuple being second in the list. With no extensions and an `end_offset`
  // of 400, it gains 200 - 34 = 166 spaces.
  chain[1].data.resize(chain[1].data.size() + end_offset / 2 - size, ' ');

  // Both structure areas are erased, but not the registers between them. The end tuple is never
  // written: it is the first 0xFF left behind the last tuple.
  std::fill(bytes.begin(), bytes.begin() + kRegistersBegin, 0xFF);
  std::fill(bytes.begin() + kRegistersEnd, bytes.end(), 0xFF);
  std::size_t address = 0;
  const auto put = [&](std::uint8_t byte) { bytes[2 * address++] = byte; };
  for (const CardTuple& tuple : chain) {
    put(tuple.code);
    put(tuple.data.size());
    std::ranges::for_each(tuple.data, put);
    if (untidy && tuple.code == kConfigurationEntry) std::ranges::for_each(kLeftOver, put);
  }
}

// An image shorter than the memory leaves the rest unchanged, and bytes beyond its end are
// ignored.
void AttributeMemory::Write(std::span<const std::uint8_t> image) {
  ++writes_;
  for (std::size_t i = 0; i < std::min(image.size(), bytes.size()); ++i) {
    const bool changed = bytes[i] != image[i];
    const bool in_registers = i >= kRegistersBegin && i < kRegistersEnd;
    if (in_registers && changed) registers_changed_ = true;
    // The log is asked last, and only about changed bytes at even offsets of the structure, since
    // it counts what it is asked about. A byte that it loses keeps its old value while the rest of
    // the image is still written.
    if (!in_registers && changed && i % 2 == 0 && log.Loses(static_cast<unsigned>(i / 2), true)) {
      continue;
    }
    bytes[i] = image[i];
  }
}

std::optional<CardChain> AttributeMemory::Chain() const {
  const std::optional<PlacedChain> placed = WalkChain(bytes);
  if (!placed) return std::nullopt;
  CardChain chain;
  for (const PlacedTuple& one : *placed) chain.push_back(one.tuple);
  return chain;
}

// Empty both for an erased memory and for a chain that the computer would reject.
std::set<unsigned> AttributeMemory::DataPlaces() const {
  std::set<unsigned> places;
  for (const PlacedTuple& placed : WalkChain(bytes).value_or(PlacedChain())) {
    places.insert(placed.places.begin(), placed.places.end());
  }
  return places;
}

std::vector<std::vector<unsigned>> AttributeMemory::ExtensionPlaces(std::uint8_t type) const {
  std::vector<std::vector<unsigned>> found;
  for (const PlacedTuple& placed : WalkChain(bytes).value_or(PlacedChain())) {
    const CardTuple& tuple = placed.tuple;
    // The type is the first data byte, so the first place of each result is that of the type
    // itself. The test must match the one in Extensions(), or the two results no longer line up by
    // index.
    if (tuple.code == kFunctionExtension && !tuple.data.empty() && tuple.data[0] == type) {
      found.push_back(placed.places);
    }
  }
  return found;
}

std::vector<std::vector<std::uint8_t>> Extensions(const CardChain& chain, std::uint8_t type) {
  std::vector<std::vector<std::uint8_t>> found;
  for (const CardTuple& tuple : chain) {
    if (tuple.code == kFunctionExtension && !tuple.data.empty() && tuple.data[0] == type) {
      found.push_back(tuple.data);
    }
  }
  return found;
}

}  // namespace sim
