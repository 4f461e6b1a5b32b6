#pragma once

#include "app/network/video_monitor_format.h"
#include "platform/video/pixel_buffer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sockaddr;

namespace tavrilo::network {

// What an SRT receiver reports.
struct SRTVideoEvent {
    // noVideo: a connected caller has sent data for a while without a single decoded picture.
    enum class Kind { format, frame, failure, listening, connected, noVideo };
    // Why no picture came, from what the demultiplexer learnt.
    enum class NoVideo {
        notTransportStream, // no program association table: not an MPEG transport stream
        noSupportedVideo,   // a program without an H.264 or HEVC stream (audio only, MPEG-2 video)
        undecodable,        // a video stream whose units decode to nothing
    };
    Kind kind = Kind::listening;
    VideoMonitorFormat format;                     // format, frame
    std::shared_ptr<platform::PixelBuffer> frame;  // frame
    std::string failure;                           // failure: the SRT library's last error text
    NoVideo noVideo = NoVideo::notTransportStream; // noVideo
};

// The ordered events between a receive loop and its consumer; safe to use from any threads. At most
// the two newest undelivered frames are kept: a third drops the oldest undelivered frame. Control
// events (listening, connected, format, failure) are kept; only should the consumer stop taking
// them and more than kMaxUndeliveredControlEvents pile up does the oldest format event go (every
// frame carries its format anyway).
class SRTEventBuffer {
public:
    static constexpr std::size_t kMaxUndeliveredFrames = 2;
    static constexpr std::size_t kMaxUndeliveredControlEvents = 256;

    void yield(SRTVideoEvent event);
    // No event follows; a waiting consumer wakes.
    void finish();
    std::optional<SRTVideoEvent> next(std::chrono::milliseconds timeout);
    bool finished() const;

private:
    mutable std::mutex lock_;
    std::condition_variable ready_;
    std::deque<SRTVideoEvent> events_;
    bool ended_ = false;
};

// The data path of the network camera source: an SRT listener on one local IPv4 address that admits
// one caller at a time, demultiplexes its MPEG transport stream, decodes its video and reports
// everything as one ordered stream of events. While a caller streams, one more waits in the backlog
// (a third is refused) and is accepted when the connection ends; a connection silent for kStaleAfter
// ends at once for it. The receive loop runs on a thread of its own; the loops of all receivers are
// serialised, so a new receiver sets up only after the previous one has closed its sockets. The
// destructor stops the loop and joins its thread.
class SRTVideoReceiver {
public:
    static constexpr std::uint16_t kDefaultPort = 9001;
    static constexpr std::chrono::milliseconds kWait{100};
    static constexpr std::chrono::seconds kIdleLimit{5};
    static constexpr int kReceiverLatencyMs = 120;
    static constexpr std::size_t kMessageSize = 1500;
    // A connection this long without data gives way to a caller waiting in the backlog.
    static constexpr std::chrono::seconds kStaleAfter{2};
    // Data this long after the first message without a decoded picture yields noVideo, once.
    static constexpr std::chrono::seconds kNoVideoAfter{4};

    using Event = SRTVideoEvent;

    class EventStream;

    // The callers a receiver admits, from its peer text.
    struct AdmittedPeer {
        enum class Kind { any, address, nobody };
        Kind kind = Kind::any;
        std::uint32_t address = 0; // the four address bytes in network order, as in a socket address
    };
    static AdmittedPeer admittedPeer(const std::optional<std::string>& peerText);
    // Whether an accepted caller's socket address is admitted.
    static bool admits(const AdmittedPeer& peer, const sockaddr* caller, int callerLength);

    SRTVideoReceiver(std::string address, std::uint16_t port,
                     std::optional<std::string> peerAddress = std::nullopt);
    ~SRTVideoReceiver();
    SRTVideoReceiver(const SRTVideoReceiver&) = delete;
    SRTVideoReceiver& operator=(const SRTVideoReceiver&) = delete;

    // Starts the receive loop and returns its event stream. Called once: later calls return nothing.
    std::shared_ptr<EventStream> events();
    // Asks the loop to end; returns at once. The loop notices within one 100 ms wait.
    void stop();

    // Bits per colour component of a decoded picture's format, when known.
    static std::optional<int> decodedBitDepth(const platform::PixelBuffer& buffer);
    static std::optional<int> decodedBitDepth(platform::FourCharCode format);

private:
    struct State;

    void receive();
    void receiveVideo(int socket, int listener);
    bool isStopped() const;

    std::shared_ptr<State> state_;
    std::shared_ptr<SRTEventBuffer> buffer_;
    std::string address_;
    std::uint16_t port_;
    AdmittedPeer peer_;
    std::thread thread_;
    bool started_ = false;
};

// The receiver's events in order (see SRTEventBuffer), for one consumer. Dropping the stream stops
// its receiver.
class SRTVideoReceiver::EventStream {
public:
    ~EventStream();
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    // The next event, waiting at most `timeout`; nothing on time-out, and nothing once the stream
    // has finished and every event was taken.
    std::optional<Event> next(std::chrono::milliseconds timeout);
    // The loop has ended and every event was taken.
    bool finished() const;

private:
    friend class SRTVideoReceiver;
    EventStream(std::shared_ptr<SRTEventBuffer> buffer, std::weak_ptr<State> state)
        : buffer_(std::move(buffer)), state_(std::move(state)) {}
    std::shared_ptr<SRTEventBuffer> buffer_;
    std::weak_ptr<State> state_;
};

} // namespace tavrilo::network
