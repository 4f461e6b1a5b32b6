// Writes the built-in LUT looks as "<title>.cube" into the folder given (resources/LUTs).
#include "engine/builtin_luts/builtin_luts.h"
#include "engine/style/protected_luts.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_builtin_luts <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A folder that cannot be created is not reported here; it shows up as the first file that
    // cannot be written.
    std::filesystem::create_directories(folder, error);
    for (int look = 1; look <= qlet::engine::kProtectedLUTCount; ++look) {
        const auto path = folder / (std::string(qlet::engine::protectedLUTTitle(look)) + ".cube");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << qlet::engine::bakeBuiltinLut(look);
        // The stream state after the write catches both a file that did not open and a failed
        // write; exit status 1 marks that, 2 a wrong argument count.
        if (!file) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
