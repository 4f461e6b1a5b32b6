// The model's makeup looks: applying with one undo, the user's looks written to their file, and which
// looks the live makeup equals. No engine: the values are only stored.
#include "app/model/app_model.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace tavrilo;

namespace {

// Builds an AppModel over a temporary folder that holds the looks file and the style folder.
// Members are constructed in declaration order, so `folder` exists before `looksFile` reads its
// path. Members are destroyed in reverse order, so `model` goes before the folder is removed.
struct Fixture {
    // Each call replaces the previous model, so a returned reference is valid only until the next
    // call. The status interval is 3600 × 1000 = 3,600,000 ms, one hour, so the status timer does
    // not fire during a test. Camera access is always granted.
    AppModel& make() {
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = std::filesystem::path(folder.path().toStdString()) / "Styles";
        options.makeupLooksFile = looksFile;
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.statusIntervalMilliseconds = 3600 * 1000;
        model = std::make_unique<AppModel>(std::move(options));
        return *model;
    }

    // A looks file that cannot be opened reads as an empty array, the same as an empty file. Tests
    // that need to tell "not written" apart check `QFile::exists` instead.
    QByteArray looksText() const {
        QFile file(QString::fromStdString(looksFile.string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    // This must stay declared after `folder`, because its initializer calls `folder.path()`. A
    // test may reassign it before calling `make()`, since `make()` copies it into the options.
    std::filesystem::path looksFile = std::filesystem::path(folder.path().toStdString()) / "MakeupLooks.json";
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    std::unique_ptr<AppModel> model;
};

// Each call draws a new id, so two looks with equal values are still separate entries. Only name,
// lips strength and lips colour vary. Every other field is fixed, for example liner 30 and wing
// lift 60, which the first test reads back.
app::MakeupLook look(const char* name, int lips, app::MakeupLook::RGB colour) {
    app::MakeupLook l;
    l.id = app::MakeupLook::newID();
    l.name = name;
    l.lips = lips;
    l.lipsFeather = 50;
    l.lipsColor = colour;
    l.blush = 10;
    l.blushColor = {0.9, 0.45, 0.45};
    l.brows = 20;
    l.liner = 30;
    l.lashes = 40;
    l.wingLength = 5;
    l.wingLift = 60;
    l.wingWidth = 70;
    l.contour = 15;
    return l;
}

} // namespace

class AppModelMakeupTest : public QObject {
    Q_OBJECT

private slots:
    // After undo returns to A, `lookBefore` is empty. A later undo therefore leaves the lips
    // strength of 33 set after it.
    void applyingTwoLooksThenUndoingReturnsToTheFirst() {
        Fixture fixture;
        AppModel& model = fixture.make();
        QVERIFY(!model.makeupEnabled());
        const app::MakeupLook a = look("A", 70, {0.8, 0.1, 0.2});
        const app::MakeupLook b = look("B", 20, {0.3, 0.2, 0.6});
        model.apply(a);
        QVERIFY(model.makeupEnabled());
        QVERIFY(model.isWorn(a));
        QCOMPARE(model.linerStrength(), 30.0);
        QCOMPARE(model.wingLift(), 60.0);
        model.apply(b);
        QVERIFY(model.isWorn(b));
        QVERIFY(!model.isWorn(a));
        model.undoLook();
        QVERIFY(model.isWorn(a));
        QVERIFY(!model.lookBefore().has_value());
        QVERIFY(model.makeupEnabled());
        // A second undo has nothing to return to.
        model.setLipsStrength(33);
        model.undoLook();
        QCOMPARE(model.lipsStrength(), 33.0);
    }

    // Lips strength 40.4 comes back from undo as 40.0, and the defaults store holds 40.0 as a
    // double. Makeup stays on after the undo.
    void undoRestoresWholeValuesAndLeavesMakeupOn() {
        Fixture fixture;
        AppModel& model = fixture.make();
        model.setLipsStrength(40.4);
        model.setLipsColor(SrgbColor{0.5, 0.25, 0.125});
        model.apply(look("A", 90, {0.8, 0.1, 0.2}));
        model.undoLook();
        QCOMPARE(model.lipsStrength(), 40.0);
        QCOMPARE(model.lipsColorComponents(), (SrgbColor{0.5, 0.25, 0.125}));
        QVERIFY(model.makeupEnabled());
        // The store keeps what was written, a number.
        QCOMPARE(fixture.defaults->doubleValue("lipsStrength"), std::optional<double>(40.0));
    }

    // Each channel is checked against a tolerance of 0.01. Against {0.8, 0.1, 0.2}, the colour
    // {0.809, 0.091} differs by 0.009 per channel and is worn. The colour 0.811 differs by 0.011
    // and is not. With the exact colour back, turning makeup off alone makes the look not worn.
    void aLookIsWornOnlyWithMakeupOnAndColoursWithinAHundredth() {
        Fixture fixture;
        AppModel& model = fixture.make();
        const app::MakeupLook a = look("A", 70, {0.8, 0.1, 0.2});
        model.apply(a);
        model.setLipsColor(SrgbColor{0.809, 0.091, 0.2});
        QVERIFY(model.isWorn(a));
        model.setLipsColor(SrgbColor{0.811, 0.1, 0.2});
        QVERIFY(!model.isWorn(a));
        model.setLipsColor(SrgbColor{0.8, 0.1, 0.2});
        model.setMakeupEnabled(false);
        QVERIFY(!model.isWorn(a));
    }

    // The fifth of five built-in rows is applied by its id. It becomes the only worn look, and an
    // undo target appears.
    void builtInLooksApplyByIdAndAreMarked() {
        Fixture fixture;
        AppModel& model = fixture.make();
        const QVariantList rows = model.builtInLooks();
        QCOMPARE(rows.size(), 5);
        const QString red = rows[4].toMap()["id"].toString();
        QCOMPARE(rows[4].toMap()["name"].toString(), QString::fromUtf8("Красные губы"));
        model.applyLook(red);
        QCOMPARE(model.wornLooks(), QStringList{red});
        QVERIFY(model.hasLookBefore());
        // An unknown id changes nothing.
        model.applyLook("no such look");
        QCOMPARE(model.wornLooks(), QStringList{red});
    }

    // Names are stored as given, spaces included. Both looks are saved from the same live values,
    // so both count as worn. After the delete, the file is removed so that a rename of the gone
    // look can be seen to write nothing. A second delete rewrites the same bytes.
    void savedLooksAreWrittenRenamedAndDeleted() {
        Fixture fixture;
        AppModel& model = fixture.make();
        model.setMakeupEnabled(true);
        model.saveLook(" Мой ");
        model.saveLook("Второй");
        QCOMPARE(model.myLooks().size(), std::size_t(2));
        QCOMPARE(model.myLooks()[0].name, std::string(" Мой "));
        // Equal values: both are worn.
        QCOMPARE(model.wornLooks().size(), 2);
        QVERIFY(fixture.looksText().contains("\"Второй\""));

        // A look deleted meanwhile is not renamed, and nothing is written.
        const app::MakeupLook gone = model.myLooks()[1];
        model.deleteLook(gone);
        QCOMPARE(model.myLooks().size(), std::size_t(1));
        const QByteArray afterDelete = fixture.looksText();
        QVERIFY(!afterDelete.contains("\"Второй\""));
        QFile::remove(QString::fromStdString(fixture.looksFile.string()));
        model.rename(gone, "Новое");
        QVERIFY(!QFile::exists(QString::fromStdString(fixture.looksFile.string())));
        // Deleting a look not in the list keeps the list and still writes it.
        model.deleteLook(gone);
        QCOMPARE(model.myLooks().size(), std::size_t(1));
        QCOMPARE(fixture.looksText(), afterDelete);
        // Renaming by id from the view.
        model.renameLook(QString::fromStdString(model.myLooks()[0].id), "Третий");
        QCOMPARE(model.myLooks()[0].name, std::string("Третий"));
        QVERIFY(fixture.looksText().contains("\"Третий\""));
        model.deleteLookWithID(QString::fromStdString(model.myLooks()[0].id));
        QVERIFY(model.myLooks().empty());
    }

    // Writing `blocked/MakeupLooks.json` fails because `blocked` is a regular file. The save still
    // adds the look to the list in memory and reports an error with the fixed prefix.
    void aLooksFileThatCannotBeWrittenIsReportedAndTheListKeepsTheChange() {
        Fixture fixture;
        // A file where the looks file's folder should be.
        const std::filesystem::path blocker =
            std::filesystem::path(fixture.folder.path().toStdString()) / "blocked";
        QFile file(QString::fromStdString(blocker.string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        fixture.looksFile = blocker / "MakeupLooks.json";
        AppModel& model = fixture.make();
        model.saveLook("Мой");
        QCOMPARE(model.myLooks().size(), std::size_t(1));
        QVERIFY2(model.errorMessage().startsWith(QString::fromUtf8("Образ не сохранён: ")),
                 qPrintable(model.errorMessage()));
    }
};

// `QTEST_MAIN` supplies `main`, which runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AppModelMakeupTest)
#include "app_model_makeup_test.moc"
