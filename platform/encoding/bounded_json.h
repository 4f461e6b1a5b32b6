// One-pass JSON parsing with bounds on nesting and on the number of values, for documents that come
// from outside (style files, the preferences file).
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrilo::platform {

struct JsonBounds {
    // Levels of arrays and objects: the parsed value's copies, comparisons and writing recurse once
    // per level.
    int maxDepth = 256;
    // Every value counts, the root, each array element and each object member alike; the parsed form
    // takes some tens of bytes per value besides its texts, so this bounds the memory the text costs.
    std::size_t maxValues = 0;
};

enum class JsonRefusal { none, notJson, tooDeep, tooManyValues };

namespace detail {

// nlohmann's own builder finds a member's duplicate by a linear search in an insertion-ordered
// object, which makes reading an object of n members cost n² comparisons; this one keeps an index of
// a large object's keys while it is read. Like nlohmann's, a repeated key keeps its first place and
// takes its last value.
template <class Json> class BoundedJsonBuilder {
public:
    using Object = typename Json::object_t;
    using String = typename Json::string_t;

    explicit BoundedJsonBuilder(JsonBounds bounds) : bounds_(bounds) {}

    bool null() { return place(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return place(Json(value)) != nullptr; }
    bool number_integer(typename Json::number_integer_t value) { return place(Json(value)) != nullptr; }
    bool number_unsigned(typename Json::number_unsigned_t value) { return place(Json(value)) != nullptr; }
    bool number_float(typename Json::number_float_t value, const String&) {
        return place(Json(value)) != nullptr;
    }
    bool string(String& value) { return place(Json(std::move(value))) != nullptr; }
    bool binary(typename Json::binary_t& value) { return place(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }

    bool key(String& name) {
        Open& top = stack_.back();
        Object& object = top.value->template get_ref<Object&>();
        if constexpr (kInsertionOrdered) {
            constexpr std::size_t kIndexFrom = 16; // below this a search is cheaper than an index
            // The object is a vector of members whose operator[] takes a key: members go by position.
            const auto members = object.begin();
            if (!top.index && object.size() >= kIndexFrom) {
                top.index = std::make_unique<std::unordered_map<String, std::size_t>>();
                for (std::size_t i = 0; i < object.size(); ++i)
                    top.index->emplace(members[std::ptrdiff_t(i)].first, i);
            }
            std::optional<std::size_t> found;
            if (top.index) {
                if (const auto at = top.index->find(name); at != top.index->end()) found = at->second;
            } else {
                for (std::size_t i = 0; i < object.size() && !found; ++i)
                    if (members[std::ptrdiff_t(i)].first == name) found = i;
            }
            if (found) {
                member_ = &members[std::ptrdiff_t(*found)].second;
            } else {
                if (top.index) top.index->emplace(name, object.size());
                object.emplace_back(std::move(name), Json());
                member_ = &object.back().second;
            }
        } else {
            member_ = &object[std::move(name)];
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (refusal_ == JsonRefusal::none) refusal_ = JsonRefusal::notJson;
        return false;
    }

    JsonRefusal refusal() const { return refusal_; }
    Json& root() { return root_; }

private:
    static constexpr bool kInsertionOrdered = requires(Object & object, String name) {
        object.emplace_back(std::move(name), Json());
    };

    struct Open {
        Json* value = nullptr;
        std::unique_ptr<std::unordered_map<String, std::size_t>> index; // of a large object's keys
    };

    // Puts a parsed value where the text has it; nullptr when a bound refuses it.
    Json* place(Json value) {
        if (++values_ > bounds_.maxValues) {
            refusal_ = JsonRefusal::tooManyValues;
            return nullptr;
        }
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back().value;
        if (parent.is_array()) {
            auto& elements = parent.template get_ref<typename Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool open(Json container) {
        if (int(stack_.size()) >= bounds_.maxDepth) {
            refusal_ = JsonRefusal::tooDeep;
            return false;
        }
        Json* placed = place(std::move(container));
        if (!placed) return false;
        stack_.push_back(Open{placed, nullptr});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    JsonBounds bounds_;
    Json root_;
    std::vector<Open> stack_;
    Json* member_ = nullptr; // the value of the key read last
    std::size_t values_ = 0;
    JsonRefusal refusal_ = JsonRefusal::none;
};

} // namespace detail

// Strict JSON (no comments, nothing after the value) in one pass, in time and memory linear in the
// text: nothing, with the reason in `refusal`, when the text is not JSON or passes a bound. The
// parsing stops at the value that passes a bound, before it costs more.
template <class Json>
std::optional<Json> parseBoundedJson(std::string_view text, JsonBounds bounds,
                                     JsonRefusal* refusal = nullptr) {
    // The parser takes a NUL byte for the end of the input; JSON has no place for one.
    if (text.find('\0') != std::string_view::npos) {
        if (refusal) *refusal = JsonRefusal::notJson;
        return std::nullopt;
    }
    detail::BoundedJsonBuilder<Json> builder(bounds);
    const bool parsed =
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/false);
    if (refusal) *refusal = parsed ? JsonRefusal::none : builder.refusal();
    if (!parsed) {
        if (refusal && *refusal == JsonRefusal::none) *refusal = JsonRefusal::notJson;
        return std::nullopt;
    }
    return std::move(builder.root());
}

} // namespace tavrilo::platform
