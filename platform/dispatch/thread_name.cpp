/*
 * Fits queue labels into the kernel's 15-byte thread name and applies the result to the calling
 * thread.
 */
#include "platform/dispatch/thread_name.h"

#include <pthread.h>

namespace tavrilo::platform {

std::string threadNameFor(std::string_view name) {
    constexpr std::string_view sharedPrefix = "Quillet.";
    constexpr std::size_t kernelLimit = 15;
    // A label that is only the prefix keeps it whole; "Quillet.decoder" gives "decoder".
    if (name.starts_with(sharedPrefix) && name.size() > sharedPrefix.size())
        name.remove_prefix(sharedPrefix.size());
    return std::string(name.substr(0, kernelLimit));
}

void nameThisThread(std::string_view name) {
    const std::string fitted = threadNameFor(name);
    if (!fitted.empty()) pthread_setname_np(pthread_self(), fitted.c_str());
}

} // namespace tavrilo::platform
