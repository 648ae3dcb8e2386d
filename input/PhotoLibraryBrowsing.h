#pragma once
// What the library pickers share: the album list they offer and the grid
// thumbnails they show.
//
// Album list: the smart albums of the given subtypes, in that order, each
// listed whether it holds items or not; then the user's own albums in the
// library's order (with `skipEmptyUserAlbums`, only those holding items).
//
// Grid thumbnail: a synchronous request for the cell's pixel size (its
// size in points times the screen scale), aspect fit, fast resize, network
// access allowed; the picture is decoded at that size, never at full size.
// A failed or degraded answer shows nothing, so the cell keeps what it had.
// The thumbnails of a first screenful can be made together: the same
// requests, spread over the processor's cores, answered in item order
// (nullptr where one failed) once all are done.

#include <functional>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"

namespace velta {

class PhotoLibraryBrowsing {
public:
    static std::vector<photos::AssetCollectionPtr> albumList(const std::vector<photos::CollectionSubtype>& smartSubtypes,
                                                             bool skipEmptyUserAlbums);
    static void requestGridThumbnail(const photos::Asset& asset, foundation::Size pointSize,
                                     const std::function<void(const graphics::ImagePtr&)>& show);
    static std::vector<graphics::ImagePtr> gridThumbnails(const std::vector<photos::AssetPtr>& assets,
                                                          foundation::Size pointSize);
};

}  // namespace velta
