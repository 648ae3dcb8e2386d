/*
 * Writes and reads dates by a pattern of field letters and literal text. Both directions share
 * tokenize(), which splits the pattern into runs. formatDate() breaks the time into calendar
 * fields and appends each token's text; parseDate() moves a DateReader through the input token by
 * token, collects Fields, and turns them into a time only after the whole pattern has matched.
 * Month and day names are fixed English, whatever the locale.
 */
#include "platform/foundation/DateFormat.h"

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "platform/foundation/Format.h"

namespace foundation {
namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Each letter here needs a case in formatField() and, to be readable, in parseField(); without one
// it prints nothing and fails to parse. Letters not listed are literal text.
constexpr std::string_view kFieldLetters = "yMdEHhamsSZ";

struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
};

// Equal letters in a row form one field and neighbouring literals merge: "yyyy-MM'T'HH" gives
// yyyy, "-", MM, "T", HH. A doubled quote stands for one quote, inside or outside quoted text.
std::vector<Token> tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto addLiteral = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({});
        tokens.back().literal += text;
    };
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                addLiteral("'");
                i += 2;
                continue;
            }
            std::string quoted;
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != '\'') quoted += pattern[i];
                else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') quoted += '\'', ++i;
                else break;
            }
            // With no closing quote the text runs to the end of the pattern, and this step past
            // the end just stops the outer loop.
            ++i;  // the closing quote
            addLiteral(quoted);
        } else if (kFieldLetters.find(c) != std::string_view::npos) {
            size_t start = i;
            while (i < pattern.size() && pattern[i] == c) ++i;
            tokens.push_back({c, static_cast<int>(i - start), {}});
        } else {
            addLiteral(std::string_view(&pattern[i], 1));
            ++i;
        }
    }
    return tokens;
}

// The width is a minimum: a longer value is printed whole, not cut.
std::string padded(long value, int width) { return stringWithFormat("%0*ld", width, value); }

std::string formatField(const Token& t, const std::tm& tm, double fraction) {
    int n = t.count;
    switch (t.letter) {
        case 'y': return n == 2 ? padded((tm.tm_year + 1900) % 100, 2) : padded(tm.tm_year + 1900, n);
        case 'M':
            if (n >= 4) return kMonths[tm.tm_mon];
            if (n == 3) return std::string(kMonths[tm.tm_mon], 3);
            return padded(tm.tm_mon + 1, n);
        case 'd': return padded(tm.tm_mday, n);
        case 'E': return n >= 4 ? std::string(kDays[tm.tm_wday]) : std::string(kDays[tm.tm_wday], 3);
        case 'H': return padded(tm.tm_hour, n);
        case 'h': return padded(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, n);
        case 'a': return tm.tm_hour < 12 ? "AM" : "PM";
        case 'm': return padded(tm.tm_min, n);
        case 's': return padded(tm.tm_sec, n);
        case 'S': {
            int digits = std::min(n, 9);
            // Rounded down, not to nearest: 0.9996 with SSS gives 999, where rounding would give
            // 1000 and a fourth digit.
            long scaled = static_cast<long>(std::floor(fraction * std::pow(10.0, digits)));
            return padded(scaled, digits);
        }
        case 'Z': {
            long off = tm.tm_gmtoff;
            char sign = off < 0 ? '-' : '+';
            // The offset goes from seconds to minutes without its sign: -12600 becomes 210 and
            // prints as "-0330".
            off = std::labs(off) / 60;
            return sign + padded(off / 60, 2) + padded(off % 60, 2);
        }
    }
    return {};
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool startsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != lower(word[i])) return false;
    return true;
}

// Reads text while parsing; every reader returns false on a mismatch.
class DateReader {
public:
    explicit DateReader(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ == text_.size(); }

    bool literal(std::string_view s) {
        if (text_.substr(pos_, s.size()) != s) return false;
        pos_ += s.size();
        return true;
    }
    bool word(std::string_view w) {  // in any letter case
        if (!startsWithNoCase(text_.substr(pos_), w)) return false;
        pos_ += w.size();
        return true;
    }
    // Stops at maxDigits even if more digits follow, which lets fields touch: with yyyyMMdd,
    // "20240305" splits into 2024, 03 and 05.
    bool number(int minDigits, int maxDigits, long& value, int* digitsRead = nullptr) {
        int digits = 0;
        value = 0;
        while (digits < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        if (digitsRead) *digitsRead = digits;
        return digits >= minDigits;
    }
    // The index of the longest of `names` (full, then their 3-letter forms) at the cursor.
    bool name(const char* const* names, int count, int& index) {
        // Full names are all tried before the short forms; otherwise "Mar" would match "March" and
        // leave "ch" to fail the next token.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < count; ++i) {
                std::string_view word = pass == 0 ? std::string_view(names[i]) : std::string_view(names[i], 3);
                if (this->word(word)) {
                    index = i;
                    return true;
                }
            }
        return false;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Fields the pattern lacks keep these defaults, so "09:30" read with HH:mm is that time on 1
// January 1970.
struct Fields {
    long year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    bool twelveHour = false, pm = false;
};

bool inRange(long v, long lo, long hi) { return v >= lo && v <= hi; }

bool parseField(const Token& t, DateReader& r, Fields& f) {
    long v = 0;
    int index = 0;
    switch (t.letter) {
        case 'y':
            if (t.count == 2) {
                if (!r.number(2, 2, v)) return false;
                // Two-digit years pivot at 69: 68 is 2068 and 69 is 1969.
                f.year = v < 69 ? 2000 + v : 1900 + v;
                return true;
            }
            if (!r.number(1, 4, v) || v < 1) return false;
            f.year = v;
            return true;
        case 'M':
            if (t.count >= 3) {
                if (!r.name(kMonths, 12, index)) return false;
                f.month = index + 1;
                return true;
            }
            return r.number(1, 2, f.month) && inRange(f.month, 1, 12);
        case 'd': return r.number(1, 2, f.day) && inRange(f.day, 1, 31);
        // The name must be a weekday, but its index is not stored and has no effect on the
        // resulting date.
        case 'E': return r.name(kDays, 7, index);
        case 'H': return r.number(1, 2, f.hour) && inRange(f.hour, 0, 23);
        case 'h':
            f.twelveHour = true;
            // Kept as written for now, since the AM/PM field may come later in the pattern;
            // parseDate() converts it at the end.
            return r.number(1, 2, f.hour) && inRange(f.hour, 1, 12);
        case 'a':
            if (r.word("AM")) f.pm = false;
            else if (r.word("PM")) f.pm = true;
            else return false;
            return true;
        case 'm': return r.number(1, 2, f.minute) && inRange(f.minute, 0, 59);
        case 's': return r.number(1, 2, f.second) && inRange(f.second, 0, 59);
        case 'S': {
            int digits = 0;
            if (!r.number(1, std::min(t.count, 9), v, &digits)) return false;
            // Divides by the digits actually read, not by the pattern's count: "25" under SSS is
            // 0.25.
            f.fraction = v / std::pow(10.0, digits);
            return true;
        }
    }
    return false;  // 'Z' is written only
}

}  // namespace

std::string formatDate(const Date& date, std::string_view pattern, TimeZoneKind zone) {
    double unix = date.unixTime();
    // Non-finite or huge times print as 1 January 1970, which keeps the cast to time_t and the
    // year in tm within range.
    if (!std::isfinite(unix) || std::fabs(unix) > 1e14) unix = 0;  // outside any calendar we print
    // floor keeps the fraction non-negative before 1970 too: -0.25 splits into second -1 and
    // fraction 0.75.
    double whole = std::floor(unix);
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    if (zone == TimeZoneKind::Utc) gmtime_r(&t, &tm);
    else localtime_r(&t, &tm);

    std::string out;
    for (const auto& token : tokenize(pattern))
        out += token.letter ? formatField(token, tm, unix - whole) : token.literal;
    return out;
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, TimeZoneKind zone) {
    DateReader reader(text);
    Fields f;
    for (const auto& token : tokenize(pattern)) {
        bool ok = token.letter ? parseField(token, reader, f) : reader.literal(token.literal);
        if (!ok) return std::nullopt;
    }
    // Leftover text is refused. The day is compared with its month only here because it may be
    // read before the month and year. Without the test, 29 February 2023 would roll over to 1
    // March.
    if (!reader.atEnd() || f.day > daysInMonth(static_cast<int>(f.year), static_cast<int>(f.month)))
        return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and 3
    // PM is 15. With no AM/PM field the hour counts as morning.
    if (f.twelveHour) f.hour = (f.hour % 12) + (f.pm ? 12 : 0);

    std::tm tm{};
    tm.tm_year = static_cast<int>(f.year - 1900);
    tm.tm_mon = static_cast<int>(f.month - 1);
    tm.tm_mday = static_cast<int>(f.day);
    tm.tm_hour = static_cast<int>(f.hour);
    tm.tm_min = static_cast<int>(f.minute);
    tm.tm_sec = static_cast<int>(f.second);
    // A negative value makes mktime() work out for itself whether daylight saving applies on that
    // local date.
    tm.tm_isdst = -1;
    std::time_t t = zone == TimeZoneKind::Utc ? timegm(&tm) : mktime(&tm);
    return Date::fromUnixTime(static_cast<double>(t) + f.fraction);
}

}  // namespace foundation
