#pragma once
// The local back end's song content, made here: <root>/songs/ holds each
// catalogue song's sound file and each category's "<name>.png" picture;
// <root>/topsongs/ holds each top song's 30-second-preview stand-in
// "<id>.m4a" and its artwork "<id>.png"; <root>/songs.json lists them,
// {"Category": [{"name", "songs": [{"id", "name", "fileName"}]}],
//  "TopSongs": [{"id", "name", "artist"}]} (devtools/backend/SongEndpoints.cpp).
//
// The sounds are short AAC files of an audible tone (a different pitch per
// song), made with the ffmpeg command.

#include <filesystem>

namespace packs {

class SongSamples {
public:
    static constexpr const char* kManifest = "songs";
    static constexpr double kSongSeconds = 4, kPreviewSeconds = 3;
    // Throws std::runtime_error when a file cannot be made or written.
    static void write(const std::filesystem::path& root);
};

}  // namespace packs
