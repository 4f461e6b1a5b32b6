// The style workflow of the model: which saved style is in force, applying a style and turning it
// off again, saving the live look as a style, the style list's management, favourites, and the
// output LUT of the look.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

#include "engine/style/protected_luts.h"
#include "platform/files/files.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace tavrilo {

namespace {

namespace fs = std::filesystem;

constexpr int kTextureFile = 5;   // TextureSource: the user's picture or video
constexpr int kTextureScreen = 0; // TextureBlend: screen

QString qString(const std::string& value) { return QString::fromStdString(value); }

// A change of the styles folder and the list made after it; no list when a later listing was asked
// meanwhile.
template <class Result> struct Listed {
    Result result;
    std::optional<std::vector<app::SavedStyle>> listed;
};

// The standard styles' Russian names, shown in the interface's language; the files keep them as
// they are.
[[maybe_unused]] constexpr const char* kStandardStyleNames[] = {
    QT_TRANSLATE_NOOP("StandardStyle", "Стандартный"), QT_TRANSLATE_NOOP("StandardStyle", "Кино 303"),
    QT_TRANSLATE_NOOP("StandardStyle", "Кино 303+макияж"), QT_TRANSLATE_NOOP("StandardStyle", "Кино Мягкий"),
    QT_TRANSLATE_NOOP("StandardStyle", "Белая кожа")};

} // namespace

fs::path AppModel::localPath(const QString& file) {
    if (file.startsWith(QLatin1String("file:"))) return QUrl(file).toLocalFile().toStdString();
    return file.toStdString();
}

// ---- the list ----

QVariantMap AppModel::styleEntry(const app::SavedStyle& style) {
    return {{QStringLiteral("url"), qString(style.url.string())},
            {QStringLiteral("name"), qString(style.name)},
            // A user's style is shown by the name it was given; only the library's own name for a
            // style without one is translated.
            {QStringLiteral("title"),
             style.isStandard ? QCoreApplication::translate("StandardStyle", style.name.c_str())
             : style.name == app::kUntitledStyleName
                 ? QCoreApplication::translate("StyleLibrary", app::kUntitledStyleName)
                 : qString(style.name)},
            {QStringLiteral("isStandard"), style.isStandard},
            {QStringLiteral("preferenceID"), qString(style.preferenceID())}};
}

std::optional<app::SavedStyle> AppModel::styleOf(const QVariant& entry) const {
    const QString url = entry.toMap().value(QStringLiteral("url")).toString();
    if (url.isEmpty()) return std::nullopt;
    const fs::path path = localPath(url);
    for (const app::SavedStyle& style : styles_)
        if (style.url == path) return style;
    return std::nullopt;
}

std::vector<app::SavedStyle> AppModel::visibleStyles() const {
    return favoriteStyles_.ordered(
        styles_, [](const app::SavedStyle& style) { return style.preferenceID(); }, onlyFavoriteStyles_);
}

QVariantList AppModel::styleEntries() const {
    QVariantList list;
    list.reserve(qsizetype(styles_.size()));
    for (const app::SavedStyle& style : styles_)
        list << styleEntry(style);
    return list;
}

QVariantList AppModel::visibleStyleEntries() const {
    QVariantList list;
    for (const app::SavedStyle& style : visibleStyles())
        list << styleEntry(style);
    return list;
}

QVariant AppModel::appliedStyleEntry() const {
    return appliedStyle_ ? QVariant(styleEntry(*appliedStyle_)) : QVariant();
}

QStringList AppModel::favoriteStyleIDs() const {
    QStringList ids;
    for (const std::string& id : favoriteStyles_.ids())
        ids << qString(id);
    return ids;
}

void AppModel::reloadStyles() {
    const unsigned request = ++*listingRequests_;
    runLibraryWork(
        [requests = listingRequests_, request](const app::StyleLibrary& library) {
            return library.list([&] { return *requests != request; });
        },
        [request](AppModel& model, std::optional<std::vector<app::SavedStyle>> listed) {
            if (listed && *model.listingRequests_ == request) model.publishStyles(std::move(*listed));
        });
}

void AppModel::publishStyles(std::vector<app::SavedStyle> listed) {
    styles_ = std::move(listed);
    if (startAppliedStyleID_) {
        std::optional<app::SavedStyle> applied;
        for (const app::SavedStyle& style : styles_)
            if (style.preferenceID() == *startAppliedStyleID_) {
                applied = style;
                break;
            }
        // Also when none matches: the stored id of a style that is gone is removed.
        setAppliedStyle(applied);
    } else if (appliedStyle_ && !appliedStyle_->isStandard) {
        // A saved or renamed style is the same file under the name the list gives it.
        for (const app::SavedStyle& style : styles_)
            if (style.url == appliedStyle_->url && style != *appliedStyle_) {
                appliedStyle_ = style;
                emit appliedStyleChanged();
            }
    }
    emit stylesChanged();
}

void AppModel::toggleFavoriteStyle(const QVariant& entry) {
    const std::optional<app::SavedStyle> style = styleOf(entry);
    if (!style) return;
    favoriteStyles_.toggle(style->preferenceID());
    emit stylesChanged();
}

// ---- the two markers ----

void AppModel::setAppliedStyle(std::optional<app::SavedStyle> style) {
    // What is applied now is what the start's list would have marked.
    startAppliedStyleID_.reset();
    // A style put to use is the user's next step after an import: the new row needs no mark now.
    if (style) setImported({}, {});
    appliedStyle_ = std::move(style);
    if (appliedStyle_)
        defaults_->set("appliedStyle", appliedStyle_->preferenceID());
    else
        defaults_->remove("appliedStyle");
    emit appliedStyleChanged();
}

void AppModel::setImported(const QString& style, const QString& lut) {
    const bool clearing = style.isEmpty() && lut.isEmpty();
    if (clearing && importedStyle_.isEmpty() && importedLUT_.isEmpty()) return;
    importedStyle_ = style;
    importedLUT_ = lut;
    // Also for the same file again: the views scroll to it once more.
    emit importedChanged();
}

void AppModel::announceExport(const fs::path& file) {
    exportMessage_ = tr("Файл сохранён: %1").arg(qString(file.string()));
    emit exportMessageChanged();
}

void AppModel::setStyleBefore(std::optional<app::StyleBefore> before) {
    styleBefore_ = std::move(before);
    if (styleBefore_) {
        const std::string json = styleBefore_->toJSON();
        defaults_->setData("styleBefore",
                           std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    } else {
        defaults_->remove("styleBefore");
    }
    emit appliedStyleChanged();
}

void AppModel::setAsksToAdaptStyle(bool on) {
    if (asksToAdaptStyle_ == on) return;
    asksToAdaptStyle_ = on;
    emit viewSwitchesChanged();
}

app::StyleBefore AppModel::currentStyleBefore() const {
    app::StyleBefore before;
    before.json = engine_->styleJSONWithName("", "", std::nullopt);
    before.textureSource = textureSource_;
    if (!textureFile_.isEmpty()) before.textureFile = textureFile_.toStdString();
    before.textureAmount = textureAmount_;
    return before;
}

void AppModel::setLookTexture(int source, const QString& file) {
    textureSource_ = source;
    textureFile_ = file;
    defaults_->set("textureSource", source);
    if (file.isEmpty())
        defaults_->remove("textureFile");
    else
        defaults_->set("textureFile", file.toStdString());
    pushTexture();
    emit storedSettingsChanged();
}

// ---- applying and turning off ----

void AppModel::toggleStyle(const QVariant& entry) {
    if (const std::optional<app::SavedStyle> style = styleOf(entry)) toggle(*style);
}

void AppModel::toggle(const app::SavedStyle& style) {
    if (appliedStyle_ == style)
        turnStyleOff();
    else
        apply(style, true);
}

void AppModel::apply(const app::SavedStyle& style, bool asksToAdapt) {
    const platform::ReadResult read = app::StyleLibrary::readTextFile(style.url, app::kMaxStyleFileBytes);
    if (!read.ok) {
        setErrorMessage(tr("Стиль не открылся: %1").arg(messageText(read.error)));
        return;
    }
    // A chain of applied styles keeps the look from before the first one.
    std::optional<app::StyleBefore> snapshot = styleBefore_;
    if (!snapshot && engine_) snapshot = currentStyleBefore();
    if (engine_) {
        if (const auto refused = engine_->applyStyleJSON(read.bytes)) {
            setErrorMessage(messageText(*refused));
            return;
        }
    }
    forgetLUTImportFailure();
    setStyleBefore(std::move(snapshot));
    setAppliedStyle(style);
    setAsksToAdaptStyle(asksToAdapt);
    lookReplacedByStyle();
    refreshValues();
    saveCurrentStyle();
    if (const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(read.bytes)) applyLook(*look);
}

// A style (or none) replaced the live look: the skin stage stops and the correction's undo keeps only
// the scene keys. A style transfer stays until its own undo: turning the style off returns to the
// transferred look, which that undo then takes back.
void AppModel::lookReplacedByStyle() {
    stopSkinStage();
    forgetAutoUndoOfStyleKeys();
    saveAutoUndo();
}

void AppModel::applyLook(const QLStyleLook& look) {
    if (look.hasMakeup) {
        setMakeupEnabled(look.makeupEnabled);
        setLipsStrength(look.lipsStrength);
        setLipsFeather(look.lipsFeather);
        if (look.lipsColor)
            setLipsColor(SrgbColor{look.lipsColor->red, look.lipsColor->green, look.lipsColor->blue});
        setBlushStrength(look.blushStrength);
        if (look.blushColor)
            setBlushColor(SrgbColor{look.blushColor->red, look.blushColor->green, look.blushColor->blue});
        setBrowStrength(look.browStrength);
        setLinerStrength(look.linerStrength);
        setLashStrength(look.lashStrength);
        setWingLength(look.wingLength);
        setWingLift(look.wingLift);
        setWingWidth(look.wingWidth);
        setContourStrength(look.contourStrength);
    }
    if (look.hasCinema) {
        setDenoiseStrength(std::min(look.denoiseStrength, QLCameraEngine::maxDenoiseStrength()));
        setAperture(look.aperture);
        // Through the confirmation: a style turns depth of field on only once the user has agreed.
        if (look.bokeh != depthOfFieldEnabled_) request(CinemaFeature::depthOfField, look.bokeh);
    }
    if (!look.hasTexture) return;
    setTextureBlend(look.textureBlend >= 0 && look.textureBlend < 5 ? look.textureBlend : kTextureScreen);
    setTextureScale(look.textureScale);
    setTextureLoop(look.textureLoop);
    const int source = look.textureSource;
    if ((source >= 1 && source <= 4) || (source >= 6 && source <= 9)) {
        setTextureAmount(look.textureAmount);
        setLookTexture(source, textureFile_);
    } else if (source == kTextureFile) {
        setTextureAmount(look.textureAmount);
        std::error_code ec;
        const fs::path file = library_.textureDirectory() / look.textureFile;
        if (app::StyleLibrary::isTextureName(look.textureFile) && fs::is_regular_file(file, ec)) {
            setLookTexture(kTextureFile, qString(file.string()));
        } else {
            setLookTexture(0, textureFile_);
            setErrorMessage(tr("Файл текстуры этого стиля не найден."));
        }
    } else {
        setLookTexture(0, textureFile_);
    }
}

void AppModel::turnStyleOff() {
    if (!styleBefore_) {
        resetStyle();
        setMakeupEnabled(false);
        setDepthOfFieldEnabled(false);
        setLookTexture(0, textureFile_);
        return;
    }
    const app::StyleBefore before = *styleBefore_;
    if (engine_) {
        if (const auto refused = engine_->applyStyleJSON(before.json)) {
            setErrorMessage(messageText(*refused));
            return;
        }
    }
    setStyleBefore(std::nullopt);
    setAppliedStyle(std::nullopt);
    setAsksToAdaptStyle(false);
    lookReplacedByStyle();
    refreshValues();
    saveCurrentStyle();
    if (const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(before.json)) applyLook(*look);
    // The snapshot's JSON names no texture file: the file texture comes back from its own fields.
    setTextureAmount(before.textureAmount);
    const int source = before.textureSource >= 1 && before.textureSource <= 9 ? before.textureSource : 0;
    setLookTexture(source, before.textureFile ? qString(*before.textureFile) : QString());
}

void AppModel::resetStyle() {
    if (engine_) {
        engine_->resetStyle();
        const QString evenness = QStringLiteral("skinTone.evenness");
        engine_->setSetting(evenness.toStdString(), roundedForEngine(SettingDefaults::value(evenness)));
    }
    setStyleBefore(std::nullopt);
    setAppliedStyle(std::nullopt);
    setAsksToAdaptStyle(false);
    lookReplacedByStyle();
    refreshValues();
    saveCurrentStyle();
}

void AppModel::startStandardStyle() {
    if (defaults_->boolValue("standardStyleInstalled").value_or(false)) return;
    defaults_->set("standardStyleInstalled", true);
    if (defaults_->stringValue("currentStyle")) return;
    // The standard styles alone, so the first look does not wait for the styles folder's listing.
    const std::vector<app::SavedStyle> standard = library_.standardStyles();
    if (!standard.empty()) apply(standard.front(), false);
}

// ---- saving and managing the list ----

void AppModel::saveStyle(const QString& name) {
    if (!engine_) return;
    if (const auto problem = app::StyleLibrary::nameProblem(name.trimmed().toStdString())) {
        setErrorMessage(tr("Стиль не сохранён: %1").arg(messageText(*problem)));
        return;
    }
    const std::string createdAt =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    std::optional<std::string> textureName;
    if (textureSource_ == kTextureFile && !textureFile_.isEmpty()) {
        const fs::path file = localPath(textureFile_);
        const app::LibraryResult<std::string> stored =
            library_.storeTextureFile(file, file.extension().string().substr(file.has_extension() ? 1 : 0));
        if (!stored) {
            setErrorMessage(tr("Стиль не сохранён: %1").arg(messageText(stored.error)));
            return;
        }
        textureName = stored.value;
    }
    const std::string json = engine_->styleJSONWithName(name.trimmed().toStdString(), createdAt, textureName);
    const app::LibraryResult<fs::path> saved = library_.save(json);
    if (!saved) {
        setErrorMessage(tr("Стиль не сохранён: %1").arg(messageText(saved.error)));
        return;
    }
    // Marked at once; the list that follows gives it the name it lists it by.
    const std::string listedName =
        name.trimmed().isEmpty() ? app::kUntitledStyleName : name.trimmed().toStdString();
    setAppliedStyle(app::SavedStyle{saved.value, listedName, false});
    reloadStyles();
    finishGuideStep(GuideStep::save);
}

void AppModel::renameStyle(const QVariant& entry, const QString& name) {
    if (const std::optional<app::SavedStyle> style = styleOf(entry)) rename(*style, name);
}

void AppModel::rename(const app::SavedStyle& style, const QString& name) {
    if (style.isStandard) return;
    // A style may carry tens of megabytes of embedded data, all of it written again.
    changeLibrary(
        [style, name = name.trimmed().toStdString()](const app::StyleLibrary& library) {
            return library.rename(style, name);
        },
        [](AppModel& model, const app::LibraryStatus& renamed) {
            // The applied style stays marked: the list gives it its new name.
            if (!renamed)
                model.setErrorMessage(tr("Не удалось переименовать: %1").arg(messageText(renamed.error)));
        });
}

void AppModel::deleteStyle(const QVariant& entry) {
    if (const std::optional<app::SavedStyle> style = styleOf(entry)) remove(*style);
}

void AppModel::remove(const app::SavedStyle& style) {
    if (style.isStandard) return;
    std::optional<fs::path> currentTexture;
    if (!textureFile_.isEmpty()) currentTexture = localPath(textureFile_);
    // Reading the style for its texture and moving it to the Trash (a copy when the Trash is on another
    // disk) take as long as the file is large; in order with the imports that may store the same
    // texture. A style that could not be deleted comes back with the list.
    changeLibrary(
        [style, currentTexture](const app::StyleLibrary& library) {
            std::optional<std::string> textureName;
            if (const platform::ReadResult read =
                    app::StyleLibrary::readBoundedFile(style.url, app::kMaxStyleFileBytes);
                read.ok)
                if (const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(read.bytes))
                    textureName = look->textureFile;
            app::LibraryStatus removed = library.remove(style);
            // It reads every style: the texture goes only with the last style that used it.
            if (removed && textureName && !textureName->empty())
                library.trashTexture(*textureName, currentTexture);
            return removed;
        },
        [style](AppModel& model, const app::LibraryStatus& removed) {
            if (!removed) {
                model.setErrorMessage(tr("Не удалось удалить: %1").arg(messageText(removed.error)));
                return;
            }
            model.favoriteStyles_.remove(style.preferenceID());
            emit model.stylesChanged();
        });
    if (appliedStyle_ == style) setAppliedStyle(std::nullopt);
    // The row goes at once rather than staying until the folder is listed again.
    std::erase(styles_, style);
    emit stylesChanged();
}

template <class Work, class Done> void AppModel::runLibraryWork(Work work, Done done) {
    libraryWorker_.setMaxThreadCount(1);
    if (libraryJobs_++ == 0) emit libraryBusyChanged();
    QPointer<AppModel> self(this);
    libraryWorker_.start([self, library = library_, before = options_.beforeLibraryWork,
                          work = std::move(work), done = std::move(done)] {
        if (before) before();
        auto result = work(library);
        post(self, [result = std::move(result), done](AppModel& model) mutable {
            done(model, std::move(result));
            if (--model.libraryJobs_ == 0) emit model.libraryBusyChanged();
        });
    });
}

template <class Work, class Done> void AppModel::changeLibrary(Work work, Done done) {
    const unsigned request = ++*listingRequests_;
    runLibraryWork(
        [work = std::move(work), requests = listingRequests_, request](const app::StyleLibrary& library) {
            Listed<decltype(work(library))> changed{work(library), std::nullopt};
            // Listed whether the change took or not.
            changed.listed = library.list([&] { return *requests != request; });
            return changed;
        },
        [request, done = std::move(done)](AppModel& model, auto changed) {
            if (changed.listed && *model.listingRequests_ == request)
                model.publishStyles(std::move(*changed.listed));
            done(model, changed.result);
        });
}

void AppModel::importStyle(const QString& file) {
    changeLibrary(
        [file = localPath(file)](const app::StyleLibrary& library) { return library.importFile(file); },
        [](AppModel& model, const app::LibraryResult<app::StyleImport>& imported) {
            if (!imported) {
                model.setErrorMessage(tr("Не удалось импортировать: %1").arg(messageText(imported.error)));
                return;
            }
            model.setImported(qString(imported.value.url.string()), {});
            if (imported.value.warnings.empty()) return;
            QStringList parts;
            for (const text::Message& warning : imported.value.warnings) {
                platform::log(platform::LogLevel::Warning, "styles", warning.logText());
                parts << messageText(warning);
            }
            model.setErrorMessage(
                tr("Стиль импортирован, но часть его не взята: %1").arg(parts.join(QStringLiteral("; "))));
        });
}

void AppModel::exportStyle(const QVariant& entry, const QString& file) {
    const std::optional<app::SavedStyle> style = styleOf(entry);
    if (!style) return;
    const fs::path target = localPath(file);
    runLibraryWork([style = *style,
                    target](const app::StyleLibrary& library) { return library.exportFile(style, target); },
                   [target](AppModel& model, const app::LibraryStatus& exported) {
                       if (!exported)
                           model.setErrorMessage(
                               tr("Не удалось экспортировать: %1").arg(messageText(exported.error)));
                       else
                           model.announceExport(target);
                   });
}

QString AppModel::openDroppedFile(const QString& file) {
    const QString suffix = QFileInfo(qString(localPath(file).string())).suffix();
    const QString styles = QStringLiteral("styles");
    if (suffix.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
        importStyle(file);
        return styles;
    }
    if (suffix.compare(QLatin1String("cube"), Qt::CaseInsensitive) == 0)
        return importLUT(file) ? styles : QString();
    return useTextureFile(file) ? QStringLiteral("cinema") : QString();
}

// ---- the output LUT ----

QString AppModel::lutTitle() const {
    return lutFile_.isEmpty() ? QString() : qString(app::StyleLibrary::lutTitle(lutFile_.toStdString()));
}

QString AppModel::protectedLUTTitle() const {
    if (lutFile_.isEmpty()) return {};
    const std::optional<std::string> title = QLStyleFile::protectedLUTTitleForFile(lutFile_.toStdString());
    return title ? qString(*title) : QString();
}

int AppModel::lutMaximumAmount() const {
    std::optional<std::string> file;
    if (!lutFile_.isEmpty()) file = lutFile_.toStdString();
    return std::max(0, QLStyleFile::maximumLUTAmountForFile(file));
}

double AppModel::lutDefaultAmount() const {
    const double maximum = lutMaximumAmount();
    const QString title = protectedLUTTitle();
    if (title.isEmpty()) return maximum;
    const auto& amounts = app::StyleLibrary::bundledLUTDefaultAmounts();
    const auto found = amounts.find(title.toStdString());
    return found == amounts.end() ? maximum : std::min(found->second, maximum);
}

bool AppModel::importLUT(const QString& file) {
    if (!engine_) return false;
    const fs::path path = localPath(file);
    const platform::ReadResult read = app::StyleLibrary::readTextFile(path, app::kMaxLUTFileBytes);
    if (!read.ok) {
        failLUTImport(read.error);
        return false;
    }
    const app::LibraryResult<std::string> stored = library_.storeLUT(read.bytes, path.filename().string());
    if (!stored) {
        failLUTImport(stored.error);
        return false;
    }
    forgetLUTImportFailure();
    stopSkinStage();
    if (const auto problem = engine_->setLUTFile(stored.value)) setErrorMessage(messageText(*problem));
    setAppliedStyle(std::nullopt);
    refreshValues();
    saveCurrentStyle();
    setImported({}, qString(stored.value));
    return true;
}

void AppModel::failLUTImport(const text::Message& reason) {
    lutImportFailure_ = tr("LUT не импортирован: %1").arg(messageText(reason));
    setErrorMessage(lutImportFailure_);
}

void AppModel::forgetLUTImportFailure() {
    if (!lutImportFailure_.isEmpty() && errorMessage_ == lutImportFailure_) setErrorMessage(QString());
    lutImportFailure_.clear();
}

void AppModel::removeLUT() {
    if (engine_) engine_->setLUTFile({});
    setAppliedStyle(std::nullopt);
    refreshValues();
    saveCurrentStyle();
}

void AppModel::exportLUT(const QVariant& entry, const QString& file) {
    std::optional<app::SavedStyle> style;
    if (entry.isValid() && !entry.isNull()) {
        style = styleOf(entry);
        if (!style) return;
    }
    exportLUT(style, localPath(file));
}

void AppModel::exportLUT(const std::optional<app::SavedStyle>& style, const fs::path& file) {
    if (!engine_) return;
    // The live look is taken now; reading a style and its LUT (up to 16 MiB of text) and baking the
    // table run on the library's worker.
    std::optional<std::string> live;
    if (!style) live = engine_->styleJSONWithName("", "", std::nullopt);
    runLibraryWork(
        [style, live = std::move(live),
         file](const app::StyleLibrary& library) -> std::optional<text::Message> {
            std::string json;
            if (live) {
                json = *live;
            } else {
                platform::ReadResult read =
                    app::StyleLibrary::readBoundedFile(style->url, app::kMaxStyleFileBytes);
                if (!read.ok) return read.error;
                json = std::move(read.bytes);
            }
            std::optional<std::string> lut;
            if (const std::optional<QLStyleLook> look = QLStyleFile::lookOfStyleJSON(json);
                look && look->hasLUT) {
                // A built-in look's table comes with the application, not from the LUT folder.
                if (const int builtIn = qlet::engine::protectedLUT(look->lutFile); builtIn != 0)
                    lut = qlet::engine::protectedLUTData(builtIn);
                else
                    lut = library.lutText(look->lutFile);
            }
            const std::string title = style ? style->name : file.stem().string();
            const std::optional<std::string> cube = QLStyleFile::cubeOfStyleJSON(json, lut, title);
            if (!cube)
                return app::StyleLibraryError{app::StyleLibraryError::Kind::NotAStyle, {}}.errorDescription();
            if (platform::FileResult written = platform::atomicWrite(file, *cube); !written)
                return std::move(written.error);
            return std::nullopt;
        },
        [file](AppModel& model, const std::optional<text::Message>& failure) {
            if (failure)
                model.setErrorMessage(tr("Не удалось экспортировать: %1").arg(messageText(*failure)));
            else
                model.announceExport(file);
        });
}

} // namespace tavrilo
