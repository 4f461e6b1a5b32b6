/*
 * Runs a throwaway PipeWire daemon in a child process and gives tests clients that talk to it
 * instead of the user's session. PrivatePipeWire points PIPEWIRE_RUNTIME_DIR at a fresh temporary
 * folder, so every LoopConnection made afterwards in this process looks for its socket there.
 * NodeLinker watches that daemon's registry for nodes and ports and asks the link factory to join
 * two nodes by name. PipeWireConsumer owns a linker and a stream that accepts one raw video format
 * and copies each buffer into its newest Frame. GstClient runs gst-launch-1.0 as a separate client
 * and leaves its log and the bytes it received in files. The daemon has to be started before any
 * consumer is built, because a LoopConnection connects only once, in its constructor.
 */
#pragma once

// A private PipeWire daemon that a test starts in a folder of its own, and a consumer stream that links
// itself to a named camera node the way a camera picker does (through the daemon's link factory, so no
// session manager is needed) and keeps the newest frame it received.

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrilo::test {

// The single limit for every wait in this file, kept long so that a slow daemon start or link does
// not fail a test.
constexpr std::chrono::seconds kPipeWireDeadline{30};

// done is checked before the first sleep, so a condition already met returns true at once;
// otherwise it is polled every 5 ms on the caller's thread until true or until the deadline,
// giving false. The predicate has to do its own locking.
template <class Predicate> bool waitFor(Predicate done) {
    const auto end = std::chrono::steady_clock::now() + kPipeWireDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The daemon, its socket in a fresh folder that PIPEWIRE_RUNTIME_DIR names for this process.
class PrivatePipeWire {
public:
    // mkdtemp fills in the XXXXXX in place and returns null on failure, in which case folder_
    // stays empty and start refuses to run. The environment is changed before any connection
    // exists, so this process's clients resolve the default socket inside the new folder.
    PrivatePipeWire() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrilo-pw-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        ::setenv("PIPEWIRE_RUNTIME_DIR", folder_.c_str(), 1);
        ::unsetenv("PIPEWIRE_REMOTE");
    }
    // The daemon is killed first, so its socket and log go with the folder; the error_code
    // overload keeps a failed removal from throwing out of a destructor.
    ~PrivatePipeWire() {
        kill();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // A copy would kill the same pid and remove the same folder a second time.
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    // Starts the daemon and waits for its socket; false when it cannot run here.
    bool start() {
        // Socket and lock files left by an earlier run (after kill, say) are removed first, so the
        // wait below can only see the new daemon's socket.
        if (folder_.empty()) return false;
        std::filesystem::remove(socket());
        std::filesystem::remove(folder_ / "pipewire-0.lock");
        pid_ = ::fork();
        if (pid_ == 0) {
            // In the child: stdout and stderr go to daemon.log, appended so that the logs of
            // restarts accumulate. XDG_RUNTIME_DIR points at the folder too, and the D-Bus session
            // address is replaced so the daemon does not use the user's bus. Exit code 127 means
            // pipewire could not be executed.
            const int log = ::open((folder_ / "daemon.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) {
                ::dup2(log, 1);
                ::dup2(log, 2);
            }
            ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            ::execlp("pipewire", "pipewire", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // fork failed; nothing to wait for.
        if (pid_ < 0) return false;
        // Each poll first reaps the child without blocking: if it has already exited (no binary,
        // bad setup), pid_ becomes -1 and the wait ends at once. Otherwise the wait ends when the
        // socket file appears.
        const bool up = waitFor([&] {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return true; // exited: give up at once
            }
            return std::filesystem::exists(socket());
        });
        // True only when the socket appeared while the child still ran; on a timeout pid_ stays
        // set and kill or the destructor ends the child.
        return up && pid_ > 0;
    }

    // Kills the daemon as a crash would.
    void kill() {
        // pid_ is -1 after a kill or after start saw the child exit, so repeated calls do nothing.
        // SIGKILL leaves the socket file behind, as a crash would, and waitpid reaps the child.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // The whole daemon.log, or an empty string when it cannot be opened.
    std::string log() const {
        std::ifstream in(folder_ / "daemon.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    // The daemon's default socket name; start waits for this file to exist.
    std::filesystem::path socket() const { return folder_ / "pipewire-0"; }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

// A connection to the daemon served by a loop thread of its own; callers lock the loop around calls.
class LoopConnection {
public:
    // The context runs on the thread loop, and the loop thread is already running when connecting,
    // so the connect has to be made under the loop lock. core stays null when the connect fails;
    // NodeLinker, PipeWireConsumer and connectedToDaemon check it.
    explicit LoopConnection(const char* name) {
        pw_init(nullptr, nullptr);
        loop = pw_thread_loop_new(name, nullptr);
        context = pw_context_new(pw_thread_loop_get_loop(loop), nullptr, 0);
        pw_thread_loop_start(loop);
        pw_thread_loop_lock(loop);
        core = pw_context_connect(context, nullptr, 0);
        pw_thread_loop_unlock(loop);
    }
    // The disconnect is made under the lock because the loop thread may be dispatching; the thread
    // is stopped before the context and loop it uses are destroyed.
    ~LoopConnection() {
        pw_thread_loop_lock(loop);
        if (core) pw_core_disconnect(core);
        pw_thread_loop_unlock(loop);
        pw_thread_loop_stop(loop);
        pw_context_destroy(context);
        pw_thread_loop_destroy(loop);
    }
    LoopConnection(const LoopConnection&) = delete;
    LoopConnection& operator=(const LoopConnection&) = delete;

    // Public so that an owner can lock loop and use core directly; the loop lock must be held
    // around every call on core or on objects made from it.
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
};

// Links two nodes by name through the daemon's link factory, as a session manager does for a client
// that names its target (GStreamer's pipewiresrc target-object), so no session manager is needed.
class NodeLinker {
public:
    // Binding the registry and adding the listener both happen under the loop lock, so no global
    // event is dispatched before the hook is in place. The events table is static and shared by
    // every linker, and `this` is passed as its data.
    NodeLinker() {
        pw_thread_loop_lock(pw_.loop);
        if (pw_.core) {
            registry_ = pw_core_get_registry(pw_.core, PW_VERSION_REGISTRY, 0);
            static const pw_registry_events events = [] {
                pw_registry_events e{};
                e.version = PW_VERSION_REGISTRY_EVENTS;
                // Runs on the loop thread for each object the daemon announces, including those
                // that existed when the registry was bound. A port is keyed by its owning node id
                // and whether its direction is "out"; try_emplace keeps the first port seen per
                // key. Nodes are keyed by name, so a later node with the same name replaces the
                // earlier id and properties.
                e.global = [](void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                              const spa_dict* props) {
                    auto* self = static_cast<NodeLinker*>(data);
                    // Without properties there is neither a node name nor a node id to record.
                    if (!props) return;
                    std::lock_guard guard(self->lock_);
                    if (std::strcmp(type, PW_TYPE_INTERFACE_Port) == 0) {
                        const char* node = spa_dict_lookup(props, PW_KEY_NODE_ID);
                        const char* direction = spa_dict_lookup(props, PW_KEY_PORT_DIRECTION);
                        if (node && direction)
                            self->ports_.try_emplace({std::uint32_t(std::strtoul(node, nullptr, 10)),
                                                      std::strcmp(direction, "out") == 0},
                                                     id);
                    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
                        const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
                        if (!name) return;
                        Node& node = self->nodes_[name];
                        node.id = id;
                        node.properties.clear();
                        // A dict value may be null, so it is stored as an empty string.
                        for (const spa_dict_item& item : std::span(props->items, props->n_items))
                            node.properties.emplace_back(item.key, item.value ? item.value : "");
                    }
                };
                // Any node entry whose id is the removed global is erased, so nodeProperties and
                // link stop finding a node that has gone.
                e.global_remove = [](void* data, std::uint32_t id) {
                    auto* self = static_cast<NodeLinker*>(data);
                    std::lock_guard guard(self->lock_);
                    std::erase_if(self->nodes_, [id](const auto& node) { return node.second.id == id; });
                };
                return e;
            }();
            pw_registry_add_listener(registry_, &listener_, &events, this);
        }
        pw_thread_loop_unlock(pw_.loop);
    }
    // Runs before its members are destroyed, and pw_ is destroyed last of them, so the loop and
    // core are still alive here. Links are destroyed before the registry; they were made with
    // linger off.
    ~NodeLinker() {
        pw_thread_loop_lock(pw_.loop);
        for (pw_proxy* link : links_)
            pw_proxy_destroy(link);
        if (registry_) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
        pw_thread_loop_unlock(pw_.loop);
    }
    using Properties = std::vector<std::pair<std::string, std::string>>;

    // The properties of the node named `name` as the registry lists them, once it is seen.
    std::optional<Properties> nodeProperties(const std::string& name) {
        // Returns a copy taken under lock_, because the registry callback can rewrite the entry on
        // the loop thread at any time.
        std::lock_guard guard(lock_);
        const auto found = nodes_.find(name);
        if (found == nodes_.end()) return std::nullopt;
        return found->second.properties;
    }

    // Links the first output port of the node named `from` to the first input port of `to` once both
    // are listed (with the ports named, as a session manager does, so that several clients can share
    // an output).
    bool link(const std::string& from, const std::string& to) {
        // The wait resolves both names to node ids, then to their first output and input ports,
        // polling until all four are known or the deadline passes.
        std::uint32_t a = SPA_ID_INVALID, ap = SPA_ID_INVALID, b = SPA_ID_INVALID, bp = SPA_ID_INVALID;
        if (!waitFor([&] {
                std::lock_guard guard(lock_);
                const auto na = nodes_.find(from), nb = nodes_.find(to);
                if (na == nodes_.end() || nb == nodes_.end()) return false;
                a = na->second.id;
                b = nb->second.id;
                const auto pa = ports_.find({a, true}), pb = ports_.find({b, false});
                if (pa == ports_.end() || pb == ports_.end()) return false;
                ap = pa->second;
                bp = pb->second;
                return true;
            }))
            return false;
        // Both ends are fixed by node and port id. A non-null proxy means only that the link was
        // requested; a refusal by the daemon would arrive later and is not seen here.
        pw_thread_loop_lock(pw_.loop);
        pw_properties* props = pw_properties_new(
            PW_KEY_LINK_OUTPUT_NODE, std::to_string(a).c_str(), PW_KEY_LINK_OUTPUT_PORT,
            std::to_string(ap).c_str(), PW_KEY_LINK_INPUT_NODE, std::to_string(b).c_str(),
            PW_KEY_LINK_INPUT_PORT, std::to_string(bp).c_str(), PW_KEY_OBJECT_LINGER, "false", nullptr);
        auto* link = static_cast<pw_proxy*>(pw_core_create_object(
            pw_.core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props->dict, 0));
        pw_properties_free(props);
        if (link) links_.push_back(link);
        pw_thread_loop_unlock(pw_.loop);
        return link != nullptr;
    }

private:
    // Declared first, so it is built before and destroyed after the registry and links that need
    // it.
    LoopConnection pw_{"test-linker"};
    pw_registry* registry_ = nullptr;
    spa_hook listener_{};
    std::mutex lock_;
    // One registry node entry: its global id and its properties in the order listed.
    struct Node {
        std::uint32_t id = SPA_ID_INVALID;
        Properties properties;
    };
    std::map<std::string, Node> nodes_;
    std::map<std::pair<std::uint32_t, bool>, std::uint32_t> ports_; // (node, is output) -> its first port
    // Every link proxy made by link, destroyed in the destructor.
    std::vector<pw_proxy*> links_;
};

// A consumer of one raw video format, linked to the node with the given name.
class PipeWireConsumer {
public:
    // A copy of the newest buffer, tagged with the format negotiated when it arrived; bytes are
    // chunk->size bytes from the chunk's offset, rows stride bytes apart.
    struct Frame {
        std::uint32_t format = 0;
        int width = 0, height = 0;
        std::size_t stride = 0;
        spa_fraction rate{0, 1};
        std::vector<std::uint8_t> bytes;
    };

    // The body runs after every member is built, so name_ and linker_ exist when makeStream uses
    // them. Without a core no stream is made and no frame will ever arrive.
    PipeWireConsumer(std::string source, std::uint32_t format) : source_(std::move(source)), format_(format) {
        pw_thread_loop_lock(pw_.loop);
        if (pw_.core) makeStream();
        pw_thread_loop_unlock(pw_.loop);
    }

    // The stream is destroyed first; linker_ then drops its links and pw_, declared before it, is
    // destroyed after it.
    ~PipeWireConsumer() {
        pw_thread_loop_lock(pw_.loop);
        if (stream_) pw_stream_destroy(stream_);
        pw_thread_loop_unlock(pw_.loop);
    }

    bool connectedToDaemon() const { return pw_.core != nullptr; }

    // The source node's properties as the registry lists them, once it is seen.
    std::optional<NodeLinker::Properties> sourceProperties() { return linker_.nodeProperties(source_); }

    // Links the source's output port to this consumer once both exist.
    bool link() { return linker_.link(source_, name_); }

    // Read under lock_ because the process callback updates these on the loop thread.
    std::size_t frameCount() {
        std::lock_guard guard(lock_);
        return count_;
    }
    std::optional<Frame> latest() {
        std::lock_guard guard(lock_);
        return latest_;
    }

private:
    // Runs under the loop lock. The node is named name_ so that link can find it, and the stream
    // connects without the autoconnect flag, so it stays unlinked until NodeLinker links it.
    void makeStream() {
        pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                 PW_KEY_NODE_NAME, name_.c_str(), nullptr);
        stream_ = pw_stream_new(pw_.core, name_.c_str(), props);
        static const pw_stream_events events = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            // Only a Format param that parses as raw video is kept; process tags each frame with
            // the format in force when its buffer arrives.
            e.param_changed = [](void* data, std::uint32_t id, const spa_pod* param) {
                auto* self = static_cast<PipeWireConsumer*>(data);
                if (id != SPA_PARAM_Format || !param) return;
                spa_video_info_raw info{};
                if (spa_format_video_raw_parse(param, &info) < 0) return;
                std::lock_guard guard(self->lock_);
                self->info_ = info;
            };
            // Takes one buffer per call. A buffer with no mapped data or an empty chunk is neither
            // copied nor counted, but every dequeued buffer is queued back so the stream keeps
            // flowing.
            e.process = [](void* data) {
                auto* self = static_cast<PipeWireConsumer*>(data);
                pw_buffer* buffer = pw_stream_dequeue_buffer(self->stream_);
                if (!buffer) return;
                const spa_data& d = buffer->buffer->datas[0];
                if (d.data && d.chunk->size > 0) {
                    std::lock_guard guard(self->lock_);
                    Frame& frame = self->latest_ ? *self->latest_ : self->latest_.emplace(); // reused
                    frame.format = self->info_.format;
                    frame.width = int(self->info_.size.width);
                    frame.height = int(self->info_.size.height);
                    frame.stride = std::size_t(d.chunk->stride);
                    frame.rate = self->info_.framerate;
                    // The data pointer is readable here because the stream was connected with
                    // PW_STREAM_FLAG_MAP_BUFFERS.
                    const auto* begin = static_cast<const std::uint8_t*>(d.data) + d.chunk->offset;
                    frame.bytes.assign(begin, begin + d.chunk->size);
                    ++self->count_;
                }
                pw_stream_queue_buffer(self->stream_, buffer);
            };
            return e;
        }();
        pw_stream_add_listener(stream_, &streamListener_, &events, this);
        // Stack space for the single EnumFormat pod built below.
        std::uint8_t memory[512];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(memory, sizeof memory);
        // Offers only format_, at any size from 1x1 to 8192x8192 (640x480 preferred) and any rate
        // from 0/1 to 240/1 (30/1 preferred), so the producer chooses size and rate.
        const spa_rectangle smallest{1, 1}, largest{8192, 8192}, usual{640, 480};
        const spa_fraction none{0, 1}, most{240, 1}, usualRate{30, 1};
        const spa_pod* params[1] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format, SPA_POD_Id(format_), SPA_FORMAT_VIDEO_size,
            SPA_POD_CHOICE_RANGE_Rectangle(&usual, &smallest, &largest), SPA_FORMAT_VIDEO_framerate,
            SPA_POD_CHOICE_RANGE_Fraction(&usualRate, &none, &most)))};
        pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY, PW_STREAM_FLAG_MAP_BUFFERS, params, 1);
    }

    const std::string source_;
    const std::uint32_t format_;
    LoopConnection pw_{"test-consumer"};
    pw_stream* stream_ = nullptr;
    spa_hook streamListener_{};
    // A process-wide counter gives "test-consumer-1", "test-consumer-2" and so on, so several
    // consumers in one test have distinct node names to link by.
    const std::string name_ = [] {
        static std::atomic<int> count{0};
        return "test-consumer-" + std::to_string(++count);
    }();
    // A separate connection, used only to watch the registry and request links.
    NodeLinker linker_;

    // Guards info_, latest_ and count_, shared between the loop thread and the test's thread.
    std::mutex lock_;
    spa_video_info_raw info_{};
    std::optional<Frame> latest_;
    std::size_t count_ = 0;
};

// GStreamer's PipeWire source in a child process, as a real client program: `gst-launch-1.0 -v
// pipewiresrc client-name=<node> num-buffers=<frames> [! <caps>] ! filesink`, its node named `node`.
// Its log holds the negotiated caps; the file the raw frames it received.
class GstClient {
public:
    // gst-inspect-1.0 exits with 0 only when it finds the pipewiresrc element; its output is
    // discarded.
    static bool available() { return std::system("gst-inspect-1.0 pipewiresrc > /dev/null 2>&1") == 0; }

    // With caps "video/x-raw,format=YUY2" and frames 3 the command is gst-launch-1.0 -v
    // pipewiresrc client-name=<node> target-object=… num-buffers=3 ! video/x-raw,format=YUY2 !
    // filesink location=<folder>/frames.raw. The client starts at once and runs alongside the
    // test.
    GstClient(std::filesystem::path folder, std::string node, std::string caps, int frames)
        : folder_(std::move(folder)) {
        std::vector<std::string> args = {"gst-launch-1.0",        "-v",
                                         "pipewiresrc",           "client-name=" + node,
                                         "target-object=Tavrilo", "num-buffers=" + std::to_string(frames)};
        if (!caps.empty()) {
            args.emplace_back("!");
            args.push_back(caps);
        }
        for (const char* tail : {"!", "filesink"})
            args.emplace_back(tail);
        args.push_back("location=" + framesFile().string());
        pid_ = ::fork();
        // In the child: the log is truncated, then stdout and stderr go to it; 127 means
        // gst-launch-1.0 could not be executed.
        if (pid_ == 0) {
            const int log = ::open(logFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) {
                ::dup2(log, 1);
                ::dup2(log, 2);
            }
            // argv points into the child's own copy of args, which lives until exec replaces the
            // process.
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    // A client still running is killed and reaped; one already reaped by exitStatus is left alone.
    ~GstClient() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    GstClient(const GstClient&) = delete;
    GstClient& operator=(const GstClient&) = delete;

    // The exit status once the client has ended, else nothing.
    std::optional<int> exitStatus() {
        if (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return status_;
    }
    // With -v the log includes the caps that were negotiated.
    std::string log() const { return readAll(logFile()); }
    std::string frames() const { return readAll(framesFile()); }

private:
    std::filesystem::path logFile() const { return folder_ / "gst.log"; }
    std::filesystem::path framesFile() const { return folder_ / "frames.raw"; }
    // Read in binary mode so that raw frame bytes come back unchanged.
    static std::string readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace tavrilo::test
