#pragma once

#include <cstdint>
#include <vector>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "device_interface/export.h"
#include "device_interface/object.h"

// Base of a board's converter objects. A setting that the device lacks reads 0 and is refused with
// error 43.
class TOV_EXPORT dqIODevice : public dqObject {
 public:
  int BackgroundOper() const { return background_oper_; }
  void SetBackgroundOper(int on) { background_oper_ = on; }
  virtual int BackgroundOper(int /*index*/) const { return 0; }
  virtual void SetBackgroundOper(int /*index*/, int /*on*/) {}
  std::uint8_t BulkEndPointAddress() const { return bulk_end_point_; }
  void SetBulkEndPointAddress(std::uint8_t address) { bulk_end_point_ = address; }

  virtual int InBackground() const { return 0; }
  virtual int RecycleMode() const { return 0; }
  virtual int FileCount() const { return 0; }

  virtual int CalStartStep() const { return 1024; }
  virtual int CalStartVal() const { return 0; }
  virtual int CalStep() const { return 2048; }
  virtual void GetCalCoeffs() {}
  virtual int UlvaskAStatVal() const { return 0; }

  // Transfers, in samples.
  virtual int HasFifo() const { return 1; }
  virtual unsigned FifoSize() const { return 0; }
  virtual unsigned PacketSize() const { return 0; }
  virtual unsigned TransferSize() const { return 0; }
  virtual unsigned ISRBufSize() const { return FifoSize(); }
  virtual unsigned ISRPointsPerInterrupt() const { return PacketSize(); }
  virtual unsigned ISRFullBufIntCount() const {
    return TransferSize() == 0 ? 0 : PacketSize() / TransferSize();
  }

  virtual int GetClk1Src() const { return 0; }
  virtual int GetClk2Src() const { return 0; }
  virtual int GetClk3Src() const { return 0; }
  virtual int GetClk4Src() const { return 0; }
  virtual int GetIRQLevel() const { return 0; }
  virtual int GetIntP1() const { return 0; }
  virtual int GetIntP2() const { return 0; }
  virtual int GetWaitState() const { return 0; }
  virtual int GetWaitStateP1() const { return 0; }
  virtual int GetWaitStateP2() const { return 0; }

  virtual int SetClk1Src(int /*source*/) { return dq::kErrNotConfigurable; }
  virtual int SetClk2Src(int /*source*/) { return dq::kErrNotConfigurable; }
  virtual int SetClk3Src(int /*source*/) { return dq::kErrNotConfigurable; }
  virtual int SetClk4Src(int /*source*/) { return dq::kErrNotConfigurable; }
  virtual int SetIRQLevel(int /*level*/) { return dq::kErrNotConfigurable; }
  virtual int SetIntP1(int /*level*/) { return dq::kErrNotConfigurable; }
  virtual int SetIntP2(int /*level*/) { return dq::kErrNotConfigurable; }
  virtual int SetWaitState(int /*on*/) { return dq::kErrNotConfigurable; }
  virtual int SetWaitStateP1(int /*on*/) { return dq::kErrNotConfigurable; }
  virtual int SetWaitStateP2(int /*on*/) { return dq::kErrNotConfigurable; }

 private:
  int background_oper_ = 0;
  std::uint8_t bulk_end_point_ = 0;
};

// A board's analog input. A setting that it lacks reads -1 and ignores what is written.
class TOV_EXPORT dqAI : public dqIODevice {
 public:
  dqAI(unsigned bits, unsigned channels) : bits_(bits), channels_(channels) {}

  unsigned Bitness() const { return bits_; }
  unsigned NumChans() const { return channels_; }

  // The device library calibrates one range itself, or all for -1. Returns an error number.
  virtual unsigned Calibrate(int /*range*/) { return dq::kErrNotSupported; }
  virtual unsigned ATrigCalibrate() { return dq::kErrNotSupported; }
  virtual int GetCalStatus() const { return -1; }
  virtual int GetCalSteps() const { return -1; }
  // Tell the device library that the coefficients on the board are new: the first is for device
  // memory, the second for the calibration memory of a PCI board.
  virtual void ReloadCalCoefficients() {}
  virtual void CalibrationChanged() {}

  // 1 is single-ended, 0 differential.
  virtual unsigned GetSingleEnded() const { return kNoMode; }
  virtual int SetSingleEnded(unsigned /*mode*/) { return 0; }
  virtual unsigned GetChanInputMode(int /*channel*/) const { return kNoMode; }
  virtual void SetChanInputMode(int /*channel*/, unsigned /*mode*/) {}
  virtual unsigned GetADCInputMode(int /*channel*/) const { return kNoMode; }
  virtual void SetADCInputMode(int /*channel*/, unsigned /*mode*/) {}
  virtual unsigned GetChanBandwidthMode(int /*channel*/) const { return kNoMode; }
  virtual void SetChanBandwidthMode(int /*channel*/, unsigned /*mode*/) {}

  virtual int GetADCTimingMode() const { return -1; }
  virtual void SetADCTimingMode(int /*mode*/) {}
  virtual int GetAveragingCount() const { return -1; }
  virtual void SetAveragingCount(int /*count*/) {}
  virtual int GetSettlingTime() const { return -1; }
  virtual void SetSettlingTime(int /*time*/) {}
  virtual int GetUserSettlingTime() const { return -1; }
  virtual int GetBridgeType() const { return -1; }
  virtual int SetBridgeType(int /*type*/) { return dq::kErrNotSupported; }
  virtual int GetExcitation() const { return -1; }
  virtual int SetExcitation(int /*excitation*/) { return dq::kErrNotSupported; }

  virtual int Bipolar() const { return 0; }
  virtual int Unipolar() const { return 0; }
  virtual int ExtClockType() const { return 0; }
  virtual bool Dithering() const { return false; }

  int RecycleMode() const override { return recycle_mode_; }
  int TotalCount() const { return total_count_; }
  int CurrentCount() const { return current_count_; }
  int FileCount() const override { return file_count_; }
  int ProgGain() const { return prog_gain_; }
  // One switch sets the range of every channel.
  int HardRange(int /*channel*/) const { return hard_range_; }
  void SetHardRange(int /*channel*/, int range) { hard_range_ = range; }
  unsigned ISRBufSize() const override { return isr_buf_size_; }
  unsigned ISRPointsPerInterrupt() const override { return isr_points_; }
  int InBackground() const override { return in_background_; }

 protected:
  static constexpr unsigned kNoMode = static_cast<unsigned>(-1);

  bool HasChannel(int channel) const { return static_cast<unsigned>(channel) < channels_; }

  int recycle_mode_ = 0;
  int total_count_ = 0;
  int current_count_ = 0;
  int file_count_ = 0;
  int prog_gain_ = 0;
  int hard_range_ = 0;
  unsigned isr_buf_size_ = 0;
  unsigned isr_points_ = 0;
  int in_background_ = 0;
  unsigned bits_;
  unsigned channels_;

 public:
  // Cleared to make the device library read the board's coefficients again before it uses them.
  std::uint8_t CalDataValid = 1;
};

// The input of a PCMCIA card whose readings the device library corrects in software.
class TOV_EXPORT dqAI_PCMCIA : public dqAI {
 public:
  using dqAI::dqAI;

  int CompData() const { return comp_data_; }
  virtual void SetCompData(int on) { comp_data_ = on; }
  int CalStartStep() const override { return cal_start_step_; }
  int CalStartVal() const override { return cal_start_val_; }
  int CalStep() const override { return cal_step_; }
  int CalSlope() const { return cal_slope_; }
  int Calibrated() const { return calibrated_; }
  virtual void SetCalibrated(int calibrated) { calibrated_ = calibrated; }

 protected:
  int comp_data_ = 0;
  int cal_start_step_ = 0;
  int cal_start_val_ = 0;
  int cal_step_ = 0;
  int cal_slope_ = 0;
  int calibrated_ = 0;
};

class TOV_EXPORT dqAIGlumar : public dqAI {
 public:
  using dqAI::dqAI;

  unsigned PacketSize() const override { return 256; }
};

class TOV_EXPORT dqAIPCIPLX : public dqAI {
 public:
  using dqAI::dqAI;

  int HasFifo() const override { return 1; }
};

class TOV_EXPORT dqAIHobrinQ : public dqAI {
 public:
  using dqAI::dqAI;

  unsigned GetSingleEnded() const override { return 1; }
};

class TOV_EXPORT dqAILudremA : public dqAI {
 public:
  using dqAI::dqAI;

  unsigned GetSingleEnded() const override { return 1; }
};

class TOV_EXPORT haldenAI : public dqAI {
 public:
  using dqAI::dqAI;

  int GetUserSettlingTime() const override { return user_settling_time_; }
  int GetUserSettlingDivisor() const { return user_settling_divisor_; }
  unsigned GetSingleEnded() const override { return input_mode_ == single_ended_mode_ ? 1 : 0; }

 protected:
  int user_settling_time_ = 0;
  int user_settling_divisor_ = 0;
  int input_mode_ = 0;
  int single_ended_mode_ = 1;
};

// The input of a vox device. Each channel has a configuration byte, with the gain code in bits 0
// and 1 and the input mode in bits 2 and 3. A channel that does not exist is ignored and reads 0.
class TOV_EXPORT voxAIUSBHS : public dqAI {
 public:
  voxAIUSBHS(unsigned bits, unsigned channels)
      : dqAI(bits, channels), scan_config_(channels), channel_config_(channels) {}

  unsigned GetChanInputMode(int channel) const override {
    return HasChannel(channel) ? (channel_config_[channel] >> kModeShift) & kFieldMask : 0;
  }
  void SetChanInputMode(int channel, unsigned mode) override {
    if (HasChannel(channel)) SetField(channel_config_[channel], kModeShift, mode);
  }
  void SetChanGainCode(int channel, unsigned code) {
    if (!HasChannel(channel)) return;
    SetField(scan_config_[channel], kGainShift, code);
    SetField(channel_config_[channel], kGainShift, code);
  }
  // Sends the input modes to the device.
  virtual void ApplyInputModes(int /*low_channel*/, int /*high_channel*/) {}
  // Tells the device library that the coefficients in device memory are new.
  virtual void CalibrationDone() {}

 protected:
  std::vector<std::uint8_t> scan_config_;
  std::vector<std::uint8_t> channel_config_;

 public:
  // Where the coefficient table starts in device memory.
  std::uint32_t CoefBaseAddr = 0;

 private:
  static constexpr int kGainShift = 0;
  static constexpr int kModeShift = 2;
  static constexpr unsigned kFieldMask = 0b11;

  static void SetField(std::uint8_t& config, int shift, unsigned value) {
    config = (config & ~(kFieldMask << shift)) | (value & kFieldMask) << shift;
  }
};

// The input of a vo device. Its operations mean what those of voxAIUSBHS do.
class TOV_EXPORT voAIUSB : public dqAI {
 public:
  voAIUSB(unsigned bits, unsigned channels) : dqAI(bits, channels), input_modes_(channels) {}

  unsigned GetChanInputMode(int channel) const override;
  void SetChanInputMode(int channel, unsigned mode) override;
  virtual void ApplyInputModes(int /*low_channel*/, int /*high_channel*/) {}
  virtual void CalibrationDone() {}

  std::uint32_t CoefBaseAddr = 0;

 private:
  std::vector<unsigned> input_modes_;
};

// A board's analog output.
class TOV_EXPORT dqAO : public dqIODevice {
 public:
  dqAO(dqBoard& board, unsigned bits, unsigned channels)
      : channels_(channels), board_(&board), bits_(bits) {}

  unsigned Bitness() const { return bits_; }
  unsigned NumChans() const { return channels_; }
  virtual int Detected() const { return 1; }
  // The device library calibrates one channel itself. Returns an error number.
  virtual unsigned Calibrate(int /*channel*/) { return board_->Fail(dq::kErrNotSupported).ErrNo(); }

 protected:
  unsigned channels_;
  dqBoard* board_;
  unsigned bits_;
};

class TOV_EXPORT voAOUSB : public dqAO {
 public:
  using dqAO::dqAO;

  int InBackground() const override { return in_background_; }

 protected:
  int in_background_ = 0;
};

class TOV_EXPORT voxAOUSBHS : public dqAO {
 public:
  using dqAO::dqAO;

  virtual int ScanRunning() const { return BackgroundOper(); }
  int InBackground() const override { return ScanRunning(); }
};

// The outputs of the Wilvet devices, which the engines know by their class.
class TOV_EXPORT voAOWilvetA : public voAOUSB {
 public:
  using voAOUSB::voAOUSB;
};

class TOV_EXPORT voAOWilvetB : public voAOUSB {
 public:
  using voAOUSB::voAOUSB;
};

class TOV_EXPORT voxAOWilvetB : public voxAOUSBHS {
 public:
  using voxAOUSBHS::voxAOUSBHS;
};
