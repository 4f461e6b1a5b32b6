#include "platform/publish/frame_server.h"

#include <algorithm>
#include <cstring>

namespace tavrilo::platform {

namespace {

// The frame's format must match the server's depth, the pixel pointer must be set and both sides
// must be positive. Each row must span at least 4 bytes a pixel, so a width of 640 needs
// bytesPerRow of at least 2560.
bool frameFits(const PublishedFrame& frame, bool tenBit) {
    const PublishedPixelFormat expected =
        tenBit ? PublishedPixelFormat::bgr10a2 : PublishedPixelFormat::bgra8;
    return frame.format == expected && frame.pixels && frame.width > 0 && frame.height > 0 &&
           frame.bytesPerRow >= std::size_t(frame.width) * 4;
}

// Never has clients. It reports a fitting frame as published until stop, and every frame after
// stop is refused.
class DetachedFrameServer : public FrameServer {
public:
    DetachedFrameServer(std::string name, bool tenBit) : name_(std::move(name)), tenBit_(tenBit) {}
    const std::string& name() const override { return name_; }
    bool tenBit() const override { return tenBit_; }
    bool hasClients() const override { return false; }
    bool publishFrame(const PublishedFrame& frame) override {
        std::lock_guard guard(lock_);
        return !stopped_ && frameFits(frame, tenBit_);
    }
    void stop() override {
        std::lock_guard guard(lock_);
        stopped_ = true;
    }

private:
    const std::string name_;
    const bool tenBit_;
    std::mutex lock_;
    bool stopped_ = false;
};

class DetachedProvider : public FrameServerProvider {
public:
    std::unique_ptr<FrameServer> makeServer(const std::string& name,
                                            const FrameServerOptions& options) override {
        return std::make_unique<DetachedFrameServer>(name, options.tenBit);
    }
};

} // namespace

std::shared_ptr<FrameServerProvider> makeDetachedFrameServerProvider() {
    return std::make_shared<DetachedProvider>();
}

// latest holds the newest frame delivered and count holds how many frames have been delivered.
// connected turns false only when the server stops.
struct FrameClient::State {
    mutable std::mutex lock;
    std::optional<ReceivedFrame> latest;
    std::size_t count = 0;
    bool connected = true;
};

FrameClient::FrameClient(std::shared_ptr<State> state) : state_(std::move(state)) {}
FrameClient::~FrameClient() = default; // the server holds the state weakly, so this disconnects

// Returns a copy taken under the lock, so a later publishFrame cannot change what the caller
// holds.
std::optional<ReceivedFrame> FrameClient::latestFrame() const {
    std::lock_guard guard(state_->lock);
    return state_->latest;
}

std::size_t FrameClient::frameCount() const {
    std::lock_guard guard(state_->lock);
    return state_->count;
}

bool FrameClient::isConnected() const {
    std::lock_guard guard(state_->lock);
    return state_->connected;
}

struct InProcessFrameServers::Server : FrameServer {
    Server(std::string name, bool tenBit) : name_(std::move(name)), tenBit_(tenBit) {}
    // Stopping here marks every client disconnected, so none keeps waiting on a server that is
    // gone.
    ~Server() override { stop(); }

    const std::string& name() const override { return name_; }
    bool tenBit() const override { return tenBit_; }

    // Weak pointers to clients that have been destroyed stay in the list until the next connect,
    // so only live ones are counted.
    bool hasClients() const override {
        std::lock_guard guard(lock_);
        return std::any_of(clients_.begin(), clients_.end(),
                           [](const auto& client) { return !client.expired(); });
    }

    bool publishFrame(const PublishedFrame& frame) override {
        std::lock_guard guard(lock_);
        if (stopped_ || !frameFits(frame, tenBit_)) return false;
        // Rows are repacked to width × 4 bytes and the source padding is dropped. For example,
        // width 3 with bytesPerRow 16 gives 12-byte rows, 36 bytes in all for height 3.
        ReceivedFrame copy{frame.format, frame.width, frame.height, {}};
        const std::size_t row = std::size_t(frame.width) * 4;
        copy.pixels.resize(row * std::size_t(frame.height));
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(copy.pixels.data() + row * std::size_t(y),
                        frame.pixels + frame.bytesPerRow * std::size_t(y), row);
        for (const auto& weak : clients_) {
            if (auto client = weak.lock()) {
                // The server lock is already held. Taking the client lock inside it matches stop,
                // and FrameClient takes only its own lock.
                std::lock_guard clientGuard(client->lock);
                client->latest = copy;
                ++client->count;
            }
        }
        return true;
    }

    // Safe to call twice. Once the list is cleared, publishFrame and connect refuse everything.
    void stop() override {
        std::lock_guard guard(lock_);
        stopped_ = true;
        for (const auto& weak : clients_) {
            if (auto client = weak.lock()) {
                std::lock_guard clientGuard(client->lock);
                client->connected = false;
            }
        }
        clients_.clear();
    }

    // Dead entries are pruned before the new State is added, so the list grows only with live
    // clients.
    std::unique_ptr<FrameClient> connect() {
        std::lock_guard guard(lock_);
        if (stopped_) return nullptr;
        auto state = std::make_shared<FrameClient::State>();
        std::erase_if(clients_, [](const auto& client) { return client.expired(); });
        clients_.push_back(state);
        return std::make_unique<FrameClient>(state);
    }

    bool running() const {
        std::lock_guard guard(lock_);
        return !stopped_;
    }

    const std::string name_;
    const bool tenBit_;
    mutable std::mutex lock_;
    bool stopped_ = false;
    std::vector<std::weak_ptr<FrameClient::State>> clients_;
};

namespace {

// Hands out a server owned by the provider's list through a unique_ptr-shaped handle.
class ServerHandle : public FrameServer {
public:
    // The provider keeps only a weak_ptr, so this handle is what keeps the Server alive.
    // Destroying the handle stops it first.
    explicit ServerHandle(std::shared_ptr<InProcessFrameServers::Server> server)
        : server_(std::move(server)) {}
    ~ServerHandle() override { server_->stop(); }
    const std::string& name() const override { return server_->name(); }
    bool tenBit() const override { return server_->tenBit(); }
    bool hasClients() const override { return server_->hasClients(); }
    bool publishFrame(const PublishedFrame& frame) override { return server_->publishFrame(frame); }
    void stop() override { server_->stop(); }

private:
    std::shared_ptr<InProcessFrameServers::Server> server_;
};

} // namespace

std::unique_ptr<FrameServer> InProcessFrameServers::makeServer(const std::string& name,
                                                               const FrameServerOptions& options) {
    auto server = std::make_shared<Server>(name, options.tenBit);
    std::lock_guard guard(lock_);
    // made_ counts every server ever made, including ones since destroyed. Only the list is
    // pruned.
    std::erase_if(servers_, [](const auto& server) { return server.expired(); });
    servers_.push_back(server);
    ++made_;
    return std::make_unique<ServerHandle>(server);
}

std::unique_ptr<FrameClient> InProcessFrameServers::connect(const std::string& name) {
    std::lock_guard guard(lock_);
    // The search runs newest first, so when two running servers share a name, the later-made one
    // gets the client.
    for (auto it = servers_.rbegin(); it != servers_.rend(); ++it) {
        auto server = it->lock();
        // A Server that is stopped but still alive is skipped, and the search goes on to older
        // entries.
        if (server && server->name() == name && server->running()) return server->connect();
    }
    return nullptr;
}

std::size_t InProcessFrameServers::serversMade() const {
    std::lock_guard guard(lock_);
    return made_;
}

} // namespace tavrilo::platform
