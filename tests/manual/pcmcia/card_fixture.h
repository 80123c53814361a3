#pragma once

#include <gmock/gmock.h>

#include "framework/system_version.h"
#include "platform/system/version.h"
#include "sim/pcmcia/fendril_card.h"

namespace test {

using Bytes = std::vector<std::uint8_t>;

inline sim::FendrilCardModel EightRanges(int type = 0x3A) { return {"Card", type, 12, 8}; }

constexpr sim::Section kInput = sim::Section::kInput;
constexpr sys::Version kWindows98 = {sys::Version::kWindows9x, 4};
constexpr sys::Version kNt4 = {sys::Version::kNt, 4};
constexpr sys::Version kNt5 = {sys::Version::kNt, 5};

// Makes the library believe in this system for a scope.
class RunningOn {
 public:
  explicit RunningOn(sys::Version version) : system_(version) { ForgetOSVersion(); }
  ~RunningOn() { ForgetOSVersion(); }

 private:
  sys::SystemVersion system_;
  sys::Installed<sys::SystemVersion> installed_{system_};
};

// The data of each field tuple, as a computer finds them. Throws for a damaged chain.
inline std::vector<Bytes> FieldTuples(const sim::AttributeMemory& memory) {
  return sim::Extensions(memory.Chain().value(), 0x56);
}

}  // namespace test
