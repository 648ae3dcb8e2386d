#pragma once
// Where the records' files live in the container's Documents folder, and the
// checks that keep names read from archives inside their folders.

#include <filesystem>
#include <optional>
#include <string_view>

namespace velta {

class StoragePaths {
public:
    static std::filesystem::path documents();
    // Documents/DRAFT
    static std::filesystem::path draftsFolder();
    // Documents/STICKER
    static std::filesystem::path stickerFolder();
    // Documents/DRAFT/<draftName>; nothing when the name is empty or not one
    // safe path component (logged), so such a name never reaches a file
    // operation.
    static std::optional<std::filesystem::path> draftFolder(std::string_view draftName);
    // root/<relative> for a relative path whose every component is safe and
    // which stays inside root; nothing otherwise.
    static std::optional<std::filesystem::path> relativePathInside(const std::filesystem::path& root,
                                                                   std::string_view relative);
};

}  // namespace velta
