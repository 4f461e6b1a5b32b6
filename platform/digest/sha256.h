#pragma once

#include "platform/text/message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// SHA-256 digests for content-named files, through OpenSSL's EVP interface. Input is hashed in
// bounded chunks, so a large file is never held in memory to be named.
namespace tavrilo::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    // The digest of everything given so far; the object then starts afresh.
    Sha256Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

Sha256Digest sha256(std::string_view bytes);
Sha256Digest sha256(std::span<const std::uint8_t> bytes);

struct FileDigestResult {
    bool ok = false;
    Sha256Digest digest{};
    std::uint64_t size = 0; // bytes hashed
    text::Message error;    // names the file; empty when ok
};

// Reads the file in chunks of 1 MiB.
FileDigestResult sha256OfFile(const std::filesystem::path& path);

// The first `count` bytes of the digest as lower-case hexadecimal digits (2 × count characters).
std::string hexPrefix(const Sha256Digest& digest, std::size_t count);

} // namespace tavrilo::platform
