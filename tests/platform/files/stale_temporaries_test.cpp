/*
 * Checks two clean-ups of a store folder. removeStaleTemporaries deletes leftovers named
 * ".<target>.tmp-<six letters or digits>" and returns how many it deleted. It deletes only plain
 * files that are over about a minute old and that no live process still holds; folders, links and
 * anything inside sub-folders stay. finishInterruptedSets completes a four-file set whose writer
 * died after moving at least one member into place, using only temporaries carrying that writer's
 * tag. Every test builds its files in a fresh "store" folder and back-dates them with age(), so
 * only the rule under test decides what survives.
 */
#include "platform/files/files.h"
#include "platform/files/files_internal.h"

#include "tests/platform/support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrilo::platform {
namespace {

using test::readText;
using test::writeText;

class StaleTemporaries : public test::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        folder = root / "store";
        // Every test works in this one folder, so listings see only what the test made.
        std::filesystem::create_directory(folder);
    }

    // Gives `path` a modification time `age` in the past (without following a link).
    static void age(const std::filesystem::path& path, std::chrono::seconds age) {
        // Both access and modification times are set to now minus `age`, in whole seconds.
        // AT_SYMLINK_NOFOLLOW makes a link carry the age itself while its target keeps its own
        // times.
        const timespec when{std::time(nullptr) - static_cast<std::time_t>(age.count()), 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }

    std::filesystem::path folder;
};

// Every name is written as an hour-old file that no process holds; only our exact temporary pattern
// may go.
TEST_F(StaleTemporaries, OnlyOurTemporaryNamesAreRemoved) {
    // The last name holds ".tmp-" twice. Only the final ".tmp-abcdef" is the marker, and its
    // target is ".style.tmp-b.json", so it still matches.
    const std::vector<std::string> ours{
        ".defaults.json.tmp-a1B2c3", ".looks.json.tmp-ZZZZZZ", ".x.tmp-000000",
        ".style.tmp-b.json.tmp-abcdef", // a target whose own name holds the marker
    };
    // Each of these differs from the pattern in one way: not hidden, a tag of the wrong length or
    // with a non-alphanumeric byte, text after the tag, a different case or separator, an empty or
    // missing target, or no tag at all.
    const std::vector<std::string> others{
        "defaults.json",
        "defaults.json.tmp-a1B2c3",   // not hidden
        ".defaults.json.tmp-a1B2c",   // five random characters
        ".defaults.json.tmp-a1B2c3d", // seven
        ".defaults.json.tmp-a1B2c!",  // not a letter or digit
        ".defaults.json.tmp-a1B2c3.bak",
        ".defaults.json.TMP-a1B2c3",
        ".defaults.json-tmp-a1B2c3",
        ".tmp-a1B2c3",  // no target name
        "..tmp-a1B2c3", // an empty target name
        "...tmp-a1B2c3",
        ".defaults.json.broken-20260101-000000",
        "tmp-a1B2c3",
        ".defaults.json.tmp-",
    };
    for (const auto& name : ours)
        writeText(folder / name, "partial");
    for (const auto& name : others)
        writeText(folder / name, "keep " + name);
    // Back-dating everything by an hour rules out freshness as the reason a name survives.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        age(entry.path(), std::chrono::hours(1));

    EXPECT_EQ(removeStaleTemporaries(folder), ours.size());

    // namesIn is compared with a sorted list, so the survivors are checked as a set. Reading each
    // one back then shows it was not rewritten.
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder), expected);
    for (const auto& name : others)
        EXPECT_EQ(readText(folder / name), "keep " + name);
}

// A folder and a link named like temporaries, and a file inside that folder, are all old enough.
// None may go, and nothing may be deleted through the link into the user's file outside.
TEST_F(StaleTemporaries, FoldersLinksAndSubFoldersAreNotTouched) {
    std::filesystem::create_directory(folder / ".dir.tmp-abcdef");
    writeText(folder / ".dir.tmp-abcdef" / ".inner.tmp-abcdef", "inside a folder");
    writeText(root / "outside.txt", "the user's file");
    std::filesystem::create_symlink(root / "outside.txt", folder / ".link.tmp-abcdef");
    age(folder / ".dir.tmp-abcdef" / ".inner.tmp-abcdef", std::chrono::hours(1));
    age(folder / ".dir.tmp-abcdef", std::chrono::hours(1));
    age(folder / ".link.tmp-abcdef", std::chrono::hours(1));
    age(root / "outside.txt", std::chrono::hours(1));

    EXPECT_EQ(removeStaleTemporaries(folder), 0u);

    EXPECT_EQ(readText(folder / ".dir.tmp-abcdef" / ".inner.tmp-abcdef"), "inside a folder");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / ".link.tmp-abcdef"));
    EXPECT_EQ(readText(root / "outside.txt"), "the user's file");
}

TEST_F(StaleTemporaries, AFreshUnlockedTemporaryIsKeptUntilItIsAMinuteOld) {
    // Its writer may have created it this instant and not locked it yet.
    const auto file = folder / ".defaults.json.tmp-fresh1";
    writeText(file, "partial");
    EXPECT_EQ(removeStaleTemporaries(folder), 0u);
    EXPECT_TRUE(std::filesystem::exists(file));

    // At 61 seconds the same unheld file is past the minute threshold and is deleted.
    age(file, std::chrono::seconds(61));
    EXPECT_EQ(removeStaleTemporaries(folder), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(StaleTemporaries, AHeldTemporaryIsKeptHoweverOld) {
    std::filesystem::path temporary;
    // createTemporaryBeside returns an open descriptor and sets `temporary` to the path it made.
    // While that descriptor stays open, the file counts as held.
    const int fd = detail::createTemporaryBeside(folder / "defaults.json", temporary);
    ASSERT_GE(fd, 0);
    age(temporary, std::chrono::hours(48));

    EXPECT_EQ(removeStaleTemporaries(folder), 0u);
    EXPECT_TRUE(std::filesystem::exists(temporary));

    ::close(fd);
    // Closing the descriptor releases it, so the same 48-hour-old file is now deleted and the
    // folder is left empty.
    EXPECT_EQ(removeStaleTemporaries(folder), 1u);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
}

TEST_F(StaleTemporaries, ATemporaryOfAKilledWriterIsRemoved) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child plays a writer: it creates a temporary, writes part of it, reports 'y' or 'n' down
    // the pipe and waits to be killed. This way the parent knows the file exists and is held
    // before it checks.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::filesystem::path temporary;
        const int fd = detail::createTemporaryBeside(folder / "styles.json", temporary);
        const char state = fd >= 0 && detail::writeAll(fd, "half of a style") == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &state, 1);
        ::pause(); // killed while writing
        ::_exit(0);
    }
    ::close(ready[1]);
    char state = 'n';
    // Blocks until the child has sent its byte, so the folder is never listed before the temporary
    // exists.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(state, 'y');
    const auto names = namesIn(folder);
    ASSERT_EQ(names.size(), 1u);
    age(folder / names[0], std::chrono::minutes(5));

    EXPECT_EQ(removeStaleTemporaries(folder), 0u) << "the writer is still alive";

    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping the child makes sure it is gone and its descriptors are closed before the next
    // clean-up runs. Without the wait, the file could still count as held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(removeStaleTemporaries(folder), 1u);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
}

TEST_F(StaleTemporaries, AMissingFolderIsFine) {
    // A missing folder and a path that is a regular file both give 0, and the file keeps its
    // contents.
    EXPECT_EQ(removeStaleTemporaries(root / "absent"), 0u);
    writeText(root / "file", "x");
    EXPECT_EQ(removeStaleTemporaries(root / "file"), 0u);
    EXPECT_EQ(readText(root / "file"), "x");
}

// A set of four files "<base>-a.png" … "<base>-d.txt", as createExclusiveSet moves it into place: in
// this order, after every temporary (".<name>.tmp-<tag>", one tag for the set) is written.
class InterruptedSets : public StaleTemporaries {
protected:
    // The four members in the order they are moved; finishInterruptedSets is given this same list.
    static constexpr std::string_view kSuffixes[4] = {"-a.png", "-b.png", "-c.png", "-d.txt"};

    std::filesystem::path member(const std::string& base, std::size_t i) const {
        return folder / (base + std::string(kSuffixes[i]));
    }
    std::filesystem::path temporaryOf(const std::string& base, std::size_t i, std::string_view tag) const {
        // The temporary name of member i for a writer whose set carries `tag`.
        return detail::temporaryBeside(member(base, i), tag);
    }
    // What a writer killed with `written` temporaries and `moved` of them in place leaves.
    void leave(const std::string& base, std::string_view tag, std::size_t written, std::size_t moved,
               const std::string& content) {
        // Example: written 4 and moved 1 leaves "shot-a.png" as a finished member and temporaries
        // for b, c and d. Each file holds "<content> i", so a test can tell which temporary ended
        // up where.
        for (std::size_t i = 0; i < written; ++i)
            writeText(i < moved ? member(base, i) : temporaryOf(base, i, tag),
                      content + " " + std::to_string(i));
    }
    std::size_t finish() { return finishInterruptedSets(folder, kSuffixes); }
};

struct KilledWriterCase {
    const char* name;
    std::size_t written; // temporaries written before the first move
    std::size_t moved;
    std::size_t finished; // files the next start moves into place
};

class KilledSetWriter : public InterruptedSets, public ::testing::WithParamInterface<KilledWriterCase> {};

TEST_P(KilledSetWriter, LeavesAWholeSetOrNoneOfIt) {
    const KilledWriterCase c = GetParam();
    leave("shot", "tag001", c.written, c.moved, "shot");

    EXPECT_EQ(finish(), c.finished);

    std::size_t inPlace = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!std::filesystem::exists(member("shot", i))) continue;
        ++inPlace;
        EXPECT_EQ(readText(member("shot", i)), "shot " + std::to_string(i));
    }
    // A set is all or nothing: once any member was moved, every member is in place, and if none
    // was moved, none is.
    EXPECT_EQ(inPlace, c.moved > 0 ? 4u : 0u);
    // What was never moved stays for the stale cleaner.
    EXPECT_EQ(namesIn(folder).size(), c.moved > 0 ? 4u : c.written);
}

// Example: "afterTheFirstMove" has 4 temporaries with 1 moved, so 3 are moved now. "whileWriting"
// has 2 written and none moved, so both temporaries stay.
INSTANTIATE_TEST_SUITE_P(Moments, KilledSetWriter,
                         ::testing::Values(KilledWriterCase{"whileWriting", 2, 0, 0},
                                           KilledWriterCase{"beforeTheFirstMove", 4, 0, 0},
                                           KilledWriterCase{"afterTheFirstMove", 4, 1, 3},
                                           KilledWriterCase{"beforeTheLastMove", 4, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterruptedSets, ASetWhoseWriterIsAliveIsLeftToIt) {
    leave("shot", "tag001", 3, 2, "shot");
    std::filesystem::path temporary;
    // This overload takes the set's tag, so the held file is the writer's own temporary for member
    // d. Keeping it open stands for a writer that is still alive.
    const int fd = detail::createTemporaryBeside(member("shot", 3), "tag001", temporary);
    ASSERT_GE(fd, 0);

    EXPECT_EQ(finish(), 0u);
    // Member c is not moved even though its temporary exists, since the set's writer still holds
    // part of it.
    EXPECT_FALSE(std::filesystem::exists(member("shot", 2)));

    ::close(fd);
    // With the descriptor closed, c and d are moved and the folder holds just the four members.
    EXPECT_EQ(finish(), 2u);
    EXPECT_EQ(namesIn(folder).size(), 4u);
}

TEST_F(InterruptedSets, AnEarlierWritersTemporariesAreNotMixedIn) {
    // Two writers took the same name: the first died before moving anything, the second half-way.
    leave("shot", "old001", 4, 0, "old");
    leave("shot", "new001", 4, 2, "new");

    // Only the two "new001" temporaries are moved, finishing the set whose first members are
    // already in place. The four "old001" temporaries are left untouched.
    EXPECT_EQ(finish(), 2u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(readText(member("shot", i)), "new " + std::to_string(i));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::filesystem::exists(temporaryOf("shot", i, "old001"))) << i;
}

TEST_F(InterruptedSets, AUsersFilesAreNotTouched) {
    // A set with a member the user removed, and other files beside it.
    leave("kept", "tag001", 4, 4, "kept");
    std::filesystem::remove(member("kept", 1));
    writeText(folder / "notes-a.png", "the user's");

    // With no temporaries, a set missing a member is not rebuilt and nothing is deleted.
    // "notes-a.png" is not treated as part of any set.
    EXPECT_EQ(finish(), 0u);
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"kept-a.png", "kept-c.png", "kept-d.txt", "notes-a.png"}));
    // A missing folder also gives 0.
    EXPECT_EQ(finishInterruptedSets(root / "absent", kSuffixes), 0u);
}

} // namespace
} // namespace tavrilo::platform
