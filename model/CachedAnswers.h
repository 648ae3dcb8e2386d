#pragma once
// Caps on what the app keeps of back-end answers in the user defaults (the
// pack lists, the store catalogue, the template catalogue): the defaults file
// is read whole at every start, so a hostile or broken back end must not be
// able to grow it. A list keeps at most kMaxEntries entries, and a cache
// larger than kMaxBytes is not written at all (the previous one stays).

#include <cstddef>
#include <string_view>

namespace velta::cachedAnswers {

constexpr size_t kMaxEntries = 1000;
constexpr size_t kMaxBytes = size_t{2} << 20;

// Whether a list of `count` entries may be kept whole; when not, logs that
// only the first kMaxEntries are kept (`what` names the list).
bool keepsAll(std::string_view what, size_t count);

// Writes `bytes` under `key` and synchronises; a cache larger than kMaxBytes
// is refused with a log line and false.
bool storeData(std::string_view what, std::string_view key, std::string_view bytes);
// The same for text.
bool storeText(std::string_view what, std::string_view key, std::string_view text);

}  // namespace velta::cachedAnswers
