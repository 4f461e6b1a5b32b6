// The frame server as a PipeWire camera: a video source node that camera pickers list (the desktop
// camera portal, OBS's PipeWire source, browsers). It offers 8-bit BGRx/BGRA and YUY2 at the size of
// the engine's frames, and, when made ten-bit, the linear 10-bit copy (xRGB 2:10:10:10, gamma 1.0)
// for clients that ask for it.
//
// PipeWire runs on a thread of its own. The engine's threads never wait for it: publishing copies the
// frame into one of two slots and wakes that thread, which converts the newest slot into a buffer the
// stream handed out at negotiation. A daemon that is missing, goes away or comes back is retried every
// second; the status line says so meanwhile. The node appears after the fifth frame of a size, labelled
// with the rate those frames came at, and is made again when the size changes.
#pragma once

#include "platform/publish/frame_server.h"

#include <memory>

namespace tavrilo::platform {

class PipeWireFrameServer : public FrameServer {
public:
    PipeWireFrameServer(std::string name, const FrameServerOptions& options);
    ~PipeWireFrameServer() override;
    PipeWireFrameServer(const PipeWireFrameServer&) = delete;
    PipeWireFrameServer& operator=(const PipeWireFrameServer&) = delete;

    const std::string& name() const override;
    bool tenBit() const override;
    bool hasClients() const override;
    WantedFrames wantedFrames() const override;
    void noteFrame(int width, int height, double time) override;
    bool publishFrame(const PublishedFrame& frame) override;
    void stop() override;
    std::vector<text::Message> status() const override;

    // Links from the camera node to consumers now.
    std::size_t clientCount() const;
    // Whether the daemon is reachable now.
    bool connected() const;
    // Frames handed to PipeWire so far.
    std::size_t framesSent() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tavrilo::platform
