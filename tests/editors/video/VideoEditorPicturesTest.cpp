// The pictures the video editor and its layout chooser look up by name, as
// the build wrote them: every menu, alignment, ratio and transition icon
// resolves to a picture with something drawn, and every transition type's
// preview "<icon>.gif" beside the pictures plays several different frames.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoTransitionList.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureCatalogue.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(VELTA_BINARY_DIR) / "resources";

// Share of pixels with any coverage.
double drawnShare(const graphics::Image& picture) {
    size_t drawn = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) drawn += (picture.row(y)[x] >> 24) != 0;
    return double(drawn) / (double(picture.pixelWidth()) * picture.pixelHeight());
}

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.pixelWidth()) * 4) != 0) return false;
    return true;
}

TEST(VideoEditorPicturesTest, EveryIconTheEditorAndChooserNameIsDrawn) {
    graphics::PictureCatalogue catalogue;
    catalogue.addFolder(kResources / "Pictures");
    std::vector<std::string> names = {"EditVideo", "left",     "right", "center",  "top",     "bottom",
                                      "Canvas",    "Background", "Alignment", "Rotate", "Adjust", "filter",
                                      "Music",     "Stickers", "Text",  "Meme",    "addvideo", "play",
                                      "pause",     "newBadgeSmall"};
    for (const auto& row : VideoCanvasRatio::chooserRatio()) names.push_back(row.at("image"));
    for (const auto& item : VideoTransitionList::arrayTransition()) {
        ASSERT_TRUE(item->strEditFeatureImage.has_value());
        names.push_back(*item->strEditFeatureImage);
    }
    for (const auto& name : names) {
        auto picture = catalogue.picture(name, 2);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->isAnimated()) << name;
        EXPECT_GT(drawnShare(*picture), 0.02) << name;
    }
    // The alignment glyphs differ from one another.
    auto left = catalogue.picture("left", 2), right = catalogue.picture("right", 2);
    auto top = catalogue.picture("top", 2), center = catalogue.picture("center", 2);
    EXPECT_FALSE(samePixels(*left, *right));
    EXPECT_FALSE(samePixels(*left, *center));
    EXPECT_FALSE(samePixels(*left, *top));
}

TEST(VideoEditorPicturesTest, EveryTransitionPreviewIsAnAnimatedGIFShowingAChange) {
    for (const auto& item : VideoTransitionList::arrayTransition()) {
        const std::string file = item->strEditFeatureImage.value_or("?") + ".gif";
        SCOPED_TRACE(file);
        auto decoded = graphics::ImageCodec::decodeFile(kResources / file, 2);
        ASSERT_TRUE(decoded) << decoded.error;
        const auto& frames = decoded.image->frames();
        ASSERT_GT(frames.size(), 4u);
        EXPECT_FALSE(samePixels(*frames.front(), *frames.back()));
        EXPECT_GT(drawnShare(*frames.front()), 0.9);
    }
}

}  // namespace
}  // namespace velta
