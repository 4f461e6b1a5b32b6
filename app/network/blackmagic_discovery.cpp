/*
 * Browses the local network through Avahi for HTTP services whose TXT "capabilities" entry holds a
 * cameraControl token, and resolves a chosen one to an IPv4 socket address. Each start() builds a
 * shared Browse with its own threaded poll and client; Avahi's callbacks run on the poll thread
 * and post sorted camera lists and states to the context object's thread through a weak pointer,
 * so news from a stopped or replaced browse is dropped. resolve() starts a resolver under the
 * poll's lock, owned by the browse's `resolving` list, and races Avahi's answer against a timer
 * through a shared flag so its callback runs once at most.
 */
#include "app/network/blackmagic_discovery.h"

#include <QCoreApplication>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tavrilo::network {

namespace {
constexpr const char* kServiceType = "_http._tcp";
constexpr const char* kDomain = "local";

// Counts ResolveRequest objects alive, for resolutionsInFlight(); it drops only when a request is
// destroyed, either in onAddress after its answer or with its browse.
std::atomic<int> liveResolveRequests{0};

// One address lookup started by resolve(). Its resolver belongs to a browse's client, so the browse
// owns it too: a browse that ends frees its resolvers without calling them back, and the requests
// with them.
struct ResolveRequest {
    QObject* context;
    // Shared with resolve()'s timer: whichever of Avahi's answer and the timeout sets it first
    // delivers, so `done` runs at most once.
    std::shared_ptr<std::atomic<bool>> answered;
    BlackmagicDiscovery::Resolved done;
    // The browse's list that owns this request; taking it out of the list frees it.
    std::vector<std::unique_ptr<ResolveRequest>>* owner = nullptr;

    ResolveRequest(QObject* context_, std::shared_ptr<std::atomic<bool>> answered_,
                   BlackmagicDiscovery::Resolved done_)
        : context(context_), answered(std::move(answered_)), done(std::move(done_)) {
        ++liveResolveRequests;
    }
    ~ResolveRequest() { --liveResolveRequests; }
    ResolveRequest(const ResolveRequest&) = delete;
    ResolveRequest& operator=(const ResolveRequest&) = delete;

    // Only the first call moves `done` into the posted call, which then runs on the context's
    // thread; a later call, or one after the timeout, returns without touching `done`.
    void answer(std::optional<std::vector<std::string>> addresses) {
        if (answered->exchange(true)) return;
        QMetaObject::invokeMethod(
            context, [done = std::move(done), addresses = std::move(addresses)] { done(addresses); },
            Qt::QueuedConnection);
    }
};
} // namespace

// One browse: its own Avahi client on its own poll thread. Everything Avahi calls back runs on
// that thread with the poll's lock held; what the owner learns is posted to the context's thread,
// where a browse that has been replaced or stopped is no longer found and its news is dropped.
struct BlackmagicDiscovery::Browse {
    QObject* context = nullptr;
    // Posted calls lock this, so once stop() or a new start() has let go of the browse, news still
    // queued finds nothing and is dropped.
    std::weak_ptr<Browse> self;
    BlackmagicDiscovery* owner = nullptr;
    Cameras cameras;
    StateChanged stateChanged;

    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiServiceBrowser* browser = nullptr;
    std::vector<BlackmagicCamera> found; // the poll thread's list
    // Address lookups Avahi has not answered yet; touched with the poll's lock held.
    std::vector<std::unique_ptr<ResolveRequest>> resolving;

    // The poll thread is stopped first so no callback runs while the client and its browser and
    // resolvers are freed; `resolving` is destroyed after this body, freeing the requests
    // unanswered.
    ~Browse() {
        if (poll) avahi_threaded_poll_stop(poll);
        // Frees the browser and every resolver still running, without calling them back: their
        // requests go with `resolving`, and their callers hear from resolve()'s time limit.
        if (client) avahi_client_free(client);
        if (poll) avahi_threaded_poll_free(poll);
    }

    template <class F> void post(F function) {
        QMetaObject::invokeMethod(
            context,
            [weak = self, function = std::move(function)] {
                if (auto browse = weak.lock()) function(*browse);
            },
            Qt::QueuedConnection);
    }

    void postState(State state) {
        post([state](Browse& b) {
            b.owner->state_ = state;
            if (b.stateChanged) b.stateChanged(state);
        });
    }

    void postCameras() {
        // A copy is sorted and posted, so the context thread never reads `found`, which only the
        // poll thread changes.
        std::vector<BlackmagicCamera> list = found;
        BlackmagicDiscovery::sort(list);
        post([list = std::move(list)](Browse& b) {
            if (b.cameras) b.cameras(list);
        });
    }

    static void onClient(AvahiClient* client, AvahiClientState state, void* data) {
        auto& b = *static_cast<Browse*>(data);
        // Stored here because Avahi can call back from inside avahi_client_new, before start() has
        // the client in hand.
        b.client = client;
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            // Made once per running spell: a disconnect clears `browser`, so running again after
            // the daemon returns builds a fresh one.
            if (!b.browser) {
                b.browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, kServiceType,
                                                      kDomain, AvahiLookupFlags(0), onBrowse, &b);
                b.postState(b.browser ? State::browsing : State::failed);
            }
            break;
        case AVAHI_CLIENT_CONNECTING:
            // With AVAHI_CLIENT_NO_FAIL the client waits here while the daemon is absent instead
            // of failing.
            b.postState(State::daemonNotRunning);
            break;
        case AVAHI_CLIENT_FAILURE:
            // The daemon went away: the client waits for it to come back, with nothing found.
            if (avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED) {
                // Cleared so the next running state builds a new browser, and the owner is sent an
                // empty list since nothing found before can be trusted.
                b.browser = nullptr;
                b.found.clear();
                b.postCameras();
                b.postState(State::daemonNotRunning);
            } else {
                b.postState(State::failed);
            }
            break;
        default:
            break;
        }
    }

    static void onBrowse(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                         AvahiLookupResultFlags, void* data) {
        auto& b = *static_cast<Browse*>(data);
        switch (event) {
        case AVAHI_BROWSER_NEW:
            // The TXT record comes with the resolution.
            avahi_service_resolver_new(b.client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                       AvahiLookupFlags(0), onResolve, &b);
            break;
        case AVAHI_BROWSER_REMOVE: {
            // Matched on the whole endpoint, so a camera seen on two interfaces or protocols is
            // removed for each one separately.
            const BlackmagicEndpoint gone{QString::fromUtf8(name), QString::fromUtf8(type),
                                          QString::fromUtf8(domain), interface, protocol};
            const auto before = b.found.size();
            std::erase_if(b.found, [&](const BlackmagicCamera& c) { return c.endpoint == gone; });
            if (b.found.size() != before) b.postCameras();
            break;
        }
        case AVAHI_BROWSER_FAILURE:
            b.postState(State::failed);
            break;
        default:
            break;
        }
    }

    static void onResolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                          AvahiResolverEvent event, const char* name, const char* type, const char* domain,
                          const char*, const AvahiAddress*, uint16_t, AvahiStringList* txt,
                          AvahiLookupResultFlags, void* data) {
        auto& b = *static_cast<Browse*>(data);
        if (event == AVAHI_RESOLVER_FOUND) {
            char* value = nullptr;
            AvahiStringList* entry = avahi_string_list_find(txt, "capabilities");
            // Needs the pair's value: an entry without a value, or one whose capabilities lack the
            // token, adds nothing.
            if (entry && avahi_string_list_get_pair(entry, nullptr, &value, nullptr) == 0 && value &&
                hasCameraControl(QString::fromUtf8(value))) {
                BlackmagicCamera camera{QString::fromUtf8(name),
                                        {QString::fromUtf8(name), QString::fromUtf8(type),
                                         QString::fromUtf8(domain), interface, protocol}};
                // A second resolution of an equal camera neither adds it again nor posts a list.
                if (std::find(b.found.begin(), b.found.end(), camera) == b.found.end()) {
                    b.found.push_back(std::move(camera));
                    b.postCameras();
                }
            }
            // Freed whether or not the camera was taken; the value may still be null here.
            avahi_free(value);
        }
        // Freed on failure as well as on success, since nothing else holds this resolver.
        avahi_service_resolver_free(resolver);
    }
};

BlackmagicDiscovery::BlackmagicDiscovery(QObject* context) : context_(context) {}

BlackmagicDiscovery::~BlackmagicDiscovery() { stop(); }

void BlackmagicDiscovery::start(Cameras cameras, StateChanged stateChanged) {
    // Dropping the old browse first means its queued news no longer finds it.
    stop();
    // With no context there is nowhere to post, so the state stays idle.
    if (!context_) return;
    auto browse = std::make_shared<Browse>();
    // Set before the client exists, since onClient may post during avahi_client_new.
    browse->self = browse;
    browse->context = context_;
    browse->owner = this;
    browse->cameras = std::move(cameras);
    browse->stateChanged = std::move(stateChanged);
    browse->poll = avahi_threaded_poll_new();
    int error = 0;
    if (browse->poll)
        browse->client = avahi_client_new(avahi_threaded_poll_get(browse->poll), AVAHI_CLIENT_NO_FAIL,
                                          Browse::onClient, browse.get(), &error);
    // Kept even when the start fails: posted states only land while a strong reference lives, so
    // without this the failure would never reach the owner.
    browse_ = browse;
    // Without a system bus the client cannot even wait for the daemon: the daemon is not running
    // either way, and the next start tries again.
    if (browse->poll && !browse->client && error == AVAHI_ERR_NO_DAEMON) {
        browse->postState(State::daemonNotRunning);
        return;
    }
    // A poll that could not be made leaves no client; either of these, or a poll thread that would
    // not start, reports failure.
    if (!browse->poll || !browse->client || avahi_threaded_poll_start(browse->poll) < 0)
        browse->postState(State::failed);
}

void BlackmagicDiscovery::stop() {
    // Freeing the Browse stops its poll thread and frees every resolver it owns; queued news for
    // it is dropped.
    browse_.reset();
    state_ = State::idle;
}

namespace {

void onAddress(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
               const char*, const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
               AvahiStringList*, AvahiLookupResultFlags, void* data) {
    // The request resolve() passed in; this runs on the poll thread with its lock held.
    auto* request = static_cast<ResolveRequest*>(data);
    if (event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET) {
        sockaddr_in socketAddress{};
        socketAddress.sin_family = AF_INET;
        socketAddress.sin_port = htons(port);
        socketAddress.sin_addr.s_addr = address->data.ipv4.address;
        // The address travels as the raw bytes of a sockaddr_in: Avahi's IPv4 address is already
        // in network order, and the port is converted with htons, so port 80 is stored as its
        // big-endian bytes.
        request->answer(std::vector<std::string>{
            std::string(reinterpret_cast<const char*>(&socketAddress), sizeof socketAddress)});
    } else {
        request->answer(std::nullopt);
    }
    avahi_service_resolver_free(resolver);
    // Removing the request from its browse's list destroys it, so nothing may use `request` after
    // this; its callback was already moved into the post.
    std::erase_if(*request->owner, [request](const auto& r) { return r.get() == request; });
}

} // namespace

void BlackmagicDiscovery::resolve(const BlackmagicEndpoint& endpoint, Resolved done) {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // `done` is copied rather than moved because the timer below needs it too.
    auto request = std::make_unique<ResolveRequest>(context_, answered, done);
    bool started = false;
    if (browse_ && browse_->client) {
        // The client and `resolving` are used by the poll thread, so both are touched only under
        // its lock.
        avahi_threaded_poll_lock(browse_->poll);
        // Only a running client can start a resolver; while the daemon is away this fails at once.
        started =
            avahi_client_get_state(browse_->client) == AVAHI_CLIENT_S_RUNNING &&
            avahi_service_resolver_new(browse_->client, endpoint.interface, endpoint.protocol,
                                       endpoint.name.toUtf8().constData(), endpoint.type.toUtf8().constData(),
                                       endpoint.domain.toUtf8().constData(), AVAHI_PROTO_INET,
                                       AvahiLookupFlags(0), onAddress, request.get()) != nullptr;
        if (started) {
            request->owner = &browse_->resolving;
            browse_->resolving.push_back(std::move(request));
        }
        avahi_threaded_poll_unlock(browse_->poll);
    }
    // Answered through a queued post, so `done` never runs inside resolve() itself.
    if (!started) {
        request->answer(std::nullopt);
        return;
    }
    // Avahi gives up by itself too; whichever comes first answers, the other is ignored.
    QTimer::singleShot(kResolveTimeout, context_, [answered, done] {
        if (!answered->exchange(true)) done(std::nullopt);
    });
}

int BlackmagicDiscovery::resolutionsInFlight() { return liveResolveRequests.load(); }

// Any character that is not a letter or digit ends a token, and the appended space ends the last
// one; "ptz,cameraControl" gives true, while "cameraControlX" or "cameracontrol" gives false.
bool BlackmagicDiscovery::hasCameraControl(const QString& capabilities) {
    QString token;
    for (const QChar c : capabilities + QChar(' ')) {
        if (c.isLetterOrNumber()) {
            token += c;
            continue;
        }
        if (token == QLatin1String("cameraControl")) return true;
        token.clear();
    }
    return false;
}

namespace {

// Runs of digits compare by value, other runs without regard to case, as a file manager orders.
int naturalCompare(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit(), digitB = b[j].isDigit();
        qsizetype endA = i, endB = j;
        // Each side takes a run of digits or of non-digits starting at its own position; the two
        // runs may be of different kinds.
        while (endA < a.size() && a[endA].isDigit() == digitA)
            ++endA;
        while (endB < b.size() && b[endB].isDigit() == digitB)
            ++endB;
        const QStringView runA = QStringView(a).mid(i, endA - i), runB = QStringView(b).mid(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            // Leading zeros aside, the longer run is the larger number.
            qsizetype zerosA = 0, zerosB = 0;
            // Leading zeros are skipped but one digit is always kept, so "000" compares as "0".
            while (zerosA + 1 < runA.size() && runA[zerosA] == '0')
                ++zerosA;
            while (zerosB + 1 < runB.size() && runB[zerosB] == '0')
                ++zerosB;
            const QStringView numberA = runA.mid(zerosA), numberB = runB.mid(zerosB);
            // Numbers of equal length compare digit by digit: "007" against "10" gives "7" and
            // "10", the shorter, so -1.
            order = numberA.size() != numberB.size() ? (numberA.size() < numberB.size() ? -1 : 1)
                                                     : numberA.compare(numberB);
        } else {
            // Non-digit runs, and a digit run met by a non-digit run, compare case-folded in the
            // locale's order.
            order =
                QString::localeAwareCompare(runA.toString().toCaseFolded(), runB.toString().toCaseFolded());
        }
        if (order != 0) return order;
        i = endA;
        j = endB;
    }
    // Once either name runs out, the one with characters left sorts after: "Cam" comes before
    // "Cam2", and "Cam01" equals "Cam1".
    return (a.size() - i) < (b.size() - j) ? -1 : (a.size() - i) > (b.size() - j) ? 1 : 0;
}

} // namespace

void BlackmagicDiscovery::sort(std::vector<BlackmagicCamera>& cameras) {
    // Stable, so names naturalCompare holds equal, such as "Cam01" and "Cam1", keep the order they
    // were found in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const auto& a, const auto& b) { return naturalCompare(a.name, b.name) < 0; });
}

// Gives a translatable message only for states the user must act on; idle and browsing give none.
std::optional<QString> BlackmagicDiscovery::stateText(State state) {
    switch (state) {
    case State::daemonNotRunning:
        return QCoreApplication::translate(
            "BlackmagicDiscovery",
            "Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.");
    case State::failed:
        return QCoreApplication::translate("BlackmagicDiscovery",
                                           "Не удалось начать поиск камер в локальной сети.");
    case State::idle:
    case State::browsing:
        return std::nullopt;
    }
    // Reached only for a value outside the enum's named states.
    return std::nullopt;
}

} // namespace tavrilo::network
