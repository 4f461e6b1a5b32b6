/*
 * Reads and writes the views' preferences through the shared UserDefaults store, and each getter
 * reads the store afresh, so every instance over the same store sees the same values; only the
 * launch language is captured, once, at construction. Each setter checks its input, stores it, and
 * emits its change signal only when the value read back differs from the value before. A setter
 * called with the current value therefore stays silent. The saved window rectangle feeds
 * mainWindowPlace, which hands the placement to WindowPlacement, while the language accessors and
 * relaunch delegate to app_language.
 */
#include "app/gui/view_preferences.h"

#include "app/gui/app_language.h"
#include "app/gui/sidebar_tab.h"
#include "app/gui/view_math.h"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QVariantMap>

namespace tavrilo {

namespace {
// Store keys: renaming one leaves whatever earlier runs stored under the old name unread.
constexpr const char* kSidebarTab = "sidebarTab";
constexpr const char* kSettingsTab = "settingsTab";
constexpr const char* kMainWindowGeometry = "mainWindowGeometry";
constexpr const char* kMainWindowMaximized = "mainWindowMaximized";
// The main window's first size, where the screen has room for it.
constexpr QSize kMainWindowSize(1280, 820);

// The getter and the setter both check through here, so a new page name must be added here before
// it can be stored or read back.
bool isSettingsTab(const QString& value) {
    return value == QLatin1String("general") || value == QLatin1String("about");
}
} // namespace

// A null store is replaced by a fresh one. launchLanguage_ reads defaults_ in its initialiser,
// which works only because defaults_ is declared before it in the class.
ViewPreferences::ViewPreferences(std::shared_ptr<platform::UserDefaults> defaults, Relaunch relaunch,
                                 QObject* parent)
    : QObject(parent), defaults_(defaults ? std::move(defaults) : std::make_shared<platform::UserDefaults>()),
      launchLanguage_(app_language::current(*defaults_)), relaunch_(std::move(relaunch)) {}

QString ViewPreferences::sidebarTab() const {
    const auto stored = defaults_->stringValue(kSidebarTab);
    // An unstored or unrecognised raw value falls back to the frame tab, so the result always
    // names a real tab.
    const auto tab = stored ? sidebar_tabs::fromRawValue(QString::fromStdString(*stored)) : std::nullopt;
    return sidebar_tabs::rawValue(tab.value_or(SidebarTab::frame));
}

void ViewPreferences::setSidebarTab(const QString& rawValue) {
    if (!sidebar_tabs::fromRawValue(rawValue)) {
        qWarning() << "no sidebar tab" << rawValue;
        return;
    }
    // Comparing the read-back values means that, with nothing stored (reads "frame"), setting
    // "frame" stores it but emits nothing.
    const QString before = sidebarTab();
    defaults_->set(kSidebarTab, rawValue.toStdString());
    if (sidebarTab() != before) emit sidebarTabChanged();
}

QVariantList ViewPreferences::sidebarTabs() const {
    QVariantList list;
    // Titles are translated at each call, but the property is CONSTANT, so views fetch the list
    // once.
    for (SidebarTab tab : sidebar_tabs::all())
        list.append(QVariantMap{{"id", sidebar_tabs::rawValue(tab)},
                                {"title", sidebar_tabs::title(tab).translated()}});
    return list;
}

QString ViewPreferences::settingsTab() const {
    const auto stored = defaults_->stringValue(kSettingsTab);
    const QString tab = stored ? QString::fromStdString(*stored) : QString();
    return isSettingsTab(tab) ? tab : QStringLiteral("general");
}

void ViewPreferences::setSettingsTab(const QString& rawValue) {
    if (!isSettingsTab(rawValue)) {
        qWarning() << "no settings page" << rawValue;
        return;
    }
    const QString before = settingsTab();
    defaults_->set(kSettingsTab, rawValue.toStdString());
    if (settingsTab() != before) emit settingsTabChanged();
}

std::optional<QRect> ViewPreferences::mainWindowGeometry() const {
    const auto stored = defaults_->arrayValue(kMainWindowGeometry);
    // Anything but a four-element array of integers within ±100000 counts as absent; the range
    // check also keeps the narrowing to int lossless.
    if (!stored || stored->size() != 4) return std::nullopt;
    int numbers[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& number = (*stored)[i];
        if (!number.is_number_integer()) return std::nullopt;
        const auto value = number.get<std::int64_t>();
        if (value < -100000 || value > 100000) return std::nullopt;
        numbers[i] = int(value);
    }
    const QRect geometry(numbers[0], numbers[1], numbers[2], numbers[3]);
    // A zero or negative width or height makes an empty QRect, also treated as absent; [10, 10, 0,
    // 820] reads as none.
    return geometry.isEmpty() ? std::nullopt : std::optional<QRect>(geometry);
}

void ViewPreferences::setMainWindowGeometry(const QRect& geometry) {
    // Returning early on an unchanged rectangle keeps mainWindowChanged, which maximised changes
    // share, for real changes only.
    if (geometry.isEmpty() || mainWindowGeometry() == geometry) return;
    defaults_->set(kMainWindowGeometry,
                   platform::UserDefaults::Value::array(
                       {geometry.x(), geometry.y(), geometry.width(), geometry.height()}));
    emit mainWindowChanged();
}

bool ViewPreferences::mainWindowMaximized() const {
    return defaults_->boolValue(kMainWindowMaximized).value_or(false);
}

void ViewPreferences::setMainWindowMaximized(bool maximized) {
    if (mainWindowMaximized() == maximized) return;
    defaults_->set(kMainWindowMaximized, maximized);
    emit mainWindowChanged();
}

QRect ViewPreferences::mainWindowPlace(const QRect& available, const QMargins& frame) const {
    const std::optional<QRect> last = mainWindowGeometry();
    // A saved rectangle is passed both as the area to centre over and as the size; without one,
    // the default size is centred over the free area itself.
    return last ? WindowPlacement::centredOver(*last, last->size(), available, frame)
                : WindowPlacement::centredOver(available, kMainWindowSize, available, frame);
}

QString ViewPreferences::appLanguage() const { return app_language::current(*defaults_); }

void ViewPreferences::setAppLanguage(const QString& code) {
    const QString before = appLanguage();
    app_language::apply(*defaults_, code);
    if (appLanguage() != before) emit appLanguageChanged();
}

QVariantList ViewPreferences::languages() const { return app_language::choices(); }

QString ViewPreferences::creditsHtml() {
    // The interface's language is the default locale's; Russian, the sources' language, has the
    // page without a suffix.
    QFile translated(
        QStringLiteral(":/tavrilo/Credits_%1.html").arg(QLocale::languageToCode(QLocale().language())));
    QFile russian(QStringLiteral(":/tavrilo/Credits.html"));
    // The translated page is tried first, then the suffix-less one; an empty string when neither
    // opens.
    for (QFile* file : {&translated, &russian})
        if (file->open(QIODevice::ReadOnly)) return QString::fromUtf8(file->readAll());
    return {};
}

void ViewPreferences::relaunch() {
    // Both callbacks are handed over as stored, including null ones.
    app_language::relaunch(*defaults_, relaunch_.release, relaunch_.startInstance);
}

bool ViewPreferences::flag(const QString& key, bool fallback) const {
    // The fallback covers both an absent key and a stored value that is not a Boolean.
    return defaults_->boolValue(key.toStdString()).value_or(fallback);
}

// No signal is emitted, so a binding on flag() does not re-read after this.
void ViewPreferences::setFlag(const QString& key, bool value) { defaults_->set(key.toStdString(), value); }

} // namespace tavrilo
