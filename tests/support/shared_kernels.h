// Where the tests keep the kernels they compile for the software Vulkan device. CTest names one folder
// for the whole run (TAVRILO_TEST_KERNELS), so each kernel text is compiled once per run instead of
// once per test program; a program run by hand keeps a folder of its own, removed when it ends.
// Compiled kernels are named by their text, kernel and compiler, so a kernel from the shared folder
// is the one a cold compile gives; the cold compile and damaged or stale files have tests of their
// own, in folders of their own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tavrilo::test {

inline const std::filesystem::path& sharedKernelsFolder() {
    struct Folder {
        bool own = false;
        std::filesystem::path path;
        Folder() {
            const char* shared = std::getenv("TAVRILO_TEST_KERNELS");
            own = shared == nullptr || *shared == '\0';
            path = own ? std::filesystem::temp_directory_path() /
                             ("tavrilo-test-kernels-" + std::to_string(::getpid()))
                       : std::filesystem::path(shared);
        }
        ~Folder() {
            std::error_code ignored;
            if (own) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

} // namespace tavrilo::test
