#pragma once
// One song the music picker offers.

#include <filesystem>
#include <string>

namespace sys {

struct MusicItem {
    std::string persistentID;        // stable for the file at its path
    std::string title;               // the file's title tag, else its name
    double playbackDuration = 0;     // seconds
    std::filesystem::path assetURL;  // empty for an item that is only in the cloud
    bool isCloudItem() const { return assetURL.empty(); }
    bool operator==(const MusicItem&) const = default;
};

}  // namespace sys
