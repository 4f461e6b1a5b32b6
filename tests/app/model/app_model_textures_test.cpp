// The film-texture choice of the application model over an in-memory store, a style folder of its
// own and a real engine (stand-in kernels) whose textures folder is the test's.
#include "app/model/app_model.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/russian_messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace tavrilo;
using app::TextureItem;
using app::TextureSource;
namespace fs = std::filesystem;

namespace {

// Each test slot builds its own Fixture, so stores, folders and models never carry over between
// tests. Members are destroyed in reverse order, so the model goes before the defaults and the
// temporary folder it points into.
struct Fixture {
    Fixture() {
        // Both texture folders exist before any model is made: the engine's textures folder and
        // the style folder's Textures, whose files are used without joining my textures.
        fs::create_directories(root() / "Textures");
        fs::create_directories(root() / "Styles" / "Textures");
    }

    fs::path root() const { return fs::path(folder.path().toStdString()); }

    // Without an engine, makeEngine stays unset and the model only stores values. Calling it again
    // replaces any earlier model.
    AppModel& make(bool withEngine = true) {
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = root() / "Styles";
        options.makeupLooksFile = root() / "MakeupLooks.json";
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        // 3600 × 1000 = 3,600,000 ms, an hour, far longer than any test, so the tests publish
        // status themselves through refreshStatus.
        options.statusIntervalMilliseconds = 3600 * 1000;
        if (withEngine)
            options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
                // The lambda captures this, so it reads root() and defaults when the model creates
                // its engine; the Fixture must outlive the model, which the member order ensures.
                QLCameraEngine::Options engine = test::standInEngineOptions(nullptr, defaults);
                engine.texturesFolder = root() / "Textures";
                return QLCameraEngine::createWithError(engine, error);
            };
        model = std::make_unique<AppModel>(std::move(options));
        return *model;
    }

    // A file of the test folder (its content does not matter to the model).
    fs::path file(const char* name) const {
        // Writes a single byte: the model judges a texture file by its extension, and only the
        // engine reads the content later.
        const fs::path path = root() / name;
        QFile f(QString::fromStdString(path.string()));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }

    // Returns an empty list when the key is missing or holds something other than an array, so
    // tests can check that a list was cleared.
    QStringList stored(const char* key) const {
        QStringList list;
        if (const auto value = defaults->value(key); value && value->is_array())
            for (const auto& entry : *value)
                list << QString::fromStdString(entry.get<std::string>());
        return list;
    }

    QTemporaryDir folder;
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::unique_ptr<AppModel> model;
};

// Keeps the items' order, so comparisons check both which textures are visible and their sequence.
QStringList ids(const std::vector<TextureItem>& items) {
    QStringList list;
    for (const TextureItem& item : items)
        list << QString::fromStdString(item.id());
    return list;
}

} // namespace

class AppModelTexturesTest : public QObject {
    Q_OBJECT

    const test::RussianMessages russian_;

private slots:
    // KestanDustLight is source 7 on the engine and has the item id "builtin:7". Choosing that
    // item while it is selected toggles textures off. The engine then gets source 0 and amount 0,
    // but the model keeps blend 1, amount 35 and scale 50 for the next choice.
    void tappingTheSelectedKestanTextureAgainSwitchesTexturesOff() {
        Fixture fixture;
        AppModel& model = fixture.make();
        auto& engine = *model.engine();
        model.selectTexture(int(TextureSource::KestanDustLight));
        QCOMPARE(model.textureBlend(), 1);
        QCOMPARE(model.textureAmount(), 35.0);
        QCOMPARE(model.textureScale(), 50.0);
        QCOMPARE(engine.textureSourceValue(), 7);
        QCOMPARE(engine.textureAmount(), 35);
        QCOMPARE(fixture.defaults->integerValue("textureSource"), std::optional<std::int64_t>(7));

        model.selectTextureItem(QStringLiteral("builtin:7"));
        QCOMPARE(model.textureSource(), 0);
        QCOMPARE(engine.textureSourceValue(), 0);
        QCOMPARE(engine.textureAmount(), 0);
        QCOMPARE(model.textureBlend(), 1);
        QCOMPARE(model.textureAmount(), 35.0);
        QCOMPARE(model.textureScale(), 50.0);
        // While no texture is chosen the amount slider still stores, and the engine keeps 0.
        model.setTextureAmount(60);
        QCOMPARE(engine.textureAmount(), 0);
        // The slider's 60 reaches the store as a double, even though the engine stays at 0 while
        // no texture is chosen.
        QCOMPARE(fixture.defaults->doubleValue("textureAmount"), std::optional<double>(60));
    }

    // Trace: scale is set to 80, then Grain2K, a picture, sets amount 24 and scale 50. Dust, a
    // preset, changes only the blend to 0 and leaves 24 and 50. KestanScratches sets amount 25,
    // and Grain then sets only blend 1.
    void presetsSetBlendAndOnlyThePictureAndClipsSetAmountAndScale() {
        Fixture fixture;
        AppModel& model = fixture.make();
        model.setTextureScale(80);
        model.selectTexture(int(TextureSource::Grain2K));
        QCOMPARE(model.textureBlend(), 1);
        QCOMPARE(model.textureAmount(), 24.0);
        QCOMPARE(model.textureScale(), 50.0);
        model.selectTexture(int(TextureSource::Dust));
        QCOMPARE(model.textureBlend(), 0);
        QCOMPARE(model.textureAmount(), 24.0);
        QCOMPARE(model.textureScale(), 50.0);
        QCOMPARE(model.engine()->textureBlend(), 0);
        model.selectTexture(int(TextureSource::KestanScratches));
        QCOMPARE(model.textureAmount(), 25.0);
        model.selectTexture(int(TextureSource::Grain));
        QCOMPARE(model.textureBlend(), 1);
        QCOMPARE(model.textureAmount(), 25.0);
    }

    // The uppercase ".MOV" is accepted, so the extension check ignores case.
    void filesAreAcceptedByExtensionAndListedOnce() {
        Fixture fixture;
        AppModel& model = fixture.make();
        const fs::path movie = fixture.file("Rain.MOV");
        const fs::path picture = fixture.file("paper.png");
        QVERIFY(model.useTextureFile(movie));
        QVERIFY(model.useTextureFile(picture));
        // Using an already listed file selects it again without adding a second entry or moving
        // it. The list stays in first-use order: movie, then picture.
        QVERIFY(model.useTextureFile(movie));
        const QStringList expected{QString::fromStdString(movie.string()),
                                   QString::fromStdString(picture.string())};
        QCOMPARE(model.myTextureFiles(), expected);
        QCOMPARE(fixture.stored("myTextureFiles"), expected);
        // Source 5 is the file source, the same one TextureItem{TextureSource::File, …} selects.
        QCOMPARE(model.textureSource(), 5);
        QCOMPARE(model.textureFile(), QString::fromStdString(movie.string()));
        QVERIFY(model.errorMessage().isEmpty());

        // Refused: the message, and nothing else changes.
        QVERIFY(!model.useTextureFile(fixture.file("notes.txt")));
        QCOMPARE(model.errorMessage(), QString::fromUtf8("Для текстуры нужна картинка или видео."));
        QCOMPARE(model.myTextureFiles(), expected);
        QCOMPARE(model.textureFile(), QString::fromStdString(movie.string()));

        // A built-in texture keeps the remembered file; choosing the file item brings it back.
        model.selectTexture(int(TextureSource::Scratches));
        QCOMPARE(fixture.defaults->stringValue("textureFile"), std::optional<std::string>(movie.string()));
        QCOMPARE(model.engine()->textureSourceValue(), 3);
        // Selecting a file item switches the current file to that item's path.
        model.select(TextureItem{TextureSource::File, picture});
        QCOMPARE(model.textureFile(), QString::fromStdString(picture.string()));
        // isSelected compares the path as well as the source, so only one of the two listed files
        // counts as selected.
        QVERIFY(model.isSelected(TextureItem{TextureSource::File, picture}));
        QVERIFY(!model.isSelected(TextureItem{TextureSource::File, movie}));
    }

    // The file lies under Styles/Textures, so it becomes the texture but stays out of
    // myTextureFiles.
    void aStyleTextureIsUsedButNotListed() {
        Fixture fixture;
        AppModel& model = fixture.make();
        QVERIFY(model.useTextureFile(fixture.file("Styles/Textures/film.jpg")));
        QCOMPARE(model.textureSource(), 5);
        QVERIFY(model.myTextureFiles().isEmpty());
    }

    void storedValuesOutOfRangeStartAsNone() {
        // 0 is already none, and -1 and 12 fall outside the built-in ids 1–9. All three start as
        // 0, and a stored blend of 9 starts as 0 too.
        for (std::int64_t stored : {0, -1, 12}) {
            Fixture fixture;
            fixture.defaults->set("textureSource", stored);
            fixture.defaults->set("textureBlend", 9);
            AppModel& model = fixture.make(false);
            QCOMPARE(model.textureSource(), 0);
            QCOMPARE(model.textureBlend(), 0);
        }
        // A stored file source with no stored path still starts as 5 and reaches the engine. Once
        // the layer's loads finish, no notice is raised and nothing joins my textures.
        Fixture fixture;
        fixture.defaults->set("textureSource", 5);
        AppModel& model = fixture.make();
        model.onAppear();
        QCOMPARE(model.textureSource(), 5);
        QVERIFY(model.textureFile().isEmpty());
        QCOMPARE(model.engine()->textureSourceValue(), 5);
        model.engine()->textureLayer()->waitForLoads();
        QVERIFY(!model.engine()->textureNotice());
        QVERIFY(model.myTextureFiles().isEmpty());
    }

    void favouritesComeFirstAndCanBeTheWholeList() {
        Fixture fixture;
        const fs::path paper = fixture.file("paper.png");
        // A file item's id is "file:" followed by its full path, the same form favoriteTextures
        // stores.
        const std::string fileId = "file:" + paper.string();
        fixture.defaults->set("favoriteTextures", std::vector<std::string>{fileId, "builtin:3"});
        fixture.defaults->set("myTextureFiles", std::vector<std::string>{paper.string()});
        AppModel& model = fixture.make(false);
        const QStringList all = ids(model.visibleTextures());
        // Favourites come first, in their stored order, and the file does not appear again below.
        // The remaining built-ins follow in a fixed order: 6, 1, 2, 4, 7, 8, 9. Source 5 is the
        // file source, not a built-in item.
        const QStringList expected{"builtin:3", QString::fromStdString(fileId),
                                   "builtin:6", "builtin:1",
                                   "builtin:2", "builtin:4",
                                   "builtin:7", "builtin:8",
                                   "builtin:9"};
        QCOMPARE(all, expected);
        model.setOnlyFavoriteTextures(true);
        QCOMPARE(ids(model.visibleTextures()), (QStringList{"builtin:3", QString::fromStdString(fileId)}));
        // Toggling from the list reorders it at once and is stored.
        model.toggleFavoriteTexture(QStringLiteral("builtin:3"));
        // Unmarking builtin:3 takes it out at once, because only favourites are shown now.
        QCOMPARE(ids(model.visibleTextures()), QStringList{QString::fromStdString(fileId)});
        QCOMPARE(fixture.stored("favoriteTextures"), QStringList{QString::fromStdString(fileId)});
    }

    // Removing the selected file clears every trace: source 0, the textureFile key deleted, the
    // engine off, and empty favourites and file lists. The file itself stays on disk.
    void removingTheSelectedFavouriteFileSwitchesTexturesOff() {
        Fixture fixture;
        AppModel& model = fixture.make();
        const fs::path paper = fixture.file("paper.png");
        QVERIFY(model.useTextureFile(paper));
        const QString id = QString::fromStdString("file:" + paper.string());
        model.toggleFavoriteTexture(id);
        model.removeTextureItem(id);
        QCOMPARE(model.textureSource(), 0);
        QVERIFY(model.textureFile().isEmpty());
        QVERIFY(!fixture.defaults->contains("textureFile"));
        QCOMPARE(model.engine()->textureSourceValue(), 0);
        QVERIFY(fixture.stored("favoriteTextures").isEmpty());
        QVERIFY(model.myTextureFiles().isEmpty());
        QVERIFY(fixture.stored("myTextureFiles").isEmpty());
        QVERIFY(fs::exists(paper));
        // A built-in item is not removable.
        model.removeTextureItem(QStringLiteral("builtin:2"));
        // 8 is the count of built-in items, 1–4 and 6–9, so removing builtin:2 changed nothing.
        QCOMPARE(ids(model.visibleTextures()).size(), 8);
    }

    // The deleted file is still listed last, with its name shown without the extension.
    void aMissingFileIsListedAndReportedByTheStatusPoll() {
        Fixture fixture;
        AppModel& model = fixture.make();
        const fs::path gone = fixture.file("gone.png");
        QVERIFY(model.useTextureFile(gone));
        fs::remove(gone);
        const QVariantMap entry = model.visibleTextureList().last().toMap();
        QCOMPARE(entry.value("isMissing").toBool(), true);
        QCOMPARE(entry.value("name").toString(), QStringLiteral("gone"));
        // Still selectable: the engine reports the problem, the poll publishes it.
        model.selectTexture(0);
        model.selectTextureItem(entry.value("id").toString());
        model.engine()->textureLayer()->waitForLoads();
        // The engine's notice becomes visible in live() only after a status refresh, and only once
        // the layer's loads are done.
        model.refreshStatus();
        QCOMPARE(model.live()->textureNotice(),
                 QString::fromUtf8("Картинка не открылась: файла нет или формат не подходит."));
        QCOMPARE(model.live()->textureIsVideo(), false);
        model.selectTexture(int(TextureSource::Grain));
        model.engine()->textureLayer()->waitForLoads();
        model.refreshStatus();
        QVERIFY(model.live()->textureNotice().isEmpty());
    }

    // A picture the reader refuses is told with the reader's own reason, in the interface's language.
    void aRefusedPictureIsReportedWithTheReadersReason() {
        Fixture fixture;
        AppModel& model = fixture.make();
        // 6,000 rows of a filter byte and 10,000 pixels of three 16-bit samples: 360,006,000 bytes.
        const std::vector<std::uint8_t> png = test::flatPng(10'000, 6'000);
        const fs::path deep = fixture.root() / "deep.png";
        QFile file(QString::fromStdString(deep.string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
        file.close();
        // The file is accepted by its extension alone. The refusal arrives later as the engine's
        // notice, with the reader's size figure, after the load and a status refresh.
        QVERIFY(model.useTextureFile(deep));
        model.engine()->textureLayer()->waitForLoads();
        model.refreshStatus();
        QCOMPARE(
            model.live()->textureNotice(),
            QString::fromUtf8("Картинка не открылась: в PNG 360 МБ данных пикселей, больше 300 МБ, которые "
                              "успевают раскодироваться"));
    }

    // The start-up lists a stored file texture among my textures whether or not there is an engine.
    void aStoredFileTextureJoinsMyTexturesAtStart_data() {
        // The same test runs once with an engine and once without one.
        QTest::addColumn<bool>("withEngine");
        QTest::newRow("with an engine") << true;
        QTest::newRow("without an engine") << false;
    }
    // A stored file source and path are restored at start, and onAppear adds the path to my
    // textures, both in the model and in the store.
    void aStoredFileTextureJoinsMyTexturesAtStart() {
        QFETCH(bool, withEngine);
        Fixture fixture;
        const QString paper = QString::fromStdString(fixture.file("paper.png").string());
        fixture.defaults->set("textureSource", 5);
        fixture.defaults->set("textureFile", paper.toStdString());
        AppModel& model = fixture.make(withEngine);
        model.onAppear();
        QCOMPARE(model.textureSource(), 5);
        QCOMPARE(model.textureFile(), paper);
        QCOMPARE(model.myTextureFiles(), QStringList{paper});
        QCOMPARE(fixture.stored("myTextureFiles"), QStringList{paper});
    }

    // Without an engine, a choice still updates the model and the store: Grain2K is stored as 6.
    void withoutAnEngineValuesAreOnlyStored() {
        Fixture fixture;
        AppModel& model = fixture.make(false);
        model.selectTexture(int(TextureSource::Grain2K));
        QCOMPARE(model.textureSource(), 6);
        QCOMPARE(fixture.defaults->integerValue("textureSource"), std::optional<std::int64_t>(6));
        model.restartTexture(); // nothing to restart, nothing breaks
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AppModelTexturesTest)
#include "app_model_textures_test.moc"
