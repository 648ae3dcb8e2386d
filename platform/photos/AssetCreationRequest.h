#pragma once
// One new item asked for inside a change block: a picture to be written as
// a file, or a movie file to be copied into the library.

#include <filesystem>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/photos/ObjectPlaceholder.h"

namespace photos {

class AssetCreationRequest {
public:
    AssetCreationRequest(graphics::ImagePtr image, std::string identifier)
        : image_(std::move(image)), identifier_(std::move(identifier)) {}
    AssetCreationRequest(std::filesystem::path movieFile, std::string identifier)
        : movieFile_(std::move(movieFile)), identifier_(std::move(identifier)) {}

    // The identifier the item will have once the change has completed.
    ObjectPlaceholder placeholderForCreatedAsset() const { return {identifier_}; }

    const graphics::ImagePtr& image() const { return image_; }
    const std::filesystem::path& movieFile() const { return movieFile_; }
    bool isMovie() const { return !image_; }

private:
    graphics::ImagePtr image_;
    std::filesystem::path movieFile_;
    std::string identifier_;
};

}  // namespace photos
