/*
 * Checks a release feed for a version newer than the running one and offers it. start() runs one
 * check at once and arms a repeating tick that queues further checks; checkNow() runs a check
 * whose outcome is reported through manualCheck. Each check wraps an HttpExchange and two
 * single-shot timers in a PendingCheck, and the exchange's finish callback passes the result to
 * finish(). finish() checks the outcome, the status, the running version and the feed before it
 * sets `available_`. notifyOnce() records the announced version in the defaults store, dismiss()
 * silences one version for this object's life, and download() opens only https pages.
 */
#include "app/model/update_checker.h"

#include "app/model/desktop_notifications.h"
#include "app/network/http_exchange.h"
#include "core/update/update_feed.h"
#include "engine/update/ql_update_info.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaEnum>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace tavrilo {

namespace {

// The feed's host is a build setting; the scheme and the path are fixed.
#ifndef TAVRILO_UPDATE_HOST
#define TAVRILO_UPDATE_HOST "tavrilo.app"
#endif

// The notification's identifier is "update-" plus the version, so each release gets its own
// notification; the title is translated, then filled with the version, and the notes and page
// address go with it.
std::function<void(const UpdateChecker::Available&)> desktopAnnouncer() {
    return [](const UpdateChecker::Available& release) {
        DesktopNotifications::shared().post(
            QStringLiteral("update-") + release.version,
            QCoreApplication::translate("UpdateChecker", "Вышла новая версия Tavrilo %1")
                .arg(release.version),
            release.notes, release.url);
    };
}

} // namespace

// Every empty option gets its default here, so later code calls defaults, announce and openUrl
// without null checks.
UpdateChecker::UpdateChecker(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    if (!options_.defaults) options_.defaults = std::make_shared<platform::UserDefaults>();
    if (!options_.announce) options_.announce = desktopAnnouncer();
    if (!options_.openUrl) options_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

UpdateChecker::~UpdateChecker() = default;

QUrl UpdateChecker::address() {
    // Built once, on the first call; the host is fixed when the program is built.
    static const QUrl url(QStringLiteral("https://" TAVRILO_UPDATE_HOST "/update.json"));
    return url;
}

void UpdateChecker::start() {
    if (started_) return;
    started_ = true;
    check(false);
    // The tick holds a guarded pointer, so a tick that arrives after the checker is gone does
    // nothing, and it queues the check rather than running it inside the timer's call.
    QPointer<UpdateChecker> self(this);
    auto tick = [self] {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->check(false);
            },
            Qt::QueuedConnection);
    };
    // An injected starter replaces the QTimer; the default interval is 21600 × 1000 = 21,600,000
    // ms, which is six hours and fits in an int.
    if (options_.startRepeatingTimer) {
        options_.startRepeatingTimer(std::move(tick));
    } else {
        auto* timer = new QTimer(this);
        timer->setInterval(kIntervalSeconds * 1000);
        connect(timer, &QTimer::timeout, this, tick);
        timer->start();
    }
}

void UpdateChecker::checkNow() {
    // Clearing the dismissal lets a version the user put off be offered again; the state is
    // checking before the request goes out.
    dismissedVersion_.reset();
    setManualCheck(ManualCheck::checking);
    check(true);
}

QUrl UpdateChecker::source() const {
    const auto stored = options_.defaults->stringValue("QLUpdateURL");
    if (!stored) return address();
    const QUrl url(QString::fromStdString(*stored), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return address();
    if (url.scheme() == QLatin1String("https")) return url;
    if (url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1")) return url;
    return address();
}

namespace {

// A check in flight: its exchange and its two time limits, deleted together once it has ended.
class PendingCheck : public QObject {
public:
    PendingCheck(network::HttpExchange::Request request, QObject* parent)
        : QObject(parent), exchange(std::move(request)) {
        silence.setSingleShot(true);
        deadline.setSingleShot(true);
    }
    network::HttpExchange exchange;
    QTimer silence;
    QTimer deadline;
};

} // namespace

void UpdateChecker::check(bool manual) {
    // Each check has its own connection: nothing (cookies, connections, cache) is kept between
    // checks, and the answer is read only up to the feed's cap.
    network::HttpExchange::Request request;
    request.method = "GET";
    request.url = source();
    request.maxBodyBytes = kMaxFeedBytes;
    if (!options_.extraCertificates.isEmpty()) request.tls.addCaCertificates(options_.extraCertificates);
    // The pending check is a child of the checker, so destroying the checker also deletes any
    // check in flight.
    auto* pending = new PendingCheck(std::move(request), this);
    network::HttpExchange& exchange = pending->exchange;
    // A silence and the whole fetch are both bounded.
    connect(&pending->silence, &QTimer::timeout, pending, [&exchange] { exchange.abort(); });
    connect(&pending->deadline, &QTimer::timeout, pending, [&exchange] { exchange.abort(); });
    // Each arriving chunk restarts the 10 s silence timer, so it limits the gap between reads,
    // while the 15 s deadline is never restarted and limits the whole fetch.
    connect(&exchange.socket(), &QSslSocket::readyRead, pending,
            [pending] { pending->silence.start(kRequestTimeoutMs); });
    exchange.onFinished = [this, pending, manual] {
        pending->silence.stop();
        pending->deadline.stop();
        finish(pending->exchange, manual);
        // Called from the connection's own signals: the check goes on the next turn of the loop.
        pending->deleteLater();
        emit checkFinished();
    };
    pending->silence.start(kRequestTimeoutMs);
    pending->deadline.start(kTransferTimeoutMs);
    exchange.start();
}

// Only a manual check changes manualCheck; failures of timed checks are only logged.
void UpdateChecker::finish(const network::HttpExchange& exchange, bool manual) {
    using Outcome = network::HttpExchange::Outcome;
    const auto fail = [&](const QString& why) {
        platform::log(platform::LogLevel::Warning, "update", why.toStdString());
        if (manual) setManualCheck(ManualCheck::failed);
    };
    switch (exchange.outcome()) {
    case Outcome::answered:
        break;
    case Outcome::oversized:
        return fail(QStringLiteral("the feed is larger than 64 KiB"));
    case Outcome::malformed:
        return fail(QStringLiteral("the answer is not HTTP"));
    case Outcome::failed:
        return fail(exchange.errorText());
    case Outcome::pending:
    // A timer ends a fetch by aborting it, so both of these cases are reported as a timeout.
    case Outcome::aborted:
        return fail(QStringLiteral("the server did not answer in time"));
    }
    if (exchange.status() != 200) return fail(QStringLiteral("the server did not answer 200"));
    const QByteArray& body = exchange.body();

    const QString running =
        options_.runningVersion.isEmpty() ? QCoreApplication::applicationVersion() : options_.runningVersion;
    // When the running version does not parse (for example an empty application version), there is
    // nothing to compare against, so the check ends as up to date without reading the feed.
    if (!qlet::update::versionParts(running.toStdString())) {
        if (manual) setManualCheck(ManualCheck::upToDate);
        return;
    }
    // A body that is not a feed (an error page, a truncated or garbled document) is a failed check,
    // not a sign that this version is the newest.
    if (!qlet::update::parseUpdateInfo(std::string_view(body.constData(), std::size_t(body.size())))) {
        return fail(QStringLiteral("the answer is not an update feed"));
    }
    // No result from fromFeed, a release address that is not valid, or the version the user
    // dismissed all end the check as up to date.
    const auto info = QLUpdateInfo::fromFeed(std::string_view(body.constData(), std::size_t(body.size())),
                                             running.toStdString());
    const QUrl url = info ? QUrl(QString::fromStdString(info->url), QUrl::StrictMode) : QUrl();
    const QString version = info ? QString::fromStdString(info->version) : QString();
    if (!info || !url.isValid() || (dismissedVersion_ && *dismissedVersion_ == version)) {
        if (manual) setManualCheck(ManualCheck::upToDate);
        return;
    }
    const Available release{version, QString::fromStdString(info->notes), url};
    // The signal fires only when the offer changes, so repeated checks that find the same release
    // stay quiet; notifyOnce() still runs but is stopped by the stored version.
    if (available_ != release) {
        available_ = release;
        emit availableChanged();
    }
    notifyOnce(release);
    if (manual) setManualCheck(ManualCheck::found);
}

void UpdateChecker::notifyOnce(const Available& release) {
    const std::string version = release.version.toStdString();
    // With nothing stored, the empty optional never equals a version, so the first release found
    // is announced.
    if (options_.defaults->stringValue("notifiedUpdateVersion") == version) return;
    // Marked before anything is shown, so a refused or failed notification is not retried.
    options_.defaults->set("notifiedUpdateVersion", version);
    options_.announce(release);
}

void UpdateChecker::download() {
    if (available_) open(available_->url, options_.openUrl);
}

void UpdateChecker::dismiss() {
    // Dismissing while nothing is offered clears any earlier dismissal.
    dismissedVersion_ = available_ ? std::optional<QString>(available_->version) : std::nullopt;
    if (available_) {
        available_.reset();
        emit availableChanged();
    }
}

bool UpdateChecker::open(const QUrl& url, const std::function<bool(const QUrl&)>& opener) {
    // The scheme is checked here for every caller, so a feed that gives an http page address leads
    // to nothing being opened.
    if (url.scheme() != QLatin1String("https")) return false;
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

QString UpdateChecker::manualCheckName() const {
    // The names come from the Q_ENUM metadata, so they always match the enumerators' names.
    return QString::fromLatin1(QMetaEnum::fromType<ManualCheck>().valueToKey(int(manualCheck_)));
}

void UpdateChecker::setManualCheck(ManualCheck value) {
    // Because checkNow() sets checking first, two manual checks with the same outcome still emit
    // two changes each.
    if (manualCheck_ == value) return;
    manualCheck_ = value;
    emit manualCheckChanged();
}

} // namespace tavrilo
