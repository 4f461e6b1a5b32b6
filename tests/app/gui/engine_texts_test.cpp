// The engine's own lines in the interface's language: in English over the real model and engine
// (the preview's format text, the depth and 24 fps lines, a camera that is not there), and the
// analyses' summaries, the library's and the stream's texts and the file layer's failures in every
// shipped language.
#include "app/library/style_library.h"
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "app/network/blackmagic_stream_control.h"
#include "app/network/video_monitor_format.h"
#include "backends/gpu/camera_frame.h"
#include "core/analysis/auto_summary.h"
#include "core/analysis/style_transfer.h"
#include "core/style/style_json.h"
#include "engine/style/ql_style_file.h"
#include "platform/defaults/user_defaults.h"
#include "platform/files/files.h"
#include "platform/picture/picture_reader.h"
#include "platform/video/capture_fake.h"
#include "tests/backends/gpu/engine_test_support.h"
#include "tests/support/russian_messages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace tavrilo;

namespace {

constexpr int kDeadlineMs = 30000;

QString u8(const char* text) { return QString::fromUtf8(text); }

bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return cyrillic.match(text).hasMatch();
}

platform::FakeCaptureDevice streamingCamera() {
    platform::FakeCaptureDevice device;
    device.info.uniqueID = "usb-1";
    device.info.name = "Integrated Camera";
    platform::CaptureFormat format;
    format.width = 64;
    format.height = 36;
    format.mediaSubtype = platform::kPixelFormat420v;
    format.frameRateRanges.push_back({30, 30});
    device.info.formats = {format};
    return device;
}

// A shipped catalogue, installed while the object lives.
class ShippedCatalogue {
public:
    explicit ShippedCatalogue(const QString& language)
        : loaded_(translator_.load(QStringLiteral(":/i18n/tavrilo_%1.qm").arg(language))) {
        if (loaded_) QCoreApplication::installTranslator(&translator_);
    }
    ~ShippedCatalogue() { QCoreApplication::removeTranslator(&translator_); }
    ShippedCatalogue(const ShippedCatalogue&) = delete;
    ShippedCatalogue& operator=(const ShippedCatalogue&) = delete;
    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_;
};

} // namespace

class EngineTextsTest : public QObject {
    Q_OBJECT

    const test::RussianMessages russian_;
    QTemporaryDir folder_;
    std::unique_ptr<AppModel> model_;

    AppModel& makeModel() {
        auto defaults = std::make_shared<platform::UserDefaults>();
        defaults->set("depthWarningAccepted", true);
        AppModel::Options options;
        options.defaults = defaults;
        options.stylesDirectory = folder_.filePath("styles").toStdString();
        options.resourcesDirectory = folder_.filePath("resources").toStdString();
        options.makeupLooksFile = folder_.filePath("looks.json").toStdString();
        options.cameraAccess = [] { return AppModel::CameraAccess::authorized; };
        options.deviceFolder.clear();
        options.statusIntervalMilliseconds = 3600 * 1000; // the test polls by hand
        options.makeEngine = [](AppModel::EngineDevice, QLError* error) {
            QLCameraEngine::Options engine;
            engine.kernels = test::kStandInKernels;
            engine.captureSystem = std::make_shared<platform::FakeCaptureSystem>(
                std::vector<platform::FakeCaptureDevice>{streamingCamera()});
            engine.defaults = std::make_shared<platform::UserDefaults>();
            engine.frameServers = std::make_shared<platform::InProcessFrameServers>();
            engine.thermalState = [] { return 0; };
            engine.lowPowerMode = [] { return false; };
            test::withoutModels(engine);
            return QLCameraEngine::createWithError(engine, error);
        };
        model_ = std::make_unique<AppModel>(std::move(options));
        return *model_;
    }

    // Polls the model until `done` holds.
    template <class Done> bool polledUntil(Done done) {
        for (int waited = 0; waited < kDeadlineMs; waited += 50) {
            model_->refreshStatus();
            if (done()) return true;
            QTest::qWait(50);
        }
        return false;
    }

private slots:
    void cleanup() { model_.reset(); }

    // The summaries as the analyses write them, every line and part of them, come out without a word
    // of Russian in every shipped language: a template the engine's wording no longer matches would
    // leave its line untranslated.
    void analysisSummariesInEveryLanguage() {
        using namespace qlet::analysis;
        std::vector<text::Message> summaries;
        AutoResult full;
        full.temperature = 12;
        full.tint = -3;
        full.tintBySkin = true;
        full.exposure = 35;
        full.exposureStops = 0.7;
        full.exposureByFace = true;
        full.highlights = -20;
        full.shadows = 24;
        full.contrast = 5;
        full.hslSaturation[0] = -40;
        full.hslSaturation[5] = -10;
        AutoResult tintOnly;
        tintOnly.tint = 8;
        tintOnly.exposure = 0;
        for (const auto& [result, frames] :
             {std::pair{full, 20}, {tintOnly, 20}, {AutoResult{}, 3}, {full, 0}}) {
            tavrilo::text::Message summary;
            autoValuesForResult(result, std::size_t(frames), &summary);
            summaries.push_back(summary);
        }
        TransferResult transfer;
        transfer.values = {{"contrast", 12}, {"toning.shadowsHue", 200}, {"toning.shadowsAmount", 35}};
        transfer.toningFound = true;
        transfer.matched = {qlet::style::HslChannel::Red, qlet::style::HslChannel::Cyan};
        transfer.muted = {qlet::style::HslChannel::Blue};
        summaries.push_back(transferSummary(transfer));
        summaries.push_back(transferSummary(TransferResult{}));
        // The name of every pixel type the engine takes, as the format text shows it.
        using namespace tavrilo::platform;
        for (FourCharCode format : {kPixelFormat420v, kPixelFormat420f, kPixelFormatX420, kPixelFormatXF20})
            summaries.push_back(qlet::gpu::pixelTypeName(format));

        for (const char* language : {"en", "uk", "de", "es", "fr"}) {
            const ShippedCatalogue catalogue(QString::fromLatin1(language));
            QVERIFY(catalogue.loaded());
            for (const text::Message& summary : summaries) {
                const QString shown = messageText(summary);
                if (QLatin1String(language) == QLatin1String("uk")) {
                    // Ukrainian is Cyrillic too: it must differ from the Russian line by line.
                    const QStringList from = QString::fromStdString(summary.logText()).split(u'\n');
                    const QStringList to = shown.split(u'\n');
                    QCOMPARE(to.size(), from.size());
                    for (qsizetype i = 0; i < from.size(); ++i)
                        QVERIFY2(to[i] != from[i], qPrintable(to[i]));
                } else {
                    QVERIFY2(!hasCyrillic(shown),
                             qPrintable(QString::fromLatin1(language) + QStringLiteral(": ") + shown));
                }
            }
        }
    }

    // The style library's and the network stream's texts, built outside Qt, in every shipped
    // language; the parts that are no text of the program (a reader's word, a name) stay as they are.
    void libraryAndStreamTextsInEveryLanguage() {
        // The reader's detail, as a message of the .cube reader makes it.
        const text::Message notALUT =
            app::StyleLibraryError{
                app::StyleLibraryError::Kind::NotALUT,
                *QLStyleFile::cubeProblem("LUT_3D_SIZE 2\n0 0 0\n0 0 0\n0 0 0\nbad value\n")}
                .errorDescription();
        const text::Message notAStyle =
            app::StyleLibraryError{app::StyleLibraryError::Kind::NotAStyle, {}}.errorDescription();
        network::VideoMonitorFormat format;
        format.codec = "HEVC";
        format.profile = "HEVC Main 10";
        format.bitDepth = 10;
        QCOMPARE(messageText(notALUT), u8("Это не 3D LUT в формате .cube: строка 5: ожидались три числа"));
        QCOMPARE(captionText(format), u8("HEVC Main 10 · 10 бит"));
        for (const char* language : {"en", "uk", "de", "es", "fr"}) {
            const ShippedCatalogue catalogue(QString::fromLatin1(language));
            QVERIFY(catalogue.loaded());
            const QString where = QString::fromLatin1(language) + QStringLiteral(": ");
            const QString untitled =
                AppModel::styleEntry(app::SavedStyle{"untitled.json", app::kUntitledStyleName, false})
                    .value(QStringLiteral("title"))
                    .toString();
            const QString lut = messageText(notALUT);
            const QString style = messageText(notAStyle);
            const QString caption = captionText(format);
            for (const QString& shown : {untitled, lut, style, caption}) {
                QVERIFY2(QLatin1String(language) == QLatin1String("uk")
                             ? !shown.contains(u8("Без названия")) && !shown.contains(u8("является")) &&
                                   !shown.contains(u8("формате")) && !shown.contains(u8("строка")) &&
                                   !shown.contains(u8(" бит"))
                             : !hasCyrillic(shown),
                         qPrintable(where + shown));
            }
            QVERIFY2(lut.contains(QStringLiteral(" 5")), qPrintable(where + lut));
            QVERIFY2(caption.startsWith(QStringLiteral("HEVC Main 10 · 10")), qPrintable(where + caption));
        }
    }

    // The camera control's errors, its own and those of its answer readers, in every shipped language.
    void cameraControlErrorsInEveryLanguage() {
        using network::BlackmagicControlError;
        using network::BlackmagicStreamControl;
        const auto texts = [] {
            return QStringList{
                BlackmagicControlError::http(500).description(),
                BlackmagicControlError::cameraStreaming().description(),
                BlackmagicStreamControl::Status::decode(R"({"state":"Idle"})").error().description(),
                BlackmagicStreamControl::decodeStartedFlag("7").error().description(),
            };
        };
        const QStringList russian = texts();
        for (const char* language : {"en", "uk", "de", "es", "fr"}) {
            const ShippedCatalogue catalogue(QString::fromLatin1(language));
            QVERIFY(catalogue.loaded());
            const QStringList shown = texts();
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QString where = QString::fromLatin1(language) + QStringLiteral(": ") + shown[i];
                QVERIFY2(shown[i] != russian[i], qPrintable(where));
                if (QLatin1String(language) != QLatin1String("uk"))
                    QVERIFY2(!hasCyrillic(shown[i]), qPrintable(where));
            }
        }
    }

    // What the style reader, the style library, the .cube reader and the file layer write in English
    // reaches the user in the interface's language, over the real model and engine: in Russian word for
    // word, in the other languages without the Russian.
    void failuresOfTheCoreAndTheFilesInTheInterfacesLanguage() {
        AppModel& model = makeModel();
        const QDir folder(folder_.path());
        const auto file = [&](const char* name, const QByteArray& bytes) {
            QFile out(folder.filePath(QString::fromUtf8(name)));
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                qWarning("could not write");
            return out.fileName();
        };
        const QString broken = file("broken.json", "{");
        const QString list = file("list.json", "[]");
        const QString missing = folder.filePath(QStringLiteral("missing.json"));
        const QString huge = file("huge.json", "{}");
        QVERIFY(QFile::resize(huge, qint64(65) << 20)); // sparse: no 65 MiB written
        // A texture and a LUT named but neither inside the style nor beside it.
        const QString partly =
            file("partly.json", R"({"format": "quillet.style", "version": 2, "name": "Partly",
            "params": {"texture": {"file": "grain.png"}, "lut": {"file": "look.cube"}}})");
        const QString cube = file("flat.cube", "LUT_3D_SIZE 2\n0 0\n");
        const QString blocker = file("blocker", "");
        struct Case {
            std::function<void()> act;
            QString russian;
        };
        const Case cases[] = {
            {[&] { model.importStyle(broken); }, u8("Не удалось импортировать: это не JSON")},
            {[&] { model.importStyle(list); },
             u8("Не удалось импортировать: файл стиля должен быть объектом JSON")},
            {[&] { model.importStyle(missing); },
             u8("Не удалось импортировать: Не удалось открыть «%1»: нет такого файла или папки.")
                 .arg(missing)},
            {[&] { model.importStyle(huge); },
             u8("Не удалось импортировать: «%1» больше 64 МиБ, он не прочитан.").arg(huge)},
            {[&] { model.importStyle(partly); }, u8("Стиль импортирован, но часть его не взята: текстура: "
                                                    "«grain.png» нет ни внутри стиля, ни рядом "
                                                    "с ним, текстура не взята; LUT: «look.cube» нет ни "
                                                    "внутри стиля, ни рядом с ним, LUT не взят")},
            {[&] { model.importLUT(cube); },
             u8("LUT не импортирован: Это не 3D LUT в формате .cube: строка 2: ожидались три числа")},
            // The file layer's own sentence with the system's reason, as a snapshot shows it.
            {[&] {
                 const platform::FileResult made = platform::createDirectories(
                     (blocker + QStringLiteral("/Tavrilo Snapshots")).toStdString());
                 model.setErrorMessage(AppModel::tr("Кадр не сохранён: %1").arg(messageText(made.error)));
             },
             u8("Кадр не сохранён: Не удалось создать папку «%1/Tavrilo Snapshots»: это не папка.")
                 .arg(blocker)},
        };
        QStringList russian;
        for (const Case& c : cases) {
            model.setErrorMessage({});
            c.act();
            QTRY_VERIFY(!model.isLibraryBusy()); // an import ends on the library's worker
            QCOMPARE(model.errorMessage(), c.russian);
        }
        for (const char* language : {"en", "uk", "de", "es", "fr"}) {
            const ShippedCatalogue catalogue(QString::fromLatin1(language));
            QVERIFY(catalogue.loaded());
            for (const Case& c : cases) {
                model.setErrorMessage({});
                c.act();
                QTRY_VERIFY(!model.isLibraryBusy());
                const QString shown = model.errorMessage();
                const QString where = QString::fromLatin1(language) + QStringLiteral(": ") + shown;
                QVERIFY2(!shown.isEmpty() && shown != c.russian, qPrintable(where));
                // The paths are the test's own, in Latin letters.
                if (QLatin1String(language) != QLatin1String("uk"))
                    QVERIFY2(!hasCyrillic(shown), qPrintable(where));
            }
        }
    }

    void englishOverTheEngine() {
        const ShippedCatalogue english(QStringLiteral("en"));
        QVERIFY(english.loaded());

        AppModel& model = makeModel();
        model.onAppear();
        // A camera that is not there.
        model.setSelectedCameraID(QStringLiteral("usb-9"));
        QCOMPARE(model.errorMessage(), u8("The camera did not start: Camera not found"));

        model.setSelectedCameraID(QStringLiteral("usb-1"));
        QTRY_VERIFY_WITH_TIMEOUT(model.engine()->framesPerSecond() > 0, kDeadlineMs);
        model.refreshStatus();
        const QString status = model.live()->status();
        // The pixel format by the name a Linux user knows, not a four-character code.
        QVERIFY2(status.startsWith(u8("64×36 · NV12 · 8-bit · ")) && status.contains(u8(" · matrix ")) &&
                     status.contains(u8(" · curve ")) && !hasCyrillic(status),
                 qPrintable(status));

        // Depth of field without person segmentation, 24 fps: the cinema tab's lines.
        model.setDepthOfFieldEnabled(true);
        model.setCinema24Enabled(true);
        QVERIFY2(
            polledUntil([&] { return model.live()->depthStatus().startsWith(u8("Depth unavailable: ")); }),
            qPrintable(model.live()->depthStatus()));
        const QString depth = model.live()->depthStatus();
        QVERIFY2(!hasCyrillic(depth), qPrintable(depth));
        const QString motion = model.live()->motionStatus();
        QVERIFY2(!motion.isEmpty() && !hasCyrillic(motion), qPrintable(motion));
    }
};

QTEST_MAIN(EngineTextsTest)
#include "engine_texts_test.moc"
