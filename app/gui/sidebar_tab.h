// The sidebar's five tabs. A tab's identity is its raw value, which is also what the stored
// preference "sidebarTab" holds.
#pragma once

#include "app/model/tool_catalogue.h"

#include <QString>

#include <array>
#include <optional>

namespace tavrilo {

// In the order of the tab picker.
enum class SidebarTab { frame, face, makeup, cinema, styles };

namespace sidebar_tabs {

const std::array<SidebarTab, 5>& all();
QString rawValue(SidebarTab tab);
CatalogueTitle title(SidebarTab tab);
// No tab for a text that is not one of the five raw values.
std::optional<SidebarTab> fromRawValue(const QString& rawValue);

} // namespace sidebar_tabs

} // namespace tavrilo
