#pragma once
// What one change block asks of the library. PhotoLibrary::performChanges
// hands one to the block, then carries the requests out together: either
// every file is written and indexed, or nothing is left behind.

#include <deque>
#include <filesystem>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"

namespace photos {

class LibraryIndex;

class LibraryChanges {
public:
    explicit LibraryChanges(LibraryIndex& index) : index_(index) {}

    // A new picture item (written as PNG when it has transparency, else JPEG).
    AssetCreationRequest& creationRequestForAssetFromImage(graphics::ImagePtr image);
    // A new movie item: a copy of the file.
    AssetCreationRequest& creationRequestForAssetFromVideo(const std::filesystem::path& file);
    // A new user album (a folder of that name in Pictures). When the folder
    // already exists its album is used and keeps its identifier.
    AssetCollectionChangeRequest& creationRequestForAssetCollectionWithTitle(const std::string& title);
    // Changes to an existing user album; nullptr for a smart album.
    AssetCollectionChangeRequest* changeRequestForAssetCollection(const AssetCollection& album);

    std::deque<AssetCreationRequest>& assetRequests() { return assets_; }
    std::deque<AssetCollectionChangeRequest>& albumRequests() { return albums_; }

private:
    LibraryIndex& index_;
    std::deque<AssetCreationRequest> assets_;
    std::deque<AssetCollectionChangeRequest> albums_;
};

}  // namespace photos
