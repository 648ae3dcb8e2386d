#pragma once
// Saving a picture or a movie as a new item of a user album of the photo
// library, making the album when there is none of that title.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"

namespace velta {

class AlbumSaver {
public:
    using Media = std::variant<graphics::ImagePtr, std::filesystem::path>;
    // The saved file, the new item's local identifier and the item; three
    // empty values when nothing was saved. Runs on the main queue.
    using Completion = std::function<void(std::optional<std::filesystem::path> file,
                                          const std::string& localIdentifier, photos::AssetPtr asset)>;

    static void saveMedia(const Media& media, const std::string& album, Completion completion);
    // The first user album of that title (at once), else a new one (its
    // identifier once made; "" when it could not be made).
    static void createAlbumIfNotAvailable(const std::string& title,
                                          std::function<void(const std::string& localIdentifier)> completion);
};

}  // namespace velta
