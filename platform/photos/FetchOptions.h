#pragma once
// How a fetch narrows and orders its items.

#include <optional>

#include "platform/photos/LibraryIndex.h"
#include "platform/photos/PhotoTypes.h"

namespace photos {

struct FetchOptions {
    std::optional<MediaType> mediaType;  // only items of this kind
    SortOrder sort = SortOrder::CreationDateAscending;

    static FetchOptions newestFirst(std::optional<MediaType> type = std::nullopt) {
        return {type, SortOrder::CreationDateDescending};
    }
};

}  // namespace photos
