// AppModel's makeup looks: applying one with a single undo, and the user's own looks kept in the
// looks file.
#include "app/model/app_model.h"
#include "app/model/engine_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tavrilo {

namespace {

// Copies a colour's three channels into the look's RGB triple; write builds the SrgbColor back
// from them.
app::MakeupLook::RGB components(const SrgbColor& c) { return {c.r, c.g, c.b}; }

// Look values are stored as whole numbers, rounded the way the engine takes them.
std::int32_t whole(double value) { return std::int32_t(AppModel::roundedForEngine(value)); }

// Looks are matched by ID alone; the result points into the given vector, or is null when none
// matches.
const app::MakeupLook* findLook(const std::vector<app::MakeupLook>& looks, const std::string& id) {
    const auto it =
        std::find_if(looks.begin(), looks.end(), [&](const app::MakeupLook& l) { return l.id == id; });
    return it == looks.end() ? nullptr : &*it;
}

// One map per look, holding its ID and name, in list order.
QVariantList lookRows(const std::vector<app::MakeupLook>& looks) {
    QVariantList rows;
    for (const app::MakeupLook& look : looks)
        rows.append(QVariantMap{{"id", QString::fromStdString(look.id)},
                                {"name", QString::fromStdString(look.name)}});
    return rows;
}

} // namespace

// Captures the live makeup values as a look; each call draws a fresh ID from newID.
app::MakeupLook AppModel::currentLook(const std::string& name) const {
    app::MakeupLook look;
    look.id = app::MakeupLook::newID();
    look.name = name;
    look.lips = whole(lipsStrength_);
    look.lipsFeather = whole(lipsFeather_);
    look.lipsColor = components(lipsColor_);
    look.blush = whole(blushStrength_);
    look.blushColor = components(blushColor_);
    look.brows = whole(browStrength_);
    look.liner = whole(linerStrength_);
    look.lashes = whole(lashStrength_);
    look.wingLength = whole(wingLength_);
    look.wingLift = whole(wingLift_);
    look.wingWidth = whole(wingWidth_);
    look.contour = whole(contourStrength_);
    return look;
}

// Each value goes through its own setter, so every setter's usual change handling runs;
// makeupEnabled is left as it is.
void AppModel::write(const app::MakeupLook& look) {
    setLipsStrength(look.lips);
    setLipsFeather(look.lipsFeather);
    setLipsColor(SrgbColor{look.lipsColor.r, look.lipsColor.g, look.lipsColor.b});
    setBlushStrength(look.blush);
    setBlushColor(SrgbColor{look.blushColor.r, look.blushColor.g, look.blushColor.b});
    setBrowStrength(look.brows);
    setLinerStrength(look.liner);
    setLashStrength(look.lashes);
    setWingLength(look.wingLength);
    setWingLift(look.wingLift);
    setWingWidth(look.wingWidth);
    setContourStrength(look.contour);
}

// Only one level of undo: the live values are captured before the look is written, replacing any
// earlier capture, and makeup is turned on.
void AppModel::apply(const app::MakeupLook& look) {
    lookBefore_ = currentLook("");
    setMakeupEnabled(true);
    write(look);
}

void AppModel::undoLook() {
    // The capture is cleared before writing, so a second undo does nothing; makeupEnabled, turned
    // on by apply, is not restored.
    if (!lookBefore_) return;
    const app::MakeupLook before = *lookBefore_;
    lookBefore_.reset();
    write(before);
    emit storedSettingsChanged();
}

void AppModel::saveLook(const std::string& name) {
    myLooks_.push_back(currentLook(name));
    storeLooks();
}

void AppModel::rename(const app::MakeupLook& look, const std::string& name) {
    const auto it = std::find_if(myLooks_.begin(), myLooks_.end(),
                                 [&](const app::MakeupLook& l) { return l.id == look.id; });
    // An unknown ID changes nothing and writes no file.
    if (it == myLooks_.end()) return;
    it->name = name;
    storeLooks();
}

void AppModel::deleteLook(const app::MakeupLook& look) {
    // Deleting an unknown ID still saves the unchanged list.
    std::erase_if(myLooks_, [&](const app::MakeupLook& l) { return l.id == look.id; });
    storeLooks();
}

void AppModel::storeLooks() {
    // The in-memory list keeps the change even when the file could not be written; the error is
    // shown and storedSettingsChanged fires either way.
    const app::MakeupLookLibrary::SaveResult result = lookLibrary_.save(myLooks_);
    if (!result) setErrorMessage(tr("Образ не сохранён: %1").arg(messageText(result.error)));
    emit storedSettingsChanged();
}

bool AppModel::isWorn(const app::MakeupLook& look) const {
    return makeupEnabled_ && look.hasSameValues(currentLook(""));
}

QVariantList AppModel::builtInLooks() const { return lookRows(app::MakeupLook::builtIn()); }

QVariantList AppModel::userLooks() const { return lookRows(myLooks_); }

// Every built-in and user look whose values equal the live ones is listed, so several IDs can come
// back; none while makeup is off.
QStringList AppModel::wornLooks() const {
    QStringList ids;
    if (!makeupEnabled_) return ids;
    const app::MakeupLook live = currentLook("");
    for (const auto* looks : {&app::MakeupLook::builtIn(), &myLooks_})
        for (const app::MakeupLook& look : *looks)
            if (look.hasSameValues(live)) ids.append(QString::fromStdString(look.id));
    return ids;
}

void AppModel::applyLook(const QString& id) {
    const std::string key = id.toStdString();
    // Built-in looks are searched first, so a user look sharing a built-in ID cannot be applied
    // this way.
    const app::MakeupLook* look = findLook(app::MakeupLook::builtIn(), key);
    if (!look) look = findLook(myLooks_, key);
    // A copy: applying may not change the list, but the look must outlive any change.
    if (look) apply(app::MakeupLook(*look));
}

void AppModel::saveLookNamed(const QString& name) { saveLook(name.toStdString()); }

void AppModel::renameLook(const QString& id, const QString& name) {
    // A look holding just the ID is enough, since rename and deleteLook match by ID alone.
    app::MakeupLook look;
    look.id = id.toStdString();
    rename(look, name.toStdString());
}

void AppModel::deleteLookWithID(const QString& id) {
    app::MakeupLook look;
    look.id = id.toStdString();
    deleteLook(look);
}

} // namespace tavrilo
