// How many frames of a camera-like stream survive packet loss between an SRT caller and the
// receiver, with SRT's own recovery at the receiver's latency. Runs in a network namespace of its
// own on the loopback address only: a UDP relay between caller and receiver drops datagrams in
// both directions at the given rate (the kernel's netem is not needed).
//
//   network_loss [frames]   prints one line per loss rate

#include "app/network/srt_video_receiver.h"

#include "tests/app/network/srt_test_support.h"
#include "tests/app/network/test_streams.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

using namespace tavrilo::network;
using namespace tavrilo::network::fixtures;
using namespace std::chrono_literals;

namespace {

bool ownLoopbackNamespace() {
    if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    const bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ioctl(s, SIOCSIFFLAGS, &request) == 0);
    close(s);
    return up;
}

// Relays datagrams between the caller (whoever sends to the relay first) and the receiver,
// dropping each with the given probability.
class LossyRelay {
public:
    LossyRelay(std::uint16_t receiverPort, double loss) : loss_(loss) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
        receiver_.sin_family = AF_INET;
        receiver_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        receiver_.sin_port = htons(receiverPort);
        timeval wait{0, 100000};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        thread_ = std::thread([this] { run(); });
    }
    ~LossyRelay() {
        done_ = true;
        thread_.join();
        ::close(socket_);
    }
    std::uint16_t port() const { return port_; }
    std::size_t dropped() const { return dropped_; }
    std::size_t relayed() const { return relayed_; }

private:
    void run() {
        std::mt19937 random(20261215);
        std::bernoulli_distribution drop(loss_);
        std::uint8_t datagram[2048];
        sockaddr_in caller{};
        while (!done_) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const auto n = ::recvfrom(socket_, datagram, sizeof datagram, 0,
                                      reinterpret_cast<sockaddr*>(&from), &length);
            if (n <= 0) continue;
            const bool fromReceiver = from.sin_port == receiver_.sin_port;
            if (!fromReceiver) caller = from;
            if (drop(random)) {
                ++dropped_;
                continue;
            }
            ++relayed_;
            const sockaddr_in& to = fromReceiver ? caller : receiver_;
            ::sendto(socket_, datagram, std::size_t(n), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }

    double loss_;
    int socket_ = -1;
    std::uint16_t port_ = 0;
    sockaddr_in receiver_{};
    std::atomic<bool> done_ = false;
    std::atomic<std::size_t> dropped_ = 0, relayed_ = 0;
    std::thread thread_;
};

struct Outcome {
    std::size_t frames = 0;
    std::size_t dropped = 0, relayed = 0;
};

Outcome run(const EncodedStream& stream, double loss) {
    const std::uint16_t port = freeLoopbackPort();
    SRTVideoReceiver receiver("127.0.0.1", port);
    auto events = receiver.events();
    takeUntil(*events, Kind::listening, 10s);
    LossyRelay relay(port, loss);
    Outcome outcome;
    std::atomic<bool> finished = false;
    std::thread consumer([&] {
        while (!finished || !events->finished()) {
            auto event = events->next(100ms);
            if (event && event->kind == Kind::frame) ++outcome.frames;
            if (event && event->kind == Kind::listening) break; // the caller has hung up
        }
    });
    {
        Caller caller(relay.port());
        if (caller.connected()) {
            // Paced like a camera at 30 frames a second: each unit's packets, then the frame's time.
            const auto& ts = stream.transportStream;
            const std::size_t perFrame = (ts.size() + stream.pictures.size() - 1) / stream.pictures.size();
            for (std::size_t at = 0; at < ts.size(); at += perFrame) {
                const std::size_t n = std::min(perFrame, ts.size() - at);
                caller.send(std::span(ts).subspan(at, n), 200us);
                std::this_thread::sleep_for(33ms);
            }
            // Time for the last retransmissions before hanging up.
            std::this_thread::sleep_for(1s);
        }
    }
    finished = true;
    consumer.join();
    outcome.dropped = relay.dropped();
    outcome.relayed = relay.relayed();
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_QUIET);
    if (!ownLoopbackNamespace()) {
        std::fprintf(stderr, "network_loss: cannot make a network namespace with its loopback up\n");
        return 1;
    }
    StreamSettings settings;
    settings.frames = argc > 1 ? std::atoi(argv[1]) : 300;
    settings.keyInterval = 30;
    settings.width = 640;
    settings.height = 360;
    const EncodedStream stream = encodeStream(settings);
    std::printf("%zu frames of %dx%d H.264, key frame every %d, receiver latency %d ms\n",
                stream.pictures.size(), settings.width, settings.height, settings.keyInterval,
                SRTVideoReceiver::kReceiverLatencyMs);
    for (const double loss : {0.0, 0.001, 0.01, 0.05}) {
        const Outcome o = run(stream, loss);
        std::printf("loss %.1f%%: %zu of %zu frames decoded (%.1f%%); %zu datagrams dropped, %zu relayed\n",
                    loss * 100, o.frames, stream.pictures.size(),
                    100.0 * double(o.frames) / double(stream.pictures.size()), o.dropped, o.relayed);
    }
    return 0;
}
