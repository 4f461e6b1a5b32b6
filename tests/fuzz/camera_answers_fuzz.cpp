// libFuzzer target: any bytes as each answer of the camera's control interface (status, active
// platform, platform description, started flag, video formats, current video format), as a video
// mode name and as the HTTP answer that carries them. Traps when a decoded answer breaks what its
// readers rely on, or when the HTTP reader reads past its cap or depends on how the bytes arrive.
#include "app/network/blackmagic_stream_control.h"
#include "app/network/http_exchange.h"

#include <cstddef>
#include <cstdint>

using tavrilo::network::BlackmagicStreamControl;
using tavrilo::network::BlackmagicVideoMode;
using tavrilo::network::HttpAnswerReader;

namespace {

void checkMode(const BlackmagicVideoMode& mode) {
    if (mode.width <= 0 || mode.height <= 0 || mode.frameRate.isEmpty()) __builtin_trap();
}

// The bytes as an HTTP answer with a small cap, whole and in two pieces split where the first byte
// says: the same verdict and status either way, the same body when complete, never a body past the cap.
void checkHttpAnswer(QByteArrayView bytes) {
    constexpr qint64 kCap = 4096;
    HttpAnswerReader whole(kCap);
    whole.feed(bytes);
    whole.close();
    HttpAnswerReader split(kCap);
    const qsizetype at = bytes.empty() ? 0 : qsizetype(std::uint8_t(bytes[0])) % (bytes.size() + 1);
    split.feed(bytes.first(at));
    split.feed(bytes.sliced(at));
    split.close();
    if (whole.state() != split.state() || whole.status() != split.status()) __builtin_trap();
    // A refused body is never used, so only a complete one must match.
    if (whole.state() == HttpAnswerReader::State::complete && whole.body() != split.body()) __builtin_trap();
    if (whole.body().size() > kCap) __builtin_trap();
    if (whole.state() == HttpAnswerReader::State::complete && (whole.status() < 200 || whole.status() > 599))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (auto status = BlackmagicStreamControl::Status::decode(body)) {
        (void)status.value().error().description();
    } else if (status.error().description().isEmpty()) {
        __builtin_trap();
    }
    (void)BlackmagicStreamControl::PlatformSelection::decode(body);
    if (auto platform = BlackmagicStreamControl::Platform::decode(body))
        for (const auto& server : platform.value().servers)
            (void)BlackmagicStreamControl::isSRT(server.url, QStringLiteral("127.0.0.1"));
    (void)BlackmagicStreamControl::decodeStartedFlag(body);
    if (auto modes = BlackmagicStreamControl::decodeVideoModes(body))
        for (const BlackmagicVideoMode& mode : modes.value())
            checkMode(mode);
    if (auto current = BlackmagicStreamControl::decodeCurrentVideoMode(body); current && current.value())
        checkMode(*current.value());
    if (auto mode = BlackmagicVideoMode::parse(QString::fromUtf8(body))) checkMode(*mode);
    checkHttpAnswer(body);
    return 0;
}
