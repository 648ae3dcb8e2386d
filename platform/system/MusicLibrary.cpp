/*
 * Lists the sound files below a folder, together with cloud items added by hand. Each items() call
 * walks the whole folder but opens only files that are new or changed since the last call, taking
 * the rest from known_, which is keyed by relative path. The mutex is held for the whole walk, so
 * other callers wait until it ends.
 */
#include "platform/system/MusicLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/media/Asset.h"
#include "platform/photos/LibraryFolders.h"

namespace sys {

namespace fs = std::filesystem;

namespace {

bool isSoundFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : {".mp3", ".m4a", ".aac", ".wav", ".flac", ".ogg", ".oga", ".opus", ".aif", ".aiff", ".caf"})
        if (ext == known) return true;
    return false;
}

// FNV-1a of the relative path: the same file keeps its identifier across runs.
std::string identifierFor(const std::string& relative) {
    // The identifiers depend on both numbers and on the fixed width of 16 hex digits; changing any
    // of these would give files new identifiers.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : relative) h = (h ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace

fs::path MusicLibrary::defaultFolder() { return photos::LibraryFolders::userDir("XDG_MUSIC_DIR", "Music"); }

MusicLibrary& MusicLibrary::shared() {
    static MusicLibrary library(defaultFolder());
    return library;
}

void MusicLibrary::addCloudItem(const std::string& title, double duration) {
    std::lock_guard lock(mutex_);
    // The identifier comes from the title, so two cloud items with the same title share one. The
    // empty path is what makes isCloudItem() true.
    cloud_.push_back({"cloud-" + identifierFor(title), title, duration, {}});
}

std::vector<MusicItem> MusicLibrary::items() {
    std::lock_guard lock(mutex_);
    // Filled afresh on each walk, so files that have gone drop out when it replaces known_.
    std::map<std::string, Known> now;
    std::error_code ec;
    if (fs::is_directory(folder_, ec)) {
        for (fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (!name.empty() && name.front() == '.') {
                // Hidden folders are not entered, so nothing below them is listed.
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (!isSoundFile(it->path())) continue;
            struct stat st {};
            // stat follows links, so a link to a regular file is accepted, while a folder named
            // "x.mp3" is not.
            if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            std::string relative = it->path().lexically_relative(folder_).generic_string();
            // Whole nanoseconds, so two changes within one second still differ: 2 s and 5 ns give
            // 2000000005.
            int64_t mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            auto old = known_.find(relative);
            // Same size and time means unchanged, and the earlier result is used without opening
            // the file.
            if (old != known_.end() && old->second.size == st.st_size && old->second.mtime == mtime) {
                now[relative] = old->second;
                continue;
            }
            // Starts out as unreadable and is stored even if opening fails, so a broken file is
            // logged once and not tried again until it changes.
            Known k{int64_t(st.st_size), mtime, {}, false};
            std::string error;
            if (auto sound = media::Asset::open(it->path().string(), &error)) {
                std::string title = sound->title().empty() ? it->path().stem().string() : sound->title();
                k.item = {identifierFor(relative), title, sound->duration().seconds(), it->path()};
                k.readable = true;
            } else {
                foundation::logf("Music library: cannot read %s: %s", it->path().string().c_str(), error.c_str());
            }
            now[relative] = k;
        }
    }
    known_ = std::move(now);
    std::vector<MusicItem> out;
    for (const auto& [relative, k] : known_)
        if (k.readable) out.push_back(k.item);
    // Titles compare by bytes, so "Zoo" comes before "apple". Equal titles keep the path order of
    // the map, and cloud items follow in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const MusicItem& a, const MusicItem& b) { return a.title < b.title; });
    out.insert(out.end(), cloud_.begin(), cloud_.end());
    return out;
}

}  // namespace sys
