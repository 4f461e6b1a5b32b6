// The editors as the user drives them: pointer and keyboard events on the real QML views, bound
// to values held in memory.
#include "app/gui/view_math.h"
#include "app/model/setting_value_source.h"
#include "tests/app/gui/view_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// Stands in for the caller's two-way binding: records every write and keeps it as the value.
class Binding : public QObject {
    Q_OBJECT
public:
    // Reconnects the view's edited(double) signal to write() through the string-based connect, so
    // every edit the slider reports is recorded. Each Binding lives only for its test and must be
    // made after the slider exists.
    explicit Binding(QObject* slider) : slider_(slider) {
        connect(slider, SIGNAL(edited(double)), this, SLOT(write(double)));
    }
    // Every value the slider reported, in order and with repeats kept, so a test can tell a
    // duplicate write from a single one.
    QList<double> writes;

public slots:
    void write(double value) {
        writes.append(value);
        // Writing the value back is what a real binding does: the slider's value follows each
        // edit, so a later press or move is compared against the value just written, not the
        // initial one.
        slider_->setProperty("value", value);
    }

private:
    QObject* slider_;
};

} // namespace

// Shares one QQmlEngine across all tests, while init() and cleanup() give each test fresh values
// and show() a fresh window. The views are driven through QTest events sent to that window.
class EditorViewsTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    // The values outlive the views bound to them.
    std::unique_ptr<LocalSettingValues> values_;
    std::unique_ptr<QQuickWindow> window_;

    // Makes a view from the module's resources inside a fresh window of the given size.
    QQuickItem* show(const char* file, const QVariantMap& properties, QSize size) {
        // Views load from the module's resource folder by file name, so the name passed must match
        // a .qml file under qrc:/tavrilo/qml/.
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/tavrilo/qml/") + QLatin1String(file)));
        // Initial properties are applied before the component completes, so the view's bindings
        // start from these values and no change is reported for them.
        QObject* object = component.createWithInitialProperties(properties);
        // A failed load logs the QML errors and yields nullptr; every caller checks the result
        // with QVERIFY.
        if (!object) {
            qWarning() << component.errors();
            return nullptr;
        }
        // Assigning a new window destroys the previous one. The item parented to that window goes
        // with it, so each show() leaves only one view alive.
        window_ = std::make_unique<QQuickWindow>();
        auto* item = qobject_cast<QQuickItem*>(object);
        // The QObject parent ties the item's lifetime to the window; the parent item below makes
        // it visible in the window's scene.
        item->setParent(window_.get());
        item->setParentItem(window_->contentItem());
        item->setSize(size);
        window_->resize(size);
        window_->show();
        // Events sent before the window is exposed would not reach the view, so a window that
        // never shows is treated like a failed load.
        if (!QTest::qWaitForWindowExposed(window_.get(), test::kDeadlineMs)) return nullptr;
        return item;
    }

    // A −100 … 100 slider whose track is 218 wide (title 96, two gaps of 12, field 52).
    QQuickItem* showSlider(double value, double lower, double upper, double defaultValue) {
        // With a width of 390, the track gets 390 − 96 − 12 − 12 − 52 = 218. The pointer tests map
        // their x positions on that width.
        QQuickItem* slider = show("GradientSlider.qml",
                                  {{"title", QStringLiteral("Размер")},
                                   {"value", value},
                                   {"lower", lower},
                                   {"upper", upper},
                                   {"defaultValue", defaultValue},
                                   {"colors", QVariantList{QColor(Qt::black), QColor(Qt::white)}}},
                                  QSize(390, 24));
        return slider;
    }

    QPoint onTrack(QQuickItem* slider, double x) {
        // x is in the track's own coordinates; y 11 sits inside the 24-high row. toPoint rounds to
        // whole pixels because QTest takes integer positions.
        return child(slider, "track")->mapToScene(QPointF(x, 11)).toPoint();
    }

    void typeIntoField(QQuickItem* slider, const QString& text) {
        QQuickItem* field = child(slider, "field");
        field->forceActiveFocus();
        // Ctrl+A selects the field's current text, so the typed characters replace it rather than
        // append to it.
        QTest::keyClick(window_.get(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text)
            QTest::keyClick(window_.get(), c.toLatin1());
        // Return commits the typed text, which is when the slider decides whether to write.
        QTest::keyClick(window_.get(), Qt::Key_Return);
    }

private slots:
    // Runs once, before any test, so the views can be loaded from the module's resources.
    void initTestCase() { setUpViews(); }

    void init() { values_ = std::make_unique<LocalSettingValues>(); }
    void cleanup() {
        // The window, and the views bound to the values, go first; the values are destroyed last.
        window_.reset();
        values_.reset();
    }

    void pressesWriteTheValueUnderThePointer() {
        QQuickItem* slider = showSlider(0, -100, 100, 0);
        QVERIFY(slider);
        // The thumb is 18 wide, so its centre runs from 9 to 209 and x maps to lower + (x − 9)/200
        // × (upper − lower). This check guards that layout.
        QCOMPARE(child(slider, "track")->width(), 218.0);
        Binding binding(slider);
        // By that mapping, x 9 gives −100, 209 gives 100 and 109 gives (100/200) × 200 − 100 = 0.
        for (auto [x, expected] : {std::pair{9, -100.0}, {209, 100.0}, {109, 0.0}}) {
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, onTrack(slider, x));
            QCOMPARE(binding.writes.last(), expected);
        }
        // The press at 109 met the value 0 it would write.
        QCOMPARE(binding.writes, (QList<double>{-100, 100, 0}));
    }

    // Press at 150, move one pixel right and back, then drag past the end. Only changes of the
    // rounded value may be written.
    void draggingWithinOneStepWritesOnce() {
        QQuickItem* slider = showSlider(0, -100, 100, 0);
        QVERIFY(slider);
        Binding binding(slider);
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, onTrack(slider, 150));
        QTest::mouseMove(window_.get(), onTrack(slider, 151)); // still 42
        QTest::mouseMove(window_.get(), onTrack(slider, 150));
        QTest::mouseMove(window_.get(), onTrack(slider, 270)); // past the end: the upper bound
        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, onTrack(slider, 270));
        // x 150 and 151 both give 41 + t rounding: (141/200)*200−100 = 41, (142/200)*200−100 = 42.
        QCOMPARE(binding.writes.first(), 41.0);
        // x 270 lies beyond the track, so the value is clamped to upper.
        QCOMPARE(binding.writes.last(), 100.0);
        // The release at the same point as the last move adds no second 100.
        QCOMPARE(binding.writes.count(100.0), 1);
        // Consecutive writes always differ: a move whose rounded value equals the last write
        // writes nothing.
        for (int i = 1; i < binding.writes.size(); ++i)
            QVERIFY(binding.writes[i] != binding.writes[i - 1]);
    }

    void doubleClickEndsAtTheDefault() {
        // The value starts at 20 and the default is 50, so both the press's write and the double
        // click's write can be told apart from the start.
        QQuickItem* slider = showSlider(20, 0, 100, 50);
        QVERIFY(slider);
        Binding binding(slider);
        // x 9 is the track's lower end, so the first press writes 0 before the double click
        // restores the default.
        QTest::mouseDClick(window_.get(), Qt::LeftButton, {}, onTrack(slider, 9));
        QVERIFY(!binding.writes.isEmpty());
        QCOMPARE(binding.writes.first(), 0.0); // the press moved the thumb first
        QCOMPARE(binding.writes.last(), 50.0);
        // Through the Binding's write-back, the slider's own value ends at the default.
        QCOMPARE(slider->property("value").toDouble(), 50.0);
    }

    void typedNumbersAreRoundedAndLimited_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QList<double>>("writes");
        QTest::addColumn<QString>("shown");
        // Surrounding spaces are trimmed and 37.5 rounds up to 38.
        QTest::newRow("fraction between spaces") << " 37.5 " << -100.0 << 100.0 << QList<double>{38} << "38";
        // Halves round away from zero: −0.5 becomes −1, not 0.
        QTest::newRow("negative half") << "-0.5" << -100.0 << 100.0 << QList<double>{-1} << "-1";
        // Values typed above the range are clamped to upper, here 100.
        QTest::newRow("above the range") << "250" << 0.0 << 100.0 << QList<double>{100} << "100";
        // Text that is no number writes nothing, and the field falls back to the slider's value of
        // 20, set in showSlider below.
        QTest::newRow("letters") << "abc" << 0.0 << 100.0 << QList<double>{} << "20";
        QTest::newRow("nan") << "nan" << 0.0 << 100.0 << QList<double>{} << "20";
        // Only a dot is taken as the decimal separator; "1,5" is rejected like letters.
        QTest::newRow("decimal comma") << "1,5" << 0.0 << 100.0 << QList<double>{} << "20";
    }
    void typedNumbersAreRoundedAndLimited() {
        QFETCH(QString, typed);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QList<double>, writes);
        QFETCH(QString, shown);
        // The default of 0 differs from the starting value of 20, so a fallback to the default
        // would show as a wrong text.
        QQuickItem* slider = showSlider(20, lower, upper, 0);
        QVERIFY(slider);
        Binding binding(slider);
        typeIntoField(slider, typed);
        QCOMPARE(binding.writes, writes);
        QCOMPARE(child(slider, "field")->property("text").toString(), shown);
    }

    void focusInAndOutWritesTheUnchangedValueOnce() {
        QQuickItem* slider = showSlider(-12, -100, 100, 0);
        QVERIFY(slider);
        Binding binding(slider);
        QQuickItem* field = child(slider, "field");
        field->forceActiveFocus();
        // On focus the field shows the value formatted as a whole number.
        QCOMPARE(field->property("text").toString(), QStringLiteral("-12"));
        slider->forceActiveFocus(); // the field loses the focus
        // Leaving the field commits its text even when it is unchanged, giving exactly one write
        // of the same value.
        QCOMPARE(binding.writes, QList<double>{-12});
    }

    void aValueOutsideTheRangeShowsAsItIs() {
        // A value of 150 outside 0 … 100 is neither clamped nor written back on display.
        QQuickItem* slider = showSlider(150, 0, 100, 0);
        QVERIFY(slider);
        QCOMPARE(child(slider, "field")->property("text").toString(), QStringLiteral("150"));
        QCOMPARE(child(slider, "thumb")->x(), 300.0); // 1.5 × (218 − 18): past the track's end
    }

    void toningSwatchesSetHueAndAmount() {
        LocalSettingValues& values = *values_;
        QQuickItem* panel =
            show("ToningPanel.qml", {{"source", QVariant::fromValue(static_cast<QObject*>(&values))}},
                 QSize(729, 280));
        QVERIFY(panel);
        const QString hue = QStringLiteral("toning.shadowsHue"),
                      amount = QStringLiteral("toning.shadowsAmount");
        // Swatch names join the setting key and the hue in degrees; swatches sit every 30°, from 0
        // to 330.
        QQuickItem* swatch90 = child(panel, "swatch_toning.shadowsHue_90");
        QQuickItem* swatch120 = child(panel, "swatch_toning.shadowsHue_120");
        QQuickItem* reset = child(panel, "reset_toning.shadowsHue");
        QVERIFY(swatch90 && swatch120 && reset);
        // A swatch is "ringed" when its selected property is true.
        const auto ringed = [](QQuickItem* s) { return s->property("selected").toBool(); };

        // Reset starts disabled, as it is again once hue and amount are both 0.
        QVERIFY(!reset->isEnabled());
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(swatch90));
        QCOMPARE(values.value(hue), 90.0);
        // Choosing a hue while the amount is still unset also sets the amount to 30. At 212 an
        // amount of 45 set beforehand survives the next swatch.
        QCOMPARE(values.value(amount), 30.0);
        QVERIFY(ringed(swatch90));
        QVERIFY(reset->isEnabled());

        values.setValue(45, amount);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(swatch120));
        QCOMPARE(values.value(hue), 120.0);
        QCOMPARE(values.value(amount), 45.0);
        QVERIFY(!ringed(swatch90));
        QVERIFY(ringed(swatch120));

        // The ringed swatch turns the amount off and keeps the hue.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(swatch120));
        QCOMPARE(values.value(amount), 0.0);
        QCOMPARE(values.value(hue), 120.0);
        QVERIFY(!ringed(swatch120));
        // Reset stays enabled while the hue is 120, even though the amount is now 0.
        QVERIFY(reset->isEnabled());

        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(reset));
        QCOMPARE(values.value(hue), 0.0);
        QCOMPARE(values.value(amount), 0.0);
        QVERIFY(!reset->isEnabled());

        // A hue between two swatches rings none; a hue of 0 with an amount rings the 0° swatch.
        values.setValue(45, hue);
        values.setValue(10, amount);
        // Hue 45 falls between the 30° and 60° swatches, and the loop checks all twelve.
        for (int s = 0; s < 360; s += 30) {
            const QByteArray name = "swatch_toning.shadowsHue_" + QByteArray::number(s);
            QVERIFY2(!ringed(child(panel, name.constData())), name.constData());
        }
        values.setValue(0, hue);
        // A swatch rings only when its hue matches exactly and the amount is nonzero; 0° counts
        // like any other hue.
        QVERIFY(ringed(child(panel, "swatch_toning.shadowsHue_0")));
    }

    void toningColoursFollowTheHues() {
        LocalSettingValues& values = *values_;
        QQuickItem* panel =
            show("ToningPanel.qml", {{"source", QVariant::fromValue(static_cast<QObject*>(&values))}},
                 QSize(729, 280));
        QVERIFY(panel);
        // Golden sRGB of OkLCh (0.8, 0.12, 270), from the formula in view_math_test.cpp.
        const QColor swatch =
            child(panel, "swatch_toning.highlightsHue_270")->property("color").value<QColor>();
        // The two channels are compared within 1e-4; blue must come out exactly 1.0.
        QVERIFY(std::abs(swatch.redF() - 0.625853048) < 1e-4);
        QVERIFY(std::abs(swatch.greenF() - 0.728268165) < 1e-4);
        QCOMPARE(swatch.blueF(), 1.0f);

        values.setValue(180, QStringLiteral("toning.shadowsHue"));
        values.setValue(270, QStringLiteral("toning.highlightsHue"));
        // The balance strip takes two colours: first the shadows hue, then the highlights hue.
        const QVariantList balance = child(panel, "balance")->property("colors").toList();
        QCOMPARE(balance.size(), 2);
        // (0.55, 0.12, 180): the linear red −0.031 is clamped to 0.
        const QColor left = balance[0].value<QColor>();
        QCOMPARE(left.redF(), 0.0f);
        QVERIFY(std::abs(left.greenF() - 0.530965738) < 1e-4);
        // The strip's highlights end is exactly the 270° highlights swatch.
        QVERIFY(balance[1].value<QColor>() == swatch);
    }

    void hslSwatchesChooseTheChannelAndMarkChanges() {
        LocalSettingValues& values = *values_;
        QQuickItem* panel =
            show("HSLPanel.qml", {{"source", QVariant::fromValue(static_cast<QObject*>(&values))}},
                 QSize(729, 200));
        QVERIFY(panel);
        QQuickItem* green = child(panel, "swatch_green");
        QVERIFY(green);
        // (14, 14) lies inside the swatch, in its own coordinates.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, green->mapToScene(QPointF(14, 14)).toPoint());
        QCOMPARE(values.selectedChannel(), QStringLiteral("green"));

        // The sliders are now the green channel's, laid out on the next polish (until then a new
        // slider sits at its implicit size in the panel's corner): a press at the left end of the
        // hue track writes −100.
        QQuickItem* track = nullptr;
        // The green channel's sliders appear only after the selection changes, so the search is
        // retried until the named slider and its track exist. The assignments inside the condition
        // keep the track found.
        QTRY_VERIFY_WITH_TIMEOUT((track = itemsNamed(panel, QStringLiteral("slider_hsl.green.h")).value(0)) &&
                                     (track = child(track, "track")),
                                 test::kDeadlineMs);
        // Waiting for polish puts the new track at its place in the layout before the click is
        // mapped to scene coordinates.
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), test::kDeadlineMs));
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, track->mapToScene(QPointF(9, 11)).toPoint());
        QCOMPARE(values.value(QStringLiteral("hsl.green.h")), -100.0);
        // Only the selected channel's setting is written; red keeps 0.
        QCOMPARE(values.value(QStringLiteral("hsl.red.h")), 0.0);

        auto* dot = child(green, "dot");
        QVERIFY(dot);
        // A channel with a change shows its dot in the channel's full colour.
        QCOMPARE(dot->property("color").value<QColor>(), QColor(0, 255, 0));
        values.setValue(0, QStringLiteral("hsl.green.h"));
        // Returning the setting to 0 hides the dot by making it fully transparent.
        QCOMPARE(dot->property("color").value<QColor>().alpha(), 0);
    }

    // How the name sheet ends: "save" presses the save button, "return" presses Return in the
    // field, "cancel" and "escape" close it.
    void nameSheetSavesOnlyANameWithText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("blank, return") << " \t "
                                       << "return" << false << 0 << true;
        // A no-break space and an em space count as blank just like ASCII whitespace.
        QTest::newRow("blank, save") << QString::fromUtf8("\u00A0\u2003") << "save" << false << 0 << true;
        // Surrounding spaces do not disable saving.
        QTest::newRow("spaces around, save") << "  Мой стиль "
                                             << "save" << true << 1 << false;
        QTest::newRow("name, return") << "Вечер"
                                      << "return" << true << 1 << false;
        // Cancel and Escape close the sheet without saving, even when the name would be savable.
        QTest::newRow("cancel") << "Вечер"
                                << "cancel" << true << 0 << false;
        QTest::newRow("escape") << "Вечер"
                                << "escape" << true << 0 << false;
    }
    void nameSheetSavesOnlyANameWithText() {
        QFETCH(QString, name);
        QFETCH(QString, action);
        QFETCH(bool, saveEnabled);
        QFETCH(int, saves);
        QFETCH(bool, stillOpen);
        QQmlComponent component(&engine_);
        // The inline window counts onSave emissions in saves. Its URL in the module's folder lets
        // the bare type NameSheet resolve there.
        component.setData("import QtQuick\nimport QtQuick.Controls\n"
                          "ApplicationWindow { width: 500; height: 300; visible: true\n"
                          "  property int saves: 0\n  property alias sheet: sheet\n"
                          "  NameSheet { id: sheet; title: \"Сохранить как стиль\"; onSave: saves++ } }",
                          QUrl(QStringLiteral("qrc:/tavrilo/qml/NameSheetTest.qml")));
        // The root is the ApplicationWindow; the unique_ptr deletes it at the end of each row.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window, test::kDeadlineMs));
        auto* sheet = root->property("sheet").value<QObject*>();
        // The name is set before opening, so the sheet opens with that text.
        sheet->setProperty("name", name);
        QMetaObject::invokeMethod(sheet, "open");
        // Opening may take time, so the test polls until the sheet reports opened.
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), test::kDeadlineMs);

        // The sheet lives in the window's overlay, beside the content item under the root.
        QQuickItem* top = window->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        QQuickItem* save = child(top, "saveButton");
        QQuickItem* cancel = child(top, "cancelButton");
        QQuickItem* field = child(top, "nameField");
        QVERIFY(save && cancel && field);
        // The save button is enabled exactly when the name has non-blank text.
        QCOMPARE(save->isEnabled(), saveEnabled);
        if (action == u"save") {
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(save));
        } else if (action == u"cancel") {
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(cancel));
        } else {
            // Keys go to the focused field: Return saves only a non-blank name (the blank row
            // stays open with no save), and Escape closes.
            field->forceActiveFocus();
            QTest::keyClick(window, action == u"return" ? Qt::Key_Return : Qt::Key_Escape);
        }
        // The save count is checked right after the action, before the sheet's closing has
        // finished.
        QCOMPARE(root->property("saves").toInt(), saves);
        // Closing may not finish at once, so visibility is polled until it matches.
        QTRY_COMPARE_WITH_TIMEOUT(sheet->property("visible").toBool(), stillOpen, test::kDeadlineMs);
        // The sheet never rewrites the caller's text.
        QCOMPARE(sheet->property("name").toString(), name);
    }
};

// Builds the application and runs each private slot as a test, with init and cleanup around every
// one.
QTEST_MAIN(EditorViewsTest)
#include "editor_views_test.moc"
