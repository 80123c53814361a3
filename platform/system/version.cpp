/*
 * By default the system reports platform kNt with major version 5.
 */
#include "platform/system/version.h"

namespace sys {

template <>
SystemVersion*& Slot<SystemVersion>() {
  static SystemVersion usual;
  static SystemVersion* current = &usual;
  return current;
}

}  // namespace sys
