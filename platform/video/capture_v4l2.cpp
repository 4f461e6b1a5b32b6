/*
 * Finds V4L2 capture devices in a device folder, lists the formats, sizes and frame rates it can
 * convert, and streams frames from a chosen device as 4:2:0 pixel buffers. probeAll scans nodes
 * named "video" plus digits in numeric order, and probe queries each node, building info.formats
 * through frameSizes and frameRates while FoundDevice.codes keeps the V4L2 code of each entry in
 * step. Both devices and openSession scan again on every call; openSession reopens the matching
 * node and hands its descriptor and FoundDevice to a V4l2Source. A V4l2Source needs begin before
 * next: begin sets the format and rate, maps and queues buffers and starts the stream, next
 * dequeues, converts and requeues one buffer, and end stops streaming and releases the buffers.
 */
#include "platform/video/capture_v4l2.h"

#include "platform/log/log.h"
#include "platform/video/capture_convert.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tavrilo::platform {

namespace {

// Repeats the ioctl as long as it fails with EINTR, so a signal arriving mid-call is not reported
// as a device error; any other failure returns -1 with errno left for the caller to read.
int xioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

std::string errnoText(int code) { return std::strerror(code); }

using text::Message;

// `source` with the device's name and the system's reason, `code` read before anything can change it.
Message withReason(const char* source, const std::string& name, int code = errno) {
    return Message(source, text::name(name), text::osError(code));
}

// A file descriptor closed when it goes.
class Descriptor {
public:
    // -1 means nothing is owned. Copying is deleted, so only one object ever closes a given
    // descriptor.
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor to a new owner, as openSession does for V4l2Source, and leaves -1 so
    // this destructor no longer closes it.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Pixel formats that can be converted, and how the device's code reads in a CaptureFormat.
bool sourceFormatFor(std::uint32_t code, FourCharCode& mediaSubtype, FourCharCode& delivered) {
    // mediaSubtype is what the format list shows and delivered is the 4:2:0 layout frames become.
    // NV12 is already 4:2:0, so both are the same code. Any other V4L2 code returns false and
    // probe leaves it out of the list.
    switch (code) {
    case V4L2_PIX_FMT_NV12:
        mediaSubtype = delivered = kPixelFormat420v;
        return true;
    case V4L2_PIX_FMT_YUYV:
        mediaSubtype = kCaptureSourceYUYV;
        delivered = kPixelFormat420v;
        return true;
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
        mediaSubtype = kCaptureSourceMJPEG;
        delivered = kPixelFormat420f; // JPEG is full range
        return true;
    default:
        return false;
    }
}

// V4L2 gives intervals as seconds per frame, so each rate is denominator over numerator: an
// interval of 1/30 gives 30.0. A zero numerator yields 0, and such entries are dropped.
std::vector<CaptureFrameRateRange> frameRates(int fd, std::uint32_t code, int width, int height) {
    std::vector<CaptureFrameRateRange> ranges;
    v4l2_frmivalenum interval{};
    interval.pixel_format = code;
    interval.width = std::uint32_t(width);
    interval.height = std::uint32_t(height);
    // Enumeration ends when the driver fails the ioctl at an index past the last entry; a driver
    // that lists nothing yields an empty vector.
    for (interval.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
        auto rate = [](const v4l2_fract& time) {
            return time.numerator > 0 ? double(time.denominator) / double(time.numerator) : 0.0;
        };
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            const double r = rate(interval.discrete);
            if (r > 0) ranges.push_back({r, r});
        } else {
            // The longest interval is the lowest rate.
            const double low = rate(interval.stepwise.max);
            const double high = rate(interval.stepwise.min);
            // A range with a zero end or with bounds in the wrong order is left out.
            if (low > 0 && high >= low) ranges.push_back({low, high});
            // A stepwise or continuous answer describes the whole range in its one entry, so
            // nothing further is asked for.
            break;
        }
    }
    return ranges;
}

// Lists width and height pairs for one pixel code, in the driver's order for discrete sizes.
std::vector<std::pair<int, int>> frameSizes(int fd, std::uint32_t code) {
    std::vector<std::pair<int, int>> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = code;
    for (size.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.emplace_back(int(size.discrete.width), int(size.discrete.height));
            continue;
        }
        // A continuous or stepped range: offer the common sizes that fit it.
        const auto& range = size.stepwise;
        // Example: a range of 320 to 1920 wide in steps of 16 accepts 1280, since (1280 - 320) %
        // 16 is 0, but not 2560, which is above the maximum.
        for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 720}, std::pair{1920, 1080},
                            std::pair{2560, 1440}, std::pair{3840, 2160}}) {
            // A step of 0 or 1 allows any value between the bounds.
            const auto fits = [](int value, std::uint32_t low, std::uint32_t high, std::uint32_t step) {
                return std::uint32_t(value) >= low && std::uint32_t(value) <= high &&
                       (step <= 1 || (std::uint32_t(value) - low) % step == 0);
            };
            if (fits(w, range.min_width, range.max_width, range.step_width) &&
                fits(h, range.min_height, range.max_height, range.step_height))
                sizes.emplace_back(w, h);
        }
        // A stepwise range comes as one entry, so enumeration stops after it.
        break;
    }
    return sizes;
}

// codes runs parallel to info.formats, so begin can find the code for a chosen format by its
// index.
struct FoundDevice {
    CaptureDeviceInfo info;
    std::filesystem::path node;
    std::vector<std::uint32_t> codes; // the V4L2 pixel format of each entry of info.formats
};

// Returns an empty string when the file cannot be opened or is empty, because getline then leaves
// the line untouched.
std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Only a "platform:" bus or a USB device whose port is marked fixed counts as built in; every
// other bus is not.
bool isBuiltIn(const std::string& busInfo, const std::filesystem::path& sysfsRoot, const std::string& node) {
    if (busInfo.rfind("platform:", 0) == 0) return true; // a sensor wired to the system on chip
    if (busInfo.rfind("usb-", 0) != 0) return false;
    // The USB device above the video interface says "fixed" when the firmware marks its port as
    // internal, as laptops do for their cameras.
    std::error_code error;
    // Resolves the node's device link to the USB interface directory; its parent is the USB
    // device, which holds the removable attribute. Any failure to resolve counts as not built in.
    const auto interface =
        std::filesystem::canonical(sysfsRoot / "class" / "video4linux" / node / "device", error);
    if (error) return false;
    // A missing or unreadable attribute reads as empty and so also counts as not built in.
    return readFirstLine(interface.parent_path() / "removable") == "fixed";
}

} // namespace

// Needs both the exact driver name and the word in the card name; probe drops any node for which
// this is true.
bool isOwnLoopbackOutput(std::string_view driver, std::string_view card) {
    return driver == "v4l2 loopback" && card.find("Tavrilo") != std::string_view::npos;
}

namespace {

// Any failure here returns nullopt, so the node is silently left out of the list rather than
// reported.
std::optional<FoundDevice> probe(const std::filesystem::path& node, const std::filesystem::path& sysfsRoot) {
    Descriptor fd(::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    v4l2_capability capability{};
    if (xioctl(fd.get(), VIDIOC_QUERYCAP, &capability) != 0) return std::nullopt;
    // When the driver sets V4L2_CAP_DEVICE_CAPS, device_caps describe this node alone rather than
    // the whole physical device, so they decide whether this node captures and streams.
    const std::uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return std::nullopt;

    FoundDevice found;
    found.node = node;
    // The capability strings are fixed-size arrays that need not end with a zero, so strnlen
    // bounds each length to its array.
    const std::string card(reinterpret_cast<const char*>(capability.card),
                           strnlen(reinterpret_cast<const char*>(capability.card), sizeof capability.card));
    const std::string bus(
        reinterpret_cast<const char*>(capability.bus_info),
        strnlen(reinterpret_cast<const char*>(capability.bus_info), sizeof capability.bus_info));
    const std::string driver(
        reinterpret_cast<const char*>(capability.driver),
        strnlen(reinterpret_cast<const char*>(capability.driver), sizeof capability.driver));
    if (isOwnLoopbackOutput(driver, card)) return std::nullopt;
    found.info.name = card.empty() ? node.filename().string() : card;
    // The bus address, when given, makes the ID independent of the node's number; otherwise the
    // node path is used.
    found.info.uniqueID = "v4l2:" + (bus.empty() ? node.string() : bus);
    found.info.isBuiltIn = isBuiltIn(bus, sysfsRoot, node.filename().string());

    v4l2_fmtdesc description{};
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (description.index = 0; xioctl(fd.get(), VIDIOC_ENUM_FMT, &description) == 0; ++description.index) {
        CaptureFormat format;
        // Formats that cannot be converted are skipped; each size becomes its own entry, and its
        // code is pushed alongside so both vectors keep the same length.
        if (!sourceFormatFor(description.pixelformat, format.mediaSubtype, format.pixelFormat)) continue;
        for (auto [width, height] : frameSizes(fd.get(), description.pixelformat)) {
            format.width = width;
            format.height = height;
            format.frameRateRanges = frameRates(fd.get(), description.pixelformat, width, height);
            found.info.formats.push_back(format);
            found.codes.push_back(description.pixelformat);
        }
    }
    // A node with no convertible format at any size is not listed.
    if (found.info.formats.empty()) return std::nullopt;
    return found;
}

std::vector<FoundDevice> probeAll(const std::filesystem::path& folder,
                                  const std::filesystem::path& sysfsRoot) {
    // Pairs of node number and path, sorted by number so video2 comes before video10, which a sort
    // by name would not do.
    std::vector<std::pair<int, std::filesystem::path>> nodes;
    std::error_code error;
    // An error opening or reading the folder ends the scan with whatever was found so far; nothing
    // is reported.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Skips names that are exactly "video" or do not start with it.
        if (name.size() <= 5 || name.rfind("video", 0) != 0) continue;
        const std::string number = name.substr(5);
        if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        // More than six digits is skipped, so stoi never overflows an int.
        if (number.size() > 6) continue;
        nodes.emplace_back(std::stoi(number), it->path());
    }
    std::sort(nodes.begin(), nodes.end());
    std::vector<FoundDevice> found;
    for (const auto& [number, node] : nodes) {
        std::optional<FoundDevice> device = probe(node, sysfsRoot);
        if (!device) continue;
        // Two capture nodes on one bus address (a colour and an infrared sensor) keep apart.
        int copies = 0;
        for (const FoundDevice& other : found)
            if (other.info.uniqueID.rfind(device->info.uniqueID, 0) == 0) ++copies;
        if (copies > 0) {
            device->info.uniqueID += '#';
            device->info.uniqueID += std::to_string(copies + 1);
        }
        found.push_back(std::move(*device));
    }
    return found;
}

// Colour attachments from the stream's colour description, with the defaults V4L2 documents for a
// field left at "default".
ColorAttachments attachmentsFor(const v4l2_pix_format& pix, bool jpeg) {
    // begin uses the range chosen here to decide whether frames are delivered as full or video
    // range 4:2:0.
    ColorAttachments colour;
    // JPEG data is full range whatever the driver says about the stream.
    const bool full =
        jpeg || pix.quantization == V4L2_QUANTIZATION_FULL_RANGE ||
        (pix.quantization == V4L2_QUANTIZATION_DEFAULT && pix.colorspace == V4L2_COLORSPACE_JPEG);
    colour.range = full ? ColorRange::full : ColorRange::video;
    switch (pix.ycbcr_enc) {
    case V4L2_YCBCR_ENC_709:
        colour.matrix = kMatrixBt709;
        break;
    case V4L2_YCBCR_ENC_BT2020:
        colour.matrix = kMatrixBt2020;
        break;
    case V4L2_YCBCR_ENC_601:
        colour.matrix = kMatrixBt601;
        break;
    default:
        // With no encoding given, the colour space decides: REC709 gives BT.709, BT2020 gives
        // BT.2020, and anything else gives BT.601.
        colour.matrix = pix.colorspace == V4L2_COLORSPACE_REC709   ? kMatrixBt709
                        : pix.colorspace == V4L2_COLORSPACE_BT2020 ? kMatrixBt2020
                                                                   : kMatrixBt601;
    }
    switch (pix.xfer_func) {
    case V4L2_XFER_FUNC_709:
        colour.transfer = kTransferBt709;
        break;
    case V4L2_XFER_FUNC_SRGB:
        colour.transfer = kTransferSrgb;
        break;
    case V4L2_XFER_FUNC_SMPTE2084:
        colour.transfer = kTransferPq;
        break;
    default:
        // With no transfer function given, REC709, SMPTE170M and BT2020 use the BT.709 curve and
        // every other colour space uses sRGB.
        colour.transfer =
            (pix.colorspace == V4L2_COLORSPACE_REC709 || pix.colorspace == V4L2_COLORSPACE_SMPTE170M ||
             pix.colorspace == V4L2_COLORSPACE_BT2020)
                ? kTransferBt709
                : kTransferSrgb;
    }
    // Only BT.2020 and BT.709 primaries are ever set.
    colour.primaries =
        pix.colorspace == V4L2_COLORSPACE_BT2020 ? kColorPrimariesBt2020 : kColorPrimariesBt709;
    return colour;
}

// Reads the same clock that V4L2 uses for timestamps flagged monotonic, so frames timed either way
// share one time base.
double monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class V4l2Source : public CaptureSource {
public:
    // Takes ownership of fd, which the destructor closes. The default interval is remembered only
    // when the driver allows setting one, so begin can restore it when asked for no particular
    // rate.
    V4l2Source(int fd, FoundDevice device) : fd_(fd), device_(std::move(device)) {
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_G_PARM, &parameters) == 0 &&
            (parameters.parm.capture.capability & V4L2_CAP_TIMEPERFRAME)) {
            canSetRate_ = true;
            defaultTime_ = parameters.parm.capture.timeperframe;
        }
    }
    // Stopping the stream and unmapping must happen before the descriptor closes.
    ~V4l2Source() override {
        end();
        ::close(fd_);
    }

    // Calls end first, so calling begin again restarts the stream. The first listed format with
    // the same width, height and mediaSubtype supplies the V4L2 code.
    bool begin(const CaptureFormat& format, double rate, Message& error) override {
        end();
        const std::string name = device_.info.name + " (" + device_.node.string() + ")";
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < device_.info.formats.size(); ++i) {
            const CaptureFormat& known = device_.info.formats[i];
            if (known.width == format.width && known.height == format.height &&
                known.mediaSubtype == format.mediaSubtype) {
                code = device_.codes[i];
                break;
            }
        }
        // code stays 0 when no listed format matches the request.
        if (code == 0) {
            error = Message(QT_TRANSLATE_NOOP("Message", "capture: %1 does not offer that format"),
                            text::name(name));
            return false;
        }
        v4l2_format requested{};
        requested.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        requested.fmt.pix.width = std::uint32_t(format.width);
        requested.fmt.pix.height = std::uint32_t(format.height);
        requested.fmt.pix.pixelformat = code;
        requested.fmt.pix.field = V4L2_FIELD_NONE;
        if (xioctl(fd_, VIDIOC_S_FMT, &requested) != 0) {
            error = withReason(QT_TRANSLATE_NOOP("Message", "capture: %1 refused the format: %2"), name);
            return false;
        }
        const v4l2_pix_format& pix = requested.fmt.pix;
        // The driver may adjust a request to its nearest size or format; any such change fails
        // rather than delivering frames of another size.
        if (int(pix.width) != format.width || int(pix.height) != format.height || pix.pixelformat != code) {
            error = Message(QT_TRANSLATE_NOOP("Message", "capture: %1 chose %2x%3 instead of %4x%5"),
                            text::name(name), text::number(pix.width), text::number(pix.height),
                            text::number(format.width), text::number(format.height));
            return false;
        }
        code_ = code;
        const bool jpeg = code == V4L2_PIX_FMT_MJPEG || code == V4L2_PIX_FMT_JPEG;
        bytesPerRow_ = pix.bytesperline;
        // Without a row length from the driver, YUYV uses two bytes per pixel, so 640 wide gives
        // 1280; other codes use the width.
        if (bytesPerRow_ == 0)
            bytesPerRow_ = code == V4L2_PIX_FMT_YUYV ? std::size_t(pix.width) * 2 : pix.width;
        attachments_ = attachmentsFor(pix, jpeg);
        // Delivered follows the stream's actual range, so it can differ from the listed
        // pixelFormat: an NV12 stream that reports full quantization delivers 420f.
        const FourCharCode delivered =
            attachments_.range == ColorRange::full ? kPixelFormat420f : kPixelFormat420v;

        if (canSetRate_) {
            v4l2_streamparm parameters{};
            parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (rate > 0) {
                // Rates such as 29.97 survive as thousandths.
                std::uint32_t denominator = std::uint32_t(std::lround(rate * 1000));
                std::uint32_t numerator = 1000;
                const std::uint32_t divisor = std::gcd(numerator, denominator);
                parameters.parm.capture.timeperframe = {numerator / divisor, denominator / divisor};
            } else {
                parameters.parm.capture.timeperframe = defaultTime_;
            }
            // A refused rate is only logged; the stream continues at whatever rate the device
            // keeps.
            if (xioctl(fd_, VIDIOC_S_PARM, &parameters) != 0)
                log(LogLevel::Warning, "capture", name + ": frame rate not set: " + errnoText(errno));
        }

        v4l2_requestbuffers request{};
        // The driver may grant a different count than asked for; fewer than two buffers fails.
        request.count = 4;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count < 2) {
            error = withReason(QT_TRANSLATE_NOOP("Message", "capture: %1 has no stream buffers: %2"), name,
                               errno == 0 ? ENOMEM : errno);
            releaseBuffers();
            return false;
        }
        for (std::uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (xioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) {
                error = withReason(
                    QT_TRANSLATE_NOOP("Message", "capture: %1: stream buffer not described: %2"), name);
                releaseBuffers();
                return false;
            }
            void* start =
                ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
            if (start == MAP_FAILED) {
                error = withReason(QT_TRANSLATE_NOOP("Message", "capture: %1: stream buffer not mapped: %2"),
                                   name);
                releaseBuffers();
                return false;
            }
            // Recorded before queueing so that releaseBuffers unmaps this buffer too if the
            // queueing fails.
            mapped_.push_back({start, buffer.length});
            if (xioctl(fd_, VIDIOC_QBUF, &buffer) != 0) {
                error = withReason(QT_TRANSLATE_NOOP("Message", "capture: %1: stream buffer not queued: %2"),
                                   name);
                releaseBuffers();
                return false;
            }
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_STREAMON, &type) != 0) {
            error = withReason(QT_TRANSLATE_NOOP("Message", "capture: %1 does not stream: %2"), name);
            releaseBuffers();
            return false;
        }
        // The pool makes buffers in the delivered layout at the requested size, and convert fills
        // one per frame.
        streaming_ = true;
        pool_ = std::make_unique<PixelBufferPool>(delivered, format.width, format.height);
        // Reset on each start, so the first bad frame of every stream is logged once.
        reportedBadFrame_ = false;
        return true;
    }

    // An empty Next means no frame yet (timeout, interruption, no buffer ready, or a dropped
    // frame) and the caller may ask again; an error Message means the stream is finished.
    Next next(std::chrono::milliseconds timeout) override {
        if (!streaming_)
            return {nullptr, 0, Message(QT_TRANSLATE_NOOP("Message", "capture: the stream is not running"))};
        pollfd waiting{fd_, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(timeout.count()));
        // The timeout goes to poll in milliseconds; a negative count makes poll wait with no
        // limit.
        if (ready == 0 || (ready < 0 && errno == EINTR)) return {};
        if (ready < 0)
            return {nullptr, 0,
                    Message(QT_TRANSLATE_NOOP("Message", "capture: waiting for a frame failed: %1"),
                            text::osError(errno))};
        if (waiting.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // An error or hang-up with data still readable goes on to dequeue it; without readable
            // data it counts as a disconnect.
            if (!(waiting.revents & POLLIN)) return {nullptr, 0, cameraDisconnected()};
        }
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_DQBUF, &buffer) != 0) {
            if (errno == EAGAIN) return {};
            if (errno == ENODEV) return {nullptr, 0, cameraDisconnected()};
            return {nullptr, 0,
                    Message(QT_TRANSLATE_NOOP("Message", "capture: no frame from the camera: %1"),
                            text::osError(errno))};
        }
        Next result;
        // A buffer flagged as bad, or with an index outside the mappings, is queued back without
        // giving a frame.
        if (!(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < mapped_.size()) result = convert(buffer);
        // A buffer that cannot go back is lost to the stream; losing them one by one would end in
        // a stream that waits forever, so the first loss ends it, with the reason.
        if (xioctl(fd_, VIDIOC_QBUF, &buffer) != 0) {
            if (errno == ENODEV) return {nullptr, 0, cameraDisconnected()};
            return {nullptr, 0,
                    Message(QT_TRANSLATE_NOOP("Message",
                                              "capture: a stream buffer could not be queued again: %1"),
                            text::osError(errno))};
        }
        return result;
    }

    // Stops streaming only when running and ignores the result of STREAMOFF; calling end again has
    // no further effect.
    void end() override {
        if (streaming_) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd_, VIDIOC_STREAMOFF, &type);
            streaming_ = false;
        }
        releaseBuffers();
        pool_.reset();
    }

private:
    // Fails with an empty result, dropping the frame, when the pool cannot give a buffer or the
    // data does not convert.
    Next convert(const v4l2_buffer& buffer) {
        PixelBufferResult made = pool_->makeBuffer();
        if (!made) return {};
        PixelBuffer& target = *made.buffer;
        target.setColorAttachments(attachments_);
        const auto* data = static_cast<const std::uint8_t*>(mapped_[buffer.index].start);
        // Clamped so a reported byte count larger than the mapping never reads past it.
        const std::size_t used = std::min<std::size_t>(buffer.bytesused, mapped_[buffer.index].length);
        std::string error;
        bool ok = false;
        if (code_ == V4L2_PIX_FMT_YUYV)
            ok = convertYuyvTo420(data, bytesPerRow_, used, target, error);
        else if (code_ == V4L2_PIX_FMT_NV12)
            ok = copyNv12To420(data, bytesPerRow_, used, target, error);
        else
            ok = decodeJpegTo420(data, used, target, error);
        if (!ok) {
            // Cameras send a broken frame now and then (often the first); it is dropped, and said once.
            if (!reportedBadFrame_) log(LogLevel::Warning, "capture", device_.info.name + ": " + error);
            reportedBadFrame_ = true;
            return {};
        }
        // Uses the driver's timestamp only when it is flagged monotonic; otherwise the time of
        // conversion stands in its place.
        double time = monotonicSeconds();
        if ((buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC)
            time = double(buffer.timestamp.tv_sec) + double(buffer.timestamp.tv_usec) * 1e-6;
        return {std::move(made.buffer), time, {}};
    }

    // Unmaps every buffer, then asks for zero buffers so the driver frees its own; when nothing
    // was mapped that request is skipped.
    void releaseBuffers() {
        for (const Mapping& mapping : mapped_)
            ::munmap(mapping.start, mapping.length);
        if (!mapped_.empty()) {
            v4l2_requestbuffers request{};
            request.count = 0;
            request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            request.memory = V4L2_MEMORY_MMAP;
            xioctl(fd_, VIDIOC_REQBUFS, &request);
        }
        mapped_.clear();
    }

    struct Mapping {
        void* start;
        std::size_t length;
    };

    int fd_;
    FoundDevice device_;
    bool canSetRate_ = false;
    v4l2_fract defaultTime_{};
    // The V4L2 code chosen by begin; convert picks its converter from it.
    std::uint32_t code_ = 0;
    // Bytes per row in the device's data, passed to the YUYV and NV12 converters.
    std::size_t bytesPerRow_ = 0;
    ColorAttachments attachments_;
    std::vector<Mapping> mapped_;
    bool streaming_ = false;
    bool reportedBadFrame_ = false;
    std::unique_ptr<PixelBufferPool> pool_;
};

} // namespace

V4l2CaptureSystem::V4l2CaptureSystem(std::filesystem::path deviceFolder, std::filesystem::path sysfsRoot)
    : deviceFolder_(std::move(deviceFolder)), sysfsRoot_(std::move(sysfsRoot)) {}

// Each call probes every node anew, opening and closing each one.
std::vector<CaptureDeviceInfo> V4l2CaptureSystem::devices() {
    std::vector<CaptureDeviceInfo> devices;
    for (FoundDevice& found : probeAll(deviceFolder_, sysfsRoot_))
        devices.push_back(std::move(found.info));
    return devices;
}

// Scans again so the ID is matched against the nodes present now; probe has already closed its
// descriptor, so the node is opened a second time.
CaptureSessionResult V4l2CaptureSystem::openSession(const std::string& uniqueID) {
    for (FoundDevice& found : probeAll(deviceFolder_, sysfsRoot_)) {
        if (found.info.uniqueID != uniqueID) continue;
        Descriptor fd(::open(found.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0) {
            const int code = errno;
            return {nullptr,
                    Message(QT_TRANSLATE_NOOP("Message", "capture: cannot open %1 (%2): %3"),
                            text::name(found.info.name), text::path(found.node), text::osError(code))};
        }
        CaptureDeviceInfo info = found.info;
        // info is copied first because found is moved into the source on this line.
        auto source = std::make_unique<V4l2Source>(fd.release(), std::move(found));
        return {std::make_unique<CaptureSession>(std::move(info), std::move(source)), {}};
    }
    // Reached when no current device has the ID, including one that has been unplugged since it
    // was listed.
    return {nullptr, noCameraWithID(uniqueID)};
}

} // namespace tavrilo::platform
