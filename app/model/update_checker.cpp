#include "app/model/update_checker.h"

#include "app/model/desktop_notifications.h"
#include "core/update/update_feed.h"
#include "engine/update/ql_update_info.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace tavrilo {

namespace {

// The feed's host is a build setting; the scheme and the path are fixed.
#ifndef TAVRILO_UPDATE_HOST
#define TAVRILO_UPDATE_HOST "tavrilo.app"
#endif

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

UpdateChecker::UpdateChecker(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    if (!options_.defaults) options_.defaults = std::make_shared<platform::UserDefaults>();
    if (!options_.announce) options_.announce = desktopAnnouncer();
    if (!options_.openUrl) options_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

UpdateChecker::~UpdateChecker() = default;

QUrl UpdateChecker::address() {
    static const QUrl url(QStringLiteral("https://" TAVRILO_UPDATE_HOST "/update.json"));
    return url;
}

void UpdateChecker::start() {
    if (started_) return;
    started_ = true;
    check(false);
    QPointer<UpdateChecker> self(this);
    auto tick = [self] {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->check(false);
            },
            Qt::QueuedConnection);
    };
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

void UpdateChecker::check(bool manual) {
    // Each check has its own session: nothing (cookies, connections, cache) is kept between checks.
    auto* session = new QNetworkAccessManager(this);
    session->setCookieJar(nullptr);
    QNetworkRequest request(source());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kRequestTimeoutMs);
    if (!options_.extraCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(options_.extraCertificates);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = session->get(request);
    // The whole fetch is bounded too, not only the silences in it.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(kTransferTimeoutMs);
    // A body past the reader's cap is refused unread. Qt reads the socket on its own thread and
    // stops once the reply holds this much unread, so a server that sends without end fills one
    // byte past the cap and no more; the checks below then see it.
    reply->setReadBufferSize(kMaxFeedBytes + 1);
    const auto refuseOversized = [reply] {
        reply->setProperty("oversized", true);
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseOversized] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxFeedBytes) refuseOversized();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, refuseOversized] {
        if (reply->bytesAvailable() > kMaxFeedBytes) refuseOversized();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, session, manual] {
        finish(reply, manual);
        reply->deleteLater();
        session->deleteLater();
        emit checkFinished();
    });
}

void UpdateChecker::finish(QNetworkReply* reply, bool manual) {
    const auto fail = [&](const QString& why) {
        platform::log(platform::LogLevel::Warning, "update", why.toStdString());
        if (manual) setManualCheck(ManualCheck::failed);
    };
    if (reply->property("oversized").toBool()) return fail(QStringLiteral("the feed is larger than 64 KiB"));
    if (reply->error() != QNetworkReply::NoError) return fail(reply->errorString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() != 200)
        return fail(QStringLiteral("the server did not answer 200"));
    const QByteArray body = reply->isOpen() ? reply->read(kMaxFeedBytes + 1) : QByteArray();
    if (body.size() > kMaxFeedBytes) return fail(QStringLiteral("the feed is larger than 64 KiB"));

    const QString running =
        options_.runningVersion.isEmpty() ? QCoreApplication::applicationVersion() : options_.runningVersion;
    if (!qlet::update::versionParts(running.toStdString())) {
        if (manual) setManualCheck(ManualCheck::upToDate);
        return;
    }
    // A body that is not a feed (an error page, a truncated or garbled document) is a failed check,
    // not a sign that this version is the newest.
    if (!qlet::update::parseUpdateInfo(std::string_view(body.constData(), std::size_t(body.size())))) {
        return fail(QStringLiteral("the answer is not an update feed"));
    }
    const auto info = QLUpdateInfo::fromFeed(std::string_view(body.constData(), std::size_t(body.size())),
                                             running.toStdString());
    const QUrl url = info ? QUrl(QString::fromStdString(info->url), QUrl::StrictMode) : QUrl();
    const QString version = info ? QString::fromStdString(info->version) : QString();
    if (!info || !url.isValid() || (dismissedVersion_ && *dismissedVersion_ == version)) {
        if (manual) setManualCheck(ManualCheck::upToDate);
        return;
    }
    const Available release{version, QString::fromStdString(info->notes), url};
    if (available_ != release) {
        available_ = release;
        emit availableChanged();
    }
    notifyOnce(release);
    if (manual) setManualCheck(ManualCheck::found);
}

void UpdateChecker::notifyOnce(const Available& release) {
    const std::string version = release.version.toStdString();
    if (options_.defaults->stringValue("notifiedUpdateVersion") == version) return;
    // Marked before anything is shown, so a refused or failed notification is not retried.
    options_.defaults->set("notifiedUpdateVersion", version);
    options_.announce(release);
}

void UpdateChecker::download() {
    if (available_) open(available_->url, options_.openUrl);
}

void UpdateChecker::dismiss() {
    dismissedVersion_ = available_ ? std::optional<QString>(available_->version) : std::nullopt;
    if (available_) {
        available_.reset();
        emit availableChanged();
    }
}

bool UpdateChecker::open(const QUrl& url, const std::function<bool(const QUrl&)>& opener) {
    if (url.scheme() != QLatin1String("https")) return false;
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

QString UpdateChecker::manualCheckName() const {
    return QString::fromLatin1(QMetaEnum::fromType<ManualCheck>().valueToKey(int(manualCheck_)));
}

void UpdateChecker::setManualCheck(ManualCheck value) {
    if (manualCheck_ == value) return;
    manualCheck_ = value;
    emit manualCheckChanged();
}

} // namespace tavrilo
