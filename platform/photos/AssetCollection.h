#pragma once
// An album: one of the smart albums (by subtype) or a user album, which is
// a folder directly inside the library's Pictures folder.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/photos/PhotoTypes.h"

namespace photos {

struct AssetCollection {
    std::string localIdentifier;
    std::string localizedTitle;
    CollectionType type = CollectionType::Album;
    CollectionSubtype subtype = CollectionSubtype::AlbumRegular;
    // The number of items when it was fetched.
    int estimatedAssetCount = 0;
    std::filesystem::path folder;  // user albums only

    bool isSmartAlbum() const { return type == CollectionType::SmartAlbum; }
    bool operator==(const AssetCollection&) const = default;
};

using AssetCollectionPtr = std::shared_ptr<const AssetCollection>;

}  // namespace photos
