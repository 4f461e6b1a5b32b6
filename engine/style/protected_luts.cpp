/*
 * Maps a fixed set of bundled colour tables to look numbers from 1, gives each look's title and
 * reads its table from the application's resources. protectedLUT turns a file name, current or
 * older, into that number, with 0 for none. The title and data lookups take the number back, and
 * the data is read from a file named after the title.
 */
#include "engine/style/protected_luts.h"

#include "platform/files/files.h"

#include <array>

namespace qlet::engine {
namespace {

struct ProtectedLUT {
    std::string_view title;
    std::string_view fileName;
    std::string_view olderFileName; // the name older styles used for the same table
};

// Each row's index plus one is its look number, so the row order fixes the numbers.
constexpr std::array<ProtectedLUT, kProtectedLUTCount> kLooks = {{
    {"Red Edy", "Red Edy.cube", "ZT Rec.709.cube"},
    {"Teal Hour", "Teal Hour.cube", "ZT Rec.709 2.cube"},
    {"Amber Log", "Amber Log.cube", "Cine Lut-ecfb560d.cube"},
    {"Portrait Log", "Portrait Log.cube", "Kodak_Portra_400_LOG-82207b95.cube"},
}};

} // namespace

int protectedLUT(std::string_view name) {
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        if (name == kLooks[i].fileName || name == kLooks[i].olderFileName) return static_cast<int>(i) + 1;
    return 0;
}

std::string_view protectedLUTTitle(int look) {
    // Numbers below 1 or past the count give an empty title, which protectedLUTData reads as no
    // look.
    if (look < 1 || look > kProtectedLUTCount) return {};
    return kLooks[static_cast<std::size_t>(look - 1)].title;
}

std::optional<std::string> protectedLUTData(int look) {
    const std::string_view title = protectedLUTTitle(look);
    if (title.empty()) return std::nullopt;
    const auto file = tavrilo::platform::resourcesFolder() / "LUTs" / (std::string(title) + ".cube");
    tavrilo::platform::ReadResult read = tavrilo::platform::readFile(file);
    // A failed read gives nothing, the same as an unknown look.
    if (!read.ok) return std::nullopt;
    return std::move(read.bytes);
}

} // namespace qlet::engine
