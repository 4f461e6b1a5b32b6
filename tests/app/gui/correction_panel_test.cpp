// The correction panel as the user drives it: clicks on the real QML views, bound to a model that
// keeps its values in memory.
#include "app/gui/qml_types.h"
#include "app/model/setting_value_source.h"
#include "app/model/tool_catalogue.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tavrilo;

namespace {

// The model's editing operations as the panel calls them, recorded in `calls`; a zone change
// closes a tool the new zone does not offer, as the application model does.
class PanelModel : public LocalSettingValues {
    Q_OBJECT
    Q_PROPERTY(QString activeTool MEMBER activeTool_ NOTIFY activeToolChanged)
    Q_PROPERTY(QString zone READ zone WRITE setZone NOTIFY zoneChanged)
    Q_PROPERTY(bool isSavingStyle MEMBER isSavingStyle_ NOTIFY isSavingStyleChanged)

public:
    QStringList calls;
    QHash<QString, QString> summaries;

    QString activeTool() const { return activeTool_; }
    QString zone() const { return zone_; }
    bool isSavingStyle() const { return isSavingStyle_; }
    void setZone(const QString& zone) {
        zone_ = zone;
        const auto tool = tools::fromId(activeTool_);
        if (tool && !tools::isAvailable(*tool, *zones::fromId(zone))) activeTool_.clear();
        emit zoneChanged();
        emit activeToolChanged();
    }

    Q_INVOKABLE void select(const QString& toolId) {
        calls << "select " + toolId;
        activeTool_ = toolId;
        emit activeToolChanged();
    }
    Q_INVOKABLE void cancelTool() {
        calls << "cancel";
        activeTool_.clear();
        emit activeToolChanged();
    }
    Q_INVOKABLE void resetTool() { calls << "reset"; }
    Q_INVOKABLE QString summary(const QString& toolId) const { return summaries.value(toolId); }
    Q_INVOKABLE bool isZoneModified(const QString& zoneId) const {
        const auto zone = zones::fromId(zoneId);
        if (!zone) return false;
        for (const QString& key : zones::keys(*zone))
            if (value(key) != neutralValue(key)) return true;
        return false;
    }

signals:
    void activeToolChanged();
    void zoneChanged();
    void isSavingStyleChanged();

private:
    QString activeTool_;
    QString zone_ = QStringLiteral("frame");
    bool isSavingStyle_ = false;
};

QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    for (QQuickItem* item : root->childItems()) {
        if (item->objectName() == name) found.append(item);
        found += itemsNamed(item, name);
    }
    return found;
}

QQuickItem* child(QQuickItem* root, const QString& name) {
    const auto found = itemsNamed(root, name);
    return found.isEmpty() ? nullptr : found.front();
}

// The ids of the tool buttons in the row, left to right.
QStringList toolRow(QQuickItem* panel) {
    QList<QQuickItem*> buttons;
    for (QQuickItem* item : child(panel, QStringLiteral("toolRow"))->childItems())
        if (item->objectName().startsWith(u"tool_")) buttons.append(item);
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList ids;
    for (QQuickItem* b : buttons)
        ids << b->objectName().mid(5);
    return ids;
}

QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QPoint centreOf(QQuickItem* item) { return sceneRect(item).center().toPoint(); }

} // namespace

class CorrectionPanelTest : public QObject {
    Q_OBJECT

    QQmlEngine engine_;
    std::unique_ptr<PanelModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    QQuickItem* panel_ = nullptr;

    // The panel at the width the main window gives it at its minimum size, and at the height it
    // asks for, following that height as the model changes.
    bool showPanel() {
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/tavrilo/qml/CorrectionPanel.qml")));
        QObject* object = component.createWithInitialProperties(
            {{"model", QVariant::fromValue(static_cast<QObject*>(model_.get()))}});
        if (!object) {
            qWarning() << component.errors();
            return false;
        }
        window_ = std::make_unique<QQuickWindow>();
        panel_ = qobject_cast<QQuickItem*>(object);
        panel_->setParent(window_.get());
        panel_->setParentItem(window_->contentItem());
        panel_->setWidth(729);
        panel_->setHeight(panel_->implicitHeight());
        connect(panel_, &QQuickItem::implicitHeightChanged, panel_,
                [this] { panel_->setHeight(panel_->implicitHeight()); });
        window_->resize(729, 400);
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }

    QQuickItem* find(const QString& name) const { return child(panel_, name); }
    void click(QQuickItem* item) { QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centreOf(item)); }
    // Scrolls the tool row so the tool's button is in view, then clicks it.
    void clickTool(const QString& id) {
        QQuickItem* button = find(QStringLiteral("tool_") + id);
        QQuickItem* carousel = find(QStringLiteral("toolCarousel"));
        const double maxX = carousel->property("contentWidth").toDouble() - carousel->width();
        carousel->setProperty("contentX", std::clamp(button->x() - 20, 0.0, maxX));
        click(button);
    }
    void clickZone(const char* zone) { click(find(QStringLiteral("zone_") + QLatin1String(zone))); }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        registerQmlTypes();
    }
    void init() {
        model_ = std::make_unique<PanelModel>();
        QVERIFY(showPanel());
    }
    void cleanup() {
        window_.reset();
        model_.reset();
    }

    // Each editor fits between the divider and the action bar at the height the panel asks for.
    void heightFitsEveryEditor_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<double>("height");
        QTest::newRow("no tool") << "frame"
                                 << ""
                                 << "hint" << 290.0;
        QTest::newRow("exposure") << "frame"
                                  << "exposure"
                                  << "sliderEditor" << 290.0;
        QTest::newRow("vignette, four sliders") << "frame"
                                                << "vignette"
                                                << "sliderEditor" << 290.0;
        QTest::newRow("halation, mode picker") << "frame"
                                               << "halation"
                                               << "sliderEditor" << 290.0;
        QTest::newRow("grain, toggle") << "frame"
                                       << "grain"
                                       << "sliderEditor" << 290.0;
        QTest::newRow("skin temperature") << "skin"
                                          << "temperature"
                                          << "sliderEditor" << 290.0;
        QTest::newRow("rest, no tool") << "rest"
                                       << ""
                                       << "hint" << 290.0;
        QTest::newRow("hsl") << "frame"
                             << "hsl"
                             << "hslEditor" << 350.0;
        QTest::newRow("toning") << "frame"
                                << "toning"
                                << "toningEditor" << 350.0;
    }
    void heightFitsEveryEditor() {
        QFETCH(QString, zone);
        QFETCH(QString, tool);
        QFETCH(QString, editor);
        QFETCH(double, height);
        model_->setProperty("zone", zone);
        if (!tool.isEmpty()) model_->select(tool);
        QCOMPARE(panel_->implicitHeight(), height);
        QTRY_COMPARE(panel_->height(), height);

        QQuickItem* shown = nullptr;
        QTRY_VERIFY((shown = find(editor)) && shown->height() > 0);
        QTest::qWait(0);
        const QRectF area = sceneRect(find(QStringLiteral("editorArea")));
        const QRectF content = sceneRect(shown);
        QVERIFY2(area.contains(content), "the editor overflows its area");
        const QRectF bar = sceneRect(find(QStringLiteral("actionBar")));
        QVERIFY(bar.top() >= area.bottom() - 0.5);
        QCOMPARE(bar.bottom(), height);
        // The tool buttons are not cut off.
        const QRectF row = sceneRect(find(QStringLiteral("toolCarousel")));
        const QRectF button = sceneRect(find(QStringLiteral("tool_exposure")));
        QVERIFY(row.top() <= button.top() && button.bottom() <= row.bottom());
        QVERIFY(sceneRect(find(QStringLiteral("zoneSwitch"))).bottom() <= row.top());
    }

    void zonesOfferOnlyTheirTools() {
        const QStringList all = {"exposure", "contrast",    "highlights", "recovery",      "shadows",
                                 "blacks",   "temperature", "saturation", "density",       "toning",
                                 "hsl",      "vignette",    "sharpness",  "textureDetail", "bloom",
                                 "halation", "grain"};
        QCOMPARE(toolRow(panel_), all);
        const QStringList zoneTools = {"exposure", "temperature", "saturation"};
        for (const char* zone : {"skin", "rest", "frame"}) {
            clickZone(zone);
            QCOMPARE(model_->property("zone").toString(), QString::fromLatin1(zone));
            QTRY_COMPARE(toolRow(panel_), qstrcmp(zone, "frame") == 0 ? all : zoneTools);
        }
    }

    void switchingToTheSkinZoneClosesATheToolItDoesNotOffer() {
        clickTool(QStringLiteral("contrast"));
        QCOMPARE(model_->property("activeTool").toString(), QStringLiteral("contrast"));
        QTRY_VERIFY(find(QStringLiteral("slider_contrast")));
        QVERIFY(find(QStringLiteral("actionBar"))->isEnabled());

        clickZone("skin");
        QCOMPARE(model_->property("activeTool").toString(), QString());
        QTRY_VERIFY(find(QStringLiteral("hint")));
        QVERIFY(!find(QStringLiteral("slider_contrast")));
        QVERIFY(!find(QStringLiteral("actionBar"))->isEnabled());
    }

    void anOpenToolThatTheZoneOffersShowsTheZoneKeys() {
        model_->select(QStringLiteral("temperature"));
        QTRY_VERIFY(find(QStringLiteral("slider_tint")));
        clickZone("rest");
        QCOMPARE(model_->property("activeTool").toString(), QStringLiteral("temperature"));
        QTRY_VERIFY(find(QStringLiteral("slider_zones.rest.tint")));
        QVERIFY(find(QStringLiteral("slider_zones.rest.temperature")));
        QVERIFY(!find(QStringLiteral("slider_tint")));
        // A press on the zone slider writes the zone key, not the frame key.
        QQuickItem* track = child(find(QStringLiteral("slider_zones.rest.tint")), QStringLiteral("track"));
        QTRY_VERIFY(track->width() > 100);
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, track->mapToScene(QPointF(9, 11)).toPoint());
        QCOMPARE(model_->value(QStringLiteral("zones.rest.tint")), -100.0);
        QCOMPARE(model_->value(QStringLiteral("tint")), 0.0);
    }

    void actionBarCallsTheModel() {
        QQuickItem* cancel = find(QStringLiteral("cancelButton"));
        QQuickItem* reset = find(QStringLiteral("resetButton"));
        QQuickItem* save = find(QStringLiteral("saveStyleButton"));
        QQuickItem* apply = find(QStringLiteral("applyButton"));
        // Without an open tool the whole bar is disabled.
        for (QQuickItem* b : {cancel, reset, save, apply})
            click(b);
        QCOMPARE(model_->calls, QStringList());
        QCOMPARE(model_->property("isSavingStyle").toBool(), false);

        clickTool(QStringLiteral("exposure"));
        click(reset);
        QCOMPARE(model_->property("activeTool").toString(), QStringLiteral("exposure"));
        click(save);
        QCOMPARE(model_->property("isSavingStyle").toBool(), true);
        click(apply);
        QCOMPARE(model_->property("activeTool").toString(), QString());
        clickTool(QStringLiteral("vignette"));
        clickTool(QStringLiteral("vignette")); // the open tool again: a new snapshot
        click(cancel);
        QCOMPARE(model_->property("activeTool").toString(), QString());
        QCOMPARE(model_->calls,
                 (QStringList{"select exposure", "reset", "select vignette", "select vignette", "cancel"}));
    }

    void onlyTheSkinAndRestZonesCarryTheMark() {
        QQuickItem* frame = find(QStringLiteral("zone_frame"));
        QQuickItem* skin = find(QStringLiteral("zone_skin"));
        QQuickItem* rest = find(QStringLiteral("zone_rest"));
        const auto text = [](QQuickItem* b) { return b->property("text").toString(); };
        model_->setValue(40, QStringLiteral("contrast"));
        QCOMPARE(text(frame), QStringLiteral("Весь кадр"));
        QCOMPARE(text(skin), QStringLiteral("Кожа"));
        model_->setValue(5, QStringLiteral("zones.skin.tint"));
        QCOMPARE(text(skin), QStringLiteral("Кожа \u2022"));
        QCOMPARE(text(rest), QStringLiteral("Кроме кожи"));
        model_->setValue(0, QStringLiteral("zones.skin.tint"));
        QCOMPARE(text(skin), QStringLiteral("Кожа"));
        model_->setValue(-3, QStringLiteral("zones.rest.exposure"));
        QCOMPARE(text(rest), QStringLiteral("Кроме кожи \u2022"));
    }

    // Vignette's four sliders take two columns; tools with one or two sliders take one.
    void slidersFillOneOrTwoColumns_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("columns");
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
            QTRY_VERIFY2((slider = find(QStringLiteral("slider_") + key)), qPrintable(key));
            sliders.append(slider);
            // Double-clicking restores the key's neutral value.
            QCOMPARE(slider->property("defaultValue").toDouble(), SettingDefaults::value(key));
        }
        QTRY_VERIFY(sliders.front()->width() > 100);
        QSet<double> lefts;
        for (QQuickItem* slider : sliders)
            lefts.insert(sceneRect(slider).left());
        QCOMPARE(lefts.size(), columns);
        // The columns share the width between the 20-point margins.
        const double width = sliders.front()->width();
        QVERIFY(std::abs(width - (columns == 2 ? (729 - 40 - 20) / 2.0 : 729 - 40.0)) <= 1);
    }

    void halationPickerShowsAndWritesTheMode() {
        model_->select(QStringLiteral("halation"));
        QQuickItem* picker = nullptr;
        QTRY_VERIFY((picker = find(QStringLiteral("halationMode"))) && picker->isVisible());
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Классический"));
        model_->setValue(1, QStringLiteral("halation.mode"));
        QCOMPARE(picker->property("currentText").toString(), QStringLiteral("Мягкий плёночный"));
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 0));
        QCOMPARE(model_->value(QStringLiteral("halation.mode")), 0.0);

        model_->select(QStringLiteral("bloom"));
        QTRY_VERIFY(!find(QStringLiteral("halationMode")) ||
                    !find(QStringLiteral("halationMode"))->isVisible());
    }

    void grainToggleReadsAnyNonZeroAsOnAndWritesOneOrZero() {
        const QString key = QStringLiteral("grain.forStream");
        model_->setValue(0.4, key);
        model_->select(QStringLiteral("grain"));
        QQuickItem* toggle = nullptr;
        QTRY_VERIFY((toggle = find(QStringLiteral("toggle_") + key)));
        QCOMPARE(toggle->property("text").toString(),
                 QStringLiteral("Для стрима (крупнее, сжимается лучше)"));
        QVERIFY(toggle->property("checked").toBool());
        click(toggle);
        QCOMPARE(model_->value(key), 0.0);
        QVERIFY(!toggle->property("checked").toBool());
        click(toggle);
        QCOMPARE(model_->value(key), 1.0);
        model_->setValue(0, key); // changed elsewhere, e.g. by Cancel
        QVERIFY(!toggle->property("checked").toBool());
    }
};

QTEST_MAIN(CorrectionPanelTest)
#include "correction_panel_test.moc"
