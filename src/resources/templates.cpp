#include "resources/templates.h"

#include <map>

namespace resources {
namespace {

constexpr std::vector<ui::DialogTemplate> (*kTables[])() = {
    SelectionDialogs, TrimPages,      SoftwarePages,    NirbelPages,
    ProgressDialogs,  ChannelDialogs, DeviceRunDialogs,
};

}  // namespace

const ui::DialogTemplate& Template(int id) {
  static const auto by_id = [] {
    std::map<int, ui::DialogTemplate> all;
    for (const auto table : kTables) {
      for (const ui::DialogTemplate& layout : table()) all.emplace(layout.id, layout);
    }
    return all;
  }();
  return by_id.at(id);
}

}  // namespace resources
