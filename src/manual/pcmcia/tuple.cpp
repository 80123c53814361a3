#include "manual/pcmcia/tuple.h"

#include <algorithm>

#include "manual/pcmcia/cal_fac.h"

namespace {

using cis::kStride;
using cis::Offset;

constexpr std::uint8_t kNoLength = 0xFF;  // As a link: no data follows.

// The link's address, 0x200, counts bytes of the structure: it is the start of the second area.
constexpr std::uint8_t kLinkToSecondArea[] = {cis::kLongLink, 4, 0x00, 0x02, 0x00, 0x00};
constexpr std::uint8_t kSecondAreaTarget[] = {cis::kLinkTarget, 3, 'C', 'I', 'S'};

// The only way by which bytes get into an image. At the first one that would fall outside the two
// areas it fails, and stores nothing from then on.
class Pen {
 public:
  Pen(cis::Image& image, Offset position) : image_(image), position_(position) {}

  void Put(std::uint8_t byte) {
    failed_ = failed_ || !Writable(position_) || !Writable(position_ + 1);
    if (failed_) return;
    image_[position_] = byte;
    image_[position_ + 1] = 0;
    position_ += kStride;
  }
  void Put(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) Put(byte);
  }

  void LinkToSecondArea() {
    Put(kLinkToSecondArea);
    while (!failed_ && position_ < cis::kFirstAreaEnd) Put(cis::kEnd);
    position_ = cis::kSecondArea;
    Put(kSecondAreaTarget);
  }

  Offset position() const { return position_; }
  bool failed() const { return failed_; }

 private:
  static bool Writable(Offset offset) {
    return offset < cis::kImageSize && !cis::BetweenAreas(offset);
  }

  cis::Image& image_;
  Offset position_;
  bool failed_ = false;
};

}  // namespace

bool Tuple::MustBeLinkedAway(Offset offset) const {
  if (code_ == cis::kNull || code_ == cis::kEnd || link_ == kNoLength) return false;
  return offset < cis::kFirstAreaEnd && offset + kStride * RoomNeeded() > cis::kFirstAreaEnd;
}

std::optional<Offset> Tuple::Write(cis::Image& image, Offset offset) const {
  if (invalid_) return 0;
  Pen pen(image, cis::TupleStart(offset));
  if (MustBeLinkedAway(offset)) pen.LinkToSecondArea();

  const Offset start = pen.position();
  pen.Put(code_);
  // An end tuple needs no link byte, and in the last byte of the first area it has no room for one.
  const bool closes_first_area = code_ == cis::kEnd && pen.position() == cis::kFirstAreaEnd;
  if (code_ != cis::kNull && !closes_first_area) pen.Put(link_);
  if (link_ != kNoLength) pen.Put(data_);
  if (pen.failed()) return std::nullopt;

  const std::size_t size = code_ == cis::kNull ? 1 : link_ == kNoLength ? kHeaderSize : GetSize();
  return start + kStride * size - offset;
}

int Tuple::Compare(const Tuple& other) const {
  return code_ == other.code_ && link_ == other.link_ && data_ == other.data_ ? 0 : 1;
}

bool Tuple::PartOfLinkToSecondArea() const {
  const auto is = [this](std::span<const std::uint8_t> bytes) {
    return code_ == bytes.front() && std::ranges::equal(data_, bytes.subspan(kHeaderSize));
  };
  return code_ == cis::kEnd || is(kLinkToSecondArea) || is(kSecondAreaTarget);
}

ReadTuple::ReadTuple(const cis::Image& image, Offset offset) {
  const auto next = [&]() -> std::uint8_t {
    invalid_ = invalid_ || offset >= image.size();
    const std::uint8_t byte = invalid_ ? 0 : image[offset];
    offset += kStride;
    return byte;
  };
  code_ = next();
  if (code_ == cis::kNull) return;
  link_ = next();
  if (code_ == cis::kEnd) return;
  data_.resize(link_);
  std::ranges::generate(data_, next);
}

std::uint8_t ReadTuple::GetType() const {
  return code_ == cis::kFunctionExtension && !data_.empty() ? data_.front() : 0;
}

RangeTuple::RangeTuple(const FactorSets& sets) {
  std::ranges::copy_if(sets, std::back_inserter(enabled_sets_), &CalFac::enabled);
  code_ = cis::kFunctionExtension;
  link_ = static_cast<std::uint8_t>(1 + cis::kRecordSize * enabled_sets_.size());
}

void RangeTuple::Build() {
  invalid_ = enabled_sets_.empty() || !std::ranges::all_of(enabled_sets_, &CalFac::Usable);
  if (invalid_) return;
  data_ = {GetType()};
  for (const CalFac* set : enabled_sets_) {
    for (const std::uint8_t byte :
         {set->GetRangeId(), static_cast<std::uint8_t>(set->GetRoundedOffset()),
          set->GetOffsetFactorLow(), set->GetOffsetFactorHigh(), set->GetGainFactorLow(),
          set->GetGainFactorHigh()}) {
      data_.push_back(byte);
    }
  }
}

const Tuple* FindExtension(const Tuples& tuples, cis::ExtensionType type) {
  const auto found = std::ranges::find(tuples, type, &Tuple::GetType);
  return found != tuples.end() ? found->get() : nullptr;
}
