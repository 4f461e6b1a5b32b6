// The film-texture choice of the model: which texture the engine lays over the picture, its blend,
// my texture files and the favourite textures.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

#include <QFileInfo>
#include <QVariantMap>

#include <array>

namespace fs = std::filesystem;

namespace tavrilo {

using app::TextureItem;
using app::TextureSource;

namespace {

// The built-in textures in the list's order.
constexpr std::array<TextureSource, 8> kBuiltinOrder{
    TextureSource::Grain2K,         TextureSource::Grain,         TextureSource::Dust,
    TextureSource::Scratches,       TextureSource::Leak,          TextureSource::KestanDustLight,
    TextureSource::KestanScratches, TextureSource::KestanHairDust};

// Amounts of the built-in picture and clips, by raw value minus 6.
constexpr std::array<double, 4> kPresetAmounts{24, 35, 25, 25};

// An empty text stands for no file, so it maps to nullopt rather than to an empty path. isSelected
// compares this result with an item's file, and selectTexture and pushTexture pass it on to
// setTexture.
std::optional<fs::path> pathOf(const QString& file) {
    if (file.isEmpty()) return std::nullopt;
    return fs::path(file.toStdString());
}

} // namespace

// The final return gives a null QString for a value outside the listed enumerators, such as a
// TextureSource cast from an unchecked int.
QString AppModel::textureSourceTitle(TextureSource source) {
    switch (source) {
    case TextureSource::None:
        return tr("Без текстуры");
    case TextureSource::Grain:
        return tr("Плёночное зерно");
    case TextureSource::Dust:
        return tr("Пыль");
    case TextureSource::Scratches:
        return tr("Царапины");
    case TextureSource::Leak:
        return tr("Засветка плёнки");
    case TextureSource::File:
        return tr("Свой файл");
    case TextureSource::Grain2K:
        return tr("2K зерно");
    case TextureSource::KestanDustLight:
        return tr("Лёгкая пыль · KESTAN");
    case TextureSource::KestanScratches:
        return tr("Плёночные царапины · KESTAN");
    case TextureSource::KestanHairDust:
        return tr("Волоски и пыль · KESTAN");
    }
    return {};
}

QStringList AppModel::textureBlendTitles() {
    return {tr("Экран"), tr("Перекрытие"), tr("Мягкий свет"), tr("Умножение"), tr("Добавление")};
}

// Built-ins come first, in kBuiltinOrder's order, then one File item for each of my texture files.
// favoriteTextures_.ordered settles the final order and any filtering, given each item's id and
// onlyFavoriteTextures_.
std::vector<TextureItem> AppModel::visibleTextures() const {
    std::vector<TextureItem> items;
    for (TextureSource source : kBuiltinOrder)
        items.push_back(TextureItem{source, std::nullopt});
    for (const QString& path : myTextureFiles_)
        items.push_back(TextureItem{TextureSource::File, fs::path(path.toStdString())});
    return favoriteTextures_.ordered(
        items, [](const TextureItem& item) { return item.id(); }, onlyFavoriteTextures_);
}

// One map per visible texture, in visibleTextures' order. A view reads each entry by these keys
// and sends the "id" back to selectTextureItem, removeTextureItem or toggleFavoriteTexture.
QVariantList AppModel::visibleTextureList() const {
    QVariantList list;
    for (const TextureItem& item : visibleTextures()) {
        QVariantMap entry;
        entry["id"] = QString::fromStdString(item.id());
        entry["isFile"] = item.file.has_value();
        entry["title"] = textureSourceTitle(item.source);
        // The file's name without folder or extension, so "textures/grain.png" shows as "grain"; a
        // built-in gets an empty name.
        entry["name"] = item.file ? QString::fromStdString(item.file->stem().string()) : QString();
        entry["isMissing"] = item.isMissing();
        entry["selected"] = isSelected(item);
        entry["favorite"] = favoriteTextures_.contains(item.id());
        list.append(entry);
    }
    return list;
}

// A built-in is selected when the source alone matches. A file item must also equal the remembered
// file, so among several File items only that one reads as selected.
bool AppModel::isSelected(const TextureItem& item) const {
    if (textureSource_ != int(item.source)) return false;
    if (item.source != TextureSource::File) return true;
    return pathOf(textureFile_) == item.file;
}

// Choosing the selected item again switches the texture off. A file goes straight to setTexture so
// that its own path is kept. A built-in goes through selectTexture, which also sets the blend,
// amount and scale.
void AppModel::select(const TextureItem& item) {
    if (isSelected(item))
        selectTexture(int(TextureSource::None));
    else if (item.source == TextureSource::File)
        setTexture(TextureSource::File, item.file);
    else
        selectTexture(int(item.source));
}

// Accepts "file:<path>" or "builtin:<number>" and nothing else. For example, "builtin:3" gives
// TextureSource(3); "file:" with nothing after it, a number outside 0…9, or File's own number
// gives nullopt.
std::optional<TextureItem> AppModel::textureItem(const QString& id) {
    const std::string text = id.toStdString();
    // rfind with position 0 is a starts-with test. Requiring more than 5 characters rejects a bare
    // "file:" prefix.
    if (text.rfind("file:", 0) == 0 && text.size() > 5)
        return TextureItem{TextureSource::File, fs::path(text.substr(5))};
    if (text.rfind("builtin:", 0) == 0) {
        bool ok = false;
        // mid(8) drops the eight characters of "builtin:".
        const int raw = id.mid(8).toInt(&ok);
        if (ok && raw >= 0 && raw <= 9 && raw != int(TextureSource::File))
            return TextureItem{TextureSource(raw), std::nullopt};
    }
    return std::nullopt;
}

void AppModel::selectTextureItem(const QString& id) {
    if (const auto item = textureItem(id)) select(*item);
}

// File is refused here because it needs a path; file textures reach setTexture through select or
// useTextureFile instead.
void AppModel::selectTexture(int raw) {
    if (raw < 0 || raw > 9 || raw == int(TextureSource::File)) return;
    const auto source = TextureSource(raw);
    switch (source) {
    case TextureSource::Grain:
    case TextureSource::Grain2K:
    case TextureSource::KestanDustLight:
    case TextureSource::KestanScratches:
    case TextureSource::KestanHairDust:
        setTextureBlend(qls::kBlendOverlay);
        break;
    case TextureSource::Dust:
    case TextureSource::Scratches:
    case TextureSource::Leak:
        setTextureBlend(qls::kBlendScreen);
        break;
    // None and any other source keep the blend already chosen.
    default:
        break;
    }
    // The preset index is raw minus Grain2K. So Grain2K itself takes kPresetAmounts[0] = 24, and
    // the source one above it takes 35.
    if (raw >= int(TextureSource::Grain2K)) {
        setTextureAmount(kPresetAmounts[std::size_t(raw - int(TextureSource::Grain2K))]);
        setTextureScale(50);
    }
    // The remembered file stays, for the next time the user's own texture is chosen.
    setTexture(source, pathOf(textureFile_));
}

// The new choice is stored in the fields and in defaults_ before the engine hears of it, so a
// later pushTexture resends the same values. The engine gets a path only for File with a file. It
// also gets amount 0 for None, while textureAmount_ itself is kept for the next texture.
void AppModel::setTexture(TextureSource source, const std::optional<fs::path>& file) {
    textureSource_ = int(source);
    textureFile_ = file ? QString::fromStdString(file->string()) : QString();
    defaults_->set("textureSource", textureSource_);
    // Removing the key when there is no file keeps the stored settings from naming a file the
    // model no longer holds.
    if (file)
        defaults_->set("textureFile", file->string());
    else
        defaults_->remove("textureFile");
    if (engine_) {
        std::optional<std::string> path;
        if (source == TextureSource::File && file) path = file->string();
        engine_->setTextureSource(textureSource_, path);
        engine_->setTextureAmount(source == TextureSource::None ? 0 : roundedForEngine(textureAmount_));
    }
    emit storedSettingsChanged();
}

bool AppModel::useTextureFile(const QString& file) {
    // A dropped address of another kind than file: is no file to read.
    const QUrl url(file);
    if (!url.scheme().isEmpty() && !url.isLocalFile()) {
        setErrorMessage(tr("Для текстуры нужна картинка или видео."));
        return false;
    }
    return useTextureFile(localPath(file));
}

// Builds a file-dialog filter of the form "Title (*.a *.b …)": picture extensions first, then
// movie ones. For example, extensions png and mp4 give "(*.png *.mp4)".
QString AppModel::textureFileFilter() const {
    QStringList patterns;
    const auto add = [&patterns](const auto& extensions) {
        for (std::string_view extension : extensions)
            patterns << QStringLiteral("*.") +
                            QString::fromLatin1(extension.data(), qsizetype(extension.size()));
    };
    add(QLTextureLayer::kPictureExtensions);
    add(QLTextureLayer::kMovieExtensions);
    return tr("Картинки и видео") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool AppModel::useTextureFile(const fs::path& file) {
    // Only the extension decides; the file's content is the engine's to judge.
    if (!QLTextureLayer::isPictureFile(file) && !QLTextureLayer::isMovieFile(file)) {
        setErrorMessage(tr("Для текстуры нужна картинка или видео."));
        return false;
    }
    // The file joins my textures before it is selected, so the list already holds it when
    // storedSettingsChanged fires from setTexture.
    addToMyTextures(file);
    setTexture(TextureSource::File, file);
    return true;
}

void AppModel::addToMyTextures(const fs::path& file) {
    // A texture stored with a style belongs to the style, not to my textures.
    if (library_.isStyleTexture(file)) return;
    const QString path = QString::fromStdString(file.string());
    // Duplicates are matched by exact path text. The whole list is then rewritten to defaults_ in
    // the order files were added.
    if (myTextureFiles_.contains(path)) return;
    myTextureFiles_.append(path);
    std::vector<std::string> stored;
    for (const QString& entry : myTextureFiles_)
        stored.push_back(entry.toStdString());
    defaults_->set("myTextureFiles", stored);
    emit storedSettingsChanged();
}

// Built-in items are ignored. A removed file that is the current texture is switched off first,
// and it leaves the favourites, so neither keeps pointing at a vanished entry; removeAll drops
// every copy of the path.
void AppModel::removeFromMyTextures(const TextureItem& item) {
    if (!item.file) return;
    if (isSelected(item)) setTexture(TextureSource::None, std::nullopt);
    favoriteTextures_.remove(item.id());
    myTextureFiles_.removeAll(QString::fromStdString(item.file->string()));
    std::vector<std::string> stored;
    for (const QString& entry : myTextureFiles_)
        stored.push_back(entry.toStdString());
    defaults_->set("myTextureFiles", stored);
    emit storedSettingsChanged();
}

// Built-in ids parse, but removeFromMyTextures returns at once for them.
void AppModel::removeTextureItem(const QString& id) {
    if (const auto item = textureItem(id)) removeFromMyTextures(*item);
}

void AppModel::toggleFavoriteTexture(const QString& id) {
    // The id is toggled as given, without parsing, so any text is accepted.
    favoriteTextures_.toggle(id.toStdString());
    emit storedSettingsChanged();
}

void AppModel::restartTexture() {
    if (engine_) engine_->restartTexture();
}

// Start-up: the stored texture goes to the engine when there is one, and a stored file joins my
// textures in any case.
void AppModel::pushTexture() {
    const auto source = TextureSource(textureSource_);
    const std::optional<fs::path> file = pathOf(textureFile_);
    setTexture(source, file);
    // addToMyTextures skips style textures and paths already listed, so running this on each start
    // leaves an existing list unchanged.
    if (source == TextureSource::File && file) addToMyTextures(*file);
}

// LiveStatus::set emits only on a real change, so the status poll can call this every time without
// causing redraws.
void AppModel::refreshTextureStatus() {
    live_.set(&LiveStatus::textureNotice_, messageText(engine_->textureNotice()),
              &LiveStatus::textureNoticeChanged);
    live_.set(&LiveStatus::textureIsVideo_, engine_->textureIsVideo(), &LiveStatus::textureIsVideoChanged);
}

} // namespace tavrilo
