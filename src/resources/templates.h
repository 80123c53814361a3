#pragma once

#include <vector>

#include "platform/ui/dialog_template.h"

namespace resources {

// The template with this identifier. Asking for one that does not exist is a programming error,
// and throws.
const ui::DialogTemplate& Template(int id);

// The tables behind Template, one to a file.
std::vector<ui::DialogTemplate> SelectionDialogs();
std::vector<ui::DialogTemplate> TrimPages();
std::vector<ui::DialogTemplate> SoftwarePages();
std::vector<ui::DialogTemplate> NirbelPages();
std::vector<ui::DialogTemplate> ProgressDialogs();
std::vector<ui::DialogTemplate> ChannelDialogs();
std::vector<ui::DialogTemplate> DeviceRunDialogs();

}  // namespace resources
