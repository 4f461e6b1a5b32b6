// Style transfer on the model's side, over the real model and engine: the proposal applied at a
// strength, undo to the values from before the first transfer, failures that leave everything as it
// was, the reference thumbnail in the live style, and whole transfers from pictures the test writes
// against a streaming test camera.
#include "app/model/app_model.h"
#include "core/analysis/style_transfer.h"
#include "platform/defaults/user_defaults.h"
#include "platform/video/capture_fake.h"
#include "tests/support/app_model_fixture.h"
#include "tests/support/bounded_child.h"
#include "tests/support/hostile_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>

using namespace tavrilo;
using namespace tavrilo::test;

namespace {

constexpr int kDeadlineMs = 30000;

using Proposal = std::map<std::string, std::int64_t>;

// A summary as the solver writes it for `result`.
text::Message summaryOf(const qlet::analysis::TransferResult& result) {
    return qlet::analysis::transferSummary(result);
}

// A field of the "source" object of a style's JSON text: its text, "null", or "" when it is missing.
QString sourceField(const std::string& styleJSON, const char* field) {
    const auto style = nlohmann::json::parse(styleJSON, nullptr, false);
    if (!style.is_object() || !style.contains("source") || !style["source"].contains(field)) return {};
    const nlohmann::json& value = style["source"][field];
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// The same of the engine's live look.
QString sourceField(const QLCameraEngine& engine, const char* field) {
    return sourceField(engine.styleJSONWithName("", "", std::nullopt), field);
}

// A picture with a strong warm cast and hard contrast, unlike the test camera's grey ramps.
QImage warmReference() {
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ramp(0, 0, 320, 0);
    ramp.setColorAt(0, QColor(40, 10, 0));
    ramp.setColorAt(0.5, QColor(230, 120, 30));
    ramp.setColorAt(1, QColor(255, 220, 150));
    painter.fillRect(image.rect(), ramp);
    painter.fillRect(QRect(20, 140, 120, 40), QColor(20, 40, 160));
    return image;
}

// The CRC-32 of PNG chunks (reflected polynomial 0xEDB88320).
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims 100000 × 100000 pixels, with a correct checksum and no picture data.
QByteArray hugePngHeader() {
    QByteArray header("IHDR");
    for (int i = 0; i < 2; ++i)
        header += QByteArray::fromHex("000186A0"); // 100000, big-endian
    header += QByteArray::fromHex("0802000000");   // 8 bits, RGB, default methods
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A0000000D") + header;
    const quint32 crc = pngCrc(header);
    for (int shift = 24; shift >= 0; shift -= 8)
        png += char((crc >> shift) & 0xFFu);
    return png;
}

} // namespace

class AppModelTransferTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<AppModel> model_;

    // The model with an engine on the program's kernels (no perception models) and two streaming
    // cameras.
    AppModel& startModel(bool withEngine = true) {
        AppModel::Options options = modelOptions(*folder_, defaults_);
        options.statusIntervalMilliseconds = 3600 * 1000;
        if (withEngine)
            options.makeEngine = [defaults = defaults_](AppModel::EngineDevice, QLError* error) {
                platform::FakeCaptureDevice other = streamingCamera();
                other.info.uniqueID = "usb-2";
                other.info.name = "USB Camera";
                QLCameraEngine::Options engine =
                    engineOptions(std::make_shared<platform::FakeCaptureSystem>(
                                      std::vector<platform::FakeCaptureDevice>{streamingCamera(), other}),
                                  defaults);
                withoutModels(engine);
                return QLCameraEngine::createWithError(engine, error);
            };
        model_ = std::make_unique<AppModel>(std::move(options));
        return *model_;
    }

    void startCamera() {
        model_->onAppear();
        model_->setSelectedCameraID(QStringLiteral("usb-1"));
        QTRY_VERIFY_WITH_TIMEOUT(model_->engine()->framesPerSecond() > 0, kDeadlineMs);
    }

    // The value the model holds and the engine draws with agree, and are `expected`.
    void expectValue(const char* key, std::int64_t expected) {
        QCOMPARE(model_->value(QString::fromLatin1(key)), double(expected));
        if (model_->engine()) QCOMPARE(model_->engine()->valueForSetting(key), std::optional(expected));
    }

    QString writePicture(const char* name, const QImage& image) {
        const QString path = folder_->filePath(QString::fromLatin1(name));
        return image.save(path) ? path : QString();
    }

    QString writeBytes(const char* name, const QByteArray& bytes) {
        const QString path = folder_->filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }

private slots:
    void init() { QVERIFY(freshStore(folder_, defaults_)); }
    void cleanup() {
        model_.reset();
        folder_.reset();
    }

    // ---- the strength ----

    void strengthScalesEveryKeyButTheToningHues_data() {
        QTest::addColumn<double>("strength");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<int>("redHue");
        QTest::addColumn<int>("shadowsHue");
        // 21 × 50 / 100 = 10.5 and −30 × 75 / 100 = −22.5: halves round away from zero. The HSL hue
        // is scaled like any value; the toning hue is an angle and keeps its full value.
        QTest::newRow("full") << 100.0 << 21 << -30 << 200;
        QTest::newRow("three quarters") << 75.0 << 16 << -23 << 200;
        QTest::newRow("half") << 50.0 << 11 << -15 << 200;
        QTest::newRow("none") << 0.0 << 0 << 0 << 200;
    }
    void strengthScalesEveryKeyButTheToningHues() {
        QFETCH(double, strength);
        QFETCH(int, contrast);
        QFETCH(int, redHue);
        QFETCH(int, shadowsHue);
        AppModel& model = startModel();
        model.receiveTransfer(Proposal{{"contrast", 21}, {"hsl.red.h", -30}, {"toning.shadowsHue", 200}},
                              summaryOf({}), std::nullopt, std::nullopt);
        model.setTransferStrength(strength);
        expectValue("contrast", contrast);
        expectValue("hsl.red.h", redHue);
        expectValue("toning.shadowsHue", shadowsHue);
        QCOMPARE(model.transferStrength(), strength);
    }

    void theSameStrengthAppliesNothingAndAnotherAppliesAgain() {
        AppModel& model = startModel();
        model.receiveTransfer(Proposal{{"contrast", 20}, {"saturation", -12}}, std::nullopt, std::nullopt,
                              std::nullopt);
        expectValue("contrast", 15);
        model.setValue(4, QStringLiteral("contrast")); // the user edits after the transfer
        model.setTransferStrength(75);
        expectValue("contrast", 4);
        model.setTransferStrength(50);
        expectValue("contrast", 10);
        expectValue("saturation", -6);
    }

    // ---- undo ----

    void twoTransfersThenUndoReturnToTheValuesBeforeTheFirst() {
        AppModel& model = startModel();
        model.setValue(7, QStringLiteral("contrast"));
        model.setValue(-3, QStringLiteral("toning.balance"));
        model.receiveTransfer(Proposal{{"contrast", 40}, {"toning.balance", 20}, {"toning.shadowsHue", 30}},
                              std::nullopt, std::nullopt, std::nullopt);
        model.receiveTransfer(Proposal{{"contrast", -40}, {"toning.balance", 60}, {"toning.shadowsHue", 210}},
                              std::nullopt, std::nullopt, std::nullopt);
        expectValue("contrast", -30);
        expectValue("toning.shadowsHue", 210);
        model.undoTransfer();
        expectValue("contrast", 7);
        expectValue("toning.balance", -3);
        expectValue("toning.shadowsHue", 0);
        QVERIFY(!model.canUndoTransfer());
        QVERIFY(model.transferFull().isEmpty());
        QVERIFY(model.valuesBeforeTransfer().isEmpty());
        QVERIFY(model.transferSummary().isEmpty());
    }

    // Applying, turning off or resetting a style keeps the transfer until its undo: turning the style
    // off returns to the transferred look, a strength change re-weights the proposal over whatever
    // look is live, and the undo returns to the values from before the transfer.
    void aTransferOutlivesStylesUntilItsUndo() {
        AppModel& model = startModel();
        model.setValue(-50, QStringLiteral("contrast"));
        model.saveStyle(QStringLiteral("Контраст"));
        const std::optional<app::SavedStyle> style = model.appliedStyle();
        QVERIFY(style);
        model.setValue(7, QStringLiteral("contrast"));
        model.receiveTransfer(Proposal{{"contrast", 40}, {"shadows", 20}}, std::nullopt, std::nullopt,
                              std::nullopt);
        expectValue("contrast", 30);
        expectValue("shadows", 15);

        model.apply(*style, false);
        expectValue("contrast", -50);
        expectValue("shadows", 0);
        QVERIFY(model.canUndoTransfer());
        model.turnStyleOff();
        expectValue("contrast", 30);
        expectValue("shadows", 15);
        model.resetStyle();
        QVERIFY(model.canUndoTransfer());
        QCOMPARE(model.transferFull().value(QStringLiteral("contrast")), 40.0);
        model.setTransferStrength(50);
        expectValue("contrast", 20);
        expectValue("shadows", 10);
        model.undoTransfer();
        expectValue("contrast", 7);
        expectValue("shadows", 0);
        QVERIFY(!model.canUndoTransfer());
    }

    void afterUndoANewTransferAppliesAtTheLastStrength() {
        AppModel& model = startModel();
        model.receiveTransfer(Proposal{{"shadows", 30}}, std::nullopt, std::nullopt, std::nullopt);
        model.setTransferStrength(40);
        model.undoTransfer();
        QCOMPARE(model.transferStrength(), 40.0);
        model.receiveTransfer(Proposal{{"shadows", -50}}, std::nullopt, std::nullopt, std::nullopt);
        expectValue("shadows", -20);
    }

    void aFailureKeepsTheEarlierTransferApplied_data() {
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no frames") << false << u8("Нет кадров с камеры") << u8("Нет кадров с камеры");
        QTest::newRow("values and an error")
            << true << u8("Картинка не открылась") << u8("Картинка не открылась");
        QTest::newRow("nothing at all") << false << QString() << u8("Перенос не удался");
    }
    void aFailureKeepsTheEarlierTransferApplied() {
        QFETCH(bool, withValues);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        AppModel& model = startModel();
        model.setValue(5, QStringLiteral("density"));
        model.receiveTransfer(Proposal{{"density", 40}}, summaryOf({}), "dGh1bWI=", std::nullopt);
        const auto full = model.transferFull();
        const auto before = model.valuesBeforeTransfer();

        std::optional<Proposal> values;
        if (withValues) values = Proposal{{"density", -100}};
        // The engine's sentence by its source, as the engine makes it.
        const std::string source = error.toStdString();
        std::optional<text::Message> said;
        if (!error.isNull()) said = text::Message::engine(source.c_str());
        model.receiveTransfer(values, std::nullopt, std::nullopt, said);

        QCOMPARE(model.transferSummary(), shown);
        QVERIFY(!model.isTransferRunning());
        QVERIFY(model.canUndoTransfer());
        QCOMPARE(model.transferFull(), full);
        QCOMPARE(model.valuesBeforeTransfer(), before);
        expectValue("density", 30);
        QCOMPARE(sourceField(*model.engine(), "type"), u8("reference"));
        model.undoTransfer();
        expectValue("density", 5);
    }

    // ---- the thumbnail in the live style ----

    void theThumbnailMarksTheLookAsFromAReferenceUntilUndo() {
        AppModel& model = startModel();
        QCOMPARE(sourceField(*model.engine(), "type"), u8("manual"));
        model.receiveTransfer(Proposal{{"blacks", 10}}, std::nullopt, "dGh1bWI=", std::nullopt);
        QCOMPARE(sourceField(*model.engine(), "type"), u8("reference"));
        QCOMPARE(sourceField(*model.engine(), "referenceThumbnail"), u8("dGh1bWI="));
        // The look kept for the next launch carries it too, and loses it with the undo.
        const auto stored = [this](const char* field) {
            return sourceField(defaults_->stringValue("currentStyle").value_or(""), field);
        };
        QCOMPARE(stored("referenceThumbnail"), u8("dGh1bWI="));

        model.undoTransfer();
        QCOMPARE(sourceField(*model.engine(), "type"), u8("manual"));
        QCOMPARE(sourceField(*model.engine(), "referenceThumbnail"), u8("null"));
        QCOMPARE(stored("type"), u8("manual"));
    }

    // ---- whole transfers ----

    void withoutAnEngineNothingHappens() {
        AppModel& model = startModel(false);
        model.transferStyle(writePicture("reference.png", warmReference()));
        QVERIFY(!model.isTransferRunning());
        QVERIFY(model.transferSummary().isEmpty());
        QTest::qWait(200); // a picture read would have landed by now
        QVERIFY(!model.hasReferenceImage());
    }

    void aReferencePictureMovesTheLook() {
        AppModel& model = startModel();
        startCamera();
        const QString reference = writePicture("reference.png", warmReference());
        model.transferStyle(QUrl::fromLocalFile(reference).toString());
        QVERIFY(model.isTransferRunning());
        QCOMPARE(model.transferSummary(), u8("Анализ референса и кадров…"));
        model.transferStyle(reference); // ignored while one runs
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTransferRunning(), kDeadlineMs);

        QVERIFY2(model.canUndoTransfer(), qPrintable(model.transferSummary()));
        QVERIFY(!model.transferSummary().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(model.hasReferenceImage(), kDeadlineMs);
        // Read to fit the section's box, its aspect kept: 320 × 200 fits within 512 × 180 at 288 × 180.
        QCOMPARE(model.referenceImage().size(), QSize(288, 180));
        int moved = 0;
        for (auto it = model.transferFull().cbegin(); it != model.transferFull().cend(); ++it) {
            const std::string key = it.key().toStdString();
            const double expected = it.key().endsWith(QLatin1String("Hue"))
                                        ? it.value()
                                        : double(std::llround(it.value() * 0.75));
            QCOMPARE(model.value(it.key()), expected);
            QCOMPARE(model.engine()->valueForSetting(key), std::optional(std::int64_t(expected)));
            if (expected != 0) ++moved;
        }
        QVERIFY(moved > 0);
        QCOMPARE(sourceField(*model.engine(), "type"), u8("reference"));
        QVERIFY(!sourceField(*model.engine(), "referenceThumbnail").isEmpty());
        QVERIFY(sourceField(*model.engine(), "referenceThumbnail") != u8("null"));

        const auto full = model.transferFull();
        model.undoTransfer();
        for (auto it = full.cbegin(); it != full.cend(); ++it)
            QCOMPARE(model.value(it.key()), 0.0);
        QVERIFY(!model.hasReferenceImage());
    }

    // The engine collects frames for one analysis at a time and leaves a second request unanswered:
    // neither may start while the other collects, or it would wait for ever.
    void transferAndAutomaticCorrectionWaitForEachOther() {
        AppModel& model = startModel();
        startCamera();
        const QString reference = writePicture("reference.png", warmReference());
        model.transferStyle(reference);
        QVERIFY(model.isTransferRunning());
        model.runAuto();
        QVERIFY(!model.isAutoRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTransferRunning(), kDeadlineMs);
        QVERIFY2(model.canUndoTransfer(), qPrintable(model.transferSummary()));

        model.runAuto();
        QVERIFY(model.isAutoRunning());
        model.undoTransfer();
        model.transferStyle(reference);
        QVERIFY(!model.isTransferRunning());
        QTRY_VERIFY_WITH_TIMEOUT(model.isSkinStageRunning() || !model.isAutoRunning(), kDeadlineMs);
        model.transferStyle(reference);
        QVERIFY(model.isTransferRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTransferRunning(), kDeadlineMs);
        QVERIFY2(model.canUndoTransfer(), qPrintable(model.transferSummary()));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isAutoRunning(), kDeadlineMs);
    }

    void anotherCameraOrQuittingEndsATransferCleanly() {
        AppModel& model = startModel();
        startCamera();
        const QString reference = writePicture("reference.png", warmReference());
        // Frames of the next camera or none at all: either way the transfer ends.
        model.transferStyle(reference);
        model.setSelectedCameraID(QStringLiteral("usb-2"));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTransferRunning(), kDeadlineMs);
        QVERIFY(!model.transferSummary().isEmpty());

        // The model goes while the engine still works: its answer and the picture find no one.
        model.transferStyle(reference);
        QVERIFY(model.isTransferRunning());
        model_.reset();
        QTest::qWait(4000); // longer than a frame collection
    }

    void aBadReferenceChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            warmReference().save(&buffer, "PNG");
        }
        QTest::newRow("truncated") << png.left(png.size() / 3);
        QTest::newRow("not a picture") << QByteArray("{\"format\": \"quillet.style\"}");
        QTest::newRow("huge") << hugePngHeader();
        QTest::newRow("empty") << QByteArray();
    }
    void aBadReferenceChangesNothing() {
        QFETCH(QByteArray, bytes);
        AppModel& model = startModel();
        startCamera();
        model.setValue(12, QStringLiteral("saturation"));
        const std::string styleBefore = model.engine()->styleJSONWithName("", "", std::nullopt);
        model.transferStyle(writeBytes("reference.png", bytes));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTransferRunning(), kDeadlineMs);
        QCOMPARE(model.transferSummary(), u8("Картинка не открылась"));
        QVERIFY(!model.canUndoTransfer());
        QVERIFY(model.transferFull().isEmpty());
        QCOMPARE(model.engine()->styleJSONWithName("", "", std::nullopt), styleBefore);
        expectValue("saturation", 12);
        QTest::qWait(200);
        QVERIFY(!model.hasReferenceImage());
    }

    // Both the transfer and the section's preview read the picture.
    void hostileReferencesAreReadWithinAMemoryBound_data() {
        const auto bytes = [](const std::vector<std::uint8_t>& file) {
            return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
        };
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");
        QTest::newRow("7.8 GB of zTXt text") << bytes(zTxtBombPng()) << true;
        QTest::newRow("10,000 progressive scans") << bytes(manyScansJpeg()) << false;
    }
    void hostileReferencesAreReadWithinAMemoryBound() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        AppModel& model = startModel();
        startCamera();
        const PeakMemory peak;
        model.transferStyle(writeBytes("reference", bytes));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTransferRunning(), kDeadlineMs);
        if (reads) {
            QVERIFY2(model.canUndoTransfer(), qPrintable(model.transferSummary()));
            QTRY_VERIFY_WITH_TIMEOUT(model.hasReferenceImage(), kDeadlineMs);
            QCOMPARE(model.referenceImage().size(), QSize(16, 16));
        } else {
            QCOMPARE(model.transferSummary(), u8("Картинка не открылась"));
            QTest::qWait(200);
            QVERIFY(!model.hasReferenceImage());
        }
        QVERIFY2(peak.addedKilobytes() < 256 * 1024, qPrintable(QString::number(peak.addedKilobytes())));
    }
};

QTEST_MAIN(AppModelTransferTest)
#include "app_model_transfer_test.moc"
