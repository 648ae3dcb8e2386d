#pragma once
// The music library: the sound files in a folder (by default the user's
// XDG Music folder), offered to the music picker with their title and
// duration. Items added with addCloudItem have no file: they stand for
// songs that are only in the cloud, which callers cannot use. Files are
// read when first seen or changed; the list follows the folder.

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/system/MusicItem.h"

namespace sys {

class MusicLibrary {
public:
    explicit MusicLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The library over the user's Music folder.
    static MusicLibrary& shared();
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return folder_; }
    // Every readable sound file (sorted by title), then the cloud items.
    std::vector<MusicItem> items();
    void addCloudItem(const std::string& title, double duration);

private:
    struct Known {
        int64_t size = 0;
        int64_t mtime = 0;
        MusicItem item;
        bool readable = false;
    };
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::map<std::string, Known> known_;
    std::vector<MusicItem> cloud_;
};

}  // namespace sys
