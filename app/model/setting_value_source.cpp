/*
 * Implements the parts of the setting-value interface that both the model and the in-memory values
 * share: neutral values, channel checks, channel selection and the revision counter.
 */
#include "app/model/setting_value_source.h"

#include "app/model/tool_catalogue.h"

namespace tavrilo {

// Starts on the first entry of HSLChannel::all(), which is red.
SettingValueSource::SettingValueSource(QObject* parent)
    : QObject(parent), selectedChannel_(HSLChannel::all().front().key) {}

double SettingValueSource::neutralValue(const QString& key) const { return SettingDefaults::value(key); }

bool SettingValueSource::isChannelModified(const QString& channelKey) const {
    const auto channel = HSLChannel::find(channelKey);
    if (!channel) return false;
    // Reads through the virtual value(), so a subclass's stored numbers decide this; an unknown
    // channel key reads as unmodified.
    for (const QString& key : channel->keys())
        if (value(key) != SettingDefaults::value(key)) return true;
    return false;
}

void SettingValueSource::setSelectedChannel(const QString& key) {
    if (key == selectedChannel_) return;
    selectedChannel_ = key;
    emit selectedChannelChanged();
}

void SettingValueSource::notifyValuesChanged() {
    // Bumped before the signal, so a binding that re-reads revision on valuesChanged sees a new
    // number.
    ++revision_;
    emit valuesChanged();
}

double LocalSettingValues::value(const QString& key) const {
    const auto it = values_.constFind(key);
    return it != values_.constEnd() ? *it : SettingDefaults::value(key);
}

// Writing the same number again still bumps the revision.
void LocalSettingValues::setValue(double value, const QString& key) {
    values_.insert(key, value);
    notifyValuesChanged();
}

} // namespace tavrilo
