// The frame tab's automatic correction as the user drives it, over the real model with an engine
// that plays a warm-tinted picture as its camera (the skin step's answers come from the test: there
// is no face), and the variants row on its own for what the engine's variants cannot vary.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "app/model/picture_list.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_file.h"
#include "tests/app/gui/view_test_support.h"
#include "tests/support/app_model_fixture.h"

#include <QImage>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

using Changes = std::map<std::string, std::int64_t>;

QColor colourOf(QObject* item, const char* property) {
    return QQmlProperty::read(item, QString::fromLatin1(property)).value<QColor>();
}

} // namespace

class AutoCorrectionTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* view_ = nullptr;
    // The skin step's completions, answered by the test.
    std::vector<QLCameraEngine::SkinStepCompletion> pending_;
    std::unique_ptr<PictureList> pictures_; // the row's own pictures, when it is shown alone

    bool showFrameTab() {
        const QString picture = folder_->filePath("warm.png");
        QImage card(64, 36, QImage::Format_RGB888);
        card.fill(QColor(170, 128, 90));
        if (!card.save(picture)) return false;
        AppModel::Options options = modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 3600 * 1000;
        options.skinStagePauseMilliseconds = 10;
        options.skinStep = [this](QLCameraEngine::SkinStepCompletion completion) {
            pending_.push_back(std::move(completion));
        };
        options.makeEngine = [file = picture.toStdString()](AppModel::EngineDevice, QLError* error) {
            return QLCameraEngine::createWithError(
                standInEngineOptions(std::make_shared<platform::FileCaptureSystem>(file),
                                     std::make_shared<platform::UserDefaults>()),
                error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        model_->onAppear();
        return show("qrc:/tavrilo/qml/FrameTab.qml", {{"model", objectValue(model_.get())}},
                    QSize(300, 1000));
    }

    bool show(const char* url, const QVariantMap& properties, QSize size) {
        view_ = showView(engine_, window_, url, properties, size);
        return view_ != nullptr;
    }

    // Answers the skin step's next question once it is asked.
    void answer(std::optional<Changes> changes, bool done) {
        QTRY_VERIFY_WITH_TIMEOUT(!pending_.empty(), kDeadlineMs);
        auto completion = std::move(pending_.front());
        pending_.erase(pending_.begin());
        completion(std::move(changes), done);
    }

    // "Авто" pressed, and the skin stage answered with `first`, then done twice.
    void runAutoFromTheButton(const Changes& first = {}) {
        clickOn(*window_, child(view_, "autoButton"));
        answer(first, false);
        answer(Changes{}, true);
        answer(Changes{}, true);
        QTRY_VERIFY_WITH_TIMEOUT(!model_->isAutoRunning(), kDeadlineMs);
    }

    QList<QQuickItem*> variants() { return itemsNamed(view_, QStringLiteral("autoVariant")); }
    QString text(const char* name) { return child(view_, name)->property("text").toString(); }
    bool shown(const char* name) { return isShown(view_, name); }

private slots:
    void initTestCase() { setUpSoftwareViews(); }
    void init() {
        QVERIFY(freshStore(folder_, defaults_));
        pending_.clear();
    }
    void cleanup() {
        window_.reset();
        view_ = nullptr;
        pictures_.reset();
        model_.reset();
        folder_.reset();
    }

    // Idle, analysing, skin stage, done: the button's state and label and the lines under it.
    void theButtonFollowsTheCorrection() {
        QVERIFY(showFrameTab());
        QQuickItem* button = child(view_, "autoButton");
        QVERIFY(button->isEnabled());
        QVERIFY(shown("autoWand"));
        QVERIFY(!shown("autoSpinner"));
        // "Отменить" keeps its place beside "Авто", disabled while there is nothing to undo: "Авто"
        // never shrinks, so a second click on it cannot land on the undo.
        QVERIFY(shown("undoAutoButton"));
        QVERIFY(!child(view_, "undoAutoButton")->isEnabled());
        QVERIFY(!shown("autoSummary"));
        const QRectF buttonPlace = sceneRect(button);

        clickOn(*window_, button);
        QVERIFY(!button->isEnabled());
        QVERIFY(shown("autoWand"));
        QCOMPARE(text("autoSummary"), u8("Авто: анализ кадров…"));

        QTRY_VERIFY_WITH_TIMEOUT(!pending_.empty(), kDeadlineMs);
        QVERIFY(!button->isEnabled());
        QVERIFY(shown("autoSpinner"));
        QVERIFY(!shown("autoWand"));
        QVERIFY(text("autoSummary").endsWith(u8("\nПодстраиваю кожу…")));
        saveViewPicture(*window_, QStringLiteral("auto-skin-stage"));

        answer(Changes{}, true);
        answer(Changes{}, true);
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kDeadlineMs);
        QVERIFY(shown("autoWand"));
        QVERIFY(!shown("autoSpinner"));
        QVERIFY(child(view_, "undoAutoButton")->isEnabled());
        QCOMPARE(sceneRect(button), buttonPlace);
        QVERIFY(!sceneRect(child(view_, "undoAutoButton")).intersects(buttonPlace));
        QVERIFY(shown("autoVariantsLoader"));
        QVERIFY(text("autoSummary").endsWith(u8("\nКожа в норме, не менял.")));
        QCOMPARE(child(view_, "undoAutoButton")->property("helpText").toString(),
                 u8("Вернуть значения, которые были до «Авто»"));
        saveViewPicture(*window_, QStringLiteral("auto-variants"));
    }

    // Fresh variants outline the middle; pressing the first applies it and moves the outline; the
    // cross hides the row.
    void theVariantsRowFollowsTheModel() {
        QVERIFY(showFrameTab());
        runAutoFromTheButton();
        const auto offered = model_->autoVariants();
        QVERIFY(offered);
        QTRY_COMPARE_WITH_TIMEOUT(variants().size(), 3, kDeadlineMs);
        const QColor accent = colourOf(view_, "palette.highlight");
        const QColor primary = colourOf(view_, "palette.windowText");
        const QColor secondary = colourOf(view_, "palette.placeholderText");
        QVERIFY(primary != secondary);
        const auto outlines = itemsNamed(view_, QStringLiteral("autoVariantOutline"));
        const auto titles = itemsNamed(view_, QStringLiteral("autoVariantTitle"));
        QCOMPARE(outlines.size(), 3);
        const auto outlined = [&] {
            QList<int> found;
            for (int i = 0; i < outlines.size(); ++i)
                if (colourOf(outlines[i], "border.color").alpha() > 0) found << i;
            return found;
        };
        QCOMPARE(outlined(), QList<int>{1});
        QCOMPARE(colourOf(outlines[1], "border.color"), accent);
        QCOMPARE(colourOf(titles[1], "color"), primary);
        QCOMPARE(colourOf(titles[0], "color"), secondary);
        const QString setting = offered->key == "tint" ? u8("Оттенок") : u8("Температура");
        for (int i = 0; i < 3; ++i) {
            const QString title = messageText(offered->titles[std::size_t(i)]);
            QCOMPARE(titles[i]->property("text").toString(), title);
            QCOMPARE(variants()[i]->property("helpText").toString(),
                     QStringLiteral("%1: %2 %3").arg(title, setting).arg(offered->values[std::size_t(i)]));
        }

        clickOn(*window_, variants()[0]);
        QCOMPARE(model_->selectedVariant(), 0);
        QCOMPARE(model_->value(QString::fromStdString(offered->key)), double(offered->values[0]));
        QTRY_COMPARE_WITH_TIMEOUT(outlined(), QList<int>{0}, kDeadlineMs);
        QCOMPARE(colourOf(titles[0], "color"), primary);
        QCOMPARE(colourOf(titles[1], "color"), secondary);

        QCOMPARE(child(view_, "autoVariantsCloseButton")->property("helpText").toString(),
                 u8("Скрыть варианты"));
        clickOn(*window_, child(view_, "autoVariantsCloseButton"));
        QVERIFY(!model_->autoVariants());
        QTRY_VERIFY_WITH_TIMEOUT(!shown("autoVariantsLoader"), kDeadlineMs);
    }

    // A skin stage that changed the skin offers no variants but the balance undo; each undo button
    // goes with what it undoes.
    void theUndoButtonsGoWithTheirValues() {
        QVERIFY(showFrameTab());
        runAutoFromTheButton({{"zones.skin.tint", 6}});
        QVERIFY(!shown("autoVariantsLoader"));
        QVERIFY(shown("undoAutoBalanceButton"));
        // The button follows the live value as much as the record.
        model_->setValue(0, QStringLiteral("zones.skin.tint"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown("undoAutoBalanceButton"), kDeadlineMs);
        model_->setValue(6, QStringLiteral("zones.skin.tint"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("undoAutoBalanceButton"), kDeadlineMs);
        QCOMPARE(child(view_, "undoAutoBalanceButton")->property("helpText").toString(),
                 u8("Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон "
                    "останутся."));
        clickOn(*window_, child(view_, "undoAutoBalanceButton"));
        QCOMPARE(model_->value(QStringLiteral("zones.skin.tint")), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(!shown("undoAutoBalanceButton"), kDeadlineMs);
        QCOMPARE(child(view_, "undoAutoButton")->isEnabled(), !model_->valuesBeforeAuto().isEmpty());

        model_->setValue(9, QStringLiteral("temperature"));
        model_->undoAuto();
        QTRY_VERIFY_WITH_TIMEOUT(!child(view_, "undoAutoButton")->isEnabled(), kDeadlineMs);
        QVERIFY(!shown("autoSummary"));
    }

    // The row alone, for what the engine's variants do not vary: the setting's name in the help
    // texts, a chosen index outside the row, a fractional value, and the mirrored pictures.
    void theRowNamesTheSettingAndMirrorsThePictures_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("help");
        QTest::addColumn<int>("outlined");
        QTest::newRow("tint") << "tint" << 1 << u8("Пурпурнее: Оттенок 4") << 1;
        QTest::newRow("temperature") << "temperature" << 0 << u8("Пурпурнее: Температура 4") << 0;
        QTest::newRow("chosen outside the row") << "tint" << 3 << u8("Пурпурнее: Оттенок 4") << -1;
    }
    void theRowNamesTheSettingAndMirrorsThePictures() {
        QFETCH(QString, key);
        QFETCH(int, selected);
        QFETCH(QString, help);
        QFETCH(int, outlined);
        // Left half red, right half blue: mirrored, blue shows on the left.
        QImage picture(40, 20, QImage::Format_RGB888);
        picture.fill(Qt::red);
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                picture.setPixelColor(x, y, Qt::blue);
        pictures_ = std::make_unique<PictureList>(QList<QImage>{picture, picture, picture});
        const QVariantMap offered{{"key", key},
                                  {"values", QVariantList{-8, 0, 4.7}},
                                  {"titles", QStringList{u8("Зеленее"), u8("Авто"), u8("Пурпурнее")}},
                                  {"images", objectValue(pictures_.get())}};
        QVERIFY(show("qrc:/tavrilo/qml/AutoVariantsRow.qml", {{"variants", offered}, {"selected", selected}},
                     QSize(300, 120)));
        QTRY_COMPARE_WITH_TIMEOUT(variants().size(), 3, kDeadlineMs);
        QCOMPARE(variants()[2]->property("helpText").toString(), help);
        const auto outlines = itemsNamed(view_, QStringLiteral("autoVariantOutline"));
        const auto titles = itemsNamed(view_, QStringLiteral("autoVariantTitle"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(colourOf(outlines[i], "border.color").alpha() > 0, i == outlined);
            QCOMPARE(colourOf(titles[i], "color") == colourOf(view_, "palette.windowText"), i == outlined);
        }

        QQuickItem* shown = itemsNamed(view_, QStringLiteral("autoVariantPicture")).front();
        QTRY_VERIFY_WITH_TIMEOUT(shown->height() > 0, kDeadlineMs);
        const QImage grabbed = window_->grabWindow();
        const QRectF area = sceneRect(shown);
        const QColor left =
            grabbed.pixelColor(QPointF(area.left() + area.width() / 4, area.center().y()).toPoint());
        const QColor right =
            grabbed.pixelColor(QPointF(area.right() - area.width() / 4, area.center().y()).toPoint());
        QVERIFY2(left.blue() > 200 && left.red() < 60, qPrintable(left.name()));
        QVERIFY2(right.red() > 200 && right.blue() < 60, qPrintable(right.name()));
        // The picture keeps its proportions at the width it gets.
        QVERIFY(std::abs(shown->height() - shown->width() / 2) < 1.0);
    }
};

QTEST_MAIN(AutoCorrectionTest)
#include "auto_correction_test.moc"
