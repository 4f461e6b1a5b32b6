#pragma once

namespace tavrilo::platform {

// Sends the messages of FFmpeg's own libraries (demuxers, decoders, libswscale) to the project's log
// instead of raw to standard error: errors and warnings (and FFmpeg's verbose lines too while the log
// shows debug lines), each with the prefix "FFmpeg: " and the name of the part that spoke, and each
// cause only once per process (numbers in a message do not make a new cause). Installed by the first
// call, once per process; every user of FFmpeg calls it before its first use.
void installFfmpegLogBridge();

} // namespace tavrilo::platform
