/*
 * Parses JSON text into values and prints values back as text. parseJson first measures the raw
 * text with jsonNesting, which uses a counter and no recursion, and only then hands it to the
 * library, whose exceptions become an error string. Both printers ask for bad UTF-8 to be
 * replaced, because dump would throw on it by default.
 */
#include "platform/foundation/Json.h"

#include <algorithm>

namespace foundation {

size_t jsonNesting(std::string_view text, size_t stop) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest >= stop) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps a stray closer from wrapping the unsigned count; the parser
            // reports such text later.
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    if (jsonNesting(text) > kMaxJsonDepth) {
        if (error) *error = "the text nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string prettyJson(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string compactJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace foundation
