// The application's outputs: the PipeWire camera and the V4L2 loopback writer under one name.
#include "platform/publish/frame_server.h"
#include "platform/publish/pipewire_server.h"
#include "platform/publish/v4l2_loopback.h"

namespace tavrilo::platform {

namespace {

// Pairs the PipeWire camera with the V4L2 loopback writer. The name and the ten-bit setting come
// from PipeWire alone, while frame notes and stop go to both outputs.
class OutputServers : public FrameServer {
public:
    OutputServers(const std::string& name, const FrameServerOptions& options)
        : pipewire_(name, options), loopback_(name, systemVideoDeviceFiles()) {}

    const std::string& name() const override { return pipewire_.name(); }
    bool tenBit() const override { return pipewire_.tenBit(); }
    // The loopback's readers cannot be seen, so only PipeWire's clients count.
    bool hasClients() const override { return pipewire_.hasClients(); }

    // Eight-bit frames are wanted if either output wants them. Ten-bit frames are wanted only if
    // the camera wants them, because publishFrame never gives the loopback a ten-bit frame.
    WantedFrames wantedFrames() const override {
        const WantedFrames camera = pipewire_.wantedFrames();
        return {camera.bgra8 || loopback_.wantedFrames().bgra8, camera.bgr10a2};
    }

    void noteFrame(int width, int height, double time) override {
        pipewire_.noteFrame(width, height, time);
        loopback_.noteFrame(width, height, time);
    }

    // Each output gets the frame only if it wants that format. The result is true if at least one
    // output took it.
    bool publishFrame(const PublishedFrame& frame) override {
        bool published = false;
        const bool eightBit = frame.format == PublishedPixelFormat::bgra8;
        const WantedFrames camera = pipewire_.wantedFrames();
        if (eightBit ? camera.bgra8 : camera.bgr10a2) published = pipewire_.publishFrame(frame);
        if (eightBit && loopback_.wantedFrames().bgra8)
            published = loopback_.publishFrame(frame) || published;
        return published;
    }

    void stop() override {
        pipewire_.stop();
        loopback_.stop();
    }

    // PipeWire's lines come first, followed by the loopback's.
    std::vector<text::Message> status() const override {
        std::vector<text::Message> lines = pipewire_.status();
        for (text::Message& line : loopback_.status())
            lines.push_back(std::move(line));
        return lines;
    }

private:
    PipeWireFrameServer pipewire_;
    V4l2LoopbackWriter loopback_;
};

class OutputProvider : public FrameServerProvider {
public:
    std::unique_ptr<FrameServer> makeServer(const std::string& name,
                                            const FrameServerOptions& options) override {
        return std::make_unique<OutputServers>(name, options);
    }
};

} // namespace

std::shared_ptr<FrameServerProvider> makeDefaultFrameServerProvider() {
    return std::make_shared<OutputProvider>();
}

} // namespace tavrilo::platform
