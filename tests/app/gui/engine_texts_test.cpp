// The engine's own lines in the interface's language: in English over the real model and engine
// (the preview's format text, the depth and 24 fps lines, a camera that is not there), and unchanged
// in Russian, the language the engine writes in.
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

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>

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

// A catalogue in memory for texts the shipped ones may not hold yet.
class MapTranslator : public QTranslator {
public:
    explicit MapTranslator(std::map<QString, QString> texts) : texts_(std::move(texts)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("Engine")) return {};
        const auto found = texts_.find(QString::fromUtf8(source));
        return found == texts_.end() ? QString() : found->second;
    }

private:
    std::map<QString, QString> texts_;
};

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

    // Without a catalogue every text comes out as the engine wrote it: fixed sentences, filled
    // templates (parts with "%" and "«»" of their own included), names and foreign messages.
    void russianStaysAsTheEngineWroteIt_data() {
        QTest::addColumn<QString>("text");
        for (const char* text :
             {"64×36 · NV12 · 8 бит · матрица BT.709 · кривая не указана",
              "64×36 · P010 · 10 бит · полный диапазон · матрица BT.601 · кривая Log → LUT → sRGB",
              "Глубина 12 мс · 30 раз в секунду",
              "Глубина недоступна: Модель сегментации человека не найдена в приложении",
              "24 кадра · затвор 180° · размытие сила 50",
              "LUT «50% «тёплый»» не читается: строка 3: bad value", "PNG не записался", "Камера не найдена",
              "permission denied", "",
              "Авто: баланс белого +12 / -3 (оттенок — по коже) · экспозиция +0.7 ст. (по лицу) · света -20 "
              "· "
              "приглушены: красный, синий"})
            QTest::newRow(text) << u8(text);
    }
    void russianStaysAsTheEngineWroteIt() {
        QFETCH(QString, text);
        QCOMPARE(engineText(text.toStdString()), text);
    }

    // Automatic correction's summary is translated part by part, and the channels it mutes one by one,
    // while a template that has " · " of its own stays one line. A small catalogue of its own, so the
    // test does not wait for the shipped translations.
    void summaryPartByPart() {
        MapTranslator catalogue({
            {u8("Авто: %1"), u8("Auto: %1")},
            {u8("баланс белого %1 / %2 (оттенок — по коже)"), u8("white balance %1 / %2 (tint by the skin)")},
            {u8("баланс белого %1 / %2"), u8("white balance %1 / %2")},
            {u8("экспозиция %1 ст. (по лицу)"), u8("exposure %1 stops (by the face)")},
            {u8("экспозиция %1 ст."), u8("exposure %1 stops")},
            {u8("света %1"), u8("highlights %1")},
            {u8("приглушены: %1"), u8("muted: %1")},
            {u8("красный"), u8("red")},
            {u8("синий"), u8("blue")},
            {u8("нет кадров с камеры"), u8("no camera frames")},
            {u8("Авто"), u8("Auto")},
        });
        QCoreApplication::installTranslator(&catalogue);
        struct Uninstall {
            MapTranslator* translator;
            ~Uninstall() { QCoreApplication::removeTranslator(translator); }
        } uninstall{&catalogue};

        const std::pair<const char*, const char*> lines[] = {
            {"Авто: баланс белого +12 / -3 (оттенок — по коже) · экспозиция +0.7 ст. (по лицу) · света -20 · "
             "приглушены: красный, синий",
             "Auto: white balance +12 / -3 (tint by the skin) · exposure +0.7 stops (by the face) · "
             "highlights -20 · "
             "muted: red, blue"},
            {"Авто: баланс белого +0 / +0 · экспозиция -1.5 ст.",
             "Auto: white balance +0 / +0 · exposure -1.5 stops"},
            {"Авто: нет кадров с камеры", "Auto: no camera frames"},
            {"Авто", "Auto"},
        };
        for (const auto& [russian, english] : lines)
            QCOMPARE(engineText(std::string(russian)), u8(english));
    }

    // Style transfer's summary: every line by its template, a list of channel names item by item, and
    // a part that only looks like a list (no known item) as it is.
    void transferSummaryLineByLine() {
        MapTranslator english({
            {u8("тон: контраст %1, света %2, тени %3, чёрные %4"),
             u8("tone: contrast %1, highlights %2, shadows %3, blacks %4")},
            {u8("насыщенность %1, плотность %2"), u8("saturation %1, density %2")},
            {u8("тонирование: тени %1°/%2, света %3°/%4"), u8("toning: shadows %1°/%2, highlights %3°/%4")},
            {u8("тонирование не найдено"), u8("no toning found")},
            {u8("HSL по референсу: %1"), u8("HSL from the reference: %1")},
            {u8("приглушены (нет в референсе): %1"), u8("muted (not in the reference): %1")},
            {u8("красный"), u8("red")},
            {u8("бирюзовый"), u8("aqua")},
            {u8("синий"), u8("blue")},
            {u8("Картинка не открылась"), u8("The picture did not open")},
        });
        QCoreApplication::installTranslator(&english);
        struct Uninstall {
            MapTranslator* translator;
            ~Uninstall() { QCoreApplication::removeTranslator(translator); }
        } uninstall{&english};

        const std::pair<const char*, const char*> texts[] = {
            {"тон: контраст +12, света -8, тени +0, чёрные -4\nнасыщенность +15, плотность -60\n"
             "тонирование: тени 0°/35, света 215°/7\nHSL по референсу: красный, бирюзовый, синий\n"
             "приглушены (нет в референсе): синий",
             "tone: contrast +12, highlights -8, shadows +0, blacks -4\nsaturation +15, density -60\n"
             "toning: shadows 0°/35, highlights 215°/7\nHSL from the reference: red, aqua, blue\n"
             "muted (not in the reference): blue"},
            {"тонирование не найдено", "no toning found"},
            {"Картинка не открылась", "The picture did not open"},
            // An item without a translation stays as it is beside the ones that have one.
            {"HSL по референсу: красный, пурпурный", "HSL from the reference: red, пурпурный"},
        };
        for (const auto& [russian, translated] : texts)
            QCOMPARE(engineText(std::string(russian)), u8(translated));
    }

    // The summaries as the analyses write them, every line and part of them, come out without a word
    // of Russian in every shipped language: a template the engine's wording no longer matches would
    // leave its line untranslated.
    void analysisSummariesInEveryLanguage() {
        using namespace qlet::analysis;
        std::vector<std::string> summaries;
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
            summaries.push_back(summary.logText());
        }
        TransferResult transfer;
        transfer.values = {{"contrast", 12}, {"toning.shadowsHue", 200}, {"toning.shadowsAmount", 35}};
        transfer.toningFound = true;
        transfer.matched = {qlet::style::HslChannel::Red, qlet::style::HslChannel::Cyan};
        transfer.muted = {qlet::style::HslChannel::Blue};
        summaries.push_back(transferSummary(transfer).logText());
        summaries.push_back(transferSummary(TransferResult{}).logText());
        // The format text of every pixel type the engine takes, as the frame loop writes it.
        using namespace tavrilo::platform;
        for (FourCharCode format : {kPixelFormat420v, kPixelFormat420f, kPixelFormatX420, kPixelFormatXF20})
            summaries.push_back("64×36 · " + qlet::gpu::pixelTypeName(format).logText() +
                                " · матрица BT.709 · кривая не указана");

        for (const char* language : {"en", "uk", "de", "es", "fr"}) {
            const ShippedCatalogue catalogue(QString::fromLatin1(language));
            QVERIFY(catalogue.loaded());
            for (const std::string& summary : summaries) {
                const QString shown = engineText(summary);
                if (QLatin1String(language) == QLatin1String("uk")) {
                    // Ukrainian is Cyrillic too: it must differ from the Russian line by line.
                    const QStringList from = QString::fromStdString(summary).split(u'\n');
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
        QCOMPARE(engineText(std::string("Осень")), u8("Осень"));
        for (const char* language : {"en", "uk", "de", "es", "fr"}) {
            const ShippedCatalogue catalogue(QString::fromLatin1(language));
            QVERIFY(catalogue.loaded());
            const QString where = QString::fromLatin1(language) + QStringLiteral(": ");
            const QString untitled = engineText(std::string(app::kUntitledStyleName));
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
            // A name is no text of the program.
            QCOMPARE(engineText(std::string("Осень")), u8("Осень"));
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

        // Parts that are names or numbers pass through; a fixed part is translated with its line.
        const std::pair<const char*, const char*> lines[] = {
            {"Глубина недоступна: ошибка", "Depth unavailable: error"},
            {"permission denied", "permission denied"},
        };
        for (const auto& [russian, english] : lines)
            QCOMPARE(engineText(std::string(russian)), u8(english));
        QCOMPARE(engineText(std::optional<std::string>()), QString());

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
