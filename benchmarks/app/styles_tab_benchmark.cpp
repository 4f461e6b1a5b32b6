// What a styles folder of a few hundred styles costs: listing it the first time (every file read)
// and again (unchanged files are not read again), making the model over it (until it is made, and
// until its list has come from the library's worker), and opening the sidebar's styles tab over it, from
// the tab switch to the first drawn frame, on the offscreen platform with the software renderer
// ("drawn" 0: built but not drawn; 2: a click on a style with the tab open, to the drawn frame).
#include "app/gui/qml_types.h"
#include "app/gui/view_preferences.h"
#include "app/library/style_library.h"
#include "app/model/app_model.h"
#include "engine/style/ql_style_file.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <fstream>

namespace {

using namespace tavrilo;
namespace fs = std::filesystem;

// `count` user styles, each a standard style's document under a name of its own. Written plainly:
// the store's synced writes would make a large folder take minutes.
fs::path fillStylesFolder(const QTemporaryDir& folder, int count) {
    const fs::path styles = fs::path(folder.path().toStdString()) / "Styles";
    fs::create_directories(styles);
    const platform::ReadResult standard =
        platform::readFile(platform::resourcesFolder() / "Styles" / "Kino303.json");
    for (int i = 1; i <= count; ++i)
        std::ofstream(styles / ("style-" + std::to_string(i) + ".json"), std::ios::binary)
            << *QLStyleFile::styleJSONRenamedTo(standard.bytes, "Стиль " + std::to_string(i));
    return styles;
}

void listFirstTime(benchmark::State& state) {
    QTemporaryDir folder;
    const fs::path styles = fillStylesFolder(folder, int(state.range(0)));
    for (auto _ : state) {
        const app::StyleLibrary library(styles); // a new library knows nothing yet
        benchmark::DoNotOptimize(library.list());
    }
}
BENCHMARK(listFirstTime)
    ->ArgName("styles")
    ->Arg(300)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void listAgain(benchmark::State& state) {
    QTemporaryDir folder;
    const app::StyleLibrary library(fillStylesFolder(folder, int(state.range(0))));
    library.list();
    for (auto _ : state)
        benchmark::DoNotOptimize(library.list());
}
BENCHMARK(listAgain)->ArgName("styles")->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

AppModel::Options modelOptions(const QTemporaryDir& folder, const fs::path& styles) {
    AppModel::Options options;
    options.stylesDirectory = styles;
    options.makeupLooksFile = fs::path(folder.path().toStdString()) / "looks.json";
    options.deviceFolder.clear();
    return options;
}

// The list arrives from the library's worker.
void waitForList(const AppModel& model) {
    while (model.isLibraryBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// "listed" 0: until the model is made (what the window waits for); 1: until its list has arrived.
void makeModel(benchmark::State& state) {
    QTemporaryDir folder;
    const fs::path styles = fillStylesFolder(folder, int(state.range(0)));
    for (auto _ : state) {
        auto model = std::make_unique<AppModel>(modelOptions(folder, styles));
        if (state.range(1)) waitForList(*model);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(makeModel)
    ->ArgNames({"styles", "listed"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    // The model's end waits for a listing still running, outside the timing: a few rounds only.
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void openStylesTab(benchmark::State& state) {
    QTemporaryDir folder;
    const fs::path styles = fillStylesFolder(folder, int(state.range(0)));
    auto defaults = std::make_shared<platform::UserDefaults>();
    AppModel::Options options = modelOptions(folder, styles);
    options.defaults = defaults;
    AppModel model(std::move(options));
    waitForList(model);
    ViewPreferences preferences(defaults);
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tavrilo/qml/Sidebar.qml")));
    QObject* object = component.createWithInitialProperties(
        {{"model", QVariant::fromValue(static_cast<QObject*>(&model))},
         {"preferences", QVariant::fromValue(static_cast<QObject*>(&preferences))}});
    if (!object) {
        state.SkipWithError("the sidebar did not load");
        return;
    }
    QQuickWindow window;
    auto* sidebar = qobject_cast<QQuickItem*>(object);
    sidebar->setParent(&window);
    sidebar->setParentItem(window.contentItem());
    sidebar->setSize(QSize(270, 1000));
    window.resize(270, 1000);
    window.show();
    if (state.range(1) == 2) {
        // With the tab open: a click on a style until the next frame shows its mark (the model
        // has no engine here, so this is the views' share).
        preferences.setSidebarTab(QStringLiteral("styles"));
        QCoreApplication::processEvents();
        std::size_t next = 0;
        for (auto _ : state) {
            model.toggle(model.styles()[next++ % model.styles().size()]);
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(window.grabWindow());
        }
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        preferences.setSidebarTab(QStringLiteral("frame"));
        QCoreApplication::processEvents();
        window.grabWindow();
        state.ResumeTiming();
        preferences.setSidebarTab(QStringLiteral("styles"));
        QCoreApplication::processEvents();
        if (state.range(1)) benchmark::DoNotOptimize(window.grabWindow());
    }
}
BENCHMARK(openStylesTab)
    ->ArgNames({"styles", "drawn"})
    ->Args({14, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({300, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    registerQmlTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
