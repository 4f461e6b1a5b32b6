// libFuzzer target: any bytes as each answer of the camera's control interface (status, active
// platform, platform description, started flag, video formats, current video format) and as a video
// mode name. Traps when a decoded answer breaks what its readers rely on.
#include "app/network/blackmagic_stream_control.h"

#include <cstddef>
#include <cstdint>

using tavrilo::network::BlackmagicStreamControl;
using tavrilo::network::BlackmagicVideoMode;

namespace {

void checkMode(const BlackmagicVideoMode& mode) {
    if (mode.width <= 0 || mode.height <= 0 || mode.frameRate.isEmpty()) __builtin_trap();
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
    return 0;
}
