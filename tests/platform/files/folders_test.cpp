/*
 * Checks that the folder functions build their paths from the XDG environment variables and the
 * home folder given by TempHomeTest, using a variable only when it holds an absolute path. The
 * table cases pair one function with one setting. The pictures cases instead write a
 * user-dirs.dirs file into a private config folder and check how its lines are read. Expected
 * paths that start with "~" are moved onto the test's home before they are compared.
 */
#include "platform/files/files.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrilo::platform {
namespace {

using test::writeText;

// One folder function, one environment setting, and the folder expected. "~" in `expected` stands
// for the test's home folder.
struct FolderCase {
    const char* name;
    // Any of the folder functions that take no arguments, so one table covers the data, config,
    // state, logs and pictures folders.
    std::filesystem::path (*folder)();
    const char* variable;
    // std::nullopt is the case where the variable is given no value, so the default under home is
    // expected.
    std::optional<std::string> value;
    std::string expected;
};

// Lets gtest print a failing case by its name rather than as the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class XdgFolders : public test::TempHomeTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(XdgFolders, FollowAbsoluteVariablesAndIgnoreOthers) {
    const FolderCase& c = GetParam();
    environment.set(c.variable, c.value);
    std::string expected = c.expected;
    // Only a leading "~" is replaced: "~/.config" becomes the home path followed by "/.config",
    // while an absolute expectation such as "/srv/data" stays as written.
    if (expected.rfind("~", 0) == 0) expected = home.string() + expected.substr(1);
    EXPECT_EQ(c.folder().string(), expected);
}

// The logs cases set XDG_STATE_HOME because the logs folder is expected under the state folder.
// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgFolders,
    ::testing::Values(
        FolderCase{"DataDefault", dataHome, "XDG_DATA_HOME", std::nullopt, "~/.local/share"},
        FolderCase{"DataAbsolute", dataHome, "XDG_DATA_HOME", "/srv/data", "/srv/data"},
        FolderCase{"DataRelativeIgnored", dataHome, "XDG_DATA_HOME", "relative/data", "~/.local/share"},
        FolderCase{"DataEmptyIgnored", dataHome, "XDG_DATA_HOME", "", "~/.local/share"},
        FolderCase{"ConfigDefault", configHome, "XDG_CONFIG_HOME", std::nullopt, "~/.config"},
        FolderCase{"ConfigAbsolute", configHome, "XDG_CONFIG_HOME", "/etc/user", "/etc/user"},
        FolderCase{"ConfigRelativeIgnored", configHome, "XDG_CONFIG_HOME", "./cfg", "~/.config"},
        FolderCase{"StateDefault", stateHome, "XDG_STATE_HOME", std::nullopt, "~/.local/state"},
        FolderCase{"StateAbsolute", stateHome, "XDG_STATE_HOME", "/var/state", "/var/state"},
        FolderCase{"StateEmptyIgnored", stateHome, "XDG_STATE_HOME", "", "~/.local/state"},
        FolderCase{"LogsDefault", logsFolder, "XDG_STATE_HOME", std::nullopt, "~/.local/state/Quillet/Logs"},
        FolderCase{"LogsFollowState", logsFolder, "XDG_STATE_HOME", "/var/state", "/var/state/Quillet/Logs"},
        FolderCase{"PicturesDefault", picturesFolder, "XDG_CONFIG_HOME", std::nullopt, "~/Pictures"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

class HomeFolder : public test::TempHomeTest {};

TEST_F(HomeFolder, RelativeHomeFallsBackToThePasswordDatabase) {
    environment.set("HOME", "relative/home");
    const std::filesystem::path found = homeFolder();
    EXPECT_NE(found.string(), "relative/home");
    // The password database may give no home at all, so the rest is checked only when a folder was
    // found. The data folder must then be built on that folder, not on the relative HOME.
    if (!found.empty()) {
        EXPECT_TRUE(found.is_absolute());
        EXPECT_EQ(dataHome(), found / ".local/share");
    }
}

// The contents of user-dirs.dirs and the pictures folder they give. "~" stands for the home folder.
struct PicturesCase {
    const char* name;
    std::string userDirs;
    std::string expected;
};

void PrintTo(const PicturesCase& c, std::ostream* out) { *out << c.name; }

class PicturesFolder : public test::TempHomeTest, public ::testing::WithParamInterface<PicturesCase> {};

TEST_P(PicturesFolder, ComesFromUserDirs) {
    // A private config folder under root, named by XDG_CONFIG_HOME, is where picturesFolder is
    // expected to find user-dirs.dirs.
    const std::filesystem::path config = root / "config";
    std::filesystem::create_directories(config);
    environment.set("XDG_CONFIG_HOME", config.string());
    writeText(config / "user-dirs.dirs", GetParam().userDirs);
    std::string expected = GetParam().expected;
    if (expected.rfind("~", 0) == 0) expected = home.string() + expected.substr(1);
    EXPECT_EQ(picturesFolder().string(), expected);
}

// The cases cover "$HOME" being replaced by the home folder, backslash escapes inside the quotes,
// "#" comment lines and the last of repeated assignments winning. A relative value, an unclosed
// quote, a different key or an empty file all fall back to Pictures under home.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolder,
    ::testing::Values(
        PicturesCase{"HomeRelative", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "~/Bilder"},
        PicturesCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        PicturesCase{"EscapedCharacters", "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "~/My \"Shots\""},
        PicturesCase{"CommentIgnored", "# XDG_PICTURES_DIR=\"/commented\"\nXDG_PICTURES_DIR=\"$HOME/Фото\"\n",
                     "~/Фото"},
        PicturesCase{"LastAssignmentWins",
                     "XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Second\"\n", "~/Second"},
        PicturesCase{"RelativeValueIgnored", "XDG_PICTURES_DIR=\"Pics\"\n", "~/Pictures"},
        PicturesCase{"UnclosedQuoteIgnored", "XDG_PICTURES_DIR=\"$HOME/Broken\n", "~/Pictures"},
        PicturesCase{"OtherKeyOnly", "XDG_PICTURES_DIRECTORY=\"/nope\"\n", "~/Pictures"},
        PicturesCase{"EmptyFile", "", "~/Pictures"}),
    [](const ::testing::TestParamInfo<PicturesCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrilo::platform
