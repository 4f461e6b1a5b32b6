// What the application model needs of the network camera source: a frame handler it installs while
// a network source id is selected, discovery, closing, and the line to show while no picture comes.
#pragma once

#include "platform/video/pixel_buffer.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavrilo {

class NetworkCameraSource {
public:
    using FrameHandler = std::function<void(const std::shared_ptr<platform::PixelBuffer>&)>;

    virtual ~NetworkCameraSource() = default;

    // Replaces the handler; an empty function removes it. Frames reach it on the main thread.
    virtual void setFrameHandler(FrameHandler handler) = 0;
    virtual bool hasFrameHandler() const = 0;
    // Starts discovery; the source connects on its own.
    virtual void browse() = 0;
    virtual void close() = 0;
    // True while frames arrive and are shown.
    virtual bool isShowing() const = 0;
    // The line the status shows while not showing.
    virtual QString notice() const = 0;
    // False for a build without a network source: selecting it then says so.
    virtual bool isAvailable() const = 0;
};

// Stands in until the network source exists: keeps the handler, never connects, and says so.
class UnavailableNetworkSource final : public NetworkCameraSource {
public:
    void setFrameHandler(FrameHandler handler) override { handler_ = std::move(handler); }
    bool hasFrameHandler() const override { return bool(handler_); }
    void browse() override {}
    void close() override {}
    bool isShowing() const override { return false; }
    QString notice() const override;
    bool isAvailable() const override { return false; }

private:
    FrameHandler handler_;
};

} // namespace tavrilo
