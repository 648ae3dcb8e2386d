#pragma once
// JSON values (nlohmann::json: objects keep their keys sorted) with parsing
// that reports errors instead of throwing, and the app's text forms.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

using Json = nlohmann::json;

// Arrays and objects nested deeper than this are refused: copying, printing
// and comparing values recurse once per level, so a hostile text of a few
// hundred kilobytes of "[" would otherwise exhaust the stack.
constexpr size_t kMaxJsonDepth = 256;

// The value of `text`, or nothing with the reason in `error` (when given);
// text nested deeper than kMaxJsonDepth is refused before it is parsed.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);
// How deeply the arrays and objects of `text` nest (0 for a scalar),
// counting no further than `stop`. Brackets inside strings do not count.
size_t jsonNesting(std::string_view text, size_t stop = kMaxJsonDepth + 1);

// Indented by two spaces, one member per line. Text that is not UTF-8 is
// written with U+FFFD in place of the bad bytes.
std::string prettyJson(const Json& value);
// The same without white space.
std::string compactJson(const Json& value);

}  // namespace foundation
