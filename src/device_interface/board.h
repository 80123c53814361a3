#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "device_interface/device_library.h"
#include "device_interface/dq_string.h"
#include "device_interface/err_result.h"
#include "device_interface/export.h"
#include "device_interface/object.h"

class dqAI;
class dqAO;

// What the host utility keeps with a board. Calibration knows only its first value.
class TOV_EXPORT BriselData {
 public:
  BriselData() : BriselData(0, 0, 0, 0, 0) {}
  BriselData(int use_default, int second, int third, int fourth, int fifth)
      : use_default_(use_default), host_values_{second, third, fourth, fifth} {}

  int UseDefault() const { return use_default_; }
  void UseDefault(int use_default) { use_default_ = use_default; }

 protected:
  int use_default_;
  std::array<int, 4> host_values_;
};

// Base of the objects through which the device library reaches a board's registers.
class TOV_EXPORT dqRegisterObject : public dqObject {};

// One board or device. The flat functions find it by its UserNum for as long as it lives.
//
// Every operation on the hardware renews Err(), and one that the board lacks reports error 41. The
// const queries and Delay leave Err() alone.
class TOV_EXPORT dqBoard : public dqObject {
 public:
  dqBoard() : dqBoard(0) {}
  explicit dqBoard(int board_type, std::uint32_t base_address = 0x300, int irq_line = 5,
                   int io_space = 10, int id = 1);
  ~dqBoard() override;

  // Single conversions, in raw counts.
  virtual const dqErrResult& AIn(int channel, int range, std::uint16_t* value);
  virtual const dqErrResult& AOut(int channel, int range, std::uint16_t code);
  // The codes to drive an output with while its offset and its gain are trimmed.
  virtual std::uint16_t DACOffsetCalCode(int range);
  virtual std::uint16_t DACGainCalCode(int range);
  virtual const dqErrResult& TIn(int channel, int scale, float* temperature, int options);
  // The output code nearest to `value`, which is in volts or, on a current range, in milliamps.
  virtual const dqErrResult& FromEngUnits(int range, float value, std::uint16_t* code);

  virtual std::uint32_t BaseAddr() const { return base_address_; }
  // Only a PCI board has more than address 0.
  virtual std::uint32_t BaseAddr(int index) const { return index == 0 ? base_address_ : 0; }
  virtual dqErrResult& Err() { return err_; }

  // Ports and registers, at absolute addresses.
  virtual const dqErrResult& Hout(std::uint32_t port, std::uint8_t value);
  virtual std::uint8_t Hin(std::uint32_t port);
  virtual const dqErrResult& Houtw(std::uint32_t port, std::uint16_t value);
  virtual std::uint16_t Hinw(std::uint32_t port);
  virtual const dqErrResult& Rout(std::uint32_t address, std::uint8_t value);
  virtual std::uint8_t Rin(std::uint32_t address);
  virtual const dqErrResult& Routw(std::uint32_t address, std::uint16_t value);
  virtual std::uint16_t Rinw(std::uint32_t address);
  virtual const dqErrResult& Routdw(std::uint32_t address, std::uint32_t value);
  virtual std::uint32_t Rindw(std::uint32_t address);
  // Points into a PCMCIA card's attribute memory. Null on any other board.
  virtual std::uint8_t* AttributeMemPtr(std::uint32_t /*offset*/) { return nullptr; }

  // Where the board sits. Slot -1 is none.
  virtual int SlotNum() const { return 0; }
  virtual int BusNum() const { return 0; }
  virtual std::uint8_t DevNum() const { return 0; }

  // The converters. Without one, its object is null and its figures are 0.
  dqAI* AI() const { return ai_.get(); }
  dqAO* AO() const { return ao_.get(); }
  virtual unsigned AIBitness() const;
  virtual unsigned AOBitness() const;
  virtual unsigned AINumChans() const;
  virtual unsigned AONumChans() const;
  // The number of inputs when they are wired single-ended.
  virtual unsigned AISEChanCount() const { return AINumChans(); }

  // The factors with which the device library corrects the data of a board that has no pots.
  virtual std::uint16_t AISfwCalFactor(int index);
  virtual std::uint16_t AOSfwCalFactor(int index);
  virtual const dqErrResult& SetAISfwCalFactors(const long* factors, int count);
  virtual const dqErrResult& SetAOSfwCalFactors(const long* factors, int count);
  virtual const dqErrResult& SetCompAIData(int on);
  // Reloads the input factors from the card.
  virtual const dqErrResult& UpdateAICalFactors();

  // Scans, with the arguments of dqAInScan. Stopping is harmless when none runs.
  virtual const dqErrResult& AInScan(int low_channel, int high_channel, long count, long* rate,
                                     int range, std::uint16_t* buffer, int options);
  virtual const dqErrResult& GetSubSystemStatus(int subsystem, int& status, unsigned long& count,
                                                long& index);
  virtual const dqErrResult& StopSubSystemBackground(int subsystem);

  // Device memory, by byte address. Both return the number of bytes moved.
  virtual int MemRead(int /*type*/, int /*address*/, std::uint8_t* /*bytes*/, int /*count*/) {
    return ClearedUnsupported(0);
  }
  virtual int MemWrite(int /*type*/, int /*address*/, const std::uint8_t* /*bytes*/,
                       int /*count*/) {
    return ClearedUnsupported(0);
  }
  virtual int MinMemAddr() const { return 0; }
  virtual int MaxMemAddr() const { return -1; }

  // What dqGetConfig and dqSetConfig reach: the items given to DefineItem, and no others.
  virtual const dqErrResult& GetConfig(int info_type, int device, int item, int* value);
  virtual const dqErrResult& SetConfig(int info_type, int device, int item, int value);

  virtual void Delay(std::uint32_t microseconds);

  // Calibration hardware.
  virtual int SetCALOutput(int /*selector*/) { return Unsupported(dq::kErrNotSupported); }
  virtual int CalTableType() const { return -1; }
  virtual int SetCalTableType(int /*type*/) { return Unsupported().ErrNo(); }
  virtual int ReadCalDacVoltRef(float* /*volts*/) { return Unsupported().ErrNo() != 0; }
  virtual void StoreCalDacVoltRef(float /*volts*/) { ClearedUnsupported(); }

  // Identity.
  virtual int SerialNo() const { return 0; }
  virtual int SetSerialNo(unsigned /*number*/) { return 0; }
  virtual int UsbSerialNo() const { return 0; }
  virtual int GetMfgSerialNo(unsigned /*index*/) const { return 0; }
  virtual int SetMfgSerialNo(unsigned /*index*/, unsigned /*number*/) { return 0; }
  virtual const dqErrResult& GetMfgSerialNo(char* /*text*/, int /*size*/) { return Unsupported(); }
  virtual const dqErrResult& SetMfgSerialNo(const char* /*text*/, int /*size*/) {
    return Unsupported();
  }
  virtual const dqErrResult& GetDeviceId(char* /*text*/, int /*size*/) { return Unsupported(); }
  virtual const dqErrResult& SetDeviceId(const char* /*text*/, int /*size*/) {
    return Unsupported();
  }
  virtual int FirmwareVersion(int /*processor*/) const { return 0; }
  virtual int FPGAVersion() const { return 0; }

  // The connection to the device.
  virtual void* GetBoardHandle() const { return nullptr; }
  virtual const dqErrResult& GetInterfacePath(char* /*text*/, int /*size*/) {
    return Unsupported();
  }
  virtual int GetInputReportByteLength() const { return 0; }
  virtual int GetOutputReportByteLength() const { return 0; }
  virtual int GetControllerBdNum() const { return 0; }
  virtual int SetControllerBdNum(unsigned /*number*/) { return 0; }
  virtual int PortNum() const { return 0; }
  virtual void SetPortNum(int /*port*/) {}
  virtual const dqErrResult& ClaimDevice() { return Unsupported(); }
  virtual const dqErrResult& ResetDevice() { return Unsupported(); }
  virtual int ProgramDevice() { return Unsupported().ErrNo() != 0; }
  virtual int Login(const char* /*user*/, const char* /*password*/) {
    return ClearedUnsupported().ErrNo();
  }
  virtual void LogOut() { ClearedUnsupported(); }

  // Pacers, interrupts and timing.
  virtual int ADCPacerShared() const { return 0; }
  virtual int DACPacerShared() const { return 0; }
  virtual int ADCPacerOut() const { return -1; }
  virtual int DACPacerOut() const { return -1; }
  virtual int EnableADCPacerOut(int /*on*/) { return Unsupported().ErrNo(); }
  virtual int EnableDACPacerOut(int /*on*/) { return Unsupported().ErrNo(); }
  virtual int EnableBoardInts() { return -1; }
  virtual int DisableBoardInts() { return -1; }
  virtual int DelayCount() const { return 0; }
  virtual void SetDelayCount(int /*count*/) {}
  virtual int StatVal(unsigned /*index*/) const { return 0; }
  virtual void SetStatVal(unsigned /*index*/, unsigned /*value*/) {}

  // Digital ports and relays.
  virtual int DigitalIOEnabled() const { return -1; }
  virtual int EnableDigitalIO(int /*on*/) { return dq::kErrNotConfigurable; }
  virtual int GetDigitalAlarmMask() { return Unsupported(0); }
  virtual int SetDigitalAlarmMask(unsigned /*mask*/) { return Unsupported(dq::kErrNotSupported); }
  virtual int GetFilterTime() { return Unsupported(-1); }
  virtual void SetFilterTime(int /*time*/) { Unsupported(); }
  virtual int GetOpenPortLevel() { return Unsupported(-1); }
  virtual const dqErrResult& SetOpenPortLevel(int /*level*/) { return Unsupported(); }
  virtual int GetRelayLogic() { return Unsupported(-1); }
  virtual const dqErrResult& SetRelayLogic(int /*logic*/) { return Unsupported(); }
  virtual int GetStateRetention() { return Unsupported(-1); }
  virtual void SetStateRetention(int /*on*/) { Unsupported(); }

  // Housekeeping of the stand-alone devices.
  virtual const dqErrResult& BoardTemp(float* /*celsius*/) { return ClearedUnsupported(); }
  virtual const dqErrResult& GetButtonState(int* /*state*/) { return ClearedUnsupported(); }
  virtual const dqErrResult& GetClockTime(std::int64_t* /*time*/) { return ClearedUnsupported(); }
  virtual const dqErrResult& SetClockTime(std::int64_t /*time*/) { return ClearedUnsupported(); }
  virtual int ExternalPowerConnected() { return ClearedUnsupported(0); }
  virtual int GetLoggerPreferences() const { return 0; }
  virtual int LEDPattern() const { return 0; }
  virtual void SetLEDPattern(int /*pattern*/) { Unsupported(); }

  int GetBoardType() const { return board_type_; }
  void SetBoardNumber(int number) { board_number_ = number; }
  int IRQLine() const { return irq_line_; }
  int UsesOskel() const { return uses_oskel_; }
  int GetIOSpace() const { return io_space_; }
  int GetID() const { return id_; }
  // The number for the flat functions. It is not the one that SetBoardNumber stores.
  int GetBoardNumber() const { return user_num_; }
  int UserNum() const { return user_num_; }
  void SetUserNum(int number) { user_num_ = number; }
  int RevID() const { return rev_id_; }
  int IntEdge() const { return int_edge_; }
  int GetCalTimeOut() const { return cal_time_out_; }
  void SetCalTimeOut(int time_out) { cal_time_out_ = time_out; }
  int GetDevInst() const { return dev_inst_; }
  void SetDevInst(int instance) { dev_inst_ = instance; }
  int GetOskelCount() const { return oskel_count_; }
  const char* GetBoardName() const { return board_name_.c_str(); }
  BriselData* BRData() const { return brisel_data_; }
  dqRegisterObject* DevDriver() const { return dev_driver_; }
  int ArchiveReadError() const override { return archive_read_error_; }
  int GetHardwareRev() const { return hardware_rev_; }

  // The rest is for whoever implements a board.

  // Give the board a converter of converters.h: FitAI(bits, channels), FitAO(bits, channels), or
  // FitAI<Subclass>(its arguments). An output's constructor gets the board before the arguments.
  template <class Input = dqAI, class... Arguments>
  Input& FitAI(Arguments&&... arguments) {
    ai_ = std::make_unique<Input>(std::forward<Arguments>(arguments)...);
    return static_cast<Input&>(*AI());
  }
  template <class Output = dqAO, class... Arguments>
  Output& FitAO(Arguments&&... arguments) {
    ao_ = std::make_unique<Output>(*this, std::forward<Arguments>(arguments)...);
    return static_cast<Output&>(*AO());
  }

  // Adds a configuration item, or changes its value.
  void DefineItem(int info_type, int device, int item, int value);

  // An operation ends with one of these two.
  const dqErrResult& Succeed() {
    err_.ClearError();
    return err_;
  }
  const dqErrResult& Fail(int code) {
    err_.SetError(this, code);
    return err_;
  }

 protected:
  int board_type_;
  int board_number_ = 0;
  std::uint32_t base_address_;
  int irq_line_;
  int uses_oskel_ = 0;
  int io_space_;
  int id_;
  int user_num_;
  int rev_id_ = 0;
  int int_edge_ = 0;
  int cal_time_out_ = 0;
  int dev_inst_ = 0;
  int oskel_count_ = 0;
  dqString board_name_;
  BriselData* brisel_data_ = nullptr;
  dqRegisterObject* dev_driver_ = nullptr;
  dqErrResult err_;
  int archive_read_error_ = 0;
  int hardware_rev_ = 0;

 private:
  using ItemKey = std::array<int, 3>;  // Information type, device, item.

  const dqErrResult& Unsupported() { return Fail(dq::kErrNotSupported); }
  const dqErrResult& ClearedUnsupported() {
    err_.ClearError();
    return Unsupported();
  }
  // The same, for an operation that gives `answer` in place of the error result.
  int Unsupported(int answer) {
    Unsupported();
    return answer;
  }
  int ClearedUnsupported(int answer) {
    ClearedUnsupported();
    return answer;
  }

  std::unique_ptr<dqAI> ai_;
  std::unique_ptr<dqAO> ao_;
  std::map<ItemKey, int> items_;
};

// The boards that the device library has installed.
class TOV_EXPORT dqBoardList : public dqObject {
 public:
  int Size() const { return size_; }
  int MaxBoards() const { return 200; }

 protected:
  int size_ = 0;
};

// A PCMCIA card. Its slot number is its socket's.
class TOV_EXPORT dqPCMCIABoard : public dqBoard {
 public:
  explicit dqPCMCIABoard(int board_type = 0, int slot = 0) : dqBoard(board_type), slot_(slot) {}

  int PCMBoardType() const { return board_type_; }
  int SlotNum() const override { return slot_; }

 protected:
  int slot_;
};

// A run of addresses in device memory, both ends included.
struct dqMemoryRange {
  int start = 0;
  int end = 0;
};
