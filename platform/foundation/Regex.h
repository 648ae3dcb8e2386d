#pragma once
// Regular expressions in the Perl-style syntax of PCRE2 (the syntax family
// the app's patterns are written in), over UTF-8 text; "." and classes
// work on whole characters. Matching runs on the heap under fixed work
// limits, so long or hostile input can neither overflow the stack nor hang:
// a match that exceeds the limits, like a pattern that does not compile,
// is logged and counts as no match.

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
// The text with every match replaced ("$1" names a group, "$$" is a "$");
// the text as it was when the pattern or the replacement is bad.
std::string regexReplace(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace foundation
