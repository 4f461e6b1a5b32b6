// Styles at the reader's value bound: the largest texts every writer can still rewrite into a style
// that reads, for the reader's and the writers' tests.
#pragma once

#include "core/style/style_json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace tavrilo::test {

// Every value of a JSON text: the root, each member and each array element, at any depth.
inline std::size_t jsonValues(const nlohmann::ordered_json& value) {
    std::size_t count = 1;
    if (value.is_structured())
        for (const auto& child : value)
            count += jsonValues(child);
    return count;
}

// The values of `text` written with everything a writer may add: every look member, all four
// sections with embedded data, and a thumbnail.
inline std::size_t valuesOfFullestRewrite(const std::string& text) {
    qlet::style::StyleDocument document = *qlet::style::parseStyle(text).document;
    document.referenceThumbnail = "thumbnail";
    qlet::style::Style& look = document.params;
    if (!look.makeup) look.makeup.emplace();
    if (!look.cinema) look.cinema.emplace();
    if (!look.texture) look.texture.emplace();
    if (look.texture->data.empty()) look.texture->data = "data";
    if (!look.lut) look.lut = qlet::style::StyleLut{"file", 100, {}};
    if (look.lut->data.empty()) look.lut->data = "data";
    return jsonValues(nlohmann::ordered_json::parse(qlet::style::serializeStyle(document)));
}

// `style` (an object with "params") with `params.x` an array of `elements` zeros.
inline std::string withElements(nlohmann::ordered_json style, std::size_t elements) {
    style["params"]["x"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < elements; ++i)
        style["params"]["x"].push_back(0);
    return style.dump(-1);
}

// The most elements `style` can take in `params.x` by the rule: its fullest rewrite then holds exactly
// the bound.
inline std::size_t elementsAtTheEdge(const nlohmann::ordered_json& style) {
    return qlet::style::kMaxStyleJsonValues - valuesOfFullestRewrite(withElements(style, 0));
}

// The most elements `style` can take in `params.x` for the reader to accept it, as the reader answers.
inline std::size_t largestAcceptedElements(const nlohmann::ordered_json& style) {
    std::size_t accepted = 0, refused = qlet::style::kMaxStyleJsonValues;
    while (refused - accepted > 1) {
        const std::size_t middle = (accepted + refused) / 2;
        (qlet::style::parseStyle(withElements(style, middle)).document ? accepted : refused) = middle;
    }
    return accepted;
}

} // namespace tavrilo::test
