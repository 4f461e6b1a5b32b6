#pragma once

#include "platform/text/message.h"

#include <string>

// An error of the engine layer: what an error out-parameter receives. The description is a message:
// the interface shows it in its language, the log writes its logText().
struct QLError {
    std::string domain;
    int code = 0;
    tavrilo::text::Message description;
};

inline constexpr const char* kQLEngineErrorDomain = "Quillet.Engine";

// Every engine error but a passed-through device error has this domain and code 1.
inline QLError makeEngineError(tavrilo::text::Message description) {
    return QLError{kQLEngineErrorDomain, 1, std::move(description)};
}
