/*
 * Collects the photo library's albums for a picker and makes the thumbnails for its cells.
 * gridThumbnails spreads requestGridThumbnail over several threads and relies on each request
 * being answered before it returns, so the pictures are in place once the threads are joined.
 * Nothing is kept between calls.
 */
#include "input/PhotoLibraryBrowsing.h"

#include <algorithm>
#include <atomic>
#include <thread>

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
    // The callback below holds `show` by reference, so it has to run before this method returns.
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

std::vector<graphics::ImagePtr> PhotoLibraryBrowsing::gridThumbnails(const std::vector<photos::AssetPtr>& assets,
                                                                   foundation::Size pointSize) {
    std::vector<graphics::ImagePtr> pictures(assets.size());
    // The shared counter hands each index to one thread only. Each slot of `pictures` therefore
    // has a single writer and needs no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < assets.size(); i = next++)
            if (assets[i]) requestGridThumbnail(*assets[i], pointSize, [&](const graphics::ImagePtr& p) { pictures[i] = p; });
    };
    // hardware_concurrency may answer 0, hence the floor of 1. Three assets on eight cores give
    // three workers: two new threads and the calling one. With no assets, work returns at once.
    size_t workers = std::min<size_t>(assets.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // The threads use this call's locals by reference and must end before it returns.
    for (auto& thread : threads) thread.join();
    return pictures;
}

}  // namespace velta
