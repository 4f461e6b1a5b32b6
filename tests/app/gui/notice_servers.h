// In-process frame servers whose status lines are the test's messages, as an output with something to say;
// a change of the text shows at the next status poll.
#pragma once

#include "platform/publish/frame_server.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrilo::test {

class NoticeServers : public platform::FrameServerProvider {
public:
    std::unique_ptr<platform::FrameServer> makeServer(const std::string& name,
                                                      const platform::FrameServerOptions& options) override {
        return std::make_unique<Server>(servers.makeServer(name, options), &notice);
    }

    platform::InProcessFrameServers servers;
    std::vector<text::Message> notice;

private:
    class Server : public platform::FrameServer {
    public:
        // `notice` is the provider's, which the engine keeps while it keeps its servers.
        Server(std::unique_ptr<platform::FrameServer> inner, const std::vector<text::Message>* notice)
            : inner_(std::move(inner)), notice_(notice) {}
        const std::string& name() const override { return inner_->name(); }
        bool tenBit() const override { return inner_->tenBit(); }
        bool hasClients() const override { return inner_->hasClients(); }
        bool publishFrame(const platform::PublishedFrame& frame) override {
            return inner_->publishFrame(frame);
        }
        void stop() override { inner_->stop(); }
        std::vector<text::Message> status() const override { return *notice_; }

    private:
        std::unique_ptr<platform::FrameServer> inner_;
        const std::vector<text::Message>* notice_;
    };
};

} // namespace tavrilo::test
