/*
 * Checks the tool catalogue against the style key table. Every key the catalogue names must exist
 * there and share a new style's neutral value, with the one evenness exception. Every slider must
 * span its key's integer range and carry at least two colours. Further tests fix the 17 tools and
 * their order, exact ids, which tools the skin and rest zones offer, each tool's and zone's keys,
 * the HSL hue gradients and the 64 style keys. everyCatalogueKey builds one list, so the
 * vocabulary test and the neutral-value test cover the same keys.
 */
#include "app/model/tool_catalogue.h"
#include "core/style/setting_keys.h"

#include <QSet>
#include <QTest>

using namespace tavrilo;
namespace style = qlet::style;

namespace {

// Every key the catalogue names anywhere, each once.
QStringList everyCatalogueKey() {
    // lut.amount is added by hand; the styleKeys test shows it is not in StyleKeys::all.
    QStringList keys = StyleKeys::all() + StyleKeys::correction() + ToningKeys::all();
    keys += QStringLiteral("lut.amount");
    // Zone sliders of tools a zone does not offer carry a prefix that makes no key, by design.
    for (Tool tool : tools::all())
        for (EditZone zone : zones::all()) {
            // Tool and zone pairs that are not available are skipped, because their prefixed keys
            // need not exist.
            if (!tools::isAvailable(tool, zone)) continue;
            // Keys and slider keys are both gathered: hsl and toning list keys but have no
            // sliders.
            keys += tools::keys(tool, zone);
            for (const auto& s : tools::sliders(tool, zone))
                keys += s.key;
        }
    // HSL sliders come from the channels, since tools::sliders(Tool::hsl) is empty.
    for (const auto& channel : HSLChannel::all())
        for (const auto& s : channel.sliders())
            keys += s.key;
    // Duplicates are dropped, so a key listed both by StyleKeys and by a tool is checked once.
    keys.removeDuplicates();
    return keys;
}

// Returns the keys in slider order for comparing against expected lists.
QStringList sliderKeys(const std::vector<ToolSlider>& sliders) {
    QStringList keys;
    for (const auto& s : sliders)
        keys += s.key;
    return keys;
}

} // namespace

class ToolCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    // A misspelt key in the catalogue would make the engine refuse every write of its slider.
    void everyKeyBelongsToTheStyleVocabulary() {
        for (const QString& key : everyCatalogueKey())
            QVERIFY2(style::findSettingKey(key.toStdString()) != nullptr, qPrintable(key));
    }

    // The neutral value is what a new style holds, with one deliberate exception: Reset turns the
    // skin evenness fully on, while a new style file starts with it off.
    void neutralValuesMatchTheValuesOfANewStyle() {
        for (const QString& key : everyCatalogueKey()) {
            const auto* info = style::findSettingKey(key.toStdString());
            QVERIFY2(info != nullptr, qPrintable(key));
            const double expected = key == u"skinTone.evenness" ? 100 : info->newValue;
            QVERIFY2(SettingDefaults::value(key) == expected, qPrintable(key));
        }
        // An unknown key reads 0.
        QCOMPARE(SettingDefaults::value(QStringLiteral("no.such.key")), 0.0);
    }

    // A slider whose ends differ from the key's range would offer values the engine clamps away.
    void sliderRangesAreTheKeysRanges() {
        // Gathers the same sliders as everyCatalogueKey, but keeps the slider objects so their
        // ends can be compared.
        std::vector<ToolSlider> all;
        for (Tool tool : tools::all())
            for (EditZone zone : zones::all())
                if (tools::isAvailable(tool, zone))
                    for (const auto& s : tools::sliders(tool, zone))
                        all.push_back(s);
        for (const auto& channel : HSLChannel::all())
            for (const auto& s : channel.sliders())
                all.push_back(s);
        for (const auto& s : all) {
            const auto* info = style::findSettingKey(s.key.toStdString());
            QVERIFY2(info != nullptr, qPrintable(s.key));
            QCOMPARE(info->type, style::SettingType::Integer);
            QVERIFY2(s.lower == info->min && s.upper == info->max, qPrintable(s.key));
            // Each slider needs at least two colours, a start and an end.
            QVERIFY2(s.colors.size() >= 2, qPrintable(s.key));
        }
        // Toggles take no zone, so only each tool's own toggles are checked, and each must name a
        // boolean key.
        for (Tool tool : tools::all())
            for (const auto& toggle : tools::toggles(tool))
                QCOMPARE(style::findSettingKey(toggle.key.toStdString())->type, style::SettingType::Boolean);
    }

    // Ids are compared exactly, case included. A slider key is not a tool id, and an empty string
    // finds nothing.
    void toolsAreMadeOnlyFromTheirExactRawValue_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("found");
        QTest::newRow("recovery") << "recovery" << true;
        QTest::newRow("Recovery") << "Recovery" << false;
        QTest::newRow("slider key") << "highlightRecovery" << false;
        QTest::newRow("textureDetail") << "textureDetail" << true;
        QTest::newRow("empty") << "" << false;
    }
    void toolsAreMadeOnlyFromTheirExactRawValue() {
        QFETCH(QString, raw);
        QFETCH(bool, found);
        const auto tool = tools::fromId(raw);
        QCOMPARE(tool.has_value(), found);
        if (tool) QCOMPARE(tools::id(*tool), raw);
        // Zone ids are case-sensitive too: "Skin" finds no zone.
        QVERIFY(!zones::fromId(QStringLiteral("Skin")).has_value());
    }

    void orderAndTitles() {
        QCOMPARE(tools::all().size(), size_t(17));
        QCOMPARE(tools::id(tools::all().front()), QStringLiteral("exposure"));
        QCOMPARE(tools::id(tools::all().back()), QStringLiteral("grain"));
        // A title's source is the untranslated UTF-8 text, while translated() gives the displayed
        // text.
        QCOMPARE(QString::fromUtf8(tools::title(Tool::temperature).source), QStringLiteral("Баланс белого"));
        QCOMPARE(tools::title(Tool::hsl).translated(), QStringLiteral("HSL"));
        QVERIFY(tools::symbol(Tool::hsl).isEmpty());
        QCOMPARE(tools::symbol(Tool::recovery), QStringLiteral("sun.max.trianglebadge.exclamationmark"));
    }

    void zoneSlidersCarryThePrefixAndKeepTheFrameSlidersLook() {
        const auto frame = tools::sliders(Tool::temperature);
        const auto skin = tools::sliders(Tool::temperature, EditZone::skin);
        QCOMPARE(sliderKeys(skin), (QStringList{"zones.skin.temperature", "zones.skin.tint"}));
        QCOMPARE(QString::fromUtf8(skin[0].title.source), QStringLiteral("Температура"));
        QCOMPARE(QString::fromUtf8(skin[1].title.source), QStringLiteral("Оттенок"));
        // Each zone slider keeps the range and colours of the frame slider at the same index; only
        // the key changes.
        for (size_t i = 0; i < skin.size(); ++i) {
            QCOMPARE(skin[i].lower, frame[i].lower);
            QCOMPARE(skin[i].upper, frame[i].upper);
            QVERIFY(skin[i].colors == frame[i].colors);
        }
        // Answered also for a tool the zone does not offer.
        QCOMPARE(sliderKeys(tools::sliders(Tool::contrast, EditZone::rest)),
                 QStringList{"zones.rest.contrast"});
        // Sliders are still answered for this pair, although the rest zone does not offer
        // contrast.
        QVERIFY(!tools::isAvailable(Tool::contrast, EditZone::rest));
        QCOMPARE(sliderKeys(tools::sliders(Tool::saturation, EditZone::rest)),
                 QStringList{"zones.rest.saturation"});
    }

    void availability() {
        for (Tool tool : tools::all()) {
            QVERIFY(tools::isAvailable(tool, EditZone::frame));
            // Only these three tools are offered in the skin and rest zones; every tool is offered
            // in the frame.
            const bool zoned =
                tool == Tool::exposure || tool == Tool::temperature || tool == Tool::saturation;
            QCOMPARE(tools::isAvailable(tool, EditZone::skin), zoned);
            QCOMPARE(tools::isAvailable(tool, EditZone::rest), zoned);
        }
    }

    void keysOfTools() {
        QCOMPARE(tools::keys(Tool::grain), (QStringList{"grain.amount", "grain.size", "grain.forStream"}));
        // The zone's grain keys leave out grain.forStream, which only the frame lists.
        QCOMPARE(tools::keys(Tool::grain, EditZone::skin),
                 (QStringList{"zones.skin.grain.amount", "zones.skin.grain.size"}));
        QCOMPARE(tools::keys(Tool::halation),
                 (QStringList{"halation.amount", "halation.size", "halation.mode"}));
        QCOMPARE(tools::keys(Tool::toning), ToningKeys::all());
        QVERIFY(tools::keys(Tool::toning, EditZone::skin).isEmpty());
        const QStringList hsl = tools::keys(Tool::hsl);
        // 24 keys means 8 channels times h, s and l, ordered by channel and then h, s, l.
        QCOMPARE(hsl.size(), 24);
        QCOMPARE(hsl.mid(0, 4), (QStringList{"hsl.red.h", "hsl.red.s", "hsl.red.l", "hsl.orange.h"}));
        QVERIFY(tools::sliders(Tool::hsl).empty());
        QVERIFY(tools::sliders(Tool::toning).empty());
        // The rest zone lists tint, which comes with the temperature tool.
        QCOMPARE(zones::keys(EditZone::rest), (QStringList{"zones.rest.exposure", "zones.rest.temperature",
                                                           "zones.rest.tint", "zones.rest.saturation"}));
        QVERIFY(zones::keys(EditZone::frame).isEmpty());
    }

    void hueSlidersRunFromThePreviousToTheNextChannel() {
        // Each hue track runs from the previous channel through its own to the next, wrapping
        // around. Red starts at magenta, and magenta ends at red.
        const SrgbColor red{1, 0, 0}, orange{1, 0.5, 0}, purple{0.5, 0, 1}, magenta{1, 0, 1};
        const auto redHue = HSLChannel::find(QStringLiteral("red"))->sliders()[0];
        QVERIFY((redHue.colors == std::vector<SrgbColor>{magenta, red, orange}));
        const auto magentaHue = HSLChannel::find(QStringLiteral("magenta"))->sliders()[0];
        QVERIFY((magentaHue.colors == std::vector<SrgbColor>{purple, magenta, red}));
        // Index 1 of a channel's keys is its saturation key.
        QCOMPARE(HSLChannel::find(QStringLiteral("cyan"))->keys()[1], QStringLiteral("hsl.cyan.s"));
        QCOMPARE(redHue.title.translated(), QStringLiteral("Hue"));
    }

    void styleKeys() {
        const QStringList& all = StyleKeys::all();
        QCOMPARE(all.size(), 64);
        QCOMPARE(all.front(), QStringLiteral("contrast"));
        QCOMPARE(all.back(), QStringLiteral("skinTone.clean"));
        QVERIFY(all.contains(QStringLiteral("zones.skin.tint")));
        // None of these keys is among the style keys.
        for (const char* absent : {"exposure", "temperature", "tint", "lut.amount"})
            QVERIFY2(!all.contains(QString::fromLatin1(absent)), absent);
        // Building a set checks that none of the 64 keys repeats.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 64);
    }

    void neutralValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("neutral");
        // The neutral values fall into groups of 0, 50 and 100, with skinProtection alone at 1.
        for (const char* key : {"exposure", "toning.shadowsHue", "halation.mode", "unknown", "tint"})
            QTest::newRow(key) << QString::fromLatin1(key) << 0.0;
        for (const char* key : {"vignette.size", "bloom.size", "grain.size", "skinProtectionTransition"})
            QTest::newRow(key) << QString::fromLatin1(key) << 50.0;
        for (const char* key : {"vignette.round", "skinTone.evenness", "lut.amount"})
            QTest::newRow(key) << QString::fromLatin1(key) << 100.0;
        QTest::newRow("skinProtection") << "skinProtection" << 1.0;
    }
    void neutralValues() {
        QFETCH(QString, key);
        QFETCH(double, neutral);
        QCOMPARE(SettingDefaults::value(key), neutral);
    }
};

QTEST_GUILESS_MAIN(ToolCatalogueTest)
#include "tool_catalogue_test.moc"
