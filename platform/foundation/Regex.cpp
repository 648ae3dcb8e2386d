#include "platform/foundation/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

// Work limits per match: far above what any sane pattern needs on text a
// person types or a server sends, far below a hang.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

std::string errorText(int code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};
struct ContextDeleter {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};

// One compiled pattern with what matching it needs, for one subject text.
// Well-formed text is checked once here rather than on every match; text
// with broken UTF-8 is matched in PCRE2's slower mode that tolerates it.
class Pattern {
public:
    Pattern(std::string_view pattern, std::string_view subject)
        : source_(pattern), subjectChecked_(isValidUtf8(subject)) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        uint32_t options = PCRE2_UTF | PCRE2_UCP | (subjectChecked_ ? 0 : PCRE2_MATCH_INVALID_UTF);
        code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                                  &offset, nullptr));
        if (!code_) {
            logLine("Invalid regular expression \"" + source_ + "\": " + errorText(error));
            return;
        }
        data_.reset(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
        context_.reset(pcre2_match_context_create(nullptr));
        pcre2_set_match_limit(context_.get(), kMatchLimit);
        pcre2_set_heap_limit(context_.get(), kHeapLimitKiB);
    }
    bool valid() const { return code_ != nullptr; }

    // Matches from `start`; true on a match, whose bounds are then in range().
    bool match(std::string_view text, size_t start, uint32_t options = 0) {
        if (subjectChecked_) options |= PCRE2_NO_UTF_CHECK;
        int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, options,
                             data_.get(), context_.get());
        if (rc >= 0) return true;
        if (rc != PCRE2_ERROR_NOMATCH) logLine("Regular expression \"" + source_ + "\" gave up: " + errorText(rc));
        return false;
    }
    std::pair<size_t, size_t> range() const {
        PCRE2_SIZE* v = pcre2_get_ovector_pointer(data_.get());
        return {v[0], v[1]};
    }
    pcre2_code* code() const { return code_.get(); }
    pcre2_match_context* context() const { return context_.get(); }
    const std::string& source() const { return source_; }

private:
    std::string source_;
    bool subjectChecked_;
    std::unique_ptr<pcre2_code, CodeDeleter> code_;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data_;
    std::unique_ptr<pcre2_match_context, ContextDeleter> context_;
};

// The length of the UTF-8 sequence that starts with `byte` (1 for stray bytes).
size_t sequenceLength(unsigned char byte) {
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool regexMatchesWhole(std::string_view text, std::string_view pattern) {
    Pattern p(pattern, text);
    return p.valid() && p.match(text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

bool regexContains(std::string_view text, std::string_view pattern) {
    Pattern p(pattern, text);
    return p.valid() && p.match(text, 0);
}

std::vector<std::string> regexFindAll(std::string_view text, std::string_view pattern) {
    std::vector<std::string> out;
    Pattern p(pattern, text);
    if (!p.valid()) return out;
    size_t start = 0;
    while (start <= text.size() && p.match(text, start)) {
        auto [begin, end] = p.range();
        out.emplace_back(text.substr(begin, end - begin));
        // After an empty match, step over one character to make progress.
        start = end > begin ? end
                            : end + (end < text.size() ? sequenceLength(static_cast<unsigned char>(text[end])) : 1);
    }
    return out;
}

std::string regexReplace(std::string_view text, std::string_view pattern, std::string_view replacement) {
    Pattern p(pattern, text);
    if (!p.valid()) return std::string(text);
    std::string out(text.size() + replacement.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        int rc = pcre2_substitute(p.code(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                  PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, p.context(),
                                  reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                                  reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (rc >= 0) {
            out.resize(length);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) {
            logLine("Regular expression \"" + p.source() + "\" could not replace: " + errorText(rc));
            return std::string(text);
        }
        out.resize(length);  // the size it needs, then try once more
    }
    return std::string(text);
}

}  // namespace foundation
