/*
 * Computes SHA-256 digests through an OpenSSL EVP context owned by Sha256 through its private
 * Context. The free sha256 functions hash one buffer in a fresh object, and sha256OfFile feeds a
 * file to update in 1 MiB reads before calling finish. Because finish resets the context, one
 * object can hash several inputs in turn. hexPrefix turns the leading bytes of a digest into
 * lower-case hexadecimal.
 */
#include "platform/digest/sha256.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrilo::platform {

struct Sha256::Context {
    // The EVP context is allocated together with the Context and freed by its destructor; a null
    // result is caught by the Sha256 constructor.
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    // Allocation failure of a digest context is out-of-memory; nothing sensible remains to do.
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1) std::abort();
}

Sha256::~Sha256() = default;

void Sha256::update(std::span<const std::uint8_t> bytes) {
    // Empty input is skipped, so an empty span with a null data pointer never reaches OpenSSL;
    // hashing nothing leaves the state unchanged.
    if (!bytes.empty()) EVP_DigestUpdate(context_->md, bytes.data(), bytes.size());
}

void Sha256::update(std::string_view bytes) {
    if (!bytes.empty()) EVP_DigestUpdate(context_->md, bytes.data(), bytes.size());
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->md, digest.data(), &length);
    // Re-initialising right after the final step lets the same object begin a new digest, as the
    // header promises.
    EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr);
    return digest;
}

Sha256Digest sha256(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

FileDigestResult sha256OfFile(const std::filesystem::path& path) {
    FileDigestResult result;
    auto fail = [&](const char* source, int error) {
        result.error = text::Message(source, text::path(path), text::osError(error));
        return result;
    };
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the regular-file check
    // below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(QT_TRANSLATE_NOOP("Message", "Could not open “%1”: %2."), errno);
    struct stat info {};
    // Only a regular file is hashed: a directory reports EISDIR and any other kind EINVAL. When
    // fstat itself fails the check is skipped and reading goes on.
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QT_TRANSLATE_NOOP("Message", "Could not read “%1”: %2."),
                    S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    Sha256 hash;
    std::vector<std::uint8_t> chunk(1 << 20);
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0) {
            // An interrupted read is retried; errno is copied before close can change it.
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return fail(QT_TRANSLATE_NOOP("Message", "Could not read “%1”: %2."), error);
        }
        if (count == 0) break;
        hash.update(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(count)));
        result.size += static_cast<std::uint64_t>(count);
    }
    ::close(fd);
    result.digest = hash.finish();
    result.ok = true;
    return result;
}

std::string hexPrefix(const Sha256Digest& digest, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The loop stops at the digest's 32 bytes, so a larger count yields all 64 digits. Each byte
    // gives its high nibble, then its low one, so 0xA7 becomes "a7".
    for (std::size_t i = 0; i < count && i < digest.size(); ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

} // namespace tavrilo::platform
