#pragma once

#include "app/library/style_library.h"
#include "tests/platform/support/temp_home.h"

#include <string>

namespace tavrilo::test {

// A temporary home whose data folder holds the styles folder, and a library on it.
class LibraryTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        environment.set("XDG_DATA_HOME", (root / "data").string());
    }

    app::StyleLibrary library() const { return app::StyleLibrary(); }

    static std::string styleNamed(const std::string& name, const std::string& params = "{}") {
        return R"({"format": "quillet.style", "version": 2, "name": ")" + name + R"(", "params": )" + params +
               "}\n";
    }

    std::filesystem::path stylesFolder() const { return root / "data" / "Quillet" / "Styles"; }
    std::filesystem::path trashFiles() const { return root / "data" / "Trash" / "files"; }
};

} // namespace tavrilo::test
