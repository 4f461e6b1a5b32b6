#pragma once

#include <string>

// An error of the engine layer: what an error out-parameter receives.
struct QLError {
    std::string domain;
    int code = 0;
    std::string description;
};

inline constexpr const char* kQLEngineErrorDomain = "Quillet.Engine";

// Every engine error but a passed-through device error has this domain and code 1.
inline QLError makeEngineError(std::string description) {
    return QLError{kQLEngineErrorDomain, 1, std::move(description)};
}
