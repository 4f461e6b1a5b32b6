/*
 * Runs a PipeWire video source node on a thread loop of its own and feeds it the engine's frames.
 * publishFrame and noteFrame, called from engine threads, only copy into one of two slots or
 * update atomics, then signal the loop's wake event. On the loop thread, wakeUp remakes the stream
 * when the announced size changed, offers the formats again when the measured rate changed, and
 * triggers a process cycle. In that cycle fill converts the newest slot into a dequeued buffer in
 * the negotiated format. Connection failures and daemon loss arm the retry timer, whose retryNow
 * tears down and reconnects, and the client count follows link globals seen in the registry.
 */
#include "platform/publish/pipewire_server.h"

#include "platform/log/log.h"
#include "platform/publish/frame_convert.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace tavrilo::platform {

namespace {

constexpr std::string_view kLog = "publish";
// Held in format while nothing is negotiated; fill and wantedFrames then publish nothing.
constexpr std::uint32_t kNoFormat = SPA_VIDEO_FORMAT_UNKNOWN;
// The ten-bit linear copy in its own word order, and byte-swapped as "r210", the one packed ten-bit
// RGB layout that GStreamer's PipeWire source can ask for.
constexpr std::uint32_t kTenBitFormats[] = {SPA_VIDEO_FORMAT_r210, SPA_VIDEO_FORMAT_xRGB_210LE};
// noteFrame hands a size to the loop thread only after this many consecutive frames of it, so a
// size that flickers for a frame or two does not remake the stream.
constexpr int kFramesBeforeAnnouncing = 5;
// A measured rate is announced anew once it has held for this many frames.
constexpr int kFramesBeforeNewRate = 15;
// The rate is the median of this many recent frame intervals, so a slow start or a late frame does
// not set it.
constexpr std::size_t kRateIntervals = 15;

// True for either ten-bit layout offered; fill uses it to match a slot's bit depth to the
// negotiated format, and wantedFrames to choose which copy the engine should make.
bool isTenBit(std::uint32_t format) {
    return std::find(std::begin(kTenBitFormats), std::end(kTenBitFormats), format) !=
           std::end(kTenBitFormats);
}

// pw_init is process-wide, so every server shares one call even when several are constructed from
// different threads.
void initPipeWireOnce() {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// Bytes per row in a negotiated format: YUY2 packs two pixels into four bytes and rounds odd
// widths up (width 5 gives 3 pairs, 12 bytes); every other offered format has four bytes per
// pixel.
std::size_t strideOf(std::uint32_t format, int width) {
    return format == SPA_VIDEO_FORMAT_YUY2 ? std::size_t((width + 1) / 2) * 4 : std::size_t(width) * 4;
}

// Width in the high 32 bits and height in the low ones, so one atomic carries both and zero means
// no size; 1280×720 packs to 0x00000500000002D0.
std::uint64_t packSize(int width, int height) {
    return (std::uint64_t(std::uint32_t(width)) << 32) | std::uint32_t(height);
}

} // namespace

// State shared by the engine's threads and the loop thread; the field groups below say which
// thread may touch them.
struct PipeWireFrameServer::Impl {
    Impl(std::string name, bool tenBit) : name(std::move(name)), tenBit(tenBit) {}

    const std::string name;
    const bool tenBit;

    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    // wake is the event that publishFrame and noteFrame signal; retry is a timer used for the
    // first connection, for reconnecting and for rebuilding a failed stream.
    spa_source* wake = nullptr;
    spa_source* retry = nullptr;
    // Owned by the loop thread (or by whoever holds the loop's lock):
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    pw_stream* stream = nullptr;
    spa_hook coreListener{}, registryListener{}, streamListener{};
    // Packed size the current stream was connected with; zero when there is no stream or it must
    // be rebuilt, which makes makeStream build it again.
    std::uint64_t streamSize = 0;
    // Every link the registry reports, with its output node; countClients counts those leaving
    // this stream's node.
    std::map<std::uint32_t, std::uint32_t> linkOutputs; // link id -> output node id
    bool everConnected = false;
    // Keeps the not-reachable message to one log line per outage; everConnected decides whether a
    // reconnection is logged as a return.
    bool toldMissing = false;
    // Size of the accepted format; fill skips slots whose frame has another size.
    int negotiatedWidth = 0, negotiatedHeight = 0;

    // Read anywhere:
    std::atomic<bool> stopped{false};
    std::atomic<bool> daemonUp{false};
    std::atomic<bool> streaming{false};
    // Negotiated SPA video format, written by formatChanged and reset to kNoFormat when the stream
    // goes or the daemon is lost.
    std::atomic<std::uint32_t> format{kNoFormat};
    std::atomic<std::size_t> clients{0};
    std::atomic<std::size_t> sent{0};
    // Packed size announced by noteFrame; makeStream builds the stream for it.
    std::atomic<std::uint64_t> frameSize{0};
    // Measured frames per second, 30 until noteFrame has measured a rate.
    std::atomic<int> frameRate{30};
    int streamRate = 0; // the rate the stream's formats say (loop thread)
    // The engine's capture queue only:
    double lastTime = -1;
    // Ring of recent intervals: intervalCount keeps growing, and its value modulo kRateIntervals
    // is the next slot written.
    std::array<double, kRateIntervals> intervals{};
    std::size_t intervalCount = 0;
    int measuredRate = 0;
    int sameRateFrames = 0;
    // Size of the previous frame and how many frames in a row had it.
    std::uint64_t lastSize = 0;
    int sameSizeFrames = 0;

    // The two frame slots: the engine's completion thread writes one, the loop thread reads the other.
    struct Slot {
        // Tightly packed rows of four bytes per pixel, as publishFrame copies them.
        std::vector<std::uint8_t> pixels;
        PublishedPixelFormat format = PublishedPixelFormat::bgra8;
        int width = 0, height = 0;
    };
    // Held across a whole copy so two publishers never write one slot; slotLock is held only
    // briefly, so the loop thread never waits for a copy.
    std::mutex publishLock; // one publisher at a time
    std::mutex slotLock;
    Slot slots[2];
    // Slot indices, -1 for none: latest is the newest finished frame not yet taken, reading the
    // one fill is converting. They never name the same slot, as fill clears latest when it takes
    // it and publishFrame never writes the reading slot.
    int latest = -1, reading = -1;

    mutable std::mutex statusLock;
    text::Message statusText;

    void setStatus(text::Message text) {
        std::lock_guard guard(statusLock);
        statusText = std::move(text);
    }

    // Also set by the constructor, so the status says the camera is not there yet until the first
    // connection succeeds.
    text::Message missingText() const {
        return text::Message::engine(
            QT_TRANSLATE_NOOP("Engine", "PipeWire недоступен: камера «%1» появится, когда он запустится"),
            text::name(name));
    }

    // Arms the retry timer once, to fire after the given delay; 1.5 becomes 1 s and 500000000 ns.
    void armRetry(double seconds) {
        timespec value{time_t(seconds), long((seconds - std::floor(seconds)) * 1e9)};
        // An all-zero timer value would disarm the timer, so a delay of zero becomes one
        // nanosecond, which fires on the next loop iteration.
        if (value.tv_sec == 0 && value.tv_nsec == 0) value.tv_nsec = 1;
        pw_loop_update_timer(pw_thread_loop_get_loop(loop), retry, &value, nullptr, false);
    }

    // ---- on the loop thread ----

    void connect() {
        // Does nothing after stop or while a core exists.
        if (stopped || core) return;
        core = pw_context_connect(context, nullptr, 0);
        // Daemon not reachable: the status says so and the timer tries again in a second.
        if (!core) {
            if (!toldMissing) log(LogLevel::Info, kLog, "PipeWire is not reachable; retrying every second");
            toldMissing = true;
            daemonUp = false;
            setStatus(missingText());
            armRetry(1.0);
            return;
        }
        // The event tables hold no state and are built once; each listener gets this Impl as its
        // data.
        static const pw_core_events coreEvents = [] {
            pw_core_events events{};
            events.version = PW_VERSION_CORE_EVENTS;
            events.error = [](void* data, std::uint32_t id, int, int res, const char* message) {
                auto* self = static_cast<Impl*>(data);
                // Only a broken pipe on the core object itself means the daemon went away; other
                // errors change nothing.
                if (id == PW_ID_CORE && res == -EPIPE) {
                    log(LogLevel::Warning, kLog,
                        std::string("PipeWire went away: ") + (message ? message : ""));
                    self->daemonUp = false; // nobody receives from here on
                    self->toldMissing = true;
                    self->clients = 0;
                    self->streaming = false;
                    self->format = kNoFormat;
                    self->setStatus(self->missingText());
                    // Because daemonUp is now false, the retryNow this timer runs takes the
                    // teardown and reconnect path.
                    self->armRetry(0); // tear down outside this callback, then reconnect
                }
            };
            return events;
        }();
        pw_core_add_listener(core, &coreListener, &coreEvents, this);
        registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
        static const pw_registry_events registryEvents = [] {
            pw_registry_events events{};
            events.version = PW_VERSION_REGISTRY_EVENTS;
            // Links are the only globals tracked: each link leaving this node counts as one
            // client.
            events.global = [](void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                               const spa_dict* props) {
                auto* self = static_cast<Impl*>(data);
                if (std::strcmp(type, PW_TYPE_INTERFACE_Link) != 0 || !props) return;
                const char* output = spa_dict_lookup(props, PW_KEY_LINK_OUTPUT_NODE);
                if (!output) return;
                // The output node id arrives as decimal text in the link's properties.
                self->linkOutputs[id] = std::uint32_t(std::strtoul(output, nullptr, 10));
                self->countClients();
            };
            events.global_remove = [](void* data, std::uint32_t id) {
                auto* self = static_cast<Impl*>(data);
                // Removing a global that was not a tracked link leaves the count alone.
                if (self->linkOutputs.erase(id)) self->countClients();
            };
            return events;
        }();
        pw_registry_add_listener(registry, &registryListener, &registryEvents, this);
        // Set before makeStream so countClients and the stream's state callback see the daemon as
        // up.
        daemonUp = true;
        toldMissing = false;
        if (everConnected) log(LogLevel::Info, kLog, "PipeWire is back");
        everConnected = true;
        setStatus({});
        // Does nothing until noteFrame has announced a size; wakeUp makes the stream then.
        makeStream();
    }

    // Destroys the stream and resets what was derived from it; countClients then finds no node id
    // and reports zero clients.
    void dropStream() {
        if (stream) {
            spa_hook_remove(&streamListener);
            pw_stream_destroy(stream);
            stream = nullptr;
        }
        streamSize = 0;
        streaming = false;
        format = kNoFormat;
        countClients();
    }

    // Releases stream, registry and core in that order, each before the object it came from;
    // pieces already gone are skipped.
    void teardown() {
        dropStream();
        if (registry) {
            spa_hook_remove(&registryListener);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
            registry = nullptr;
        }
        if (core) {
            spa_hook_remove(&coreListener);
            pw_core_disconnect(core);
            core = nullptr;
        }
        linkOutputs.clear();
        countClients();
    }

    // Zero with no stream or no daemon; otherwise the number of tracked links whose output is this
    // stream's node, so two consumers reading the camera give 2.
    void countClients() {
        const std::uint32_t node = stream && daemonUp ? pw_stream_get_node_id(stream) : SPA_ID_INVALID;
        std::size_t count = 0;
        if (node != SPA_ID_INVALID)
            for (const auto& [link, output] : linkOutputs)
                count += output == node ? 1 : 0;
        clients = count;
    }

    // The stream is made for the newest frame size and remade when it changes.
    void makeStream() {
        const std::uint64_t size = frameSize.load();
        // Skips when not connected, before any size is announced, or when the stream already has
        // this size; a new size destroys the old stream and builds another.
        if (!core || size == 0 || (stream && streamSize == size)) return;
        dropStream();
        const int width = int(size >> 32), height = int(size & 0xffffffffu);
        // Video/Source with the Camera role is what gets the node listed as a camera; node name
        // and description are both the server's name.
        pw_properties* props =
            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE,
                              "Camera", PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_NODE_NAME, name.c_str(),
                              PW_KEY_NODE_DESCRIPTION, name.c_str(), nullptr);
        stream = pw_stream_new(core, name.c_str(), props);
        if (!stream) {
            log(LogLevel::Warning, kLog, "cannot make the PipeWire stream");
            return;
        }
        static const pw_stream_events streamEvents = [] {
            pw_stream_events events{};
            events.version = PW_VERSION_STREAM_EVENTS;
            // Streaming counts only while the daemon is up, so a state change arriving after the
            // daemon was lost cannot turn publishing back on.
            events.state_changed = [](void* data, pw_stream_state, pw_stream_state state, const char* error) {
                auto* self = static_cast<Impl*>(data);
                self->streaming = state == PW_STREAM_STATE_STREAMING && self->daemonUp;
                self->countClients();
                if (state == PW_STREAM_STATE_ERROR) {
                    log(LogLevel::Warning, kLog,
                        std::string("PipeWire stream failed: ") + (error ? error : ""));
                    // A zero streamSize makes the next makeStream, from retryNow or wakeUp,
                    // rebuild the stream even at the same size.
                    self->streamSize = 0; // remade on the next wake-up
                    self->armRetry(1.0);
                }
            };
            events.param_changed = [](void* data, std::uint32_t id, const spa_pod* param) {
                static_cast<Impl*>(data)->formatChanged(id, param);
            };
            // As the stream is the driver, process runs only when wakeUp triggers it.
            events.process = [](void* data) { static_cast<Impl*>(data)->fill(); };
            return events;
        }();
        pw_stream_add_listener(stream, &streamListener, &streamEvents, this);

        std::uint8_t memory[2048];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory, sizeof memory);
        const spa_pod* params[kMaxFormats];
        const std::uint32_t count = buildFormats(builder, params, width, height, frameRate.load());
        // DRIVER makes this node pace its own cycles, which wakeUp starts one per frame;
        // MAP_BUFFERS gives fill mapped memory in data.data.
        const auto flags = pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS);
        if (pw_stream_connect(stream, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, count) < 0) {
            log(LogLevel::Warning, kLog, "cannot connect the PipeWire stream");
            dropStream();
            return;
        }
        // Recorded only on success, so after a failed connect streamSize stays zero and the next
        // wake-up tries again.
        streamSize = size;
        streamRate = frameRate.load();
    }

    // Two 8-bit formats, YUY2 and the two ten-bit ones make at most six.
    static constexpr std::uint32_t kMaxFormats = 6;

    // The formats offered, each one fixed, so that a client that takes any format gets a complete one:
    // BGRx first (what most readers take), then BGRA, YUY2 for webcam readers, and the ten-bit copies
    // when this server makes them. The size and rate are the frames' own.
    std::uint32_t buildFormats(spa_pod_builder& builder, const spa_pod** params, int width, int height,
                               int rate) const {
        const spa_rectangle rect{std::uint32_t(width), std::uint32_t(height)};
        const spa_fraction fraction{std::uint32_t(rate), 1};
        std::uint32_t count = 0;
        // Each offered format is fixed at one size and one rate rather than a range.
        for (const std::uint32_t format : {SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA})
            params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
                SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
                SPA_FORMAT_VIDEO_format, SPA_POD_Id(format), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&rect),
                SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&fraction)));
        // YUY2 is labelled BT.601 limited range, so readers decode it with those coefficients.
        params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format, SPA_POD_Id(SPA_VIDEO_FORMAT_YUY2), SPA_FORMAT_VIDEO_size,
            SPA_POD_Rectangle(&rect), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&fraction),
            SPA_FORMAT_VIDEO_colorMatrix, SPA_POD_Id(SPA_VIDEO_COLOR_MATRIX_BT601),
            SPA_FORMAT_VIDEO_colorRange, SPA_POD_Id(SPA_VIDEO_COLOR_RANGE_16_235)));
        // The ten-bit formats are labelled linear (gamma 1.0) with BT.709 primaries.
        if (tenBit)
            for (const std::uint32_t format : kTenBitFormats)
                params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
                    &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
                    SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
                    SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format, SPA_POD_Id(format),
                    SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&rect), SPA_FORMAT_VIDEO_framerate,
                    SPA_POD_Fraction(&fraction), SPA_FORMAT_VIDEO_transferFunction,
                    SPA_POD_Id(SPA_VIDEO_TRANSFER_GAMMA10), SPA_FORMAT_VIDEO_colorPrimaries,
                    SPA_POD_Id(SPA_VIDEO_COLOR_PRIMARIES_BT709)));
        return count;
    }

    // Offers the formats again with the newest measured rate; clients that connect from now on get it.
    void updateRate() {
        const int rate = frameRate.load();
        // Nothing to do without a connected stream or when the offered rate already matches.
        if (!stream || streamSize == 0 || rate == streamRate) return;
        std::uint8_t memory[2048];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory, sizeof memory);
        const spa_pod* params[kMaxFormats];
        const int width = int(streamSize >> 32), height = int(streamSize & 0xffffffffu);
        const std::uint32_t count = buildFormats(builder, params, width, height, rate);
        if (pw_stream_update_params(stream, params, count) == 0) streamRate = rate;
    }

    // Called when a client's format is accepted or cleared. It records the negotiated size and
    // asks for buffers of exactly one frame (4 by default, from 2 to 8, one block each, memfd or
    // plain memory). Only then does it publish the format, so fill starts converting into it. A
    // null param clears the format and stops fill until the next negotiation.
    void formatChanged(std::uint32_t id, const spa_pod* param) {
        if (id != SPA_PARAM_Format) return;
        if (!param) {
            format = kNoFormat;
            return;
        }
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0) return;
        negotiatedWidth = int(info.size.width);
        negotiatedHeight = int(info.size.height);
        // A 1280-wide YUY2 stream has a 2560-byte stride and, at 720 rows, 1843200-byte buffers;
        // BGRx has 5120 and 3686400.
        const std::size_t stride = strideOf(info.format, negotiatedWidth);
        std::uint8_t memory[256];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory, sizeof memory);
        const spa_pod* buffers = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
            SPA_PARAM_BUFFERS_size, SPA_POD_Int(int(stride) * negotiatedHeight), SPA_PARAM_BUFFERS_stride,
            SPA_POD_Int(int(stride)), SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
        pw_stream_update_params(stream, &buffers, 1);
        // Set last, so wantedFrames reports the new layout only after the buffer request has gone
        // out.
        format = info.format;
    }

    // Converts the newest frame into a free buffer of the stream (process callback).
    void fill() {
        // Read once so the checks and the conversion below agree on one format.
        const std::uint32_t target = format.load();
        int slot = -1;
        {
            std::lock_guard guard(slotLock);
            if (latest < 0) return;
            const Slot& newest = slots[latest];
            const bool tenBitFrame = newest.format == PublishedPixelFormat::bgr10a2;
            // The newest slot is taken only if its bit depth and size match the negotiation;
            // otherwise it stays latest for a later cycle.
            if (target == kNoFormat || tenBitFrame != isTenBit(target) || newest.width != negotiatedWidth ||
                newest.height != negotiatedHeight)
                return; // a frame made before the newest negotiation
            // Marking it reading lets publishFrame write the other slot while this one is
            // converted outside the lock.
            slot = latest;
            reading = slot;
            latest = -1;
        }
        pw_buffer* buffer = pw_stream_dequeue_buffer(stream);
        if (buffer) {
            spa_data& data = buffer->buffer->datas[0];
            const Slot& frame = slots[slot];
            const std::size_t stride = strideOf(target, frame.width);
            const std::size_t bytes = stride * std::size_t(frame.height);
            // A buffer without mapped memory, or too small for the frame, is queued back with an
            // empty chunk.
            if (data.data && data.maxsize >= bytes) {
                // Slots hold tightly packed rows, so the source stride is width times four.
                const PublishedFrame source{frame.format, frame.width, frame.height, frame.pixels.data(),
                                            std::size_t(frame.width) * 4};
                auto* pixels = static_cast<std::uint8_t*>(data.data);
                // Only YUY2 and r210 need converting; the other negotiated formats take the slot's
                // rows as they are, since the bit-depth check above already matched them.
                if (target == SPA_VIDEO_FORMAT_YUY2)
                    convertFrameToYuyv(source, pixels, stride);
                else if (target == SPA_VIDEO_FORMAT_r210)
                    convertFrameToR210(source, pixels, stride);
                else
                    copyFrameRows(source, pixels, stride);
                data.chunk->offset = 0;
                data.chunk->stride = std::int32_t(stride);
                data.chunk->size = std::uint32_t(bytes);
                sent.fetch_add(1);
            } else {
                data.chunk->size = 0;
            }
            pw_stream_queue_buffer(stream, buffer);
        }
        std::lock_guard guard(slotLock);
        // With no buffer free, the taken frame goes back to latest unless publishFrame has stored
        // a newer one meanwhile; a frame that was sent is not offered again.
        if (!buffer && latest < 0) latest = slot; // no free buffer: keep the frame for the next cycle
        reading = -1;
    }

    // Runs on the loop thread when publishFrame or noteFrame signals. It makes or remakes the
    // stream for the announced size and offers a changed rate. When the stream is streaming and
    // driving, it starts one process cycle, which calls fill.
    void wakeUp() {
        if (stopped || !core) return;
        makeStream();
        updateRate();
        if (stream && streaming && pw_stream_is_driving(stream)) pw_stream_trigger_process(stream);
    }

    // Timer callback for the first connection, a failed stream, and a lost or unreachable daemon.
    void retryNow() {
        if (stopped) return;
        // The daemon still being up means the timer came from the stream's error state, so only
        // the stream is rebuilt.
        if (core && daemonUp) { // a failed stream: make it again
            makeStream();
            return;
        }
        teardown();
        connect();
    }
};

// The constructor only sets things up; a zero-delay retry makes the first connection on the loop
// thread. The status starts at the missing text, and it keeps that text when setup fails below and
// the loop never starts.
PipeWireFrameServer::PipeWireFrameServer(std::string name, const FrameServerOptions& options)
    : impl_(std::make_unique<Impl>(std::move(name), options.tenBit)) {
    initPipeWireOnce();
    Impl& impl = *impl_;
    impl.setStatus(impl.missingText());
    impl.loop = pw_thread_loop_new("tavrilo-pipewire", nullptr);
    if (!impl.loop) return;
    pw_loop* loop = pw_thread_loop_get_loop(impl.loop);
    impl.context = pw_context_new(loop, nullptr, 0);
    impl.wake = pw_loop_add_event(
        loop, [](void* data, std::uint64_t) { static_cast<Impl*>(data)->wakeUp(); }, &impl);
    impl.retry = pw_loop_add_timer(
        loop, [](void* data, std::uint64_t) { static_cast<Impl*>(data)->retryNow(); }, &impl);
    if (!impl.context || !impl.wake || !impl.retry) {
        log(LogLevel::Warning, kLog, "cannot set PipeWire up");
        return;
    }
    // Armed under the loop lock, as the loop thread owns its sources once it runs.
    pw_thread_loop_lock(impl.loop);
    impl.armRetry(0); // the first connection is made on the loop's thread
    pw_thread_loop_unlock(impl.loop);
    pw_thread_loop_start(impl.loop);
}

// stop tears down under the loop lock; the loop thread is then stopped before its sources, context
// and loop are destroyed, so no callback runs on freed objects.
PipeWireFrameServer::~PipeWireFrameServer() {
    stop();
    Impl& impl = *impl_;
    if (!impl.loop) return;
    pw_thread_loop_stop(impl.loop);
    pw_loop* loop = pw_thread_loop_get_loop(impl.loop);
    if (impl.wake) pw_loop_destroy_source(loop, impl.wake);
    if (impl.retry) pw_loop_destroy_source(loop, impl.retry);
    if (impl.context) pw_context_destroy(impl.context);
    pw_thread_loop_destroy(impl.loop);
}

const std::string& PipeWireFrameServer::name() const { return impl_->name; }
bool PipeWireFrameServer::tenBit() const { return impl_->tenBit; }
bool PipeWireFrameServer::hasClients() const { return impl_->clients.load() > 0; }
std::size_t PipeWireFrameServer::clientCount() const { return impl_->clients.load(); }
bool PipeWireFrameServer::connected() const { return impl_->daemonUp.load(); }
std::size_t PipeWireFrameServer::framesSent() const { return impl_->sent.load(); }

// Wants only what a client negotiated: nothing without a link, outside streaming or before
// negotiation; the ten-bit copy for a ten-bit format, otherwise the 8-bit frame.
WantedFrames PipeWireFrameServer::wantedFrames() const {
    const std::uint32_t format = impl_->format.load();
    if (impl_->clients.load() == 0 || !impl_->streaming.load() || format == kNoFormat) return {};
    return {!isTenBit(format), isTenBit(format)};
}

// Called from the engine's capture queue only, so the rate and size trackers take no lock; results
// reach the loop thread through the frameRate and frameSize atomics and a wake-up.
void PipeWireFrameServer::noteFrame(int width, int height, double time) {
    Impl& impl = *impl_;
    bool announce = false;
    if (impl.lastTime >= 0 && time > impl.lastTime) {
        // Frames at 0, 0.04 and 0.08 s store two intervals of 0.04 s, giving a median of 0.04 and
        // a rate of 25.
        impl.intervals[impl.intervalCount++ % kRateIntervals] = time - impl.lastTime;
        std::array<double, kRateIntervals> sorted = impl.intervals;
        const std::size_t count = std::min(impl.intervalCount, kRateIntervals);
        // nth_element on a copy of the filled part finds the median without disturbing the ring;
        // with 4 intervals it takes index 2, the upper middle.
        std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
        const int rate = std::clamp(int(std::lround(1.0 / sorted[count / 2])), 1, 240);
        impl.sameRateFrames = rate == impl.measuredRate ? impl.sameRateFrames + 1 : 1;
        impl.measuredRate = rate;
        // The first rate goes with the size; a later one once it has held.
        if (impl.frameSize.load() == 0 || impl.sameRateFrames >= kFramesBeforeNewRate)
            announce = impl.frameRate.exchange(rate) != rate && impl.frameSize.load() != 0;
    }
    impl.lastTime = time;
    // Frames without a size still count for the rate.
    if (width <= 0 || height <= 0) return;
    // A size is announced once a few frames of it have given the rate the stream is labelled with.
    const std::uint64_t size = packSize(width, height);
    impl.sameSizeFrames = size == impl.lastSize ? impl.sameSizeFrames + 1 : 1;
    impl.lastSize = size;
    // The fifth consecutive 1280×720 frame announces that size; a single frame of another size
    // starts the count again.
    if (impl.sameSizeFrames >= kFramesBeforeAnnouncing && impl.frameSize.exchange(size) != size)
        announce = true;
    if (announce && impl.wake) pw_loop_signal_event(pw_thread_loop_get_loop(impl.loop), impl.wake);
}

// Refused after stop, without a wake source, for a ten-bit frame on an 8-bit server, and for
// missing pixels, an empty size or rows shorter than width times four.
bool PipeWireFrameServer::publishFrame(const PublishedFrame& frame) {
    Impl& impl = *impl_;
    if (impl.stopped || !impl.wake) return false;
    if (frame.format == PublishedPixelFormat::bgr10a2 && !impl.tenBit) return false;
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 ||
        frame.bytesPerRow < std::size_t(frame.width) * 4)
        return false;
    std::lock_guard publishing(impl.publishLock);
    int slot;
    {
        std::lock_guard guard(impl.slotLock);
        // Writes the slot fill is not reading; when fill is idle, the slot not holding the pending
        // frame, so an unread frame survives until this copy is done.
        slot = impl.reading >= 0 ? 1 - impl.reading : (impl.latest == 0 ? 1 : 0);
        // The pending frame is in the slot about to be overwritten, so it is withdrawn; otherwise
        // fill could take it while it is being copied.
        if (impl.latest == slot) impl.latest = -1;
    }
    Impl::Slot& target = impl.slots[slot];
    const std::size_t row = std::size_t(frame.width) * 4;
    target.pixels.resize(row * std::size_t(frame.height)); // allocates only when the size grows
    // Copied outside slotLock; fill cannot take this slot, as it is not latest.
    copyFrameRows(frame, target.pixels.data(), row);
    {
        std::lock_guard guard(impl.slotLock);
        target.format = frame.format;
        target.width = frame.width;
        target.height = frame.height;
        // Made latest only once complete, replacing any older pending frame, which is dropped
        // unsent.
        impl.latest = slot;
    }
    pw_loop_signal_event(pw_thread_loop_get_loop(impl.loop), impl.wake);
    return true;
}

void PipeWireFrameServer::stop() {
    Impl& impl = *impl_;
    // Only the first call acts; teardown runs under the loop lock because the loop thread owns
    // those objects, and later frames are refused through stopped.
    if (impl.stopped.exchange(true) || !impl.loop) return;
    pw_thread_loop_lock(impl.loop);
    impl.teardown();
    pw_thread_loop_unlock(impl.loop);
}

std::vector<text::Message> PipeWireFrameServer::status() const {
    std::lock_guard guard(impl_->statusLock);
    if (impl_->statusText.empty()) return {};
    return {impl_->statusText};
}

} // namespace tavrilo::platform
