// The correction panel as the user drives it: clicks on the real QML views, bound to the
// application model without an engine and with its settings in memory.
#include "app/model/app_model.h"
#include "app/model/tool_catalogue.h"
#include "tests/app/gui/view_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

// The ids of the tool buttons in the row, left to right.
QStringList toolRow(QQuickItem* panel) {
    // Only children whose object name starts with "tool_" count as buttons, so any other items
    // inside the row are skipped.
    QList<QQuickItem*> buttons;
    for (QQuickItem* item : child(panel, QStringLiteral("toolRow"))->childItems())
        if (item->objectName().startsWith(u"tool_")) buttons.append(item);
    // The buttons are sorted by their x position, so the list follows the order on screen rather
    // than the order of the child list.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList ids;
    for (QQuickItem* b : buttons)
        ids << b->objectName().mid(5);
    return ids;
}

} // namespace

// The engine and the temporary folder live as long as the test object, so every test function
// shares them; init builds a fresh model and window for each function, and cleanup destroys them
// again.
class CorrectionPanelTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    // The style, resource and looks paths of every model point into this folder, so the model's
    // files go to a temporary place; the same folder serves every test function in the run.
    QTemporaryDir folder_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    // The pointer does not own the panel: the window owns it after showPanel, so it dangles once
    // cleanup has reset the window, until the next init sets it again.
    QQuickItem* panel_ = nullptr;

    // The panel at the width the main window gives it at its minimum size, and at the height it
    // asks for, following that height as the model changes.
    bool showPanel() {
        // The view is loaded from the application's resources, so the test drives the same QML
        // file the application ships.
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/tavrilo/qml/CorrectionPanel.qml")));
        // The model is passed as an initial property, so it is already set when the panel's
        // bindings are first evaluated.
        QObject* object = component.createWithInitialProperties(
            {{"model", QVariant::fromValue(static_cast<QObject*>(model_.get()))}});
        // On a load error the messages are printed and false is returned, so the QVERIFY in init
        // fails with the reason visible in the log.
        if (!object) {
            qWarning() << component.errors();
            return false;
        }
        window_ = std::make_unique<QQuickWindow>();
        panel_ = qobject_cast<QQuickItem*>(object);
        // The object parent lets the window delete the panel when it is destroyed; the parent item
        // puts the panel into the window's visual tree so it is drawn and receives input.
        panel_->setParent(window_.get());
        panel_->setParentItem(window_->contentItem());
        panel_->setWidth(729);
        // The height is set once here and then kept equal to the implicit height by the connection
        // below; with the panel as context object, the connection ends when the panel is
        // destroyed.
        panel_->setHeight(panel_->implicitHeight());
        connect(panel_, &QQuickItem::implicitHeightChanged, panel_,
                [this] { panel_->setHeight(panel_->implicitHeight()); });
        // At 400 the window is taller than the 350 the panel asks for, which leaves empty space
        // below it; badgeFollowsHoverAndSelection moves the pointer there to leave a button.
        window_->resize(729, 400);
        window_->show();
        // The result tells init whether the window was exposed before the deadline; clicks sent
        // before that could miss.
        return QTest::qWaitForWindowExposed(window_.get(), test::kDeadlineMs);
    }

    // The lookup goes by object name below the panel and may return null, which several tests use
    // to check that an item is gone.
    QQuickItem* find(const QString& name) const { return child(panel_, name); }
    // The click is sent to the window at the item's centre, so it is delivered by hit testing like
    // a real user's click.
    void click(QQuickItem* item) { QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(item)); }
    // The track of a slider of the open editor, once the editor is laid out: until the next polish
    // a new slider sits at its implicit size in the corner of its layout.
    QQuickItem* trackOf(const QString& key) {
        QQuickItem* slider = nullptr;
        // The lambda stores the slider it finds in the outer variable, so one poll both waits for
        // the slider and hands it back.
        if (!QTest::qWaitFor([&] { return (slider = find(QStringLiteral("slider_") + key)) != nullptr; },
                             test::kDeadlineMs))
            return nullptr;
        // The polish has to finish before the track is returned, so that track coordinates mapped
        // to the scene land where the track is drawn.
        if (!QQuickTest::qWaitForPolish(window_.get(), test::kDeadlineMs)) return nullptr;
        return child(slider, QStringLiteral("track"));
    }

    // Scrolls the tool row so the tool's button is in view, then clicks it.
    void clickTool(const QString& id) {
        QQuickItem* button = find(QStringLiteral("tool_") + id);
        QQuickItem* carousel = find(QStringLiteral("toolCarousel"));
        // maxX is the furthest the row can scroll: its content width minus its visible width.
        const double maxX = carousel->property("contentWidth").toDouble() - carousel->width();
        // The view is scrolled so the button starts 20 points from the left edge, clamped to the
        // scroll range: a button at x 15 gives -5, which is clamped to 0.
        carousel->setProperty("contentX", std::clamp(button->x() - 20, 0.0, maxX));
        click(button);
    }
    void clickZone(const char* zone) { click(find(QStringLiteral("zone_") + QLatin1String(zone))); }

private slots:
    // setUpViews runs once, before the first test function.
    void initTestCase() { setUpViews(); }
    void init() {
        AppModel::Options options;
        // Each path the model reads or writes is placed inside the temporary folder.
        options.stylesDirectory = folder_.filePath(QStringLiteral("Styles")).toStdString();
        options.resourcesDirectory = folder_.filePath(QStringLiteral("Resources")).toStdString();
        options.makeupLooksFile = folder_.filePath(QStringLiteral("looks.json")).toStdString();
        // The device folder is cleared before the model is built.
        options.deviceFolder.clear();
        model_ = std::make_unique<AppModel>(std::move(options));
        // The panel is tested against a model with no engine, so only the model's state and the
        // views take part.
        QVERIFY(!model_->hasEngine());
        // The panel is shown only after the model exists, because it is created with the model as
        // an initial property.
        QVERIFY(showPanel());
    }
    void cleanup() {
        // The window, and the panel it owns, is destroyed before the model, so the panel's
        // bindings never see a deleted model.
        window_.reset();
        model_.reset();
    }

    // Each editor fits between the divider and the action bar at the one height the panel asks for.
    void heightFitsEveryEditor_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<double>("height");
        // The rows with an empty tool select nothing, which leaves the hint in the editor area.
        QTest::newRow("no tool") << "frame"
                                 << ""
                                 << "hint" << 350.0;
        QTest::newRow("exposure") << "frame"
                                  << "exposure"
                                  << "sliderEditor" << 350.0;
        QTest::newRow("vignette, four sliders") << "frame"
                                                << "vignette"
                                                << "sliderEditor" << 350.0;
        QTest::newRow("halation, mode picker") << "frame"
                                               << "halation"
                                               << "sliderEditor" << 350.0;
        QTest::newRow("grain, toggle") << "frame"
                                       << "grain"
                                       << "sliderEditor" << 350.0;
        QTest::newRow("skin temperature") << "skin"
                                          << "temperature"
                                          << "sliderEditor" << 350.0;
        QTest::newRow("rest, no tool") << "rest"
                                       << ""
                                       << "hint" << 350.0;
        QTest::newRow("hsl") << "frame"
                             << "hsl"
                             << "hslEditor" << 350.0;
        QTest::newRow("toning") << "frame"
                                << "toning"
                                << "toningEditor" << 350.0;
    }
    // Each row sets the zone, optionally opens a tool, and then checks the height and the vertical
    // stacking of the editor, the action bar, the tool row and the zone switch.
    void heightFitsEveryEditor() {
        QFETCH(QString, zone);
        QFETCH(QString, tool);
        QFETCH(QString, editor);
        QFETCH(double, height);
        model_->setZone(zone);
        if (!tool.isEmpty()) model_->select(tool);
        // The implicit height is compared at once, right after the model changes; the real height
        // follows through the connection set up in showPanel.
        QCOMPARE(panel_->implicitHeight(), height);
        QTRY_COMPARE_WITH_TIMEOUT(panel_->height(), height, test::kDeadlineMs);

        QQuickItem* shown = nullptr;
        // The assignment inside the condition keeps the editor that was found; a height above zero
        // shows that it has been laid out.
        QTRY_VERIFY_WITH_TIMEOUT((shown = find(editor)) && shown->height() > 0, test::kDeadlineMs);
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), test::kDeadlineMs));
        const QRectF area = sceneRect(find(QStringLiteral("editorArea")));
        const QRectF content = sceneRect(shown);
        // The editor's scene rectangle has to lie wholly inside the editor area, so no row of the
        // editor is clipped.
        QVERIFY2(area.contains(content), "the editor overflows its area");
        const QRectF bar = sceneRect(find(QStringLiteral("actionBar")));
        // Half a point of tolerance allows for fractional layout positions where the bar meets the
        // area.
        QVERIFY(bar.top() >= area.bottom() - 0.5);
        // The panel sits at the scene origin, so the bar's bottom in scene coordinates equals the
        // panel's height: the bar ends exactly at the panel's edge.
        QCOMPARE(bar.bottom(), height);
        // The tool buttons are not cut off.
        const QRectF row = sceneRect(find(QStringLiteral("toolCarousel")));
        // The exposure button serves as the sample because exposure is offered in every zone, so
        // the button exists in each row of the table.
        const QRectF button = sceneRect(find(QStringLiteral("tool_exposure")));
        QVERIFY(row.top() <= button.top() && button.bottom() <= row.bottom());
        // The zone switch has to end at or above the top of the tool row, so the two do not
        // overlap.
        QVERIFY(sceneRect(find(QStringLiteral("zoneSwitch"))).bottom() <= row.top());
    }

    void zonesOfferOnlyTheirTools() {
        const QStringList all = {"exposure", "contrast",    "highlights", "recovery",      "shadows",
                                 "blacks",   "temperature", "saturation", "density",       "toning",
                                 "hsl",      "vignette",    "sharpness",  "textureDetail", "bloom",
                                 "halation", "grain"};
        // Right after init the panel is in the frame zone, which offers all seventeen tools in
        // this order.
        QCOMPARE(toolRow(panel_), all);
        const QStringList zoneTools = {"exposure", "temperature", "saturation"};
        // The loop ends on frame, so the full list is also checked after returning from a zone
        // that offers fewer tools.
        for (const char* zone : {"skin", "rest", "frame"}) {
            clickZone(zone);
            QCOMPARE(model_->zone(), QString::fromLatin1(zone));
            // Skin and rest offer the same three tools; the row is polled because it rebuilds
            // after the zone changes.
            QTRY_COMPARE_WITH_TIMEOUT(toolRow(panel_), qstrcmp(zone, "frame") == 0 ? all : zoneTools,
                                      test::kDeadlineMs);
        }
    }

    // At the minimum width the row holds more tools than fit: an arrow at the edge says so, and
    // either wheel, the keys and the arrows move the row until the last tool is in view.
    void theToolRowScrollsByWheelKeysAndArrows() {
        QQuickItem* carousel = find(QStringLiteral("toolCarousel"));
        QQuickItem* before = find(QStringLiteral("moreBefore"));
        QQuickItem* after = find(QStringLiteral("moreAfter"));
        QVERIFY(carousel && before && after);
        const auto contentX = [&] { return carousel->property("contentX").toDouble(); };
        const double maxX = carousel->property("contentWidth").toDouble() - carousel->width();
        // The content is required to be more than 100 points wider than the view, so scrolling in
        // each direction can be seen in contentX.
        QVERIFY(maxX > 100);
        QCOMPARE(contentX(), 0.0);
        QVERIFY(!before->isVisible());
        QVERIFY(after->isVisible());

        // The wheel event has no pixel delta, only an angle delta, and is sent to the window at
        // the carousel's centre so that delivery reaches the carousel.
        const auto turn = [&](QPoint angle) {
            const QPoint at = centreOf(carousel);
            QWheelEvent wheel(at, window_->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window_.get(), &wheel);
        };
        // A negative vertical angle is expected to move the row to the right, that is, to raise
        // contentX.
        turn(QPoint(0, -120)); // an ordinary wheel turned towards the user
        QTRY_VERIFY_WITH_TIMEOUT(contentX() > 0, test::kDeadlineMs);
        double last = contentX();
        // A negative horizontal angle is also expected to raise contentX.
        turn(QPoint(-120, 0)); // a tilt wheel or a touchpad's sideways swipe
        QTRY_VERIFY_WITH_TIMEOUT(contentX() > last, test::kDeadlineMs);
        last = contentX();
        // A positive vertical angle moves the row back towards its start.
        turn(QPoint(0, 120));
        QTRY_VERIFY_WITH_TIMEOUT(contentX() < last, test::kDeadlineMs);
        // One step back after two steps forward still leaves the row past its start, so the arrow
        // before it stays visible.
        QVERIFY(before->isVisible());

        // Keys go to the item with active focus, so the carousel has to take focus before the key
        // clicks reach it.
        carousel->forceActiveFocus();
        QTest::keyClick(window_.get(), Qt::Key_End);
        // End scrolls exactly to the end of the range, after which the arrow after the row is
        // hidden.
        QTRY_COMPARE_WITH_TIMEOUT(contentX(), maxX, test::kDeadlineMs);
        QVERIFY(!after->isVisible());
        QVERIFY(before->isVisible());
        const QStringList tools = toolRow(panel_);
        // The last tool in on-screen order has to be wholly inside the carousel's rectangle once
        // the row is scrolled to its end.
        const QRectF lastTool = sceneRect(find(QStringLiteral("tool_") + tools.back()));
        QVERIFY(sceneRect(carousel).contains(lastTool));
        QTest::keyClick(window_.get(), Qt::Key_Home);
        QTRY_COMPARE_WITH_TIMEOUT(contentX(), 0.0, test::kDeadlineMs);
        QTest::keyClick(window_.get(), Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(contentX() > 0, test::kDeadlineMs);
        // Left after one Right returns contentX exactly to 0, so a key step back undoes a key step
        // forward from the start.
        QTest::keyClick(window_.get(), Qt::Key_Left);
        QTRY_COMPARE_WITH_TIMEOUT(contentX(), 0.0, test::kDeadlineMs);

        // The arrows are clickable too: the one after the row scrolls forward, and the one before
        // it scrolls back.
        click(after);
        QTRY_VERIFY_WITH_TIMEOUT(contentX() > 0, test::kDeadlineMs);
        last = contentX();
        click(before);
        QTRY_VERIFY_WITH_TIMEOUT(contentX() < last, test::kDeadlineMs);
    }

    void switchingToTheSkinZoneClosesATheToolItDoesNotOffer() {
        // Contrast is in the frame zone's row but not in the skin zone's, which is the case this
        // test needs.
        clickTool(QStringLiteral("contrast"));
        QCOMPARE(model_->activeTool(), QStringLiteral("contrast"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("slider_contrast")), test::kDeadlineMs);
        QVERIFY(find(QStringLiteral("actionBar"))->isEnabled());

        clickZone("skin");
        // After the zone switch the tool is closed: the active tool is empty, the hint replaces
        // the slider and the action bar is disabled.
        QCOMPARE(model_->activeTool(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("hint")), test::kDeadlineMs);
        QVERIFY(!find(QStringLiteral("slider_contrast")));
        QVERIFY(!find(QStringLiteral("actionBar"))->isEnabled());
    }

    void anOpenToolThatTheZoneOffersShowsTheZoneKeys() {
        // The zone value is set before the tool opens, so it is the value the later Cancel must
        // bring back.
        model_->setValue(7, QStringLiteral("zones.rest.tint"));
        model_->select(QStringLiteral("temperature"));
        // In the frame zone the temperature tool shows the frame's tint key, without the zone
        // prefix.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("slider_tint")), test::kDeadlineMs);
        clickZone("rest");
        QCOMPARE(model_->activeTool(), QStringLiteral("temperature"));
        // After the switch to rest the same tool shows sliders for the keys prefixed with
        // "zones.rest.".
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("slider_zones.rest.tint")), test::kDeadlineMs);
        QVERIFY(find(QStringLiteral("slider_zones.rest.temperature")));
        QVERIFY(!find(QStringLiteral("slider_tint")));
        // A press on the zone slider writes the zone key, not the frame key.
        QQuickItem* track = trackOf(QStringLiteral("zones.rest.tint"));
        QVERIFY(track);
        // The point 9 points in from the track's left end is expected to set the lowest value,
        // -100.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, track->mapToScene(QPointF(9, 11)).toPoint());
        QCOMPARE(model_->value(QStringLiteral("zones.rest.tint")), -100.0);
        // The frame's tint keeps its value of 0, so the press went to the zone key alone.
        QCOMPARE(model_->value(QStringLiteral("tint")), 0.0);
        // Cancel returns to the zone values of the moment of the switch.
        click(find(QStringLiteral("cancelButton")));
        QCOMPARE(model_->value(QStringLiteral("zones.rest.tint")), 7.0);
    }

    void actionBarDoesNothingWithoutATool() {
        model_->setValue(30, QStringLiteral("exposure"));
        // Each button is clicked even though it is disabled, to show that a click on it changes
        // nothing.
        for (const char* name : {"cancelButton", "resetButton", "saveStyleButton", "applyButton"}) {
            QQuickItem* button = find(QString::fromLatin1(name));
            QVERIFY(!button->isEnabled());
            click(button);
        }
        // The exposure value, the saving state and the empty active tool are all unchanged after
        // the clicks.
        QCOMPARE(model_->value(QStringLiteral("exposure")), 30.0);
        QVERIFY(!model_->isSavingStyle());
        QCOMPARE(model_->activeTool(), QString());
    }

    // Cancel returns to the values the tool had when it was last opened and closes it; Reset
    // returns them to neutral and keeps the tool open; Apply keeps them and closes it.
    void cancelResetAndApply() {
        const QString amount = QStringLiteral("vignette.amount"), size = QStringLiteral("vignette.size");
        // The amount of -20 is set before the tool opens, so it is the value in Cancel's snapshot.
        model_->setValue(-20, amount);
        clickTool(QStringLiteral("vignette"));
        model_->setValue(-40, amount);
        model_->setValue(80, size);
        // Reset writes each key's neutral value, and that value differs between keys: amount goes
        // to 0, size to 50.
        click(find(QStringLiteral("resetButton")));
        QCOMPARE(model_->activeTool(), QStringLiteral("vignette"));
        QCOMPARE(model_->value(amount), 0.0);
        QCOMPARE(model_->value(size), 50.0);

        // After Cancel the amount is back to -20 and the size to 50, the values from when the tool
        // was opened; the 80 set while it was open is gone.
        click(find(QStringLiteral("cancelButton")));
        QCOMPARE(model_->activeTool(), QString());
        QCOMPARE(model_->value(amount), -20.0);
        QCOMPARE(model_->value(size), 50.0);
        // The hint appears again once Cancel has closed the tool.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("hint")), test::kDeadlineMs);

        // Clicking the open tool again takes a new snapshot for Cancel.
        clickTool(QStringLiteral("vignette"));
        model_->setValue(10, amount);
        // The second click on the already open tool takes the snapshot anew, with the amount at
        // 10; Cancel then throws away the 60 and restores 10, not -20.
        clickTool(QStringLiteral("vignette"));
        model_->setValue(60, amount);
        click(find(QStringLiteral("cancelButton")));
        QCOMPARE(model_->value(amount), 10.0);

        clickTool(QStringLiteral("contrast"));
        model_->setValue(15, QStringLiteral("contrast"));
        // Apply closes the tool and keeps the 15 that was set while it was open.
        click(find(QStringLiteral("applyButton")));
        QCOMPARE(model_->activeTool(), QString());
        QCOMPARE(model_->value(QStringLiteral("contrast")), 15.0);

        clickTool(QStringLiteral("exposure"));
        // Saving a style starts the saving state but leaves the tool open.
        click(find(QStringLiteral("saveStyleButton")));
        QVERIFY(model_->isSavingStyle());
        QCOMPARE(model_->activeTool(), QStringLiteral("exposure"));
    }

    // Reset with the HSL tool open touches only the shown channel; Cancel restores all of them.
    void hslResetTakesTheShownChannel() {
        // Both channel values are set before the tool opens, so they are in Cancel's snapshot.
        model_->setValue(10, QStringLiteral("hsl.red.h"));
        model_->setValue(-5, QStringLiteral("hsl.green.s"));
        clickTool(QStringLiteral("hsl"));
        QQuickItem* green = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((green = find(QStringLiteral("swatch_green"))), test::kDeadlineMs);
        // The point 14 points in on each axis lies inside the green swatch; the click selects that
        // channel and leaves the HSL tool open.
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, green->mapToScene(QPointF(14, 14)).toPoint());
        QCOMPARE(model_->selectedChannel(), QStringLiteral("green"));
        QCOMPARE(model_->activeTool(), QStringLiteral("hsl"));
        // The blue value is changed after the tool opened, so Cancel must undo it.
        model_->setValue(25, QStringLiteral("hsl.blue.l"));
        click(find(QStringLiteral("resetButton")));
        // Reset clears only green, the channel shown: green.s goes to 0, while red.h stays at 10
        // and blue.l stays at 25.
        QCOMPARE(model_->value(QStringLiteral("hsl.green.s")), 0.0);
        QCOMPARE(model_->value(QStringLiteral("hsl.red.h")), 10.0);
        QCOMPARE(model_->value(QStringLiteral("hsl.blue.l")), 25.0);
        click(find(QStringLiteral("cancelButton")));
        // Cancel restores every channel to the snapshot taken when the tool opened: green.s to -5
        // and blue.l to 0.
        QCOMPARE(model_->value(QStringLiteral("hsl.green.s")), -5.0);
        QCOMPARE(model_->value(QStringLiteral("hsl.blue.l")), 0.0);
    }

    // The button shows the model's summary under its title, rings the badge and colours the symbol
    // while there is one, and keeps a blank line otherwise.
    void toolButtonsShowTheSummary_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("summary");
        // An empty expected summary means the button shows the blank line, an uncoloured ring and
        // the unchanged help text.
        QTest::newRow("unchanged") << "frame" << QVariantMap{} << "contrast"
                                   << "";
        QTest::newRow("exposure +25") << "frame" << QVariantMap{{"exposure", 25}} << "exposure"
                                      << "+25";
        QTest::newRow("contrast -10") << "frame" << QVariantMap{{"contrast", -10}} << "contrast"
                                      << "-10";
        // Several values are joined with a middle dot, each with its sign: -30 and 70 give "-30 ·
        // +70".
        QTest::newRow("vignette amount and size")
            << "frame" << QVariantMap{{"vignette.amount", -30}, {"vignette.size", 70}} << "vignette"
            << QString::fromUtf8("-30 \u00B7 +70");
        // The size alone gives no summary, so the vignette's summary depends on its amount.
        QTest::newRow("vignette size without amount")
            << "frame" << QVariantMap{{"vignette.size", 70}} << "vignette"
            << "";
        // The toggle alone gives no summary either.
        QTest::newRow("grain toggle only") << "frame" << QVariantMap{{"grain.forStream", 1}} << "grain"
                                           << "";
        // With both toning amounts set, the expected summary is a fixed text with no numbers.
        QTest::newRow("toning both amounts")
            << "frame" << QVariantMap{{"toning.shadowsAmount", 20}, {"toning.highlightsAmount", 5}}
            << "toning" << QString::fromUtf8("тени \u00B7 света");
        // The HSL summary counts the channels with a change: red, cyan and magenta each have one,
        // which gives 3.
        QTest::newRow("hsl three channels")
            << "frame" << QVariantMap{{"hsl.red.h", 4}, {"hsl.cyan.s", -8}, {"hsl.magenta.l", 1}} << "hsl"
            << QString::fromUtf8("3 цв.");
        // In the skin zone the summary comes from the zone's tint key, while the frame's
        // temperature of 40 is ignored; -2.5 rounds away from zero to -3.
        QTest::newRow("skin temperature, halves away from zero")
            << "skin" << QVariantMap{{"zones.skin.tint", -2.5}, {"temperature", 40}} << "temperature"
            << "-3";
        // In the rest zone neither the frame's temperature nor the skin zone's value gives a
        // summary.
        QTest::newRow("frame temperature seen from the rest zone")
            << "rest" << QVariantMap{{"temperature", 40}, {"zones.skin.temperature", 9}} << "temperature"
            << "";
    }
    void toolButtonsShowTheSummary() {
        QFETCH(QString, zone);
        QFETCH(QVariantMap, values);
        QFETCH(QString, tool);
        QFETCH(QString, summary);
        model_->setZone(zone);
        // The values are written after the zone is set, one setValue per map entry.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            model_->setValue(it->toDouble(), it.key());
        QQuickItem* button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = find(QStringLiteral("tool_") + tool)), test::kDeadlineMs);
        // The expected title comes from the catalogue used by the views, so the test does not
        // hard-code it.
        const QString title = CatalogueForViews().toolTitle(tool);
        const QColor accent = button->property("accent").value<QColor>();
        const QColor ring =
            QQmlProperty::read(child(button, QStringLiteral("ring")), QStringLiteral("border.color"))
                .value<QColor>();
        const QString line = child(button, QStringLiteral("summary"))->property("text").toString();
        if (summary.isEmpty()) {
            // With no summary, the line is a single space rather than an empty string.
            QCOMPARE(line, QStringLiteral(" "));
            // Without a summary the ring's colour is fully transparent.
            QCOMPARE(ring.alpha(), 0);
            QCOMPARE(button->property("helpText").toString(), title + QStringLiteral(": не изменено"));
        } else {
            QCOMPARE(line, summary);
            // With a summary the ring takes the button's accent colour.
            QCOMPARE(ring, accent);
            QCOMPARE(button->property("helpText").toString(), title + QStringLiteral(": ") + summary);
        }
        QCOMPARE(child(button, QStringLiteral("title"))->property("text").toString(), title);
    }

    // A slider move redraws the button: ring and summary come and go with the value.
    // The badge darkens under the pointer and takes the accent colour when its tool is open.
    void badgeFollowsHoverAndSelection() {
        QQuickItem* button = find(QStringLiteral("tool_contrast"));
        QQuickItem* fill = child(button, QStringLiteral("badgeFill"));
        const auto alpha = [fill] { return fill->property("color").value<QColor>().alphaF(); };
        // At rest the badge fill's alpha is about 0.15; the checks here allow 0.01 of difference.
        QVERIFY(std::abs(alpha() - 0.15) < 0.01);
        QTest::mouseMove(window_.get(), centreOf(button));
        QTRY_VERIFY_WITH_TIMEOUT(button->property("hovering").toBool(), test::kDeadlineMs);
        QVERIFY(std::abs(alpha() - 0.28) < 0.01);
        // The point 700, 390 lies in the empty part of the window below the 350-point panel, away
        // from every button.
        QTest::mouseMove(window_.get(), QPoint(700, 390));
        QTRY_VERIFY_WITH_TIMEOUT(!button->property("hovering").toBool(), test::kDeadlineMs);
        QVERIFY(std::abs(alpha() - 0.15) < 0.01);
        model_->select(QStringLiteral("contrast"));
        const QColor accent = button->property("accent").value<QColor>();
        // rgb() compares the colour without its alpha, which is checked separately on the next
        // line.
        QCOMPARE(fill->property("color").value<QColor>().rgb(), accent.rgb());
        QVERIFY(std::abs(alpha() - 0.3) < 0.01);
    }

    void aSliderMoveMarksTheButton() {
        clickTool(QStringLiteral("shadows"));
        QQuickItem* button = find(QStringLiteral("tool_shadows"));
        // Only the button of the open tool reports itself as selected.
        QVERIFY(button->property("selected").toBool());
        QVERIFY(!find(QStringLiteral("tool_exposure"))->property("selected").toBool());
        QQuickItem* track = trackOf(QStringLiteral("shadows"));
        QVERIFY(track);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {},
                          track->mapToScene(QPointF(track->width() - 9, 11)).toPoint());
        QCOMPARE(model_->value(QStringLiteral("shadows")), 100.0);
        QCOMPARE(child(button, QStringLiteral("summary"))->property("text").toString(),
                 QStringLiteral("+100"));
        // The modified flag is set together with the "+100" summary.
        QVERIFY(button->property("modified").toBool());
        // A double click on the track restores the neutral value of 0, which clears both the
        // summary and the modified flag.
        QTest::mouseDClick(window_.get(), Qt::LeftButton, {}, track->mapToScene(QPointF(9, 11)).toPoint());
        QCOMPARE(model_->value(QStringLiteral("shadows")), 0.0);
        QCOMPARE(child(button, QStringLiteral("summary"))->property("text").toString(), QStringLiteral(" "));
        QVERIFY(!button->property("modified").toBool());
    }

    void onlyTheSkinAndRestZonesCarryTheMark() {
        QQuickItem* frame = find(QStringLiteral("zone_frame"));
        QQuickItem* skin = find(QStringLiteral("zone_skin"));
        QQuickItem* rest = find(QStringLiteral("zone_rest"));
        const auto text = [](QQuickItem* b) { return b->property("text").toString(); };
        // A frame value such as contrast leaves both zone buttons without a mark.
        model_->setValue(40, QStringLiteral("contrast"));
        QCOMPARE(text(frame), QStringLiteral("Весь кадр"));
        QCOMPARE(text(skin), QStringLiteral("Кожа"));
        model_->setValue(5, QStringLiteral("zones.skin.tint"));
        // A non-zero zone value adds a bullet after the zone's name.
        QCOMPARE(text(skin), QStringLiteral("Кожа \u2022"));
        QCOMPARE(text(rest), QStringLiteral("Кроме кожи"));
        model_->setValue(0, QStringLiteral("zones.skin.tint"));
        // Setting the zone value back to 0 takes the bullet off again.
        QCOMPARE(text(skin), QStringLiteral("Кожа"));
        model_->setValue(-3, QStringLiteral("zones.rest.exposure"));
        QCOMPARE(text(rest), QStringLiteral("Кроме кожи \u2022"));
    }

    // Vignette's four sliders take two columns; tools with one or two sliders take one.
    void slidersFillOneOrTwoColumns_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("columns");
        // Four vignette sliders are expected to sit in two columns; bloom's two and recovery's one
        // sit in one.
        QTest::newRow("vignette") << "vignette"
                                  << QStringList{"vignette.amount", "vignette.size", "vignette.round",
                                                 "vignette.oval"}
                                  << 2;
        QTest::newRow("bloom") << "bloom" << QStringList{"bloom.amount", "bloom.size"} << 1;
        QTest::newRow("recovery") << "recovery" << QStringList{"highlightRecovery"} << 1;
    }
    void slidersFillOneOrTwoColumns() {
        QFETCH(QString, tool);
        QFETCH(QStringList, keys);
        QFETCH(int, columns);
        model_->select(tool);
        QList<QQuickItem*> sliders;
        for (const QString& key : keys) {
            QQuickItem* slider = nullptr;
            // The key goes into the failure message, so a missing slider is named.
            QTRY_VERIFY2_WITH_TIMEOUT((slider = find(QStringLiteral("slider_") + key)), qPrintable(key),
                                      test::kDeadlineMs);
            sliders.append(slider);
            // Double-clicking restores the key's neutral value.
            QCOMPARE(slider->property("defaultValue").toDouble(), SettingDefaults::value(key));
        }
        QVERIFY(QQuickTest::qWaitForPolish(window_.get(), test::kDeadlineMs));
        // Each distinct left edge is one column: two columns give two different values, one column
        // gives one.
        QSet<double> lefts;
        for (QQuickItem* slider : sliders)
            lefts.insert(sceneRect(slider).left());
        QCOMPARE(lefts.size(), columns);
        // The columns share the width between the 20-point margins.
        const double width = sliders.front()->width();
        // The available width is 729 less the two margins of 20; with a 20-point gap, two columns
        // give (729 - 40 - 20) / 2 = 334.5 each, and one column gives 689, within one point.
        QVERIFY(std::abs(width - (columns == 2 ? (729 - 40 - 20) / 2.0 : 729 - 40.0)) <= 1);
    }

    void halationPickerShowsAndWritesTheMode() {
        model_->select(QStringLiteral("halation"));
        QQuickItem* picker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picker = find(QStringLiteral("halationMode"))) && picker->isVisible(),
                                 test::kDeadlineMs);
        // Mode 0 of the model is shown as the first text, and setting the mode to 1 changes the
        // shown text to match.
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Классический"));
        model_->setValue(1, QStringLiteral("halation.mode"));
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Мягкий плёночный"));
        // Invoking activated with index 0 acts as a user's choice of the first entry without
        // opening the popup, and the picker writes mode 0 to the model.
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 0));
        QCOMPARE(model_->value(QStringLiteral("halation.mode")), 0.0);

        model_->select(QStringLiteral("bloom"));
        // After switching to bloom the picker is either destroyed or hidden; either one passes.
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("halationMode")) ||
                                     !find(QStringLiteral("halationMode"))->isVisible(),
                                 test::kDeadlineMs);
    }

    void grainToggleReadsAnyNonZeroAsOnAndWritesOneOrZero() {
        const QString key = QStringLiteral("grain.forStream");
        // A value of 0.4 is not zero, so the toggle starts out checked.
        model_->setValue(0.4, key);
        model_->select(QStringLiteral("grain"));
        QQuickItem* toggle = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((toggle = find(QStringLiteral("toggle_") + key)), test::kDeadlineMs);
        QCOMPARE(toggle->property("text").toString(),
                 QStringLiteral("Для стрима (крупнее, сжимается лучше)"));
        QVERIFY(toggle->property("checked").toBool());
        // A click writes exactly 0, and the next writes exactly 1 rather than the earlier 0.4.
        click(toggle);
        QCOMPARE(model_->value(key), 0.0);
        QVERIFY(!toggle->property("checked").toBool());
        click(toggle);
        QCOMPARE(model_->value(key), 1.0);
        model_->setValue(0, key); // changed elsewhere, e.g. by Cancel
        // A change made in the model alone is reflected in the toggle, without any click.
        QVERIFY(!toggle->property("checked").toBool());
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs each private slot in
// turn; the moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CorrectionPanelTest)
#include "correction_panel_test.moc"
