#pragma once

#include <string>

class dqComponentNode;

// Window titles that tell the user which of several boards is being calibrated.

// "Board Calibration: NAME"
std::string PlainCaption(const dqComponentNode& node);
// "Board Calibration: NAME (slot N)", for a card in a socket.
std::string SocketCaption(const dqComponentNode& node);
// "Board Calibration: NAME (slot# N)" or "... (dev# N)", for a board on a bus. `dev_gap` stands
// between the name and "(dev# ".
std::string BusCaption(const dqComponentNode& node, const char* dev_gap = " ");
// One of the three, by the node's board class.
std::string CaptionByBoardClass(const dqComponentNode& node);
