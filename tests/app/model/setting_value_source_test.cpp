/*
 * Checks LocalSettingValues. A key never written reads its neutral value, and every setValue emits
 * valuesChanged and advances the revision. An HSL channel counts as modified while any of its
 * hsl.<channel> keys is away from neutral.
 */
#include "app/model/setting_value_source.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavrilo;

class SettingValueSourceTest : public QObject {
    Q_OBJECT

private slots:
    void aKeyWithoutAValueReadsItsNeutralValue() {
        LocalSettingValues values;
        QCOMPARE(values.value(QStringLiteral("vignette.size")), 50.0);
        values.setValue(12.6, QStringLiteral("vignette.size"));
        QCOMPARE(values.value(QStringLiteral("vignette.size")), 12.6);
    }

    void everyWriteAdvancesTheRevision() {
        LocalSettingValues values;
        QSignalSpy changed(&values, &SettingValueSource::valuesChanged);
        const int before = values.revision();
        values.setValue(3, QStringLiteral("contrast"));
        // Writing the same 3 again still emits and advances the revision, so the revision counts
        // writes, not changes.
        values.setValue(3, QStringLiteral("contrast"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(values.revision(), before + 2);
    }

    void channelIsModifiedWhileAnyOfItsKeysIsOffNeutral() {
        LocalSettingValues values;
        QCOMPARE(values.selectedChannel(), QStringLiteral("red"));
        QVERIFY(!values.isChannelModified(QStringLiteral("green")));
        values.setValue(5, QStringLiteral("hsl.green.h"));
        QVERIFY(values.isChannelModified(QStringLiteral("green")));
        QVERIFY(!values.isChannelModified(QStringLiteral("red")));
        // Setting the hue back to 0, its neutral value, clears the flag.
        values.setValue(0, QStringLiteral("hsl.green.h"));
        QVERIFY(!values.isChannelModified(QStringLiteral("green")));
        // A name that is no channel is never modified.
        QVERIFY(!values.isChannelModified(QStringLiteral("no-channel")));
    }
};

QTEST_GUILESS_MAIN(SettingValueSourceTest)
#include "setting_value_source_test.moc"
