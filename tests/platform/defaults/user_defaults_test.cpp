/*
 * Checks UserDefaults, a store of JSON values by key that lives only in memory or is backed by one
 * file, which it writes after changes, on flush() and when it is destroyed. The TempHomeTest
 * fixture supplies the root, home and environment the tests work under; most tests change a store
 * on file() and then open a second store on the same path to see what reached the disk. Typed
 * reads, refused values and keys, the limits on nesting, size and value count, the room kept for
 * own keys and the on-disk marking of data are checked in memory and through reloads. Files the
 * store cannot use are set aside under a new name, and failed writes are reported by writeError()
 * while the changes stay in memory.
 */
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"

#include "tests/platform/support/temp_home.h"
#include "tests/support/bounded_child.h"
#include "tests/support/no_free_descriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace tavrilo::platform {
namespace {

using test::readText;
using test::writeText;
using Value = UserDefaults::Value;

class UserDefaultsTest : public test::TempHomeTest {
protected:
    // A path under the test's root whose folders do not exist yet: tests that put a file there
    // first create them, and the store creates them itself when it writes.
    std::filesystem::path file() const { return root / "config" / "Tavrilo" / "defaults.json"; }
};

TEST_F(UserDefaultsTest, StandardFileLivesInTheConfigFolder) {
    // With no XDG_CONFIG_HOME the file sits under the home's ".config"; once the variable is set,
    // its value replaces that folder.
    EXPECT_EQ(UserDefaults::standardFile(), home / ".config" / "Tavrilo" / "defaults.json");
    environment.set("XDG_CONFIG_HOME", (root / "cfg").string());
    EXPECT_EQ(UserDefaults::standardFile(), root / "cfg" / "Tavrilo" / "defaults.json");
}

// No flush is called: leaving the inner block destroys the store, and that alone must bring every
// change to disk for the second store to read.
TEST_F(UserDefaultsTest, EveryKindSurvivesAReloadWithItsKind) {
    const UserDefaults::Data bytes{0x00, 0x01, 0xfe, 0xff, 0x22, 0x7b};
    Value nested = Value::object();
    nested["list"] = Value::array({Value(1), Value(2.0), Value("three"), Value::binary({0x10, 0x20})});
    nested["inner"] = Value::object({{"flag", false}, {"ratio", 0.1}, {"$data", "not data, a text"}});
    // Keys that begin with "$" are written with an added "$" on disk, so these keys check that the
    // change is undone exactly on reading.
    nested["$$money"] = -7;
    nested["empty"] = Value::object();
    {
        UserDefaults defaults(file());
        ASSERT_TRUE(defaults.set("flag", true));
        ASSERT_TRUE(defaults.set("integer", 5));
        ASSERT_TRUE(defaults.set("double", 5.0));
        // Negative zero must come back with its sign, checked through std::signbit below.
        ASSERT_TRUE(defaults.set("negativeZero", -0.0));
        // The lowest 64-bit integer must come back as an integer, not a double.
        ASSERT_TRUE(defaults.set("large", std::numeric_limits<std::int64_t>::min()));
        ASSERT_TRUE(defaults.set("text", "Привет, \"мир\"\n"));
        ASSERT_TRUE(defaults.setData("data", bytes));
        ASSERT_TRUE(defaults.setData("emptyData", {}));
        ASSERT_TRUE(defaults.set("array", Value::array({Value(true), Value(3), Value("x")})));
        ASSERT_TRUE(defaults.set("nested", nested));
        // A real dictionary that looks like the data form on disk.
        ASSERT_TRUE(defaults.set("lookalike", Value::object({{"$data", "AAEC"}})));
        // A key named "$data" at the file's own level, beside the lookalike one level down.
        ASSERT_TRUE(defaults.set("$data", 1));
    }

    // All reading happens in the constructor; every check below reads from this second store.
    const UserDefaults reloaded(file());

    const auto flag = reloaded.value("flag");
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->is_boolean());
    EXPECT_EQ(reloaded.boolValue("flag"), true);

    const auto integer = reloaded.value("integer");
    ASSERT_TRUE(integer);
    EXPECT_TRUE(integer->is_number_integer());
    // 5 and 5.0 are equal numbers but must keep their kinds: integer here, float for "double".
    EXPECT_FALSE(integer->is_number_float());
    EXPECT_EQ(reloaded.integerValue("integer"), 5);

    const auto real = reloaded.value("double");
    ASSERT_TRUE(real);
    EXPECT_TRUE(real->is_number_float());
    EXPECT_EQ(reloaded.doubleValue("double"), 5.0);
    EXPECT_TRUE(std::signbit(*reloaded.doubleValue("negativeZero")));
    EXPECT_EQ(reloaded.integerValue("large"), std::numeric_limits<std::int64_t>::min());

    EXPECT_EQ(reloaded.stringValue("text"), "Привет, \"мир\"\n");
    EXPECT_EQ(reloaded.dataValue("data"), bytes);
    EXPECT_EQ(reloaded.dataValue("emptyData"), UserDefaults::Data{});

    const auto array = reloaded.arrayValue("array");
    ASSERT_TRUE(array);
    ASSERT_EQ(array->size(), 3u);
    EXPECT_TRUE((*array)[0].is_boolean());
    EXPECT_TRUE((*array)[1].is_number_integer());
    EXPECT_TRUE((*array)[2].is_string());

    const auto dictionary = reloaded.dictionaryValue("nested");
    ASSERT_TRUE(dictionary);
    // Comparing the dumped text compares the whole tree, kinds of numbers and binary values
    // included.
    EXPECT_EQ(dictionary->dump(), nested.dump());
    const Value& list = (*dictionary)["list"];
    EXPECT_TRUE(list[0].is_number_integer());
    EXPECT_TRUE(list[1].is_number_float());
    ASSERT_TRUE(list[3].is_binary());
    EXPECT_EQ(list[3].get_binary(), Value::binary_t({0x10, 0x20}));
    EXPECT_TRUE((*dictionary)["inner"]["$data"].is_string());
    EXPECT_EQ((*dictionary)["$$money"], -7);

    const auto lookalike = reloaded.dictionaryValue("lookalike");
    ASSERT_TRUE(lookalike);
    EXPECT_EQ((*lookalike)["$data"], "AAEC");
    // A dictionary that holds "$data" stays a dictionary, so it has no data value.
    EXPECT_FALSE(reloaded.dataValue("lookalike"));
    EXPECT_EQ(reloaded.integerValue("$data"), 1);
}

// Typed reads: the kind stored, the getter, and the result expected.
struct ReadCase {
    // Shown by PrintTo and used as the case's test name.
    const char* name;
    Value stored;
    // Each expected result is what the matching getter returns; std::nullopt means that getter
    // gives nothing for the stored kind.
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInteger;
    std::optional<double> asDouble;
    std::optional<std::string> asText;
};

// Lets the test framework print a case by its name rather than by its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class TypedReads : public ::testing::TestWithParam<ReadCase> {};

// The rules the cases below hold: a bool only from a boolean or an integer 0 or 1, an integer from
// integers and whole doubles inside the 64-bit range, a double from any number, text only from
// text, and data never from any of these.
TEST_P(TypedReads, ConvertOnlyBetweenNumbersAndFromZeroOrOne) {
    const ReadCase& c = GetParam();
    UserDefaults defaults;
    ASSERT_TRUE(defaults.set("key", c.stored));
    EXPECT_EQ(defaults.boolValue("key"), c.asBool);
    EXPECT_EQ(defaults.integerValue("key"), c.asInteger);
    EXPECT_EQ(defaults.doubleValue("key"), c.asDouble);
    EXPECT_EQ(defaults.stringValue("key"), c.asText);
    EXPECT_FALSE(defaults.dataValue("key"));
}

// The last argument names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedReads,
    ::testing::Values(
        ReadCase{"True", Value(true), true, std::nullopt, std::nullopt, std::nullopt},
        ReadCase{"IntegerOne", Value(1), true, 1, 1.0, std::nullopt},
        ReadCase{"IntegerZero", Value(0), false, 0, 0.0, std::nullopt},
        ReadCase{"IntegerTwo", Value(2), std::nullopt, 2, 2.0, std::nullopt},
        ReadCase{"UnsignedBecomesInteger", Value(std::uint64_t{7}), std::nullopt, 7, 7.0, std::nullopt},
        ReadCase{"WholeDouble", Value(5.0), std::nullopt, 5, 5.0, std::nullopt},
        ReadCase{"DoubleOneIsNoBool", Value(1.0), std::nullopt, 1, 1.0, std::nullopt},
        ReadCase{"FractionalDouble", Value(5.5), std::nullopt, std::nullopt, 5.5, std::nullopt},
        ReadCase{"DoubleBeyondInt64", Value(9223372036854775808.0), std::nullopt, std::nullopt,
                 9223372036854775808.0, std::nullopt},
        ReadCase{"TextFive", Value("5"), std::nullopt, std::nullopt, std::nullopt, "5"},
        ReadCase{"TextTrue", Value("true"), std::nullopt, std::nullopt, std::nullopt, "true"},
        ReadCase{"Array", Value::array({Value(1)}), std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A store built with no path is kept only in memory, so it reports an empty file().
TEST(UserDefaultsMemory, MissingKeysReadAsNothing) {
    UserDefaults defaults;
    EXPECT_FALSE(defaults.contains("absent"));
    EXPECT_FALSE(defaults.value("absent"));
    EXPECT_FALSE(defaults.boolValue("absent"));
    EXPECT_FALSE(defaults.dictionaryValue("absent"));
    EXPECT_TRUE(defaults.file().empty());
}

// Each refused set must return false and leave the earlier 3 in place; the list covers values with
// no JSON form (infinity, NaN), an unsigned number one above the 64-bit signed maximum, text that
// is not UTF-8 or is an overlong encoding, and a null or bad key hidden inside an array or
// dictionary.
TEST(UserDefaultsMemory, UnstorableValuesAreRefusedAndLeaveTheOldValue) {
    UserDefaults defaults;
    ASSERT_TRUE(defaults.set("key", 3));
    const std::vector<std::pair<const char*, Value>> refused{
        {"null", Value()},
        {"infinity", Value(std::numeric_limits<double>::infinity())},
        {"not a number", Value(std::nan(""))},
        {"too large", Value(std::uint64_t{1} << 63)},
        {"bad text", Value(std::string("\xff\xfe"))},
        {"overlong text", Value(std::string("\xc0\xaf"))},
        {"nested null", Value::array({Value(1), Value()})},
        {"bad key", Value::object({{std::string("\xe2\x82"), 1}})},
    };
    for (const auto& [name, value] : refused) {
        EXPECT_FALSE(defaults.set("key", value)) << name;
        EXPECT_EQ(defaults.integerValue("key"), 3) << name;
    }
    // A key that is not valid UTF-8 is refused like a value.
    EXPECT_FALSE(defaults.set(std::string("\x80"), 1));
}

// Setting compares kinds, not only numbers: 5.0 replaces 5 and the stored value becomes a float.
TEST(UserDefaultsMemory, ReplacingAnIntegerWithAnEqualDoubleChangesItsKind) {
    UserDefaults defaults;
    ASSERT_TRUE(defaults.set("key", 5));
    ASSERT_TRUE(defaults.set("key", 5.0));
    EXPECT_TRUE(defaults.value("key")->is_number_float());
}

// The removal is written at the end like a set, so "a" is gone after the reload.
TEST_F(UserDefaultsTest, RemoveIsWrittenThrough) {
    {
        UserDefaults defaults(file());
        defaults.set("a", 1);
        defaults.set("b", 2);
        defaults.remove("a");
    }
    const UserDefaults reloaded(file());
    EXPECT_FALSE(reloaded.contains("a"));
    EXPECT_EQ(reloaded.integerValue("b"), 2);
}

// Opening the store does not create the file, and removing a key that is absent is no change, so
// it writes nothing either.
TEST_F(UserDefaultsTest, NothingIsWrittenUntilSomethingChanges) {
    UserDefaults defaults(file());
    EXPECT_FALSE(std::filesystem::exists(file()));
    defaults.remove("absent");
    EXPECT_FALSE(std::filesystem::exists(file()));

    ASSERT_TRUE(defaults.set("key", Value::array({Value(1), Value("a")})));
    // flush() makes the pending write happen before it returns, so the file exists just after.
    defaults.flush();
    ASSERT_TRUE(std::filesystem::exists(file()));
    // Mark the file: a rewrite would drop the mark.
    writeText(file(), readText(file()) + " ");
    const std::string marked = readText(file());

    // The same array again is no change: nothing is written and the added space survives.
    ASSERT_TRUE(defaults.set("key", Value::array({Value(1), Value("a")})));
    defaults.flush();
    EXPECT_EQ(readText(file()), marked);

    // 1.0 equals 1 but is another kind, so this is a change and the rewrite drops the space.
    ASSERT_TRUE(defaults.set("key", Value::array({Value(1.0), Value("a")})));
    defaults.flush();
    EXPECT_NE(readText(file()), marked);
}

// Broken files: what is on disk at start. Each must be kept aside unchanged and the store start empty.
struct BrokenCase {
    const char* name;
    // Written to file() before the store opens; it must come back byte for byte from the kept
    // copy.
    std::string content;
    const char* reason; // what the warning in the log gives as the cause
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

// Returns `times` copies of `piece`, reserving the whole length once.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A preferences file whose one value is an array of empty arrays ("[[],[],…]") of about `bytes`.
std::string emptyArrays(std::size_t bytes) { return "{\"key\": [[]" + repeated(",[]", bytes / 3) + "]}"; }

// Each case gets a fresh temporary home through the fixture, so kept copies of earlier cases do
// not show up in namesIn().
class BrokenDefaultsFile : public UserDefaultsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDefaultsFile, IsKeptAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(file().parent_path());
    writeText(file(), GetParam().content);

    ::testing::internal::CaptureStderr();
    UserDefaults defaults(file());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("could not be used (") + GetParam().reason + ")"), std::string::npos)
        << log;

    EXPECT_FALSE(defaults.contains("key"));
    // The broken file no longer has its name; the only entry in the folder is the kept copy, named
    // "defaults.json.broken-" followed by a suffix, holding the exact original bytes.
    EXPECT_FALSE(std::filesystem::exists(file()));
    const auto names = namesIn(file().parent_path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("defaults.json.broken-", 0), 0u) << names[0];
    EXPECT_EQ(readText(file().parent_path() / names[0]), GetParam().content);

    // The store works on and writes a new file beside the kept one.
    ASSERT_TRUE(defaults.set("fresh", 1));
    defaults.flush();
    // A new store on the same path reads the fresh file, so the kept copy did not take its place.
    EXPECT_EQ(UserDefaults(file()).integerValue("fresh"), 1);
    EXPECT_EQ(readText(file().parent_path() / names[0]), GetParam().content);
}

// For TooLarge, 9 bytes before the letters and 2 after make the file one byte over kMaxFileBytes.
// OneLevelTooDeep has 256 arrays inside the file's dictionary: 257 levels. IntegerTooLarge is
// 2^63, one above the largest 64-bit signed integer. In OutgrowsTheLimitWhenWrittenBack the 1 +
// 100 + 90001 = 90102 values and 101 levels are within their limits, so only the written size is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDefaultsFile,
    ::testing::Values(
        BrokenCase{"Empty", "", "it is not valid JSON"},
        BrokenCase{"Truncated", "{\"key\": [1, 2", "it is not valid JSON"},
        BrokenCase{"NotJson", "key = 1\n", "it is not valid JSON"},
        // The JSON parser takes a NUL byte for the end of the input: what follows it was never read.
        BrokenCase{"NulAfterTheValue", std::string("{\"key\": 1}\0junk", 15), "it is not valid JSON"},
        BrokenCase{"TopLevelArray", "[1, 2]", "it does not hold a dictionary"},
        BrokenCase{"NullValue", "{\"key\": null}", "it holds an empty (null) value"},
        BrokenCase{"BadBase64", "{\"key\": {\"$data\": \"A===\"}}",
                   "it holds a data value that is not base64 text"},
        BrokenCase{"NonCanonicalBase64", "{\"key\": {\"$data\": \"QR==\"}}",
                   "it holds a data value that is not base64 text"},
        BrokenCase{"DataMarkerNotText", "{\"key\": {\"$data\": 5}}",
                   "it holds a data value that is not base64 text"},
        BrokenCase{"LoneDollarKey", "{\"key\": {\"$x\": 1, \"y\": 2}}",
                   "it holds a dictionary key \u201c$x\u201d with a lone \"$\""},
        BrokenCase{"IntegerTooLarge", "{\"key\": 9223372036854775808}",
                   "it holds an integer above the 64-bit signed range"},
        BrokenCase{"InvalidUtf8", "{\"key\": \"\xff\"}", "it is not valid JSON"},
        // Each level once cost a stack frame in every copy and write: this crashed every start.
        BrokenCase{"NestedVeryDeep", "{\"key\": " + std::string(25000, '[') + std::string(25000, ']') + "}",
                   "it is nested deeper than 256 levels"},
        BrokenCase{"OneLevelTooDeep", "{\"key\": " + std::string(256, '[') + std::string(256, ']') + "}",
                   "it is nested deeper than 256 levels"},
        BrokenCase{"TooLarge", "{\"key\": \"" + std::string(UserDefaults::kMaxFileBytes - 10, 'a') + "\"}",
                   "it is larger than 16 MiB"},
        // Ten megabytes of tiny values once took over 300 MB to read.
        BrokenCase{"MillionsOfValues", emptyArrays(10 << 20), "it holds more than 100000 values"},
        // 180 kB as it is, 18 MB written back with the store's indent: every later change was refused.
        BrokenCase{"OutgrowsTheLimitWhenWrittenBack",
                   "{\"key\": " + std::string(100, '[') + "1" + repeated(",1", 90000) +
                       std::string(100, ']') + "}",
                   "written again it would be larger than 16 MiB"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Two broken files set aside one right after the other must get different names, so the second
// does not replace the first: both contents are found.
TEST_F(UserDefaultsTest, SecondBrokenFileInTheSameSecondDoesNotReplaceTheFirst) {
    std::filesystem::create_directories(file().parent_path());
    writeText(file(), "first broken");
    { UserDefaults first(file()); }
    writeText(file(), "second broken");
    { UserDefaults second(file()); }

    const auto names = namesIn(file().parent_path());
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& name : names)
        contents.push_back(readText(file().parent_path() / name));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken", "second broken"}));
}

// A folder at the file's path cannot be read as a file, so it is moved aside with what it holds,
// and the store writes a new file beside it.
TEST_F(UserDefaultsTest, UnreadablePathIsKeptAsideToo) {
    std::filesystem::create_directories(file()); // a folder where the file should be
    writeText(file() / "inside", "x");

    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.set("key", 1));
    defaults.flush();

    EXPECT_EQ(UserDefaults(file()).integerValue("key"), 1);
    const auto names = namesIn(file().parent_path());
    ASSERT_EQ(names.size(), 2u);
    // The folder kept aside still holds its "inside" file unchanged.
    EXPECT_EQ(readText(file().parent_path() / names[1] / "inside"), "x");
}

TEST_F(UserDefaultsTest, FileThatCannotBeMovedAsideIsNeverOverwritten) {
    // A 240-byte name: the temporary name of a write (12 bytes more) still fits in the file system's
    // 255-byte limit, the name of the kept copy (23 bytes more) does not, so only the move aside fails.
    const std::filesystem::path longFile = root / std::string(240, 'd');
    // Broken JSON, so the store tries to move it aside at start and that move fails.
    writeText(longFile, "broken {");

    UserDefaults defaults(longFile);
    // The change is taken in memory, yet the broken file is never replaced, since it could not be
    // kept aside first.
    EXPECT_TRUE(defaults.set("key", 1));
    EXPECT_EQ(defaults.integerValue("key"), 1);
    EXPECT_EQ(readText(longFile), "broken {");
    EXPECT_EQ(namesIn(root).size(), 2u); // the home folder and the untouched file
}

// `levels` arrays, one inside the other, around `inner`.
Value nested(int levels, Value inner = Value(1)) {
    Value value = std::move(inner);
    for (int i = 0; i < levels; ++i)
        value = Value::array({std::move(value)});
    return value;
}

// With kMaxDepth - 1 arrays inside the file's dictionary, "deepest" reaches exactly kMaxDepth
// levels; the data value needs one array less, since its on-disk dictionary is one more level.
TEST_F(UserDefaultsTest, NestingUpToTheLimitIsStoredAndReadBackDeeperIsRefused) {
    // The file's own dictionary is the first level, and a data value is written as a dictionary.
    const Value deepest = nested(UserDefaults::kMaxDepth - 1);
    const Value deepestData = nested(UserDefaults::kMaxDepth - 2, Value::binary({1, 2}));
    {
        UserDefaults defaults(file());
        ASSERT_TRUE(defaults.set("deepest", deepest));
        ASSERT_TRUE(defaults.set("deepestData", deepestData));
        // One level past the limit for each kind: kMaxDepth arrays, a data value one array deeper,
        // and a dictionary around kMaxDepth - 1 arrays.
        EXPECT_FALSE(defaults.set("deepest", nested(UserDefaults::kMaxDepth)));
        EXPECT_FALSE(defaults.set("deepestData", nested(UserDefaults::kMaxDepth - 1, Value::binary({1}))));
        EXPECT_FALSE(defaults.set("other", Value::object({{"a", nested(UserDefaults::kMaxDepth - 1)}})));
        EXPECT_EQ(defaults.value("deepest"), deepest);
        EXPECT_FALSE(defaults.contains("other"));
    }
    const UserDefaults reloaded(file());
    EXPECT_EQ(reloaded.value("deepest"), deepest);
    EXPECT_EQ(reloaded.value("deepestData"), deepestData);
    // The reload keeps the file as it is: no copy is set aside, so what was stored at the limit
    // also loads.
    EXPECT_EQ(namesIn(file().parent_path()), std::vector<std::string>{"defaults.json"});
}

TEST_F(UserDefaultsTest, AValueThatWouldMakeTheFileTooLargeIsRefused) {
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.set("key", "small"));
    defaults.flush();
    const std::string before = readText(file());

    // Each value alone is as long as the whole file may be, so with its key and the file's braces
    // it cannot fit.
    EXPECT_FALSE(defaults.set("key", std::string(UserDefaults::kMaxFileBytes, 'a')));
    EXPECT_FALSE(defaults.set("other", std::string(UserDefaults::kMaxFileBytes, 'a')));

    EXPECT_EQ(defaults.stringValue("key"), "small");
    EXPECT_FALSE(defaults.contains("other"));
    defaults.flush();
    EXPECT_EQ(readText(file()), before);
    // A refused set is not a failed write: writeError() stays empty.
    EXPECT_TRUE(defaults.writeError().logText().empty());
}

TEST_F(UserDefaultsTest, AFileOfMillionsOfTinyValuesIsRefusedWithinAMemoryBound) {
    std::filesystem::create_directories(file().parent_path());
    // About 3.5 million empty arrays: 10 << 20 bytes divided into 3-byte ",[]" pieces.
    writeText(file(), emptyArrays(10 << 20));
    // The store opens in a child process; exit status 0 means the key was refused and a refusal
    // was reported.
    const auto outcome = tavrilo::test::runInChild(
        [&] {
            const UserDefaults defaults(file());
            return !defaults.contains("key") && !defaults.refusal().logText().empty() ? 0 : 1;
        },
        std::size_t(2) << 30);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    // The child may grow by less than 64 * 1024 kB (64 MiB) while refusing a 10 MiB file.
    EXPECT_LT(outcome.addedKilobytes, 64 * 1024);
}

TEST_F(UserDefaultsTest, WhatIsRefusedIsToldByRefusalWithTheKeyAndTheLimit) {
    UserDefaults defaults(file());
    // refusal() holds the reason for the last refused set, or for the file at start; each new
    // refusal replaces the text before it.
    EXPECT_EQ(defaults.refusal().logText(), "");
    EXPECT_FALSE(defaults.set("long", std::string(UserDefaults::kMaxFileBytes, 'a')));
    EXPECT_EQ(
        defaults.refusal().logText(),
        "The preference \u201clong\u201d was not stored: the preferences file would be larger than 16 MiB.");
    // kMaxValues numbers plus the array itself, beside the file's own dictionary, go past the
    // count a file may hold.
    EXPECT_FALSE(defaults.set("many", Value(std::vector<int>(UserDefaults::kMaxValues, 1))));
    EXPECT_EQ(defaults.refusal().logText(),
              "The preference \u201cmany\u201d was not stored: the preferences file would "
              "hold more than 100000 values.");
    EXPECT_FALSE(defaults.set("null", Value()));
    EXPECT_EQ(defaults.refusal().logText(),
              "The preference \u201cnull\u201d was not stored: it is an empty (null) value.");
    // A store in memory has no file to keep loadable.
    UserDefaults inMemory;
    // The same array is taken in memory: the size and count limits keep a file loadable, and there
    // is none.
    EXPECT_TRUE(inMemory.set("many", Value(std::vector<int>(UserDefaults::kMaxValues, 1))));
    EXPECT_EQ(inMemory.refusal().logText(), "");
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedAndTheNextChangeCarriesIt) {
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.set("saved", 1));
    defaults.flush();
    EXPECT_EQ(defaults.writeError().logText(), "");

    // A regular file where the folder should be: even root cannot write there.
    const std::filesystem::path folder = file().parent_path();
    std::filesystem::remove_all(folder);
    // With a file in place of the folder, the store cannot make its folder or write into it.
    writeText(folder, "in the way");

    ::testing::internal::CaptureStderr();
    // Both sets succeed and are kept in memory; only their writes fail.
    ASSERT_TRUE(defaults.set("lost", 2));
    defaults.flush();
    ASSERT_TRUE(defaults.set("alsoLost", 3));
    defaults.flush();
    const std::string log = ::testing::internal::GetCapturedStderr();

    const std::string error = defaults.writeError().logText();
    EXPECT_NE(error.find(file().string()), std::string::npos) << error;
    EXPECT_NE(error.find("could not be saved"), std::string::npos) << error;
    // One warning for the same reason, however many changes fail.
    ASSERT_NE(log.find(error), std::string::npos) << log;
    // The error text must occur once in the log: a second search past the first match finds
    // nothing.
    EXPECT_EQ(log.find(error, log.find(error) + 1), std::string::npos) << log;
    EXPECT_EQ(defaults.integerValue("lost"), 2);

    // With the folder free again, the next change writes every value kept since the failure,
    // "lost" and "alsoLost" included.
    std::filesystem::remove(folder);
    ASSERT_TRUE(defaults.set("next", 4));
    defaults.flush();
    EXPECT_EQ(defaults.writeError().logText(), "");
    const UserDefaults reloaded(file());
    EXPECT_EQ(reloaded.integerValue("lost"), 2);
    EXPECT_EQ(reloaded.integerValue("alsoLost"), 3);
    EXPECT_EQ(reloaded.integerValue("next"), 4);
}

TEST_F(UserDefaultsTest, AFullDiskIsReportedUntilAWriteSucceeds) {
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.set("saved", 1));
    defaults.flush();
    const std::string before = readText(file());
    {
        // Every write past 16 bytes fails with EFBIG, as on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ would end the process on a write past RLIMIT_FSIZE; with the signal ignored, the
        // write fails instead. Both the limit and the handler are put back before the checks.
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        ASSERT_TRUE(defaults.set("lost", std::string(100, 'x')));
        defaults.flush();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_NE(defaults.writeError().logText().find(file().string()), std::string::npos)
        << defaults.writeError().logText();
    // The failed write leaves the earlier file as it was and no temporary file beside it.
    EXPECT_EQ(readText(file()), before);
    EXPECT_EQ(namesIn(file().parent_path()), std::vector<std::string>{"defaults.json"});

    // Once writes work, the next change also saves "lost", which never reached the disk before.
    ASSERT_TRUE(defaults.set("next", 2));
    defaults.flush();
    EXPECT_EQ(defaults.writeError().logText(), "");
    EXPECT_EQ(UserDefaults(file()).stringValue("lost"), std::string(100, 'x'));
}

TEST_F(UserDefaultsTest, AFailedWriteIsRetriedWithoutAnotherChange) {
    UserDefaults defaults(file());
    const std::filesystem::path folder = file().parent_path();
    // Only the folder's parent is made, so that a regular file can stand where the folder should
    // be.
    std::filesystem::create_directories(folder.parent_path());
    writeText(folder, "in the way");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(defaults.set("last", 7));
    defaults.flush();
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_NE(defaults.writeError().logText(), "");

    // The disk takes writes again; no change follows, yet the change reaches the file.
    std::filesystem::remove(folder);
    // The first retry comes after a second; a slow machine may take longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 20 ms until the store has written on its own and cleared writeError(), or 60
    // seconds pass.
    while (!defaults.writeError().logText().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(defaults.writeError().logText(), "");
    EXPECT_EQ(UserDefaults(file()).integerValue("last"), 7);
}

TEST_F(UserDefaultsTest, TheLastOfManyQuickChangesSurvivesTheEnd) {
    {
        UserDefaults defaults(file());
        // 200 changes in quick succession, then a removal and a set; the store must end with the
        // last state on disk, whatever it wrote in between.
        for (int i = 1; i <= 200; ++i) {
            ASSERT_TRUE(defaults.set("exposure", i));
            // Reads see each change at once, before any write.
            ASSERT_EQ(defaults.integerValue("exposure"), i);
        }
        defaults.remove("exposure");
        ASSERT_TRUE(defaults.set("exposure", 201));
    }
    EXPECT_EQ(UserDefaults(file()).integerValue("exposure"), 201);
}

TEST_F(UserDefaultsTest, TheSizeLimitCountsTheFileExactly) {
    // {"key": "<n letters>"} written with its indent and final line break is n + 16 bytes; a second
    // member adds its own text and a separator.
    constexpr std::size_t limit = UserDefaults::kMaxFileBytes;
    UserDefaults defaults(file());
    // limit - 15 letters make a file of limit + 1 bytes, refused; limit - 16 letters make exactly
    // limit.
    EXPECT_FALSE(defaults.set("key", std::string(limit - 15, 'a')));
    ASSERT_TRUE(defaults.set("key", std::string(limit - 16, 'a')));
    EXPECT_FALSE(defaults.set("b", true)); // 2 + 3 + 2 + 4 bytes and ",\n"
    defaults.remove("key");
    ASSERT_TRUE(defaults.set("b", true));
    // After "b" takes 13 bytes, limit - 16 - 13 letters fill the file to its last byte, and one
    // letter more is refused.
    EXPECT_FALSE(defaults.set("key", std::string(limit - 16 - 13 + 1, 'a')));
    ASSERT_TRUE(defaults.set("key", std::string(limit - 16 - 13, 'a')));
    defaults.flush();
    // The file on disk is exactly kMaxFileBytes long, so the count and the written file agree byte
    // for byte.
    EXPECT_EQ(std::filesystem::file_size(file()), limit);
    EXPECT_EQ(defaults.writeError().logText(), "");
}

// A process under `ulimit -f` that saves past it, after the start-up every program of ours does: the
// save fails with the system's reason like any other failed save, the process lives, the earlier
// content stays and no temporary file is left.
TEST_F(UserDefaultsTest, ASavePastTheFileSizeLimitFailsAndTheProcessLives) {
    // Death tests in this style start the child by running the test binary again rather than
    // forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path direct = root / "direct.bin";
    writeText(direct, "before");
    {
        UserDefaults defaults(file());
        ASSERT_TRUE(defaults.set("saved", 1));
    }
    const std::string before = readText(file());
    // Runs in the child only: it lowers the file size limit to 4096 bytes and saves 64 KiB twice,
    // once through atomicWrite and once through the store.
    const auto child = [&] {
        ignoreFileSizeLimitSignal();
        rlimit limited{};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const std::string large(64 * 1024, 'x');
        const FileResult written = atomicWrite(direct, large);
        UserDefaults defaults(file());
        defaults.set("large", large);
        defaults.flush();
        std::fprintf(stderr, "%s\n%s\n", written.error.logText().c_str(),
                     defaults.writeError().logText().c_str());
        const bool bothFailed = !written && !defaults.writeError().logText().empty();
        // Exit status 0 only when both saves report a failure.
        std::exit(bothFailed ? 0 : 1);
    };
    // One "File too large" line for each save, in the order they were printed.
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "File too large[^\n]*\n[^\n]*File too large");
    // Back in the test process: neither save changed its file, and no temporary file is left
    // behind.
    EXPECT_EQ(readText(direct), "before");
    EXPECT_EQ(readText(file()), before);
    for (const std::string& name : namesIn(root))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    EXPECT_EQ(namesIn(file().parent_path()), std::vector<std::string>{"defaults.json"});
}

TEST_F(UserDefaultsTest, AChangeThatCanNeverBeSavedIsReportedOnceAtTheStart) {
    // As FileThatCannotBeMovedAsideIsNeverOverwritten: the broken file cannot be moved aside.
    const std::filesystem::path longFile = root / std::string(240, 'd');
    writeText(longFile, "broken {");
    // The broken file cannot be moved aside, so the store refuses at start to save anything to
    // this path.
    UserDefaults defaults(longFile);
    // The refusal names the path and says changes are not saved.
    const std::string told = defaults.refusal().logText();
    EXPECT_NE(told.find(longFile.string()), std::string::npos) << told;
    EXPECT_NE(told.find("are not saved"), std::string::npos) << told;

    ASSERT_TRUE(defaults.set("key", 1));
    defaults.flush();
    // Nothing was written, so no write failed: the start's refusal is the one report.
    EXPECT_EQ(defaults.writeError().logText(), "");
    // Later changes do not replace the start's refusal.
    EXPECT_EQ(defaults.refusal().logText(), told);
    EXPECT_EQ(readText(longFile), "broken {");
}

// Anything that stops the reading says nothing of what the file holds: it stays where it is, never
// written over, for a start that can read it.
TEST_F(UserDefaultsTest, AFileThatCouldNotBeReadStaysAndTheStoreWorksInMemory) {
    std::filesystem::create_directories(file().parent_path());
    writeText(file(), "{\"key\": 1}");
    std::optional<UserDefaults> defaults;
    ::testing::internal::CaptureStderr();
    {
        // Takes up every free descriptor while it lives, so the constructor's open fails with
        // EMFILE.
        const test::NoFreeDescriptor noMoreFiles;
        ASSERT_TRUE(noMoreFiles);
        defaults.emplace(file());
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string told = defaults->refusal().logText();
    // The refusal says the file could not be read and gives the path and the system's reason for
    // EMFILE; the same text also goes to the log.
    EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
    EXPECT_NE(told.find(file().string()), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(EMFILE)), std::string::npos) << told;
    EXPECT_NE(log.find(told), std::string::npos) << log;

    // The store starts empty and works in memory; the file keeps its 1, which a later store reads.
    EXPECT_FALSE(defaults->contains("key"));
    ASSERT_TRUE(defaults->set("key", 2));
    ASSERT_TRUE(defaults->set("other", "x"));
    EXPECT_EQ(defaults->integerValue("key"), 2);
    defaults->flush();
    EXPECT_EQ(defaults->writeError().logText(), "");
    EXPECT_EQ(defaults->refusal().logText(), told);
    EXPECT_EQ(readText(file()), "{\"key\": 1}");
    EXPECT_EQ(namesIn(file().parent_path()), std::vector<std::string>{"defaults.json"});
    EXPECT_EQ(UserDefaults(file()).integerValue("key"), 1);
}

// Room for the key "own" and the keys that begin with "camera.": 1000 bytes of the file and 50 values.
UserDefaults::Room testRoom() { return {{"own", "camera."}, 1000, 50}; }

// A file of the keys "k0", "k1", … each holding 1: one value each, and one for the file's dictionary.
std::string manyKeys(std::size_t count) {
    // manyKeys(2) is {"k0":1,"k1":1}: two keys and three values with the dictionary.
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":1";
    return text + "}";
}

// A file of one key whose text makes it `bytes` long as the store writes it: {"big": "<n letters>"}
// with its indent and final line break is n + 16 bytes.
std::string oneText(std::size_t bytes) { return "{\"big\": \"" + std::string(bytes - 16, 'a') + "\"}"; }

// Preferences files filled by other keys up to the room's edge, or one value or byte past it, and what
// fills the room exactly: the value and its key.
struct RoomCase {
    const char* name;
    std::string content;
    // Whether the file loads as it is; otherwise it is set aside and the store starts empty.
    bool kept;
    const char* ownKey;
    // Stored under ownKey, it fills the room to its exact edge.
    Value fill;
};

void PrintTo(const RoomCase& c, std::ostream* out) { *out << c.name; }

class RoomInTheFile : public UserDefaultsTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomInTheFile, IsLeftForTheOwnKeysOrTheFileIsSetAside) {
    const RoomCase& c = GetParam();
    const std::filesystem::path folder = file().parent_path();
    std::filesystem::create_directories(folder);
    writeText(file(), c.content);
    ::testing::internal::CaptureStderr();
    // The constructor decides whether the file leaves the room free; only a file set aside writes
    // a warning to the captured log.
    UserDefaults defaults(file(), testRoom());
    const std::string log = ::testing::internal::GetCapturedStderr();
    if (c.kept) {
        EXPECT_EQ(defaults.refusal().logText(), "");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"defaults.json"});
        // Other keys never take the room.
        EXPECT_FALSE(defaults.set("other", 1));
        EXPECT_EQ(defaults.refusal().logText(),
                  "The preference \u201cother\u201d was not stored: it would take the "
                  "room kept for the application's own settings.");
    } else {
        EXPECT_NE(log.find("could not be used (it leaves no room for the application's own settings)"),
                  std::string::npos)
            << log;
        const auto names = namesIn(folder);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(readText(folder / names[0]), c.content);
    }
    // In both cases the room takes the filling value, and the reload reads it back with no
    // refusal.
    ASSERT_TRUE(defaults.set(c.ownKey, c.fill));
    defaults.flush();
    EXPECT_EQ(defaults.writeError().logText(), "");

    const UserDefaults reloaded(file(), testRoom());
    EXPECT_EQ(reloaded.refusal().logText(), "");
    EXPECT_EQ(reloaded.value(c.ownKey), c.fill);
    EXPECT_EQ(reloaded.contains("k0") || reloaded.contains("big"), c.kept);
}

// ValuesAtTheEdge: 1 + 99949 + 50 = 100000 values, and the fill of 49 numbers in one array is
// those 50. BytesAtTheEdge: oneText leaves 1000 bytes, which 987 letters + 13 fill exactly. Each
// "one more" case is just one value or one byte past the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomInTheFile,
    ::testing::Values(
        // The file's dictionary, 99,949 values and the room's 50 make the limit of 100,000.
        RoomCase{"ValuesAtTheEdge", manyKeys(99949), true, "camera.usb-1", Value(std::vector<int>(49, 1))},
        RoomCase{"OneValueMore", manyKeys(99950), false, "camera.usb-1", Value(std::vector<int>(49, 1))},
        // "own": "<n letters>" and its ",\n" add n + 13 bytes.
        RoomCase{"BytesAtTheEdge", oneText(UserDefaults::kMaxFileBytes - 1000), true, "own",
                 Value(std::string(1000 - 13, 'o'))},
        RoomCase{"OneByteMore", oneText(UserDefaults::kMaxFileBytes - 999), false, "own",
                 Value(std::string(1000 - 13, 'o'))}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST_F(UserDefaultsTest, TheRoomsOwnKeysMayTakeTheWholeFileAndItStillLoads) {
    constexpr std::size_t limit = UserDefaults::kMaxFileBytes;
    {
        UserDefaults defaults(file(), testRoom());
        // The own key alone makes the file limit - 100 bytes, far more than the room's 1000.
        ASSERT_TRUE(defaults.set("own", std::string(limit - 16 - 100, 'a')));
        // Other keys keep within what the room leaves, and within the file's limit.
        ASSERT_TRUE(defaults.set("x", 1));
        EXPECT_FALSE(defaults.set("other", std::string(100, 'b')));
    }
    const UserDefaults reloaded(file(), testRoom());
    EXPECT_EQ(reloaded.refusal().logText(), "");
    EXPECT_EQ(reloaded.stringValue("own")->size(), limit - 16 - 100);
    EXPECT_EQ(reloaded.integerValue("x"), 1);
}

TEST_F(UserDefaultsTest, OnDiskFormIsPlainJsonWithDataMarked) {
    {
        UserDefaults defaults(file());
        defaults.setData("blob", UserDefaults::Data{'M', 'a', 'n'});
        defaults.set("dict", Value::object({{"$data", 1}}));
    }
    const Value onDisk = Value::parse(readText(file()), nullptr, false);
    ASSERT_FALSE(onDisk.is_discarded());
    // base64 of "Man" is "TWFu".
    EXPECT_EQ(onDisk["blob"], Value::object({{"$data", "TWFu"}}));
    // A dictionary key that begins with "$" is written with one more "$", so a real "$data" key is
    // never read as the data marker.
    EXPECT_EQ(onDisk["dict"], Value::object({{"$$data", 1}}));
}

// numberedKey(2, 7) is "k2.7": thread and item together give each writer keys of its own.
std::string numberedKey(int thread, int item) {
    std::string key = "k";
    key += std::to_string(thread);
    key += '.';
    key += std::to_string(item);
    return key;
}

// Four threads set 25 keys each, read a shared key, and flush now and then (thread 1 after items
// 1, 11 and 21); all 100 values must reach the file.
TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    UserDefaults defaults(file());
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&defaults, t] {
            for (int i = 0; i < 25; ++i) {
                defaults.set(numberedKey(t, i), i);
                (void)defaults.integerValue("k0.0");
                if (i % 10 == t) defaults.flush();
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    // The last changes of each thread may still wait to be written; this flush makes them reach
    // the file before the reload.
    defaults.flush();

    const UserDefaults reloaded(file());
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(reloaded.integerValue(numberedKey(t, i)), i);
}

} // namespace
} // namespace tavrilo::platform
