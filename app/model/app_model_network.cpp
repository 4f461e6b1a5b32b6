/*
 * Connects the panel to network camera controls and to the Log source's input LUT. The chosen
 * profile is held as an index into kInputLogProfiles and stored by its raw value. Each profile
 * keeps its own file and gamma under "camera.inputLog.<profile>", and the custom profile also
 * mirrors them into the older keys. loadInputLUT lists the LUT folder and restores the profile,
 * whose stored file is then reapplied through setInputLUT, the only step that hands a file to the
 * engine and stores what it accepted; importing ends on the same path.
 */
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"
#include "app/model/network_input_log.h"
#include "app/model/network_monitor.h"
#include "engine/style/ql_style_file.h"
#include "platform/files/files.h"

#include <QUrl>

#include <algorithm>
#include <system_error>

namespace tavrilo {

namespace {

constexpr const char* kProfileKey = "camera.inputLogProfile";
constexpr const char* kLegacyFileKey = "blackmagic.inputLUT";
constexpr const char* kLegacyGammaKey = "blackmagic.inputLUTGamma";

InputLogProfile profileOf(int value) { return kInputLogProfiles[std::size_t(value)]; }

QVariantMap row(const QString& value, const QString& text) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

} // namespace

// Built lazily, only when the network monitor is an SRTMonitor; otherwise null is returned and the
// check runs again on the next call.
NetworkCameraControls* AppModel::networkControls() {
    if (!networkControls_)
        if (auto* monitor = dynamic_cast<SRTMonitor*>(network_.get()))
            networkControls_ = std::make_unique<NetworkCameraControls>(*monitor);
    return networkControls_.get();
}

// --- the Log source's input LUT

QString AppModel::inputLogProfile() const { return rawValue(profileOf(inputLogProfile_)); }

QVariantList AppModel::inputLogProfiles() const {
    QVariantList rows;
    for (InputLogProfile profile : kInputLogProfiles)
        rows.append(row(rawValue(profile), title(profile)));
    return rows;
}

QString AppModel::inputLogGuidance() const { return guidance(profileOf(inputLogProfile_)); }
QString AppModel::inputLogOfficialSource() const {
    return officialSource(profileOf(inputLogProfile_)).value_or(QString());
}
QString AppModel::inputLogLUTPack() const { return lutPack(profileOf(inputLogProfile_)).value_or(QString()); }

QString AppModel::inputLUTTitle() const {
    return QString::fromStdString(app::StyleLibrary::lutTitle(inputLUTFile_.toStdString()));
}

QVariantList AppModel::inputLUTChoices() const {
    QVariantList rows;
    for (const QString& file : inputLUTChoices_)
        rows.append(row(file, QString::fromStdString(app::StyleLibrary::lutTitle(file.toStdString()))));
    return rows;
}

QString AppModel::inputLUTKey() const { return QStringLiteral("camera.inputLog.") + inputLogProfile(); }

void AppModel::refreshInputLUTChoices() {
    QStringList files;
    std::error_code error;
    // With the error_code form, a missing or unreadable folder yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(library_.lutDirectory(), error)) {
        const std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        // The extension is lower-cased, so ".CUBE" files are listed too; names starting with a dot
        // are skipped.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (extension != ".cube" || name.starts_with('.')) continue;
        // Names the engine takes as a built-in look are offered by the look's own name below.
        if (QLStyleFile::protectedLUTTitleForFile(name)) continue;
        files << QString::fromStdString(name);
    }
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // The two built-in looks come after the sorted files rather than being sorted in with them.
    files << QStringLiteral("Amber Log.cube") << QStringLiteral("Portrait Log.cube");
    inputLUTChoices_ = files;
    emit inputLUTChanged();
}

void AppModel::loadInputLUT() {
    refreshInputLUTChoices();
    const auto stored = defaults_->stringValue(kProfileKey);
    // A missing or unknown stored profile falls back to custom.
    const auto profile = tavrilo::inputLogProfile(QString::fromStdString(stored.value_or(std::string())));
    setInputLogProfile(rawValue(profile.value_or(InputLogProfile::custom)));
}

void AppModel::setInputLogProfile(const QString& raw) {
    const auto profile = tavrilo::inputLogProfile(raw);
    if (!profile) return;
    // The engine's input LUT, the notice and the error are cleared first, so a profile with no
    // stored file is left with none.
    if (engine_) engine_->setInputLUTFile({}, 2.4);
    inputLUTFile_.clear();
    inputLogProfile_ = int(std::find(kInputLogProfiles.begin(), kInputLogProfiles.end(), *profile) -
                           kInputLogProfiles.begin());
    inputLUTNotice_.reset();
    setErrorMessage(QString());
    defaults_->set(kProfileKey, raw.toStdString());

    const bool custom = *profile == InputLogProfile::custom;
    // The key is built after inputLogProfile_ has changed, so it reads the new profile's file and
    // gamma; only custom falls back to the older keys.
    const std::string key = inputLUTKey().toStdString();
    auto file = defaults_->stringValue(key + ".file");
    if (!file && custom) file = defaults_->stringValue(kLegacyFileKey);
    std::string name = file.value_or(std::string());
    // A file the engine treats as a built-in look is named by the look plus ".cube", matching the
    // entries refreshInputLUTChoices appends.
    if (auto look = QLStyleFile::protectedLUTTitleForFile(name)) name = *look + ".cube";
    auto gamma = defaults_->doubleValue(key + ".gamma");
    if (!gamma && custom) gamma = defaults_->doubleValue(kLegacyGammaKey);
    // Set before setInputLUT, which uses it when no gamma is passed.
    inputLUTGamma_ = gamma.value_or(2.4);
    emit inputLUTChanged();

    if (!name.empty()) {
        setInputLUT(QString::fromStdString(name));
    } else if (!custom) {
        inputLUTNotice_ =
            tr("LUT не установлен. Скачайте его из официального источника и импортируйте .cube.");
        emit inputLUTChanged();
    }
}

void AppModel::setInputLUT(const QString& file, const QVariant& gamma) {
    if (!engine_) return;
    const double wanted = gamma.isValid() ? gamma.toDouble() : inputLUTGamma_;
    // Only two gammas are kept: 0 stays 0 and anything else becomes 2.4, so a requested 2.2 is
    // sent and stored as 2.4.
    const double sent = wanted == 0 ? 0.0 : 2.4;
    if (auto refused = engine_->setInputLUTFile(file.toStdString(), sent)) {
        // A refused file leaves the engine with no input LUT and nothing is stored; the refusal
        // becomes both the notice and the error message.
        engine_->setInputLUTFile({}, sent);
        inputLUTFile_.clear();
        inputLUTNotice_ = messageText(*refused);
        setErrorMessage(*inputLUTNotice_);
        emit inputLUTChanged();
        return;
    }
    setErrorMessage(QString());
    inputLUTNotice_.reset();
    inputLUTFile_ = file;
    inputLUTGamma_ = sent;
    const std::string key = inputLUTKey().toStdString();
    defaults_->set(key + ".file", file.toStdString());
    defaults_->set(key + ".gamma", sent);
    if (profileOf(inputLogProfile_) == InputLogProfile::custom) {
        defaults_->set(kLegacyFileKey, file.toStdString());
        defaults_->set(kLegacyGammaKey, sent);
    }
    emit inputLUTChanged();
}

void AppModel::useLookLUTAsInput() {
    const QString file = lutFile_;
    // Nothing happens without a look LUT, or when the look's LUT is a built-in one.
    if (file.isEmpty() || !protectedLUTTitle().isEmpty()) return;
    // The look's LUT may have come in after the panel listed the folder: offer it in the picker.
    refreshInputLUTChoices();
    setInputLogProfile(rawValue(InputLogProfile::custom));
    setInputLUT(file);
    // The look's LUT is removed only if the engine took it as the input, so a refused file stays
    // on the look.
    if (inputLUTFile_ == file) removeLUT();
}

void AppModel::importInputLUT(const QString& path) {
    const QString local = QUrl(path).isLocalFile() ? QUrl(path).toLocalFile() : path;
    const std::filesystem::path file = local.toStdString();
    const QString name = QString::fromStdString(file.filename().string());
    // The profile's name check runs before anything is read, and reading is capped at
    // kMaxLUTFileBytes.
    if (auto problem = importProblem(profileOf(inputLogProfile_), name)) {
        setErrorMessage(*problem);
        return;
    }
    const platform::ReadResult read = app::StyleLibrary::readTextFile(file, app::kMaxLUTFileBytes);
    if (!read.ok) {
        failLUTImport(read.error);
        return;
    }
    auto stored = library_.storeLUT(read.bytes, name.toStdString());
    if (!stored) {
        failLUTImport(stored.error);
        return;
    }
    // The name the library stored the file under is what gets listed and selected, not the source
    // file's name.
    refreshInputLUTChoices();
    setInputLUT(QString::fromStdString(stored.value));
}

} // namespace tavrilo
