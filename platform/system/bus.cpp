/*
 * Fills the slots for ports and mapped memory with base objects, which drop writes and read all
 * ones.
 */
#include "platform/system/bus.h"

namespace sys {

template <>
Ports*& Slot<Ports>() {
  static Ports empty_bus;
  static Ports* current = &empty_bus;
  return current;
}

template <>
MappedMemory*& Slot<MappedMemory>() {
  static MappedMemory empty_bus;
  static MappedMemory* current = &empty_bus;
  return current;
}

}  // namespace sys
