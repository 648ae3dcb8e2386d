#include "input/PhotoLibraryBrowsing.h"

#include "platform/foundation/Device.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"

namespace velta {

std::vector<photos::AssetCollectionPtr> PhotoLibraryBrowsing::albumList(
    const std::vector<photos::CollectionSubtype>& smartSubtypes, bool skipEmptyUserAlbums) {
    auto library = photos::PhotoLibrary::shared();
    std::vector<photos::AssetCollectionPtr> albums;
    for (auto subtype : smartSubtypes)
        for (auto& album : library->fetchAssetCollectionsWithType(photos::CollectionType::SmartAlbum, subtype))
            albums.push_back(album);
    for (auto& album : library->fetchAssetCollectionsWithType(photos::CollectionType::Album,
                                                              photos::CollectionSubtype::Any))
        if (!skipEmptyUserAlbums || album->estimatedAssetCount > 0) albums.push_back(album);
    return albums;
}

void PhotoLibraryBrowsing::requestGridThumbnail(const photos::Asset& asset, foundation::Size pointSize,
                                                const std::function<void(const graphics::ImagePtr&)>& show) {
    double scale = foundation::Device::current().scale;
    photos::ImageRequestOptions options;
    options.synchronous = true;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    photos::ImageManager::defaultManager().requestImage(
        asset, {pointSize.width * scale, pointSize.height * scale}, photos::ContentMode::AspectFit, options,
        [&show](graphics::ImagePtr image, const foundation::UserInfo& info) {
            if (!image || !photos::infoString(info, photos::kImageErrorKey).empty() ||
                photos::infoFlag(info, photos::kImageResultIsDegradedKey))
                return;
            show(image);
        });
}

}  // namespace velta
