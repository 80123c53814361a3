#pragma once

#include <cstdint>

#include "device_interface/export.h"

// The device library's numbers and its flat functions.
namespace dq {

// Information types: what a configuration item belongs to.
constexpr int kBoardInfo = 2;
constexpr int kExpansionInfo = 5;
constexpr int kExpansionChannelInfo = 7;

// Items of a board: its switches and jumpers. The device number is 0 unless noted.
constexpr int kItemADRange = 6;  // A range code or a range setting.
constexpr int kItemInputCount = 7;
constexpr int kItemDAC0Reference = 108;
constexpr int kItemDACReference = 109;  // By output channel.
constexpr int kItemDACRange = 114;      // By output channel.
constexpr int kItemInputConfig = 117;
constexpr int kItemInputType = 118;
constexpr int kItemAlternateInputConfig = 149;  // Where kItemInputConfig reads -1.

// Items of a board that steer a calibration inside the device.
constexpr int kItemCalSource = 222;
constexpr int kItemTempCal = 242;  // Written to start it, read for its status word.
constexpr int kItemVoltCal = 267;  // Likewise.
constexpr int kItemVoltCalSteps = 268;
constexpr int kItemTempCalSteps = 269;
constexpr int kItemOutputCal = 299;  // By output channel.

// Items of an expansion board, device 0.
constexpr int kItemBoardGain = 3;
constexpr int kItemExcitationVolts = 103;
constexpr int kItemGainSelect = 108;

// Items of an expansion channel, by its channel number on the parent board.
constexpr int kItemChannelWiring = 101;
constexpr int kItemChannelGain = 104;  // On a sample-and-hold board, 0 is a channel not in use.

// What kItemADRange reads when no switch fixes the range.
constexpr int kRangeNotFixed = -1;
constexpr int kRangeUnipolarOnly = 300;
constexpr int kRangeBipolarOnly = 301;

// Range codes.
constexpr int kEveryRange = -1;  // For dqAI::Calibrate.
constexpr int kBip5Volts = 0;
constexpr int kBip10Volts = 1;
constexpr int kBip2_5Volts = 2;
constexpr int kBip1_25Volts = 3;
constexpr int kBip1Volts = 4;
constexpr int kBip0_625Volts = 5;
constexpr int kBip0_5Volts = 6;
constexpr int kBip0_1Volts = 7;
constexpr int kBip0_05Volts = 8;
constexpr int kBip0_01Volts = 9;
constexpr int kBip0_005Volts = 10;
constexpr int kBip1_67Volts = 11;
constexpr int kBip0_25Volts = 12;
constexpr int kBip0_2Volts = 13;
constexpr int kBip2Volts = 14;
constexpr int kBip20Volts = 15;
constexpr int kBip4Volts = 16;
constexpr int kBip0_312Volts = 17;
constexpr int kBip0_156Volts = 18;
constexpr int kBip0_078Volts = 19;
constexpr int kBip30Volts = 23;
constexpr int kThermocoupleRange = 83;
constexpr int kUni10Volts = 100;
constexpr int kUni5Volts = 101;
constexpr int kUni2_5Volts = 102;
constexpr int kUni2Volts = 103;
constexpr int kUni1_25Volts = 104;
constexpr int kUni1Volts = 105;
constexpr int kUni0_1Volts = 106;
constexpr int kUni0_01Volts = 107;
constexpr int kUni1_67Volts = 109;
constexpr int kUni0_5Volts = 110;
constexpr int kUni0_25Volts = 111;
constexpr int kUni0_2Volts = 112;
constexpr int kUni0_05Volts = 113;
constexpr int kUni4Volts = 114;
constexpr int k4To20Milliamps = 200;
constexpr int k0To20Milliamps = 204;

// Scans.
constexpr int kAnalogInputSubsystem = 1;
constexpr int kScanForeground = 0x8000;  // Raw counts; returns when the buffer is full.
constexpr int kScanBackground = 0x8001;  // Raw counts; returns at once.
constexpr int kScanIdle = 0;
constexpr int kScanRunning = 1;

constexpr int kDeviceMemory = 0;  // The memory type that holds the calibration data.
constexpr int kCelsius = 0;       // A temperature scale.

// Error numbers. The engines hand them on as their own results, so none lies below 30, among the
// engines' codes, or in 0x200 to 0x2FF, which means that the user cancelled.
constexpr int kNoError = 0;
constexpr int kErrBadRange = 30;
constexpr int kErrNotSupported = 41;
constexpr int kErrNotConfigurable = 43;
constexpr int kErrNoSuchBoard = 50;
constexpr int kErrUnknownItem = 51;
constexpr int kErrBadChannel = 52;
constexpr int kErrNotResponding = 53;
constexpr int kErrScanFailed = 54;
constexpr int kErrMemoryAccess = 55;
constexpr int kErrSelfCalOffset = 1009;
constexpr int kErrSelfCalGain = 1010;
constexpr int kErrSelfCalReference = 1011;
constexpr int kErrSelfCalStore = 1012;

constexpr int kErrMsgSize = 256;

}  // namespace dq

// `board_number` is a board's UserNum. Every int result is an error number, which an operation on a
// board also leaves in that board's Err().

// An item that cannot be read leaves `*value` as it was.
TOV_EXPORT int dqGetConfig(int info_type, int board_number, int device, int item, int* value);
TOV_EXPORT int dqSetConfig(int info_type, int board_number, int device, int item, int value);

// With (0, 0) the device library neither prints errors nor stops on them.
TOV_EXPORT int dqErrHandling(int reporting, int stopping);
// `text` has room for dq::kErrMsgSize characters.
TOV_EXPORT int dqGetErrMsg(int code, char* text);

// Counts, rates and buffer indexes are the device library's `long`: 32 bits on its target.
// `*rate` is in hertz, and comes back as the rate that the board could set.
TOV_EXPORT int dqAInScan(int board_number, int low_channel, int high_channel, long count,
                         long* rate, int range, std::uint16_t* buffer, int options);
TOV_EXPORT int dqGetIOStatus(int board_number, short* status, long* count, long* index,
                             int subsystem);
TOV_EXPORT int dqStopIOBackground(int board_number, int subsystem);

// A scan buffer of `count` samples, or null. Freeing null is harmless.
TOV_EXPORT std::uint16_t* dqWinBufAlloc(long count);
TOV_EXPORT int dqWinBufFree(std::uint16_t* buffer);
