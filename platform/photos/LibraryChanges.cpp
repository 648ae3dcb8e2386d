/*
 * Collects the requests of one change block, giving each new item or album its identifier at once.
 * Requests live in deques because adding to the end leaves references handed out earlier valid.
 */
#include "platform/photos/LibraryChanges.h"

#include "platform/photos/LibraryIndex.h"
#include "platform/photos/LocalIdentifier.h"

namespace photos {

AssetCreationRequest& LibraryChanges::creationRequestForAssetFromImage(graphics::ImagePtr image) {
    return assets_.emplace_back(std::move(image), newAssetIdentifier());
}

AssetCreationRequest& LibraryChanges::creationRequestForAssetFromVideo(const std::filesystem::path& file) {
    return assets_.emplace_back(file, newAssetIdentifier());
}

AssetCollectionChangeRequest& LibraryChanges::creationRequestForAssetCollectionWithTitle(const std::string& title) {
    for (auto& r : albums_)
        if (r.title() == title) return r;
    // Rescans first so that a folder made outside the library is found and its album's identifier
    // reused.
    index_.rescan();
    if (auto existing = index_.albumWithFolder(title))
        return albums_.emplace_back(title, existing->localIdentifier, true);
    return albums_.emplace_back(title, newAlbumIdentifier(), true);
}

AssetCollectionChangeRequest* LibraryChanges::changeRequestForAssetCollection(const AssetCollection& album) {
    if (album.isSmartAlbum()) return nullptr;
    // A second call for the same album returns the same request.
    for (auto& r : albums_)
        if (r.placeholderForCreatedAssetCollection().localIdentifier == album.localIdentifier) return &r;
    return &albums_.emplace_back(album.localizedTitle, album.localIdentifier, false);
}

}  // namespace photos
