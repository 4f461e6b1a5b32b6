#include "backends/gpu/camera_engine.h"
#include "core/lut/cube.h"
#include "core/style/style_json.h"
#include "engine/builtin_luts/builtin_luts.h"
#include "engine/style/protected_luts.h"
#include "engine_test_support.h"
#include "platform/video/capture_fake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>

using namespace tavrilo;

namespace {

// A message as the log writes it; none for none.
std::optional<std::string> said(const std::optional<tavrilo::text::Message>& message) {
    // Compares notices as log text, so a test can match the words directly with
    // `std::optional<std::string>`.
    return message ? std::optional<std::string>(message->logText()) : std::nullopt;
}

class StyleBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a "/": one folder per test, not a folder in a folder
        // that TearDown would leave behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id and the test's name together keep concurrent runs and separate tests from
        // sharing a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("style-bridge-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(folder / "LUTs");
        test::StandInState::shared().setGate(true);
        options.kernels = test::kStandInKernels;
        options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
        options.frameServers = std::make_shared<platform::InProcessFrameServers>();
        // Fixed answers for thermal state and low-power mode, so results do not depend on the
        // machine running the test.
        options.thermalState = [] { return 0; };
        options.lowPowerMode = [] { return false; };
        test::withoutModels(options);
        QLError error;
        engine = QLCameraEngine::createWithError(options, &error);
        ASSERT_TRUE(engine) << error.description;
        // Set after creation; the tests that write `.cube` files put them in this subfolder.
        engine->setLutDirectory((folder / "LUTs").string());
    }
    void TearDown() override {
        // The engine is dropped before its folder is removed.
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Builds an identity cube with red scaled by `gain`; red varies fastest, then green, then
    // blue. For example, size 5 with gain 0.5 gives the entry r = 4 a red of 0.5. `size` must be
    // at least 2, because each step divides by size − 1.
    static std::string cube(int size, float gain) {
        qlet::lut::CubeLut lut;
        lut.size = size;
        for (int b = 0; b < size; ++b)
            for (int g = 0; g < size; ++g)
                for (int r = 0; r < size; ++r)
                    lut.values.push_back(qls::float3(gain * float(r) / float(size - 1),
                                                     float(g) / float(size - 1), float(b) / float(size - 1)));
        return qlet::lut::writeCube(lut);
    }

    std::filesystem::path folder;
    QLCameraEngine::Options options;
    std::shared_ptr<QLCameraEngine> engine;
};

struct SettingCase {
    const char* key;
    std::int64_t value;
    // What `valueForSetting` returns after the value is set, which may differ from the value
    // given.
    std::optional<std::int64_t> readBack;
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.key << " = " << c.value; }

class Settings : public StyleBridge, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(Settings, AValueIsStoredAsTheReaderWouldStoreIt) {
    EXPECT_EQ(engine->setSetting(GetParam().key, GetParam().value), std::nullopt);
    EXPECT_EQ(engine->valueForSetting(GetParam().key), GetParam().readBack);
}

// skinProtection 2 reads back as 1; contrast 250 clamps to 100 while −7 is kept; a hue of 365
// wraps to 5; exposure −300 clamps to −100. Contrast at 2^40 clamps to 100 rather than being
// refused as a scene value would be.
INSTANTIATE_TEST_SUITE_P(Table, Settings,
                         ::testing::Values(SettingCase{"skinProtection", 2, 1},
                                           SettingCase{"grain.forStream", 0, 0},
                                           SettingCase{"contrast", 250, 100}, SettingCase{"contrast", -7, -7},
                                           SettingCase{"toning.shadowsHue", 365, 5},
                                           SettingCase{"exposure", -300, -100},
                                           SettingCase{"contrast", std::int64_t(1) << 40, 100}));

TEST_F(StyleBridge, RefusedSettingsChangeNothing) {
    // `lut.amount` is readable but not settable by this path, and the refusal names the key.
    EXPECT_EQ(engine->setSetting("lut.amount", 50),
              std::optional<std::string>("unknown setting \"lut.amount\""));
    EXPECT_TRUE(engine->setSetting("toning", 5).has_value());
    // An HSL channel reads 0 by default, while a group name, a colour value and an unknown key all
    // read as no value.
    EXPECT_EQ(engine->valueForSetting("hsl.red.h"), 0);
    EXPECT_EQ(engine->valueForSetting("toning"), std::nullopt);
    EXPECT_EQ(engine->valueForSetting("makeup.lips.color"), std::nullopt);
    EXPECT_EQ(engine->valueForSetting("no.such.key"), std::nullopt);
}

// A scene value must be a 32-bit whole number: one beyond is refused, not clamped into the range.
TEST_F(StyleBridge, SceneValuesBeyondThirtyTwoBitsAreRefused) {
    ASSERT_EQ(engine->setSetting("exposure", 30), std::nullopt);
    for (const std::int64_t value : {std::int64_t(1) << 40, -(std::int64_t(1) << 40),
                                     std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1}) {
        for (const char* key : {"exposure", "temperature", "tint"})
            EXPECT_EQ(engine->setSetting(key, value),
                      std::string(key) + ": expected an integer, got \"" + std::to_string(value) + "\"");
    }
    EXPECT_EQ(engine->valueForSetting("exposure"), 30);
    EXPECT_EQ(engine->valueForSetting("temperature"), 0);
    // The largest 32-bit value is a number, stored at the end of the range.
    EXPECT_EQ(engine->setSetting("tint", std::numeric_limits<std::int32_t>::max()), std::nullopt);
    // INT32_MAX is accepted and then clamped to the range end of 100.
    EXPECT_EQ(engine->valueForSetting("tint"), 100);
}

TEST_F(StyleBridge, TheFirstBuiltInLookCapsTheAmount) {
    EXPECT_EQ(engine->setLUTFile("Red Edy.cube"), std::nullopt);
    // This built-in look caps the LUT amount at 88, and a later request for 100 stays capped.
    EXPECT_EQ(engine->valueForSetting("lut.amount"), 88);
    EXPECT_EQ(engine->setSetting("lut.amount", 100), std::nullopt);
    EXPECT_EQ(engine->valueForSetting("lut.amount"), 88);
    // A built-in look installs a table of the built-in size.
    EXPECT_EQ(engine->uniforms().lutSize, float(qlet::engine::kBuiltinLutSize));
    // Accepted under this other name, and this look does not cap the amount: 100 stays 100.
    EXPECT_EQ(engine->setLUTFile("ZT Rec.709 2.cube"), std::nullopt); // Teal Hour by its other name
    EXPECT_EQ(engine->setSetting("lut.amount", 100), std::nullopt);
    EXPECT_EQ(engine->valueForSetting("lut.amount"), 100);
}

TEST_F(StyleBridge, TheShippedBuiltInLooksAreTheBakedDistinctTables) {
    std::vector<qlet::lut::CubeLut> tables;
    for (int look = 1; look <= 4; ++look) {
        // Looks are numbered 1 to 4, and each must have shipped data.
        const auto shipped = qlet::engine::protectedLUTData(look);
        ASSERT_TRUE(shipped) << "look " << look << " is missing from resources/LUTs";
        // The resources hold exactly what the looks bake to (make_builtin_luts writes them).
        EXPECT_EQ(*shipped, qlet::engine::bakeBuiltinLut(look)) << "look " << look;
        auto parsed = qlet::lut::parseCube(*shipped);
        ASSERT_TRUE(parsed.lut) << parsed.error;
        EXPECT_EQ(parsed.lut->title, std::string(qlet::engine::protectedLUTTitle(look)));
        EXPECT_EQ(parsed.lut->size, qlet::engine::kBuiltinLutSize);
        tables.push_back(*parsed.lut);
    }
    // Each moves middle grey and mid red somewhere of its own: no table is the identity or another's copy.
    const std::size_t n = qlet::engine::kBuiltinLutSize;
    // Cells are laid out as (b·n + g)·n + r, so `grey` is the cell at r = g = b = 16 and `red` the
    // cell at r = 28, g = b = 8.
    const std::size_t grey = (16 * n + 16) * n + 16, red = (8 * n + 8) * n + 28;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto g = tables[i].values[grey];
        // A summed deviation from 0.5 of more than 0.01 in any channel counts as moved.
        EXPECT_GT(std::abs(g.x - 0.5f) + std::abs(g.y - 0.5f) + std::abs(g.z - 0.5f), 0.01f)
            << "look " << i + 1;
        // Each of the six pairs among the four tables must differ at the red cell by more than
        // 0.01.
        for (std::size_t j = i + 1; j < tables.size(); ++j) {
            const auto a = tables[i].values[red], b = tables[j].values[red];
            EXPECT_GT(std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z), 0.01f)
                << i + 1 << " vs " << j + 1;
        }
    }
}

TEST_F(StyleBridge, LutFilesLoadFromTheFolderOnly) {
    write(folder / "LUTs" / "mine.cube", cube(5, 0.5f));
    write(folder / "outside.cube", cube(3, 1.0f));
    write(folder / "LUTs" / ".hidden.cube", cube(3, 1.0f));
    EXPECT_EQ(engine->setLUTFile("mine.cube"), std::nullopt);
    EXPECT_EQ(engine->uniforms().lutSize, 5.0f);
    EXPECT_EQ(engine->lutFile(), std::optional<std::string>("mine.cube"));

    // A parent path, a hidden file, a subfolder and a missing file all get the same not-found
    // notice; the name is kept, but no table is loaded, so `lutSize` is 0.
    for (const std::string name : {"../outside.cube", ".hidden.cube", "sub/x.cube", "missing.cube"}) {
        EXPECT_EQ(said(engine->setLUTFile(name)), std::optional<std::string>("LUT «" + name + "» не найден"))
            << name;
        EXPECT_EQ(engine->lutFile(), std::optional<std::string>(name)); // the look names it all the same
        EXPECT_EQ(engine->uniforms().lutSize, 0.0f);
    }
    // This file declares size 2 but holds one row, so it fails to parse; the notice starts with
    // the unreadable prefix followed by the reason.
    write(folder / "LUTs" / "broken.cube", "LUT_3D_SIZE 2\n0 0 0\n");
    const auto notice = engine->setLUTFile("broken.cube");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->logText().rfind("LUT «broken.cube» не читается: ", 0), 0u) << *notice;
    // An empty name clears the file and its notice without reporting a problem.
    EXPECT_EQ(engine->setLUTFile(""), std::nullopt);
    EXPECT_EQ(engine->lutFile(), std::nullopt);
    EXPECT_EQ(engine->lutNotice(), std::nullopt);
}

TEST_F(StyleBridge, AnOversizedLutFileIsNotRead) {
    std::string big = cube(2, 1.0f);
    // About 17 MiB of padding; the file is refused with the not-found notice, so it is never
    // parsed.
    big.append(17u * 1024u * 1024u, '#');
    write(folder / "LUTs" / "big.cube", big);
    EXPECT_EQ(said(engine->setLUTFile("big.cube")), std::optional<std::string>("LUT «big.cube» не найден"));
}

TEST_F(StyleBridge, InputLutNamesAndGamma) {
    write(folder / "LUTs" / "log.cube", cube(3, 1.0f));
    // A name that leaves the folder is refused as invalid, which is a different text from a
    // missing file.
    EXPECT_EQ(said(engine->setInputLUTFile("../log.cube", 0)),
              std::optional<std::string>("Некорректное имя входного LUT"));
    EXPECT_EQ(said(engine->setInputLUTFile("none.cube", 0)),
              std::optional<std::string>("Входной LUT не найден"));
    // The gamma passed here is 1.0, yet the frame below is expected to carry 2.4.
    EXPECT_EQ(engine->setInputLUTFile("log.cube", 1.0), std::nullopt);
    ASSERT_TRUE(engine->inputLutTable());
    EXPECT_EQ(engine->inputLutTable()->size, 3);
    // An external frame decodes through it with gamma 2.4, transfer 5.
    engine->beginExternalCamera();
    auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, 16, 8).buffer;
    engine->offerExternalFrame(buffer);
    engine->waitForQueues();
    // Waits until the external frame has been graded, so `lastParams` holds that frame's
    // parameters.
    ASSERT_TRUE(test::eventually([&] { return engine->latestFrame() != nullptr; }));
    const auto params = test::StandInState::shared().lastParams;
    EXPECT_EQ(params.transfer, 5);
    EXPECT_EQ(params.inputLutSize, 3.0f);
    EXPECT_EQ(params.inputLutGamma, 2.4f);
    EXPECT_EQ(params.dither, 1);
    // Built-in looks are accepted as input LUTs, and an empty name clears the table.
    EXPECT_EQ(engine->setInputLUTFile("Amber Log.cube", 0), std::nullopt); // a built-in look
    EXPECT_EQ(engine->setInputLUTFile("", 0), std::nullopt);
    EXPECT_EQ(engine->inputLutTable(), nullptr);
}

TEST_F(StyleBridge, WithoutTheLutFolderNoInputLutNameIsTakenABuiltInOneIncluded) {
    ASSERT_EQ(engine->setInputLUTFile("Amber Log.cube", 0), std::nullopt);
    const auto table = engine->inputLutTable();
    // With no LUT folder, every input LUT name is refused as invalid, built-in ones included,
    // while the table already in use is kept.
    engine->setLutDirectory(std::nullopt);
    for (const char* name : {"Amber Log.cube", "Portrait Log.cube", "log.cube"})
        EXPECT_EQ(said(engine->setInputLUTFile(name, 0)),
                  std::optional<std::string>("Некорректное имя входного LUT"))
            << name;
    EXPECT_EQ(engine->inputLutTable(), table) << "the input LUT in use stays";
}

TEST_F(StyleBridge, AnUnknownTextureSourceIsNoTexture) {
    // Source 3 is kept, while 10 and −1 fall back to 0, even when −1 comes with a file name.
    engine->setTextureSource(3, std::nullopt);
    EXPECT_EQ(engine->textureSourceValue(), 3);
    engine->setTextureSource(10, std::nullopt);
    EXPECT_EQ(engine->textureSourceValue(), 0);
    engine->setTextureSource(-1, std::string("x.png"));
    EXPECT_EQ(engine->textureSourceValue(), 0);
}

TEST_F(StyleBridge, ApplyingAStyleReplacesTheLookAndKeepsTheScene) {
    ASSERT_EQ(engine->setSetting("exposure", 30), std::nullopt);
    EXPECT_EQ(said(engine->applyStyleJSON("not json")), std::optional<std::string>("not valid JSON"));
    // The look brings its contrast and LUT, and this LUT's cap turns the amount of 100 into 88;
    // the exposure of 30 is scene, not look, so it stays.
    EXPECT_EQ(engine->applyStyleJSON(R"({"format":"quillet.style","version":2,"name":"x",
        "params":{"contrast":40,"lut":{"file":"Red Edy.cube","amount":100}}})"),
              std::nullopt);
    EXPECT_EQ(engine->valueForSetting("contrast"), 40);
    EXPECT_EQ(engine->valueForSetting("lut.amount"), 88);
    EXPECT_EQ(engine->valueForSetting("exposure"), 30);
    // `resetStyle` clears the look and its LUT but not the scene; only `resetSettings` returns
    // exposure to 0.
    engine->resetStyle();
    EXPECT_EQ(engine->valueForSetting("contrast"), 0);
    EXPECT_EQ(engine->valueForSetting("exposure"), 30);
    EXPECT_EQ(engine->lutFile(), std::nullopt);
    EXPECT_EQ(engine->uniforms().lutSize, 0.0f);
    engine->resetSettings();
    EXPECT_EQ(engine->valueForSetting("exposure"), 0);
}

TEST_F(StyleBridge, TheWrittenStyleCarriesTheEngineSettingsAndTheEmbeddedLut) {
    const std::string bigTexture(2u * 1024u * 1024u, 'A');
    const std::string lutData = cube(2, 1.0f);
    // The style carries an unknown top-level key, an embedded LUT and 2 MiB of texture data, to
    // see what survives a write.
    nlohmann::json style = {{"format", "quillet.style"},
                            {"version", 2},
                            {"name", "x"},
                            {"future", {{"kept", true}}},
                            {"params",
                             {{"lut", {{"file", "mine.cube"}, {"amount", 70}, {"data", lutData}}},
                              {"texture", {{"source", "grain"}, {"data", bigTexture}}}}}};
    ASSERT_EQ(engine->applyStyleJSON(style.dump()), std::nullopt);
    ASSERT_EQ(engine->setSetting("contrast", 12), std::nullopt);
    // After these calls, the written style is expected to show texture source "none" with no data,
    // the lips strength of 33, a default colour whose first channel is 0.75, and the denoise value
    // of 20.
    engine->setTextureSourceValue(5);
    engine->setMakeupEnabled(true);
    engine->setLipsStrength(33);
    engine->setLipsColor(std::nullopt);
    engine->setDenoiseStrength(20);
    const std::string written = engine->styleJSONWithName("Saved", "2026-12-14", std::nullopt);
    const auto parsed = nlohmann::json::parse(written, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    EXPECT_EQ(parsed["name"], "Saved");
    // An unknown key from the applied style is written back.
    EXPECT_EQ(parsed["future"]["kept"], true);
    EXPECT_EQ(parsed["params"]["contrast"], 12);
    EXPECT_EQ(parsed["params"]["texture"]["source"], "none");
    EXPECT_FALSE(parsed["params"]["texture"].contains("data"));
    // The embedded LUT data is written back unchanged while the style's file is still in use.
    EXPECT_EQ(parsed["params"]["lut"]["data"], lutData);
    EXPECT_EQ(parsed["params"]["makeup"]["enabled"], true);
    EXPECT_EQ(parsed["params"]["makeup"]["lips"]["strength"], 33);
    EXPECT_NEAR(parsed["params"]["makeup"]["lips"]["color"][0].get<double>(), 0.75, 1e-6);
    EXPECT_EQ(parsed["params"]["cinema"]["denoise"], 20);
    // What the engine writes must parse back as a style.
    const auto reread = qlet::style::parseStyle(written);
    ASSERT_TRUE(reread.document) << reread.error;
    // After setLUTFile the embedded data is gone.
    engine->setLUTFile("other.cube");
    const auto again =
        nlohmann::json::parse(engine->styleJSONWithName("S", "", std::string("t.png")), nullptr, false);
    EXPECT_FALSE(again["params"]["lut"].contains("data"));
    EXPECT_EQ(again["params"]["texture"]["file"], "t.png");
}

// A LUT file read that waits, once entered, until the test lets it go on.
struct HeldRead {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;

    // Marks the read as entered, wakes the test, then waits for `release`; the wait is bounded by
    // `kEventDeadline`, so a failing test cannot leave the read blocked forever.
    void enterAndWait() {
        std::unique_lock guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait_for(guard, test::kEventDeadline, [&] { return released; });
    }
    // Returns false if the read was not entered before the deadline.
    bool waitEntered() {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, test::kEventDeadline, [&] { return entered; });
    }
    void release() {
        std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
};

// The uniforms the grade kernel got for one more frame.
qls::PipelineUniforms gradedUniforms(QLCameraEngine& engine) {
    // One buffer is made once and reused for every call.
    static const auto buffer = platform::PixelBuffer::make(platform::kPixelFormat420v, 16, 8).buffer;
    const std::uint32_t finished = engine.framesFinished();
    // Feeds a frame on the capture queue and waits until the count of finished frames rises past
    // the count taken before, so the uniforms read next belong to this frame.
    engine.captureQueue()->sync([&] { engine.processCameraPixels(buffer, 0); });
    EXPECT_TRUE(test::eventually([&] { return engine.framesFinished() > finished; }));
    std::lock_guard guard(test::StandInState::shared().lock);
    return test::StandInState::shared().lastUniforms;
}

// A whole look with the given contrast and LUT file at amount 100.
std::string lookWith(int contrast, const std::string& lut) {
    return nlohmann::json{{"format", "quillet.style"},
                          {"version", 2},
                          {"name", "look"},
                          {"params", {{"contrast", contrast}, {"lut", {{"file", lut}, {"amount", 100}}}}}}
        .dump();
}

// While the new look's LUT is being read, frames are graded by the old look with its own LUT; after
// it, by the new look with the new LUT: never the new uniforms without their LUT.
TEST_F(StyleBridge, FramesDuringALookChangeAreGradedByOneWholeLook) {
    write(folder / "LUTs" / "old.cube", cube(3, 1.0f));
    write(folder / "LUTs" / "new.cube", cube(5, 0.5f));
    auto held = std::make_shared<HeldRead>();
    // Blocks only the read of `new.cube`; the second argument is not used here.
    options.readLutFile = [held](const std::filesystem::path& path,
                                 std::size_t) -> std::optional<std::string> {
        if (path.filename() == "new.cube") held->enterAndWait();
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    QLError error;
    // This engine is built from the changed options, so only its LUT reads can be held; the
    // fixture's engine is not used in this test.
    auto slow = QLCameraEngine::createWithError(options, &error);
    ASSERT_TRUE(slow) << error.description;
    slow->setLutDirectory((folder / "LUTs").string());
    ASSERT_EQ(slow->applyStyleJSON(lookWith(10, "old.cube")), std::nullopt);
    const qls::PipelineUniforms before = gradedUniforms(*slow);
    ASSERT_EQ(before.lutSize, 3.0f);
    ASSERT_GT(before.lutAmount, 0.0f);

    // Applied on another thread, because the call blocks while its LUT read is held.
    auto applying =
        std::async(std::launch::async, [&] { return slow->applyStyleJSON(lookWith(60, "new.cube")); });
    // Once the read has been entered, the new look is in progress and the frames below are graded
    // during it.
    ASSERT_TRUE(held->waitEntered());
    for (int frame = 0; frame < 3; ++frame) {
        const qls::PipelineUniforms during = gradedUniforms(*slow);
        // Contrast, LUT size and amount all stay those of the old look while the new one is
        // incomplete.
        EXPECT_EQ(during.contrastSlope, before.contrastSlope);
        EXPECT_EQ(during.lutSize, 3.0f);
        EXPECT_EQ(during.lutAmount, before.lutAmount);
    }
    // The look reads back as the new one only once it is whole, too.
    EXPECT_EQ(slow->valueForSetting("contrast"), 10);
    held->release();
    // After release, the apply call finishes without a notice, and the next frame carries both the
    // new contrast and the 5-entry LUT.
    EXPECT_EQ(applying.get(), std::nullopt);
    const qls::PipelineUniforms after = gradedUniforms(*slow);
    EXPECT_NE(after.contrastSlope, before.contrastSlope);
    EXPECT_EQ(after.lutSize, 5.0f);
    EXPECT_GT(after.lutAmount, 0.0f);
    EXPECT_EQ(slow->valueForSetting("contrast"), 60);
}

} // namespace
