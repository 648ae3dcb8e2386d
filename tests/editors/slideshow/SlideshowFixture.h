#pragma once
// The slideshow screens over a real temporary photo library of
// plain-coloured JPEG photos (see LibraryScreenTest).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/slideshow/ImageOrderViewController.h"
#include "editors/slideshow/SlideShowViewController.h"
#include "platform/graphics/Color.h"
#include "platform/photos/Asset.h"
#include "tests/kit/LibraryScreenTest.h"

namespace velta::slideshowtest {

namespace fs = std::filesystem;

class SlideshowTest : public kittest::LibraryScreenTest {
protected:
    void SetUp() override;

    photos::AssetPtr addPhoto(const std::string& name, int w, int h, graphics::Color color);
    // Red, green and blue photos, in that order.
    std::vector<photos::AssetPtr> threeColours();

    std::shared_ptr<ImageOrderViewController> openOrder(const std::vector<photos::AssetPtr>& photos);
    // The editor pushed straight, with its slides prepared.
    std::shared_ptr<SlideShowViewController> openEditor(const std::vector<photos::AssetPtr>& photos, bool fit,
                                                        uint64_t format);

    fs::path movie() const;
};

// ffprobe: "codec_name,codec_type" of every stream, one per line.
std::string probeStreams(const fs::path& path);

}  // namespace velta::slideshowtest
