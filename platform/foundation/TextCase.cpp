#include "platform/foundation/TextCase.h"

#include <glib.h>

#include <memory>

namespace foundation {
namespace {

struct GFreeDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<gchar, GFreeDeleter>;

// Well-formed UTF-8 of any input (bad bytes become U+FFFD).
std::string valid(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    GString_ fixed(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return fixed ? std::string(fixed.get()) : std::string();
}

std::string take(gchar* result) {
    GString_ owned(result);
    return owned ? std::string(owned.get()) : std::string();
}

// Case-folded and decomposed (marks after their base characters), for comparisons.
std::string comparable(std::string_view text) {
    std::string v = valid(text);
    GString_ folded(g_utf8_casefold(v.data(), static_cast<gssize>(v.size())));
    if (!folded) return {};
    return take(g_utf8_normalize(folded.get(), -1, G_NORMALIZE_DEFAULT));
}

}  // namespace

std::string uppercased(std::string_view text) {
    std::string v = valid(text);
    return take(g_utf8_strup(v.data(), static_cast<gssize>(v.size())));
}

std::string lowercased(std::string_view text) {
    std::string v = valid(text);
    return take(g_utf8_strdown(v.data(), static_cast<gssize>(v.size())));
}

std::string capitalized(std::string_view text) {
    std::string v = valid(text);
    std::string out;
    out.reserve(v.size());
    const gchar* p = v.data();
    const gchar* end = v.data() + v.size();
    while (p < end) {
        gunichar c = g_utf8_get_char(p);
        const gchar* next = g_utf8_next_char(p);
        if (g_unichar_isspace(c)) {
            out.append(p, next);
            p = next;
            continue;
        }
        // A word: its first character in title case, the rest lowered together
        // (so context-dependent lower cases, such as a final sigma, come out right).
        const gchar* wordEnd = next;
        while (wordEnd < end && !g_unichar_isspace(g_utf8_get_char(wordEnd))) wordEnd = g_utf8_next_char(wordEnd);
        gchar first[6];
        gint n = g_unichar_to_utf8(g_unichar_totitle(c), first);
        out.append(first, static_cast<size_t>(n));
        if (next < wordEnd) out += take(g_utf8_strdown(next, wordEnd - next));
        p = wordEnd;
    }
    return out;
}

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.empty()) return false;
    std::string n = comparable(needle);
    if (n.empty()) return false;
    std::string t = comparable(text);
    // A match must cover whole characters: it may not stop before a
    // combining mark of the text ("e" is not found in "é").
    for (size_t at = t.find(n); at != std::string::npos; at = t.find(n, at + 1)) {
        size_t after = at + n.size();
        if (after == t.size() || !g_unichar_ismark(g_utf8_get_char(t.data() + after))) return true;
    }
    return false;
}

}  // namespace foundation
