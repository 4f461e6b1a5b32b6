// What the editors of the correction panel need of the application model: the current value of a
// setting key, the one entry point that changes it, and the HSL channel the HSL editor shows.
// AppModel implements it; `LocalSettingValues` keeps the values in memory for a window without an
// engine and for view tests.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace tavrilo {

class SettingValueSource : public QObject {
    Q_OBJECT
    // Grows on every change of any value, so a QML binding that reads it re-reads its values.
    Q_PROPERTY(int revision READ revision NOTIFY valuesChanged)
    Q_PROPERTY(
        QString selectedChannel READ selectedChannel WRITE setSelectedChannel NOTIFY selectedChannelChanged)

public:
    explicit SettingValueSource(QObject* parent = nullptr);

    // The key's value, or its neutral value when there is none.
    Q_INVOKABLE virtual double value(const QString& key) const = 0;
    // Every change of a setting key passes here.
    Q_INVOKABLE virtual void setValue(double value, const QString& key) = 0;

    Q_INVOKABLE double neutralValue(const QString& key) const;
    // Any of the channel's three keys differs from its neutral value.
    Q_INVOKABLE bool isChannelModified(const QString& channelKey) const;

    int revision() const { return revision_; }
    QString selectedChannel() const { return selectedChannel_; }
    void setSelectedChannel(const QString& key);

signals:
    void valuesChanged();
    void selectedChannelChanged();

protected:
    void notifyValuesChanged();

private:
    int revision_ = 0;
    QString selectedChannel_;
};

// Values held only here: a write keeps the number as given.
class LocalSettingValues : public SettingValueSource {
    Q_OBJECT
public:
    using SettingValueSource::SettingValueSource;

    double value(const QString& key) const override;
    void setValue(double value, const QString& key) override;

private:
    QHash<QString, double> values_;
};

} // namespace tavrilo
