/*
 * Builds the automatic procedures of the two USB generations, "vox" and "vo", which differ in
 * their method and board classes. AddZunkets appends the rows fitted to internal references, and
 * AddWilvet those calibrated by the device itself. Both append to the caller's vector through Row,
 * and each call adds three rows, so VoxProcedures returns fifteen.
 */
#include <string>

#include "host/procedures/families.h"
#include "sim/self_cal/models.h"
#include "sim/usb/vox_zunket.h"
#include "usb_net_auto/methods.h"

namespace host {
namespace {

using enum sim::Section;

// The model is a std::string because the names are put together at run time. The technician and
// the outcome keep their defaults.
template <class Method>
Procedure Row(const std::string& model, sim::Section section, const char* description,
              const BoardMaker& make_board) {
  return {.model = model,
          .section = section,
          .description = description,
          .make_board = make_board,
          .call = Call<Method>(section),
          .automatic = true};
}

// The model's name ends in its board type.
template <class Method>
void AddWilvet(std::vector<Procedure>& rows, const std::string& name, int type_without_outputs,
               std::unique_ptr<sim::SelfCalBoard> (*make)(int, std::uint32_t)) {
  // Captures by reference, which is sound because the lambda is used only within this call. What
  // the row keeps, the factory pointer and the type, is copied by bind_front, leaving the seed as
  // the one open argument.
  const auto add = [&](int type, sim::Section section, const char* description) {
    rows.push_back(Row<Method>(name + std::to_string(type), section, description,
                               std::bind_front(make, type)));
  };
  // The next type up is the one with outputs. With 208 and the name "WilvetB-vox-" the rows are
  // WilvetB-vox-208 input, WilvetB-vox-209 input and WilvetB-vox-209 output.
  add(type_without_outputs, kInput, "by the device: range by range");
  add(type_without_outputs + 1, kInput, "by the device: range by range");
  add(type_without_outputs + 1, kOutput, "by the device: channel by channel");
}

template <class Method, class Generation>
void AddZunkets(std::vector<Procedure>& rows, const std::string& generation) {
  constexpr char kDescription[] = "automatic: a line fit to internal references";
  rows.push_back(Row<Method>("ZunketA-" + generation, kInput, kDescription, [](std::uint32_t seed) {
    return std::make_unique<sim::VoxZunketA<Generation>>(seed);
  }));
  // The type goes into both the name and the board: "vo" and 153 give "ZunketB-vo-153". It is
  // captured by value, since the loop variable is gone when the maker runs.
  for (const int type : {153, 189}) {
    rows.push_back(Row<Method>("ZunketB-" + generation + "-" + std::to_string(type), kInput,
                               kDescription, [type](std::uint32_t seed) {
                                 return std::make_unique<sim::VoxZunketB<Generation>>(type, seed);
                               }));
  }
}

}  // namespace

// WilvetB exists in both generations with the same type numbers, so the generation in its name
// keeps the rows apart.
std::vector<Procedure> VoxProcedures() {
  std::vector<Procedure> rows;
  AddZunkets<voxUsbCalMethod, voxUSBBoard>(rows, "vox");
  AddWilvet<voxUsbCalMethod>(rows, "WilvetB-vox-", 208, sim::MakeVoxWilvetB);
  AddZunkets<voUsbCalMethod, voUSBBoard>(rows, "vo");
  AddWilvet<voUsbCalMethod>(rows, "WilvetB-vo-", 208, sim::MakeVoWilvetB);
  AddWilvet<voUsbCalMethod>(rows, "WilvetA-", 253, sim::MakeWilvetA);
  return rows;
}

}  // namespace host
