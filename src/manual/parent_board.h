#pragma once

#include <optional>

#include "framework/configuration.h"

// What the methods of expansion boards need to know of the analog-input board that they feed. That
// board also keeps their configuration.

// Values of dq::kItemChannelWiring.
constexpr int kFourWire = 1;
constexpr int kThreeWire = 2;

inline constexpr char kNeedsFiveVoltRange[] = "A/D board must be set for +/-5 volt range!";

// Everything else here requires this to hold.
bool HasParentBoard(const dqComponentNode& node);

// The settings give nothing, after the device library's message, when they cannot be read.
std::optional<int> ParentRangeSetting(const dqComponentNode& node);
// +/-5 V where the parent's list of ranges has it, else +/-10 V.
unsigned ListedBipolarRange(const dqComponentNode& node);

// An item of the expansion board, or of one of its channels counted from 0. For a page, which shows
// the message itself, the forms with `error` show nothing.
std::optional<int> ExpansionItem(const dqComponentNode& node, int item);
std::optional<int> ExpansionItem(const dqComponentNode& node, int item, int& error);
std::optional<int> ChannelItem(const dqComponentNode& node, int channel, int item);
std::optional<int> ChannelItem(const dqComponentNode& node, int channel, int item, int& error);
