// Style texts that are large or hostile in their shape rather than their size: many members, or
// megabytes of tiny values. For the readers' tests and the JSON benchmark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrilo::test {

// A style whose "params" holds a contrast of 10 and `count` members this version does not know.
inline std::string styleWithUnknownMembers(std::size_t count, std::string_view name = "Many") {
    std::string text = R"({"format": "quillet.style", "version": 2, "name": ")" + std::string(name) +
                       R"(", "params": {"contrast": 10)";
    text.reserve(text.size() + count * 12);
    for (std::size_t i = 0; i < count; ++i)
        text += ",\"u" + std::to_string(i) + "\":" + std::to_string(i % 100);
    return text + "}}";
}

// A style whose "params" member "x" is an array of empty arrays ("[[],[],…]") of about `bytes`.
inline std::string styleWithEmptyArrays(std::size_t bytes) {
    std::string text = R"({"format": "quillet.style", "params": {"contrast": 10, "x": [[])";
    text.reserve(bytes + 16);
    while (text.size() < bytes)
        text += ",[]";
    return text + "]}}";
}

} // namespace tavrilo::test
