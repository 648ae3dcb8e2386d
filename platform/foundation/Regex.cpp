#include "platform/foundation/Regex.h"

#include <optional>
// GCC 12 reports a false "may be used uninitialized" inside std::regex's
// own std::function members when optimising; it is not in our code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "platform/foundation/Log.h"

namespace foundation {
namespace {

std::optional<std::regex> compile(std::string_view pattern) {
    try {
        return std::regex(pattern.begin(), pattern.end(), std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
        logLine("Invalid regular expression \"" + std::string(pattern) + "\": " + e.what());
        return std::nullopt;
    }
}

}  // namespace

bool regexMatchesWhole(std::string_view text, std::string_view pattern) {
    auto re = compile(pattern);
    return re && std::regex_match(text.begin(), text.end(), *re);
}

bool regexContains(std::string_view text, std::string_view pattern) {
    auto re = compile(pattern);
    return re && std::regex_search(text.begin(), text.end(), *re);
}

std::vector<std::string> regexFindAll(std::string_view text, std::string_view pattern) {
    std::vector<std::string> out;
    auto re = compile(pattern);
    if (!re) return out;
    using It = std::regex_iterator<std::string_view::const_iterator>;
    for (It it(text.begin(), text.end(), *re), end; it != end; ++it) out.push_back(it->str());
    return out;
}

std::string regexReplace(std::string_view text, std::string_view pattern, std::string_view replacement) {
    auto re = compile(pattern);
    if (!re) return std::string(text);
    std::string out;
    std::regex_replace(std::back_inserter(out), text.begin(), text.end(), *re, std::string(replacement));
    return out;
}

}  // namespace foundation
