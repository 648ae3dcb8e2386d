#pragma once
// Carries out one change block: makes album folders, writes new pictures
// and copies movies into their folders, then records them in the index.
// Any failure removes every file and folder this change made, so nothing
// is reported saved that was not written.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/photos/LibraryChanges.h"

namespace photos {

class LibraryIndex;

class ChangeWriter {
public:
    explicit ChangeWriter(LibraryIndex& index) : index_(index) {}
    // True when every request was carried out; else false with `error`.
    bool commit(LibraryChanges& changes, std::string* error);

private:
    struct Written {
        std::filesystem::path file;
        std::string identifier;
    };
    bool makeAlbumFolders(LibraryChanges& changes, std::string* error);
    bool folderFor(LibraryChanges& changes, const AssetCreationRequest& request, std::filesystem::path* folder,
                   std::string* error);
    bool writePicture(const AssetCreationRequest& request, const std::filesystem::path& folder, std::string* error);
    bool copyMovie(const AssetCreationRequest& request, const std::filesystem::path& folder, std::string* error);
    std::optional<std::filesystem::path> reserveName(const std::filesystem::path& folder, const std::string& prefix,
                                                     const std::string& extension, std::string* error);
    bool ensureFolder(const std::filesystem::path& folder, std::string* error);
    void rollBack();

    LibraryIndex& index_;
    std::vector<std::filesystem::path> createdFiles_;
    std::vector<std::filesystem::path> createdFolders_;
    std::vector<Written> written_;
};

}  // namespace photos
