/*
 * Holds a node's calibration pots and property items, and gives the default answers of a component
 * node. Questions about the board go through Board() at each call and fall back to a fixed value
 * when it is null.
 */
#include "device_interface/component_node.h"

#include <algorithm>
#include <utility>

#include "device_interface/device_library.h"

namespace {

struct RangeName {
  int code;
  const char* text;
};

// RangeText searches this table from the top by code; the order has no other meaning.
constexpr RangeName kRangeNames[] = {
    {dq::kBip10Volts, "+/-10 Volts"},      {dq::kBip5Volts, "+/-5 Volts"},
    {dq::kBip2_5Volts, "+/-2.5 Volts"},    {dq::kBip2Volts, "+/-2 Volts"},
    {dq::kBip1_67Volts, "+/-1.67 Volts"},  {dq::kBip1_25Volts, "+/-1.25 Volts"},
    {dq::kBip1Volts, "+/-1 Volts"},        {dq::kBip0_625Volts, "+/-.625 Volts"},
    {dq::kBip0_5Volts, "+/-.5 Volts"},     {dq::kBip0_25Volts, "+/-.25 Volts"},
    {dq::kBip0_2Volts, "+/-.2 Volts"},     {dq::kBip0_1Volts, "+/-.1 Volts"},
    {dq::kBip0_05Volts, "+/-.05 Volts"},   {dq::kBip0_01Volts, "+/-.01 Volts"},
    {dq::kBip0_005Volts, "+/-.005 Volts"}, {dq::kUni10Volts, "0-10 Volts"},
    {dq::kUni5Volts, "0-5 Volts"},         {dq::kUni2_5Volts, "0-2.5 Volts"},
    {dq::kUni2Volts, "0-2 Volts"},         {dq::kUni1_67Volts, "0-1.67 Volts"},
    {dq::kUni1_25Volts, "0-1.25 Volts"},   {dq::kUni1Volts, "0-1 Volts"},
    {dq::kUni0_5Volts, "0-.5 Volts"},      {dq::kUni0_25Volts, "0-.25 Volts"},
    {dq::kUni0_2Volts, "0-.2 Volts"},      {dq::kUni0_1Volts, "0-.1 Volts"},
    {dq::kUni0_05Volts, "0-.05 Volts"},    {dq::kUni0_01Volts, "0-.01 Volts"},
    {dq::k4To20Milliamps, "4-20 mA"},      {dq::k0To20Milliamps, "0-20 mA"},
    {dq::kRangeUnipolarOnly, "Unipolar"},  {dq::kRangeBipolarOnly, "Bipolar"},
};

constexpr int kNoBoardNumber = -1;

}  // namespace

// The list keeps ownership. An index past the end throws std::out_of_range.
dqCalPot* dqNodeHandler::GetCalPot(unsigned index) const { return pots_.at(index).get(); }

// Stores a copy, so the caller's pot may go away. Each copy has its own allocation, so pointers
// from GetCalPot stay valid as the list grows.
void dqNodeHandler::AddCalPot(const dqCalPot& pot) {
  pots_.push_back(std::make_unique<dqCalPot>(pot));
}

unsigned dqNodeHandler::PropertyCount() const { return properties_.size(); }

PropertyDlgItem* dqNodeHandler::GetPropertyItem(unsigned index) const {
  return properties_.at(index).get();
}

PropertyDlgItem* dqNodeHandler::GetPropertyItemByID(int id) const {
  const auto found = std::ranges::find(properties_, id, &PropertyDlgItem::getResourceID);
  return found != properties_.end() ? found->get() : nullptr;
}

// An item replaces the one with the same ID, which is destroyed along with any use of its pointer.
// The new item goes to the end: IDs 5, 6, 7 with a new 5 become 6, 7, 5. Erasing must come first,
// or the new item would match as well.
void dqNodeHandler::AddPropertyItem(std::unique_ptr<PropertyDlgItem> item) {
  std::erase_if(properties_,
                [&](const auto& old) { return old->getResourceID() == item->getResourceID(); });
  properties_.push_back(std::move(item));
}

dqComponentNode::~dqComponentNode() = default;

int dqComponentNode::PictureVariant() const { return 0; }
int dqComponentNode::BoardNumber() const { return Board() ? Board()->UserNum() : kNoBoardNumber; }
int dqComponentNode::BoardType() const { return Board() ? Board()->GetBoardType() : 0; }
void dqComponentNode::SelectTrimPot(int number) const { SelectedPot(number); }

// The highest code of the converter: 12 bits give (1 << 12) - 1 = 4095. The width must be below 32
// for the shift to be defined.
unsigned dqComponentNode::MaxADCount() const {
  return Board() ? (1u << Board()->AIBitness()) - 1 : 0;
}

// An unknown code gives an empty string, not null.
const char* dqComponentNode::RangeText(int range) const {
  const auto* found = std::ranges::find(kRangeNames, range, &RangeName::code);
  return found != std::end(kRangeNames) ? found->text : "";
}
