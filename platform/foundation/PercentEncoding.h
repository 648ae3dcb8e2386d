#pragma once
// Percent-encoding of UTF-8 text for addresses. Every byte outside the
// allowed set becomes "%XX" (upper-case hex).

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// For a path: keeps letters, digits, "-._~", "!$&'()*+,;=:@" and "/".
std::string percentEncodePath(std::string_view text);

// For a whole address or query string whose structure must survive: keeps
// what a path keeps plus "?". Not for values taken from outside: their "&",
// "=" or "#" would change the request; use percentEncodeQueryValue.
std::string percentEncodeQuery(std::string_view text);

// For one query value (a search word, a name): keeps only letters, digits
// and "-._~"; a space becomes "+" when `spaceAsPlus`, else "%20".
std::string percentEncodeQueryValue(std::string_view text, bool spaceAsPlus = false);

// Undoes "%XX" escapes ("+" becomes a space when `plusAsSpace`). Nothing
// when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

}  // namespace foundation
