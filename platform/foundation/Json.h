#pragma once
// JSON values (nlohmann::json: objects keep their keys sorted) with parsing
// that reports errors instead of throwing, and the app's text forms.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

using Json = nlohmann::json;

// The value of `text`, or nothing with the reason in `error` (when given).
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// Indented by two spaces, one member per line. Text that is not UTF-8 is
// written with U+FFFD in place of the bad bytes.
std::string prettyJson(const Json& value);
// The same without white space.
std::string compactJson(const Json& value);

}  // namespace foundation
