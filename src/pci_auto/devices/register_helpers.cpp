#include "pci_auto/devices/register_helpers.h"

#include "platform/system/bus.h"

void dqICCalDevHelper::Outw(std::uint32_t offset, std::uint32_t value) {
  board_->Routw(base_ + offset, static_cast<std::uint16_t>(value));
}

std::uint16_t dqICCalDevHelper::Inw(std::uint32_t offset) { return board_->Rinw(base_ + offset); }

void dqICCalDevHelper::Outdw(std::uint32_t offset, std::uint32_t value) {
  board_->Routdw(base_ + offset, value);
}

std::uint32_t dqICCalDevHelper::Indw(std::uint32_t offset) { return board_->Rindw(base_ + offset); }

void dqMMCalDevHelper::Outw(std::uint32_t offset, std::uint32_t value) {
  sys::Use<sys::MappedMemory>().Store16(base_ + offset, static_cast<std::uint16_t>(value));
}

std::uint16_t dqMMCalDevHelper::Inw(std::uint32_t offset) {
  return sys::Use<sys::MappedMemory>().Load16(base_ + offset);
}

void dqMMCalDevHelper::Outdw(std::uint32_t offset, std::uint32_t value) {
  sys::Use<sys::MappedMemory>().Store32(base_ + offset, value);
}

std::uint32_t dqMMCalDevHelper::Indw(std::uint32_t offset) {
  return sys::Use<sys::MappedMemory>().Load32(base_ + offset);
}
