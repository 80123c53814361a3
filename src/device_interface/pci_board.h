#pragma once

#include <array>
#include <cstdint>

#include "device_interface/board.h"
#include "device_interface/export.h"

// A board on the PCI bus. Its base addresses are 32-bit bus addresses, of ports or of memory.
class TOV_EXPORT dqPCIBoard : public dqBoard {
 public:
  static constexpr int kBaseAddressCount = 6;
  using BaseAddresses = std::array<std::uint32_t, kBaseAddressCount>;

  explicit dqPCIBoard(int board_type = 0, const BaseAddresses& base_addresses = {})
      : dqBoard(board_type), base_addresses_(base_addresses) {}

  int PCIBoardType() const { return board_type_; }

  // `index` must be from 0 to 5.
  std::uint32_t GetBaseAddr(int index) const { return base_addresses_[index]; }
  using dqBoard::BaseAddr;
  // 0 for any other index.
  std::uint32_t BaseAddr(int index) const override {
    return index >= 0 && index < kBaseAddressCount ? base_addresses_[index] : 0;
  }

  int SlotNum() const override { return slot_; }
  int BridgeSlotNum() const { return bridge_slot_; }
  int BusNo() const { return bus_; }
  int SlotChanged() const { return slot_changed_; }
  int BusNum() const override { return bus_; }
  std::uint8_t DevNum() const override { return device_; }

  void SetLocation(int slot, int bus, std::uint8_t device) {
    slot_ = slot;
    bus_ = bus;
    device_ = device;
  }

 protected:
  BaseAddresses base_addresses_;
  int slot_ = 0;
  int bridge_slot_ = 0;
  int bus_ = 0;
  int slot_changed_ = 0;
  std::uint8_t device_ = 0;
};

// A PCI board behind an AMCC controller, with its registers in port space.
class TOV_EXPORT dqPCIBoardAMC : public dqPCIBoard {
 public:
  using dqPCIBoard::dqPCIBoard;
  ~dqPCIBoardAMC() override {}
};

// A PCI board behind a PLX bridge, with its registers mapped into memory. They cannot be read back,
// so the device library keeps images of them.
class TOV_EXPORT dqPCIBoardPLXMemMapped : public dqPCIBoard {
 public:
  using dqPCIBoard::dqPCIBoard;

  void* BaseReg() const { return base_reg_; }
  void BaseReg(void* registers) { base_reg_ = registers; }
  std::uint32_t GetIntEnableImage() const { return int_enable_image_; }
  void SetIntEnableImage(std::uint32_t image) { int_enable_image_ = image; }
  std::uint32_t GetHdwConfigImage() const { return hdw_config_image_; }
  void SetHdwConfigImage(std::uint32_t image) { hdw_config_image_ = image; }
  std::uint32_t GetMemSizeImage() const { return mem_size_image_; }
  void SetMemSizeImage(std::uint32_t image) { mem_size_image_ = image; }
  virtual void ResetPCIControlRegisters() {}

 private:
  void* base_reg_ = nullptr;
  std::uint32_t int_enable_image_ = 0;
  std::uint32_t hdw_config_image_ = 0;
  std::uint32_t mem_size_image_ = 0;
};

// The JovarkKx group. Its models share their board types, so the board has to say which it is.
class TOV_EXPORT dqJovarkKx : public dqPCIBoardPLXMemMapped {
 public:
  using dqPCIBoardPLXMemMapped::dqPCIBoardPLXMemMapped;

  virtual bool IsJovarkKo() const { return false; }
};

// The register object of a Glumar board.
class TOV_EXPORT dqGlumarRegisters : public dqRegisterObject {
 public:
  virtual std::uint32_t ADCFifo() const = 0;
  virtual void WriteTrigger(std::uint32_t value) = 0;
  virtual void WriteADCFifo(std::uint32_t value) = 0;
  virtual void WriteADCMux(std::uint32_t value) = 0;
  virtual void WriteDACCtrl(std::uint32_t value) = 0;
};

// A Glumar board with images of its four control registers. Setting an image writes the register.
class TOV_EXPORT dqGlumar : public dqPCIBoardAMC {
 public:
  dqGlumar(int board_type, const BaseAddresses& base_addresses, dqGlumarRegisters& registers)
      : dqPCIBoardAMC(board_type, base_addresses) {
    dev_driver_ = &registers;
  }

  std::uint32_t GetTriggerImage() const { return trigger_image_; }
  void SetTriggerImage(std::uint32_t image) { Registers().WriteTrigger(trigger_image_ = image); }
  // Asks the register object, not the image.
  std::uint32_t GetADCFifoImage() const { return Registers().ADCFifo(); }
  void SetADCFifoImage(std::uint32_t image) { Registers().WriteADCFifo(adc_fifo_image_ = image); }
  std::uint32_t GetADCMuxImage() const { return adc_mux_image_; }
  void SetADCMuxImage(std::uint32_t image) { Registers().WriteADCMux(adc_mux_image_ = image); }
  std::uint32_t GetDACCtrlImage() const { return dac_ctrl_image_; }
  void SetDACCtrlImage(std::uint32_t image) { Registers().WriteDACCtrl(dac_ctrl_image_ = image); }

 private:
  dqGlumarRegisters& Registers() const { return static_cast<dqGlumarRegisters&>(*DevDriver()); }

  std::uint32_t trigger_image_ = 0;
  std::uint32_t adc_fifo_image_ = 0;
  std::uint32_t adc_mux_image_ = 0;
  std::uint32_t dac_ctrl_image_ = 0;
};
