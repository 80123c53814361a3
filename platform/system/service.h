#pragma once

#include <utility>

namespace sys {

// The implementation of `Interface` that is in force. Each interface's source file defines its
// slot, filled with what the machine itself offers.
template <class Interface>
Interface*& Slot();

template <class Interface>
Interface& Use() {
  return *Slot<Interface>();
}

// Puts an implementation in force for the length of a scope.
template <class Interface>
class Installed {
 public:
  explicit Installed(Interface& implementation)
      : previous_(std::exchange(Slot<Interface>(), &implementation)) {}
  ~Installed() { Slot<Interface>() = previous_; }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  Interface* previous_;
};

}  // namespace sys
