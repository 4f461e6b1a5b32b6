// Finds the camera app on the local network: HTTP services announced over mDNS (through the Avahi
// daemon) whose TXT "capabilities" entry names cameraControl.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrilo::network {

// A service as the daemon names it: the camera's identity.
struct BlackmagicEndpoint {
    QString name;
    QString type;
    QString domain;
    int interface = -1;
    int protocol = -1;
    bool operator==(const BlackmagicEndpoint&) const = default;
};

struct BlackmagicCamera {
    QString name; // the announced service name, shown to the user
    BlackmagicEndpoint endpoint;
    bool operator==(const BlackmagicCamera&) const = default;
};

class BlackmagicDiscovery {
public:
    enum class State {
        idle,
        browsing,
        daemonNotRunning, // the Avahi daemon is not running: nothing can be found until it starts
        failed,           // browsing failed for another reason
    };
    using Cameras = std::function<void(const std::vector<BlackmagicCamera>&)>;
    using StateChanged = std::function<void(State)>;
    // Socket addresses (raw sockaddr bytes), or nothing when the service did not resolve in time.
    using Resolved = std::function<void(std::optional<std::vector<std::string>>)>;

    static constexpr std::chrono::seconds kResolveTimeout{5};

    // Callbacks reach `context`'s thread; none arrives once `context` is gone, the discovery is
    // stopped or restarted.
    explicit BlackmagicDiscovery(QObject* context);
    ~BlackmagicDiscovery();
    BlackmagicDiscovery(const BlackmagicDiscovery&) = delete;
    BlackmagicDiscovery& operator=(const BlackmagicDiscovery&) = delete;

    // Starts browsing afresh, replacing a running browse.
    void start(Cameras cameras, StateChanged state);
    void stop();
    State state() const { return state_; }

    // Resolves the service's IPv4 address; `done` is called once, on the context's thread.
    void resolve(const BlackmagicEndpoint& endpoint, Resolved done);
    // Address lookups of every discovery in the process that Avahi may still answer.
    static int resolutionsInFlight();

    // Whether a "capabilities" value lists the token cameraControl: tokens are split at every
    // character that is neither a letter nor a digit.
    static bool hasCameraControl(const QString& capabilities);
    // By name, numbers inside names compared by value, equal names keeping their order.
    static void sort(std::vector<BlackmagicCamera>& cameras);
    // A text for the user about the state, or nothing when there is nothing to say.
    static std::optional<QString> stateText(State state);

private:
    struct Browse;

    QPointer<QObject> context_;
    std::shared_ptr<Browse> browse_;
    State state_ = State::idle;
};

} // namespace tavrilo::network
