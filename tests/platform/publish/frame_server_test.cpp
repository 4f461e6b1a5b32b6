/*
 * Tests two frame servers: a detached one that accepts frames of its own format but never has
 * clients, and in-process ones that clients reach by name and that hand each client a packed copy
 * of every published frame. PaddedFrame provides a 2×2 frame whose rows sit 12 bytes apart, so a
 * test can check that the 4 padding bytes of each row never reach a client. Frames of the wrong
 * format, with too short a row, or with no pixels are refused. Stopping or destroying a server
 * disconnects its clients.
 */
#include "platform/publish/frame_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tavrilo::platform {
namespace {

// A 2x2 frame in a buffer whose rows are 12 bytes apart (4 bytes of padding).
struct PaddedFrame {
    // The 0xee fill marks the padding: frame() writes only the first 8 bytes of each row, so bytes
    // 8–11 and 20–23 keep 0xee and must not appear in a packed copy.
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(24, 0xee);
    // Each call rewrites the pixel bytes as 10 * y + i, so row 0 holds 0..7 and row 1 holds
    // 10..17.
    PublishedFrame frame(PublishedPixelFormat format = PublishedPixelFormat::bgra8) {
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < 8; ++i)
                memory[std::size_t(12 * y + i)] = std::uint8_t(10 * y + i);
        // The 12 is the row stride: 8 bytes for two 4-byte pixels plus 4 bytes of padding.
        return {format, 2, 2, memory.data(), 12};
    }
};

TEST(DetachedFrameServer, AcceptsFramesButNeverHasClients) {
    auto provider = makeDetachedFrameServerProvider();
    auto server = provider->makeServer("Tavrilo", {true});
    ASSERT_TRUE(server);
    EXPECT_EQ(server->name(), "Tavrilo");
    EXPECT_TRUE(server->tenBit());
    EXPECT_FALSE(server->hasClients());
    PaddedFrame padded;
    // The server was made with {true}, so bgr10a2 is its format and bgra8 is refused on the next
    // line.
    EXPECT_TRUE(server->publishFrame(padded.frame(PublishedPixelFormat::bgr10a2)));
    EXPECT_FALSE(server->publishFrame(padded.frame(PublishedPixelFormat::bgra8)))
        << "not the server's format";
    server->stop();
    // Once stopped, the server refuses even frames in its own format.
    EXPECT_FALSE(server->publishFrame(padded.frame(PublishedPixelFormat::bgr10a2)));
}

TEST(InProcessFrameServer, ClientsReceivePackedCopiesWhileConnected) {
    InProcessFrameServers servers;
    auto server = servers.makeServer("Tavrilo", {});
    EXPECT_FALSE(server->hasClients());
    // Connecting to a name that no server has gives null.
    EXPECT_EQ(servers.connect("Other"), nullptr);

    auto client = servers.connect("Tavrilo");
    ASSERT_TRUE(client);
    EXPECT_TRUE(server->hasClients());
    PaddedFrame padded;
    ASSERT_TRUE(server->publishFrame(padded.frame()));
    // Wiping the source after publishing shows that the client holds its own bytes.
    std::memset(padded.memory.data(), 0, padded.memory.size()); // the client kept its own copy
    auto received = client->latestFrame();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->width, 2);
    EXPECT_EQ(received->height, 2);
    // 16 bytes: the two rows of 8, with the 0xee padding left out.
    const std::vector<std::uint8_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(received->pixels, expected);
    EXPECT_EQ(client->frameCount(), 1u);

    // Releasing the client handle is enough to disconnect it.
    client.reset();
    EXPECT_FALSE(server->hasClients()) << "a client that goes disconnects";
}

TEST(InProcessFrameServer, RefusesFramesThatDoNotFit) {
    InProcessFrameServers servers;
    auto server = servers.makeServer("Tavrilo", {true});
    auto client = servers.connect("Tavrilo");
    PaddedFrame padded;
    PublishedFrame narrow = padded.frame(PublishedPixelFormat::bgr10a2);
    narrow.bytesPerRow = 7; // less than two 4-byte pixels
    PublishedFrame empty = padded.frame(PublishedPixelFormat::bgr10a2);
    empty.pixels = nullptr;
    EXPECT_FALSE(server->publishFrame(padded.frame(PublishedPixelFormat::bgra8)));
    EXPECT_FALSE(server->publishFrame(narrow));
    EXPECT_FALSE(server->publishFrame(empty));
    EXPECT_EQ(client->frameCount(), 0u);
    // None of the three refused frames reached the client; this is the first one it counts.
    EXPECT_TRUE(server->publishFrame(padded.frame(PublishedPixelFormat::bgr10a2)));
    EXPECT_EQ(client->latestFrame()->format, PublishedPixelFormat::bgr10a2);
}

TEST(InProcessFrameServer, StoppingOrReplacingAServerDisconnectsItsClients) {
    InProcessFrameServers servers;
    auto first = servers.makeServer("Tavrilo", {false});
    auto client = servers.connect("Tavrilo");
    first->stop();
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(first->hasClients());
    EXPECT_EQ(servers.connect("Tavrilo"), nullptr);

    // A new server of the same name (the ten-bit option changed) takes new clients.
    auto second = servers.makeServer("Tavrilo", {true});
    auto again = servers.connect("Tavrilo");
    ASSERT_TRUE(again);
    EXPECT_TRUE(second->hasClients());
    // Destroying the server without calling stop also disconnects its client.
    second.reset();
    EXPECT_FALSE(again->isConnected()) << "a server that goes stops";
    // Both servers made under the same name are counted.
    EXPECT_EQ(servers.serversMade(), 2u);
}

} // namespace
} // namespace tavrilo::platform
