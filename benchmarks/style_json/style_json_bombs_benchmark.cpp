// Wall time and peak resident memory of every path that reads a style or the preferences, on large
// and hostile texts (tests/support/hostile_json.h), and of applying the built-in styles. Each run is its
// own child process, so each peak is that path's alone (the memory it added to what the child
// started with); a run past the processor-time limit is stopped.
//   style_json_bombs_benchmark [folder]   (the files are written there; a temporary folder by default)
#include "app/library/style_library.h"
#include "core/style/setting_keys.h"
#include "core/style/settings.h"
#include "core/style/style_json.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "tests/support/bounded_child.h"
#include "tests/support/hostile_json.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tavrilo::platform::UserDefaults;

namespace {

// Processor seconds a run may take before it is stopped; the unbounded readers took minutes or never
// ended.
constexpr rlim_t kTimeLimitSeconds = 120;

// Runs `run` in a child process and prints its outcome, its wall time and the peak memory it added.
void measure(const char* input, const char* path, const std::function<std::string()>& run) {
    // The child writes its outcome here: a page shared with this process.
    constexpr std::size_t kOutcomeBytes = 256;
    char* outcome = static_cast<char*>(
        ::mmap(nullptr, kOutcomeBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (outcome == MAP_FAILED) return;
    outcome[0] = '\0';
    const auto start = std::chrono::steady_clock::now();
    const tavrilo::test::ChildOutcome child = tavrilo::test::runInChild(
        [&] {
            const rlimit cpu{kTimeLimitSeconds, kTimeLimitSeconds};
            ::setrlimit(RLIMIT_CPU, &cpu);
            const std::string text = run();
            std::snprintf(outcome, kOutcomeBytes, "%s", text.c_str());
            return 0;
        },
        std::size_t(16) << 30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-32s %-17s %8.2f s %8.1f MB  %s\n", input, path, seconds,
                double(std::max(child.addedKilobytes, 0L)) / 1024.0,
                child.exited ? outcome : "stopped at the processor-time limit");
    std::fflush(stdout);
    ::munmap(outcome, kOutcomeBytes);
}

std::string readAll(const fs::path& file) {
    const auto read = tavrilo::platform::readFile(file);
    return read.ok ? read.bytes : std::string();
}

// Applying a style as the window does: read it, then read every setting of the look back.
std::string applyAndReadSettings(const std::string& text) {
    const qlet::style::StyleLoadResult read = qlet::style::parseStyle(text);
    if (!read.document) return "refused: " + read.error.logText();
    const qlet::style::SceneCorrection scene;
    int values = 0;
    for (const qlet::style::SettingKeyInfo& info : qlet::style::allSettingKeys())
        values += qlet::style::readSetting(*read.document, scene, info.key).has_value();
    return "applied, " + std::to_string(values) + " settings read";
}

std::string listing(const fs::path& styles) {
    const tavrilo::app::StyleLibrary library(styles, fs::path(TAVRILO_SOURCE_RESOURCES));
    return std::to_string(library.userStyles().size()) + " user styles listed";
}

std::string import(const fs::path& styles, const fs::path& file) {
    const tavrilo::app::StyleLibrary library(styles, fs::path(TAVRILO_SOURCE_RESOURCES));
    const auto imported = library.importFile(file);
    if (!imported) return "refused: " + imported.error.logText();
    std::string outcome = "imported";
    for (const tavrilo::text::Message& warning : imported.value.warnings)
        outcome += "; " + warning.logText().substr(0, 90);
    return outcome;
}

// Loading the preferences, then one change and its write.
std::string preferences(const fs::path& file) {
    UserDefaults defaults(file);
    const bool stored = defaults.set("lipsStrength", 55);
    defaults.flush();
    return std::string(defaults.contains("key") ? "loaded" : "set aside at load") +
           (stored ? ", a later change stored" : ", a later change REFUSED");
}

fs::path write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    (void)tavrilo::platform::atomicWrite(file, text);
    return file;
}

std::string styleWithBigLut() {
    std::string cube = "# " + std::string(1022, 'c') + "\n";
    std::string comments;
    while (comments.size() < (50u << 20))
        comments += cube;
    comments += "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    std::string escaped;
    escaped.reserve(comments.size() + comments.size() / 512);
    for (char c : comments)
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    return R"({"format": "quillet.style", "name": "Big LUT", "params": {"lut": {"file": "Big.cube", "data": ")" +
           escaped + "\"}}}";
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "style_json_bombs";
    fs::remove_all(folder);
    std::printf("%-32s %-17s %10s %11s  %s\n", "input", "path", "wall", "peak added", "outcome");

    const std::pair<const char*, std::string> styles[] = {
        {"style, 10^4 members", tavrilo::test::styleWithUnknownMembers(10'000)},
        {"style, 10^5 members", tavrilo::test::styleWithUnknownMembers(100'000)},
        {"style, 10^6 members", tavrilo::test::styleWithUnknownMembers(1'000'000)},
        {"style, 10 MB of [[],[],...]", tavrilo::test::styleWithEmptyArrays(10 << 20)},
    };
    for (const auto& [input, text] : styles) {
        const fs::path library = folder / "library" / input;
        const fs::path file = write(library / "A1B2.json", text);
        measure(input, "apply + settings", [&] { return applyAndReadSettings(text); });
        measure(input, "listing", [&] { return listing(library); });
        measure(input, "import", [&] { return import(folder / "imported", file); });
    }
    const fs::path big = write(folder / "outside" / "big-lut.json", styleWithBigLut());
    measure("style with a 50 MB .cube", "import", [&] { return import(folder / "imported", big); });

    std::string emptyArrays = "{\"key\": [[]";
    while (emptyArrays.size() < (10u << 20))
        emptyArrays += ",[]";
    const fs::path arrays = write(folder / "prefs-arrays" / "defaults.json", emptyArrays + "]}");
    measure("defaults, 10 MB of [[],...]", "load + a change", [&] { return preferences(arrays); });
    std::string deep = "{\"key\": " + std::string(100, '[') + "1";
    for (int i = 0; i < 90000; ++i)
        deep += ",1";
    const fs::path grows = write(folder / "prefs-deep" / "defaults.json", deep + std::string(100, ']') + "}");
    measure("defaults, 180 kB, 18 MB written", "load + a change", [&] { return preferences(grows); });

    // What an ordinary user does: applying the built-in styles, each read and its settings read back.
    std::vector<std::string> builtIn;
    for (const auto& entry : fs::directory_iterator(fs::path(TAVRILO_SOURCE_RESOURCES) / "Styles"))
        builtIn.push_back(readAll(entry.path()));
    measure("the 14 built-in styles x100", "apply + settings", [&] {
        std::string last;
        for (int round = 0; round < 100; ++round)
            for (const std::string& text : builtIn)
                last = applyAndReadSettings(text);
        return last;
    });
    fs::remove_all(folder);
    return 0;
}
