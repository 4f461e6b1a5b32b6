// Finds out whether a newer release exists: fetches the update feed when the main window first shows
// and every six hours after, and when the user asks on the about page. A newer release is offered
// through `available` (the banner, the about page) and announced once per version by a desktop
// notification. Nothing is ever downloaded or run: the offer only opens the release's web page.
#pragma once

#include "platform/defaults/user_defaults.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tavrilo::network {
class HttpExchange;
}

namespace tavrilo {

class UpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasAvailable READ hasAvailable NOTIFY availableChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY availableChanged)
    Q_PROPERTY(QString availableNotes READ availableNotes NOTIFY availableChanged)
    // The outcome of the user's last check by its case's name ("idle", "checking", "upToDate",
    // "failed", "found"), for the views.
    Q_PROPERTY(QString manualCheck READ manualCheckName NOTIFY manualCheckChanged)

public:
    enum class ManualCheck { idle, checking, upToDate, failed, found };
    Q_ENUM(ManualCheck)

    struct Available {
        QString version;
        QString notes;
        QUrl url;
        friend bool operator==(const Available&, const Available&) = default;
    };

    struct Options {
        std::shared_ptr<platform::UserDefaults> defaults; // null: a store in memory
        QString runningVersion;                           // empty: the application's version
        // Announces a release; null: a desktop notification through DesktopNotifications. Answers
        // whether the announcement could be shown (it is marked as announced either way).
        std::function<void(const Available&)> announce;
        // Starts the repeating six-hour timer with the given tick; null: a QTimer. Tests pass a fake.
        std::function<void(std::function<void()> tick)> startRepeatingTimer;
        // Opens a web page; null: QDesktopServices::openUrl.
        std::function<bool(const QUrl&)> openUrl;
        // Certificates trusted beside the system's, for a test server's own certificate.
        QList<QSslCertificate> extraCertificates;
    };

    static constexpr int kIntervalSeconds = 21600;
    static constexpr int kRequestTimeoutMs = 10000;
    static constexpr int kTransferTimeoutMs = 15000;
    static constexpr qint64 kMaxFeedBytes = 65536;

    explicit UpdateChecker(Options options, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // The built-in feed address.
    static QUrl address();

    // The first check at once and the six-hour timer; a second call does nothing.
    void start();
    // The user's check: forgets a dismissal and reports its outcome through manualCheck.
    Q_INVOKABLE void checkNow();
    // The address the next check fetches: "QLUpdateURL" when it is an https address or plain http on
    // 127.0.0.1, the built-in address otherwise.
    QUrl source() const;
    // Opens the offered release's page; nothing without an offer.
    Q_INVOKABLE void download();
    // Puts the offered release off for the rest of this run.
    Q_INVOKABLE void dismiss();
    // Opens `url` only when its scheme is https; answers whether it was handed to the opener.
    static bool open(const QUrl& url, const std::function<bool(const QUrl&)>& opener = {});

    const std::optional<Available>& available() const { return available_; }
    bool hasAvailable() const { return available_.has_value(); }
    QString availableVersion() const { return available_ ? available_->version : QString(); }
    QString availableNotes() const { return available_ ? available_->notes : QString(); }
    ManualCheck manualCheck() const { return manualCheck_; }
    QString manualCheckName() const;

signals:
    void availableChanged();
    void manualCheckChanged();
    // Emitted when a check ends, whatever its outcome; for tests and the about page.
    void checkFinished();

private:
    void check(bool manual);
    void finish(const network::HttpExchange& exchange, bool manual);
    void setManualCheck(ManualCheck value);
    void notifyOnce(const Available& release);

    Options options_;
    bool started_ = false;
    std::optional<Available> available_;
    ManualCheck manualCheck_ = ManualCheck::idle;
    std::optional<QString> dismissedVersion_;
};

} // namespace tavrilo
