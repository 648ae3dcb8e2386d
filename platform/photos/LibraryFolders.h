#pragma once
// Where the photo library's files live: a Pictures folder (pictures, and
// one sub-folder per user album) and a Videos folder (movies saved outside
// an album). By default the user's XDG Pictures and Videos folders.

#include <filesystem>
#include <string>
#include <string_view>

namespace photos {

struct LibraryFolders {
    std::filesystem::path pictures;
    std::filesystem::path videos;

    // The user's folders: XDG_PICTURES_DIR / XDG_VIDEOS_DIR from
    // $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs),
    // falling back to ~/Pictures and ~/Videos.
    static LibraryFolders userFolders();

    // The value of `key` (e.g. "XDG_MUSIC_DIR") in the user-dirs file's
    // text, with "$HOME" expanded; "" when absent or not absolute.
    static std::string userDirFromText(std::string_view text, std::string_view key,
                                       const std::filesystem::path& home);
    // The user directory `key` from the user's user-dirs file, else
    // home / `fallbackName`.
    static std::filesystem::path userDir(std::string_view key, std::string_view fallbackName);

    bool operator==(const LibraryFolders&) const = default;
};

}  // namespace photos
