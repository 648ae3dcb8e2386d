/*
 * Turns each screen's differences into a policy value and computes the start slider's range and
 * texts, whether a song is pinned to 0, and a library song's draft number. The factories begin
 * with the struct's defaults and set only what differs, so changing a default reaches the screens
 * that don't override it. The rule functions store nothing between calls.
 */
#include "kit/MusicPanelRules.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Format.h"

namespace velta {

namespace fs = std::filesystem;

MusicPanelPolicy MusicPanelPolicy::videoEditor() {
    MusicPanelPolicy p;
    p.loopsMusic = true;
    p.startRowForTopSongs = true;
    p.recordButton = true;
    return p;
}

MusicPanelPolicy MusicPanelPolicy::addMusicTool() {
    MusicPanelPolicy p;
    p.doneAndCancel = false;
    p.nameWhenUntitled = false;
    return p;
}

MusicPanelPolicy MusicPanelPolicy::videoCollage() {
    MusicPanelPolicy p;
    p.loopsMusic = true;
    p.nameWhenUntitled = false;
    p.libraryPickMutesClips = false;
    p.restartPreviewOnPick = true;
    return p;
}

MusicPanelPolicy MusicPanelPolicy::slideshow() {
    MusicPanelPolicy p;
    p.nameWhenUntitled = false;
    p.libraryPickMutesClips = false;
    p.songPickMutesClips = false;
    return p;
}

namespace MusicPanelRules {

namespace {

// Whether `inner` lies inside the folder `outer` (both made absolute and
// normal first, so "a/../b" does not count as inside "a").
bool isInside(const fs::path& inner, const fs::path& outer) {
    auto a = fs::absolute(inner).lexically_normal();
    auto b = fs::absolute(outer).lexically_normal();
    // The comparison is lexical, so symbolic links are not resolved; the folder itself yields "."
    // and does not count as inside.
    auto rel = a.lexically_relative(b);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

}  // namespace

double musicStartRange(double songSeconds, double projectSeconds) {
    if (!std::isfinite(songSeconds) || songSeconds < 0) return 0;
    if (!std::isfinite(projectSeconds)) projectSeconds = 0;
    // A 200 s song under a 30 s project gives 169; a 20 s song gives -11, so the slider spans all
    // 20 s.
    double rest = songSeconds - projectSeconds - 1;
    return rest > 0 ? rest : songSeconds;
}

std::string minutesSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    int minutes = int(std::floor(seconds / 60));
    // Fractions are cut, not rounded, and minutes never roll into hours: 125.9 gives "02:05", 3725
    // gives "62:05".
    int rest = int(seconds - minutes * 60.0);
    return foundation::stringWithFormat("%02d:%02d", minutes, rest);
}

std::string startPopUpText(double value, bool hintSeen) {
    return hintSeen ? minutesSeconds(value) : std::string(kHintText);
}

bool startsAtBeginning(const fs::path& url, const fs::path& documents, bool startRowForTopSongs) {
    if (!isInside(url, documents)) return false;
    return !(startRowForTopSongs && isInside(url, documents / "MUSIC" / "TRENDING"));
}

uint64_t libraryItemID(const sys::MusicItem& item) {
    const std::string& id = item.persistentID.empty() ? item.assetURL.string() : item.persistentID;
    char* end = nullptr;
    uint64_t number = std::strtoull(id.c_str(), &end, 10);
    // The number counts only when parsing consumed the whole string; "12a" stops at the "a" and is
    // hashed instead.
    if (!id.empty() && end && *end == '\0') return number;
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : id) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace MusicPanelRules

}  // namespace velta
