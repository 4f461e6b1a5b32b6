#pragma once

#include "platform/text/message.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavrilo::platform {

// Pixel layouts a frame server takes: 8-bit blue, green, red, alpha bytes, or 32-bit words (native
// byte order) with 10-bit blue in bits 0-9, green in 10-19, red in 20-29 and 2-bit alpha in 30-31.
enum class PublishedPixelFormat { bgra8, bgr10a2 };

// A finished frame as handed to a server, top row first. The server copies what it keeps before
// publishFrame returns, so the memory need only live for the call.
struct PublishedFrame {
    PublishedPixelFormat format = PublishedPixelFormat::bgra8;
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;
    std::size_t bytesPerRow = 0;
};

struct FrameServerOptions {
    bool tenBit = false; // the server takes the ten-bit linear copy (bgr10a2) for clients that want it
};

// The frames a server needs for the clients it has now; both when its clients differ.
struct WantedFrames {
    bool bgra8 = false;
    bool bgr10a2 = false;
    bool any() const { return bgra8 || bgr10a2; }
};

// Publishes frames under a name to other applications, which connect as clients. Thread-safe.
class FrameServer {
public:
    virtual ~FrameServer() = default;
    virtual const std::string& name() const = 0;
    virtual bool tenBit() const = 0;
    // Whether any client is connected now.
    virtual bool hasClients() const = 0;
    // The frames to publish now: nothing without clients (publishing then is wasted work). A server
    // whose clients all take one layout wants that one: the ten-bit copy when it was made ten-bit.
    virtual WantedFrames wantedFrames() const {
        const bool clients = hasClients();
        return {clients && !tenBit(), clients && tenBit()};
    }
    // Told of every finished frame, published or not, so that a server can describe the frames to
    // clients before the first one reaches them. Cheap and never blocking.
    virtual void noteFrame(int /*width*/, int /*height*/, double /*time*/) {}
    // Hands a frame to the connected clients. False, and nothing published, when the server has
    // stopped or does not take the frame (pixel format, empty or too small memory).
    virtual bool publishFrame(const PublishedFrame& frame) = 0;
    // Disconnects every client; later frames are refused.
    virtual void stop() = 0;
    // One line per problem or hint for the user (none when there is nothing to say).
    virtual std::vector<text::Message> status() const { return {}; }
};

class FrameServerProvider {
public:
    virtual ~FrameServerProvider() = default;
    // A new server, or null when none can be made now (the caller tries again later).
    virtual std::unique_ptr<FrameServer> makeServer(const std::string& name,
                                                    const FrameServerOptions& options) = 0;
};

// The provider for the running application: each server is a PipeWire camera and a V4L2 loopback
// writer under one name (publish/default_servers.cpp).
std::shared_ptr<FrameServerProvider> makeDefaultFrameServerProvider();

// A provider whose servers accept frames but never have clients (a build or a test without outputs).
std::shared_ptr<FrameServerProvider> makeDetachedFrameServerProvider();

// A frame as a client received it, with rows packed tightly.
struct ReceivedFrame {
    PublishedPixelFormat format = PublishedPixelFormat::bgra8;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// A client connected to a server of an in-process provider; it disconnects when it goes.
class FrameClient {
public:
    struct State;
    explicit FrameClient(std::shared_ptr<State> state);
    ~FrameClient();
    FrameClient(const FrameClient&) = delete;
    FrameClient& operator=(const FrameClient&) = delete;

    // The newest frame received, and how many frames came.
    std::optional<ReceivedFrame> latestFrame() const;
    std::size_t frameCount() const;
    // False once the server has stopped or gone.
    bool isConnected() const;

private:
    std::shared_ptr<State> state_;
};

// Servers whose clients live in the same process, for tests.
class InProcessFrameServers : public FrameServerProvider {
public:
    struct Server;

    std::unique_ptr<FrameServer> makeServer(const std::string& name,
                                            const FrameServerOptions& options) override;
    // Connects to the newest running server with that name; null when there is none.
    std::unique_ptr<FrameClient> connect(const std::string& name);
    // Servers made so far, stopped ones included.
    std::size_t serversMade() const;

private:
    mutable std::mutex lock_;
    std::vector<std::weak_ptr<Server>> servers_;
    std::size_t made_ = 0;
};

} // namespace tavrilo::platform
