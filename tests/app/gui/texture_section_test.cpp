// The texture section as the user drives it: the real view over the application model with an engine
// (stand-in kernels), on one in-memory store and a folder of its own. The desktop's open panel is
// replaced by answers the test gives.
#include "app/model/app_model.h"
#include "tests/app/gui/scripted_panels.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/backends/gpu/engine_test_support.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace tavrilo;
using namespace tavrilo::test;
namespace fs = std::filesystem;

namespace {

// Reads the literal as UTF-8, so that the Cyrillic titles and messages below compare equal to the
// strings the view shows.
QString u8(const char* text) { return QString::fromUtf8(text); }

// The titles of the tiles under `grid`, in their order.
QStringList tileTitles(QQuickItem* grid) {
    QCoreApplication::processEvents(); // tiles of an older list go
    QStringList titles;
    // A child counts only if it is visible and has a title property, so other items in the grid
    // are left out and the order is the order of the grid's children.
    for (QQuickItem* tile : grid->childItems())
        if (tile->isVisible() && tile->property("title").isValid())
            titles << tile->property("title").toString();
    return titles;
}

// The laid-out tile with this title; the list's tiles are made anew when it changes, so this waits
// until the new one has its place.
QQuickItem* tileTitled(QQuickItem* root, const QString& title) {
    QQuickItem* found = nullptr;
    // qWaitFor keeps handling events and asks again until the lambda is true or kDeadlineMs runs
    // out. A tile counts only once it is visible with a width above zero, so one that was made but
    // not yet laid out is passed over. If several tiles match, the last one found is kept.
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QQuickItem* tile : itemsNamed(root, "textureTile") + itemsNamed(root, "noTextureTile"))
                if (tile->property("title").toString() == title && tile->width() > 0 && tile->isVisible())
                    found = tile;
            return found != nullptr;
        },
        kDeadlineMs);
    // On timeout the search returns null after the warning. Callers that go on to use the tile
    // have to check it themselves.
    if (!shown) qWarning() << "no tile" << title;
    return found;
}

} // namespace

// Each test builds its own model and view through show(). init gives every test a fresh folder and
// fresh defaults, and cleanup resets the scripted panel answers so none carry over.
class TextureSectionTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    // This is held by pointer so that init can replace it for each test. The folder it replaces is
    // then removed with all its files.
    std::unique_ptr<QTemporaryDir> folder_;
    // The model's options and the engine's options are both given this one instance, so the model
    // and the engine read and write the same settings.
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* section_ = nullptr;
    // The view's open panel is answered from here. The test sets answer, and reads filters and
    // opened back. An empty answer acts as a cancel.
    ScriptedPanels panels_;

    fs::path root() const { return fs::path(folder_->path().toStdString()); }

    // Writes a one-byte file under `name` in the test folder and returns its path. The content is
    // not a real picture or video; the file only has to exist.
    fs::path file(const char* name) const {
        QFile f(QString::fromStdString((root() / name).string()));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return root() / name;
    }

    QQuickItem* show() {
        AppModel::Options options;
        options.defaults = defaults_;
        options.stylesDirectory = root() / "Styles";
        options.makeupLooksFile = root() / "looks.json";
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        // 3600 * 1000 ms is an hour. In a test the status therefore changes when the test calls
        // refreshStatus, not on a timer.
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.makeEngine = [this](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine;
            engine.kernels = test::kStandInKernels;
            engine.defaults = defaults_;
            engine.thermalState = [] { return 0; };
            engine.lowPowerMode = [] { return false; };
            engine.frameServers = std::make_shared<platform::InProcessFrameServers>();
            engine.texturesFolder = root() / "Textures";
            test::withoutModels(engine);
            return QLCameraEngine::createWithError(engine, error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        section_ = showView(engine_, window_, "qrc:/tavrilo/qml/TextureSection.qml",
                            {{"model", objectValue(model_.get())}}, QSize(240, 1200));
        if (!section_) return nullptr;
        // The panels are set only after the view exists, so the section uses the scripted answers
        // in place of the desktop's open panel.
        section_->setProperty("panels", objectValue(&panels_));
        return section_;
    }

    void click(QQuickItem* item) {
        // QVERIFY returns from this helper, not from the test. After a failed check here the
        // calling test keeps running, and only the recorded failure marks it.
        QVERIFY(item);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(item));
    }

    // The tile's button, which takes the click.
    void clickTile(const QString& title) {
        QQuickItem* tile = tileTitled(section_, title);
        QVERIFY(tile);
        click(child(tile, "tileButton"));
    }

private slots:
    // Done once for the whole run. Each test then gets its own window through show().
    void initTestCase() { setUpViews(); }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        defaults_ = std::make_shared<platform::UserDefaults>();
    }
    // The window goes before the model, so the view holding the model's object is destroyed while
    // that object still exists.
    void cleanup() {
        panels_.answer.clear();
        panels_.filters.clear();
        panels_.opened = 0;
        window_.reset();
        section_ = nullptr;
        model_.reset();
    }

    void listsTheBuiltInTexturesAndShowsSettingsOnlyWhileOneIsChosen() {
        QVERIFY(show());
        QCOMPARE(tileTitles(child(section_, "builtinGrid")),
                 (QStringList{u8("Без текстуры"), u8("2K зерно"), u8("Плёночное зерно"), u8("Пыль"),
                              u8("Царапины"), u8("Засветка плёнки"), u8("Лёгкая пыль · KESTAN"),
                              u8("Плёночные царапины · KESTAN"), u8("Волоски и пыль · KESTAN")}));
        QVERIFY(!child(section_, "fileGrid")->isVisible());
        QVERIFY(!child(section_, "textureSettings")->isVisible());
        // On a fresh start the "no texture" tile is the one shown as chosen.
        QVERIFY(tileTitled(section_, u8("Без текстуры"))->property("selected").toBool());

        clickTile(u8("Лёгкая пыль · KESTAN"));
        QCOMPARE(model_->textureSource(), 7);
        QTRY_VERIFY_WITH_TIMEOUT(child(section_, "textureSettings")->isVisible(), kDeadlineMs);
        QCOMPARE(child(section_, "blendPicker")->property("currentText").toString(), u8("Перекрытие"));
        QCOMPARE(child(child(section_, "textureAmountSlider"), "sliderValue")->property("text").toString(),
                 QStringLiteral("35"));
        QVERIFY(tileTitled(section_, u8("Лёгкая пыль · KESTAN"))->property("selected").toBool());
        QCOMPARE(tileTitled(section_, u8("Лёгкая пыль · KESTAN"))->property("help").toString(),
                 u8("Нажмите ещё раз, чтобы выключить текстуру"));

        // The missing clip's notice reaches the section through the status poll.
        model_->engine()->textureLayer()->waitForLoads();
        // waitForLoads lets the texture's load finish first, so the status this refresh carries
        // already holds the missing clip's result.
        model_->refreshStatus();
        QTRY_COMPARE_WITH_TIMEOUT(child(section_, "textureNotice")->property("text").toString(),
                                  u8("Видео не открылось: файла нет или в нём нет видео."), kDeadlineMs);
        QVERIFY(child(section_, "textureNotice")->isVisible());

        // A second click switches the texture off.
        clickTile(u8("Лёгкая пыль · KESTAN"));
        // Clicking the chosen tile again sets the source back to 0, the same as choosing "no
        // texture".
        QCOMPARE(model_->textureSource(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!child(section_, "textureSettings")->isVisible(), kDeadlineMs);
    }

    void myTexturesHaveTheirOwnGridWithRemoveAndStar() {
        QVERIFY(show());
        const fs::path paper = file("old paper.png");
        QVERIFY(
            model_->useTextureFile(QUrl::fromLocalFile(QString::fromStdString(paper.string())).toString()));
        QVERIFY(model_->useTextureFile(QString::fromStdString(file("gone.mov").string())));
        // The file is removed after it was added, so the list still holds it when it is next
        // drawn.
        fs::remove(root() / "gone.mov");
        model_->selectTexture(0); // redraws the list: the vanished file shows as missing
        QQuickItem* grid = child(section_, "fileGrid");
        QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible(), kDeadlineMs);
        // Titles drop the file ending, and a file that no longer exists gets the "not found"
        // suffix.
        QCOMPARE(tileTitles(grid), (QStringList{u8("old paper"), u8("gone — файл не найден")}));
        QQuickItem* gone = tileTitled(section_, u8("gone — файл не найден"));
        QVERIFY(gone->property("disabled").toBool());

        // The star marks a favourite; the list puts it first among all textures.
        QQuickItem* paperTile = tileTitled(section_, u8("old paper"));
        click(child(paperTile, "favoriteStar"));
        // A favourite file is stored under "file:" followed by its path.
        QVERIFY(model_->favoriteTextures().contains("file:" + paper.string()));
        click(child(section_, "onlyFavoritesSwitch"));
        QVERIFY(model_->onlyFavoriteTextures());
        // With only favourites shown, the built-in grid keeps nothing but the "no texture" tile,
        // since no built-in texture was starred.
        QTRY_COMPARE_WITH_TIMEOUT(tileTitles(child(section_, "builtinGrid")), QStringList{u8("Без текстуры")},
                                  kDeadlineMs);
        QCOMPARE(tileTitles(child(section_, "fileGrid")), QStringList{u8("old paper")});

        // The remove button works on hover only; the file stays on disk.
        paperTile = tileTitled(section_, u8("old paper"));
        QQuickItem* remove = child(paperTile, "removeButton");
        // Before the pointer is over the tile, the button cannot be seen.
        QCOMPARE(remove->opacity(), 0.0);
        QTest::mouseMove(window_.get(), centreOf(paperTile));
        QTRY_COMPARE_WITH_TIMEOUT(remove->opacity(), 1.0, kDeadlineMs);
        click(remove);
        QVERIFY(!model_->myTextureFiles().contains(QString::fromStdString(paper.string())));
        QVERIFY(fs::exists(paper));
        // The removed file was the only favourite, so the favourites-only view now has nothing
        // left to list.
        QTRY_VERIFY_WITH_TIMEOUT(child(section_, "noFavoritesText")->isVisible(), kDeadlineMs);
    }

    // A long file name is cut in its middle after three lines: its beginning and its end both show.
    void aLongNameIsCutInTheMiddle() {
        QVERIFY(show());
        const std::string stem = "scan of an old paper with coffee stains and staple marks, taken at a high "
                                 "resolution for the grain of the frame, second variant 17";
        QVERIFY(model_->useTextureFile(QString::fromStdString(file((stem + ".png").c_str()).string())));
        QQuickItem* tile = tileTitled(section_, QString::fromStdString(stem));
        QVERIFY(tile);
        auto* text = child(tile, "tileButton")->property("contentItem").value<QQuickItem*>();
        QVERIFY(text);
        const QString shown = text->property("text").toString();
        // U+2026 is the ellipsis character. The name starts with "scan of" and ends with "variant
        // 17", so the part that was cut lies between them.
        QVERIFY2(shown.startsWith(QStringLiteral("scan of")) &&
                     shown.endsWith(QStringLiteral("variant 17")) && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        // The text item reports no truncation of its own and fits in three lines, so the middle
        // cut has to be in the text it was given.
        QVERIFY(!text->property("truncated").toBool());
        QCOMPARE(text->property("lineCount").toInt(), 3);
        saveViewPicture(*window_, QStringLiteral("texture_section_long_name"));
    }

    void addingAFileTakesThePanelsChoiceAndACancelChangesNothing() {
        QVERIFY(show());
        QQuickItem* add = child(section_, "addFileButton");
        click(add);
        QCOMPARE(panels_.opened, 1);
        QCOMPARE(model_->textureSource(), 0);
        QVERIFY(model_->myTextureFiles().isEmpty());
        QVERIFY(model_->errorMessage().isEmpty());
        // The panel offers what the engine opens, pictures and videos alike.
        QCOMPARE(panels_.filters.size(), 1);
        // Each pattern carries its spaces, and the first and last also carry the brackets. For
        // example "(*.png " only matches if png comes first in the list, and " *.flv)" only if flv
        // comes last.
        for (const char* pattern :
             {"(*.png ", " *.jpg ", " *.heic ", " *.jxl ", " *.mov ", " *.m2ts ", " *.flv)"})
            QVERIFY2(panels_.filters.front().contains(QLatin1String(pattern)), pattern);
        QVERIFY(panels_.filters.front().startsWith(u8("Картинки и видео (")));

        // The panel answers with a path, which may hold what an address would take apart.
        const QString paper = QString::fromStdString(file("old #1 paper.png").string());
        panels_.answer = paper;
        click(add);
        QCOMPARE(model_->textureSource(), 5);
        QCOMPARE(model_->textureFile(), paper);
        QCOMPARE(model_->myTextureFiles(), QStringList{paper});
        QTRY_VERIFY_WITH_TIMEOUT(child(section_, "fileGrid")->isVisible(), kDeadlineMs);
        QVERIFY(tileTitled(section_, u8("old #1 paper"))->property("selected").toBool());
        QVERIFY(child(section_, "textureSettings")->isVisible());

        saveViewPicture(*window_, QStringLiteral("texture_section_file"));

        // A cancel and a file of another kind leave the choice as it was; the second says why.
        for (const QString& answer : {QString(), QString::fromStdString(file("notes.txt").string())}) {
            panels_.answer = answer;
            click(add);
            QCOMPARE(model_->textureFile(), paper);
            QCOMPARE(model_->myTextureFiles(), QStringList{paper});
        }
        QCOMPARE(model_->errorMessage(), u8("Для текстуры нужна картинка или видео."));
        // A dropped web address is no file.
        QVERIFY(!model_->useTextureFile(QStringLiteral("https://example.invalid/grain.png")));
        QCOMPARE(model_->myTextureFiles(), QStringList{paper});
    }

    void theBlendPickerAndSlidersWriteTheModel() {
        QVERIFY(show());
        model_->selectTexture(1);
        QTRY_VERIFY_WITH_TIMEOUT(child(section_, "textureSettings")->isVisible(), kDeadlineMs);
        QQuickItem* picker = child(section_, "blendPicker");
        QCOMPARE(picker->property("count").toInt(), 5);
        // Calls the picker's activated signal as a user choice would, with the fourth entry.
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 3));
        QCOMPARE(model_->textureBlend(), 3);
        QCOMPARE(model_->engine()->textureBlend(), 3);
        QQuickItem* slider = child(child(section_, "textureScaleSlider"), "slider");
        slider->setProperty("value", 72.0);
        // Setting value alone is not a user move. Emitting moved, as a drag would, makes the view
        // write the model.
        QMetaObject::invokeMethod(slider, "moved");
        QCOMPARE(model_->textureScale(), 72.0);
        // The model holds the scale as 72.0, and the engine compares equal to the whole number 72.
        QCOMPARE(model_->engine()->textureScale(), 72);
        // Video controls only for a video texture.
        QVERIFY(!child(section_, "videoControls")->isVisible());
    }
};

// QTEST_MAIN, unlike the GUI-less form the termination test uses, because this test shows windows.
QTEST_MAIN(TextureSectionTest)
#include "texture_section_test.moc"
