#pragma once
// Regular expressions (ECMAScript syntax, working on UTF-8 bytes). A pattern
// that does not compile is logged and matches nothing.

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// True when the whole text matches.
bool regexMatchesWhole(std::string_view text, std::string_view pattern);
// True when some part of the text matches.
bool regexContains(std::string_view text, std::string_view pattern);
// Every non-overlapping match, in order.
std::vector<std::string> regexFindAll(std::string_view text, std::string_view pattern);
// The text with every match replaced ("$1" names a group); the text as it
// was when the pattern does not compile.
std::string regexReplace(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace foundation
