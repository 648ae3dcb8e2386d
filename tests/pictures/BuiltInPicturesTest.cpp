#include "resources/pictures/BuiltInPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/graphics/PictureCatalogue.h"

using namespace pictures;

namespace {

// Share of pixels that are not fully transparent.
double coverage(const graphics::Image& img) {
    size_t covered = 0;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) covered += (img.row(y)[x] >> 24) != 0;
    return double(covered) / (double(img.pixelWidth()) * img.pixelHeight());
}

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.pixelWidth()) * 4) != 0) return false;
    return true;
}

}  // namespace

TEST(BuiltInPictures, TheScreensNamesAreAllThere) {
    std::set<std::string> known;
    for (const auto& s : builtInPictures()) EXPECT_TRUE(known.insert(s.name).second) << "twice: " << s.name;
    std::vector<std::string> wanted = {
        "stickerDelete", "stickerDuplicate", "stickerFav", "stickerResize", "StickerFlipV", "StickerFlipH",
        "stickerEraser", "sticker_close", "sticker_resize", "tabProject", "tabDesign", "tabHome", "tabStore",
        "tabUser", "UserThumb", "TavorinThumb", "Download", "None", "ColorPicker", "ColorBackground",
        "addvideo", "exportplay", "exportRestart", "play", "pause", "ratio_original", "iPhoneWallpaper",
        "ratio_fbCover", "ratio_1x1", "ratio_4x5", "ratio_4x3", "ratio_2x1", "ratio_2x3", "ratio_16x9",
        "ratio_5x4", "ratio_3x4", "ratio_1x2", "ratio_3x2", "ratio_9x16", "ratio_5x7", "ratio_7x5",
        "ratio_3x5", "ratio_5x3", "ratio_10x16", "ratio_16x10", "ratio_9x21", "ratio_21x9"};
    for (int i = 1; i <= 19; ++i) wanted.push_back("BrushType" + std::to_string(i));
    // The more-tools tiles, the store's "More" tile and the window's icons.
    for (const char* name : {"nhCamera", "nhEdit Crop", "nhFreestyle", "nhBgErase", "nhSlideShow", "nhGridsTool",
                             "nhRetouch", "nhMirror", "nhCutout", "nhMultiEdit", "nhScheduler", "nhPattern", "nhTrim",
                             "nhCrop", "nhSpeed", "nhAdd Music", "View More", "AppIcon", "AppIcon1", "AppIcon2",
                             "AppIcon3"})
        wanted.push_back(name);
    // The background panels' category tiles, search item and stock photos.
    for (const char* name : {"BlurBackground", "PolkaBackground", "UnsplashBackground", "StoreThumb", "Search"})
        wanted.push_back(name);
    for (int i = 1; i <= 9; ++i) wanted.push_back("PhotoBg" + std::to_string(i));
    for (const auto& name : wanted) EXPECT_TRUE(known.count(name)) << name;
    EXPECT_FALSE(known.count("BrushType20"));  // the drawing screen asks for 19
    EXPECT_EQ(brushPictures().size(), 19u);
    EXPECT_EQ(ratioIcons().size(), 22u);  // the twenty presets, the photo's own, wallpaper and cover
}

// Every picture as the build wrote it, read back by name through a catalogue.
TEST(BuiltInPictures, EveryNameResolvesFromTheBuiltFolder) {
    graphics::PictureCatalogue catalogue;
    catalogue.addFolder(VELTA_PICTURES_DIR);
    for (const auto& spec : builtInPictures()) {
        graphics::ImagePtr img = catalogue.picture(spec.name);
        ASSERT_TRUE(img) << spec.name;
        EXPECT_EQ(img->size(), spec.size) << spec.name;
        EXPECT_EQ(img->pixelWidth(), int(spec.size.width * 2)) << spec.name;
        EXPECT_GT(coverage(*img), 0.02) << spec.name;
        if (spec.frames > 1) {
            ASSERT_TRUE(img->isAnimated()) << spec.name;
            EXPECT_EQ(img->frames().size(), size_t(spec.frames)) << spec.name;
            EXPECT_FALSE(samePixels(*img->frames()[0], *img->frames()[spec.frames / 2])) << spec.name;
            EXPECT_NEAR(img->delays()[0], spec.delay, 0.005) << spec.name;
        } else {
            EXPECT_FALSE(img->isAnimated()) << spec.name;
        }
    }
    graphics::ImagePtr withExtension = catalogue.picture("Download.gif");
    ASSERT_TRUE(withExtension);
    EXPECT_TRUE(withExtension->isAnimated());
}

// A painter copied by mistake into two entries would show the same stamp
// or the same ratio twice.
TEST(BuiltInPictures, BrushesAndRatioIconsAreAllDifferent) {
    for (const auto& group : {brushPictures(), ratioIcons(), handleIcons(), tabIcons()}) {
        std::vector<graphics::ImagePtr> drawn;
        for (const auto& spec : group) drawn.push_back(render(spec, 1));
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                // The two close and resize handles of labels and layers are meant to match.
                if (group[i].name.starts_with("sticker_") || group[j].name.starts_with("sticker_")) continue;
                EXPECT_FALSE(samePixels(*drawn[i], *drawn[j])) << group[i].name << " and " << group[j].name;
            }
    }
}

namespace {

const PictureSpec* specNamed(const std::string& name) {
    for (const auto& spec : builtInPictures())
        if (spec.name == name) return &spec;
    return nullptr;
}

// True when every covered pixel is white (premultiplied: each channel as
// high as its alpha).
bool whiteOnly(const graphics::Image& img) {
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) {
            const uint32_t p = img.row(y)[x];
            const int a = int(p >> 24);
            for (int shift : {16, 8, 0})
                if (int((p >> shift) & 0xff) + 2 < a) return false;
        }
    return true;
}

}  // namespace

// The home screens' tiles lay these over their own colour and the retouch
// strip shows its icons untinted over its dark panel: dark ink would vanish.
TEST(BuiltInPictures, PicturesShownUntintedOverColourAreWhite) {
    for (const char* name : {"9Cut", "Beauty", "Mirror", "MultiEdit", "CutBold", "PatternHome", "Scheduler", "Trim",
                             "VideoSpeed", "Ridud Uvudar", "Video Editor", "SubCollage", "SubSelfie", "BgRemove",
                             "SubSlideShow", "SubTools", "beautySmooth", "beautyAcne", "beautyTeeth", "beautyEye",
                             "beautyMouth", "beautyHight", "Search"}) {
        const PictureSpec* spec = specNamed(name);
        ASSERT_TRUE(spec) << name;
        auto img = render(*spec, 2);
        ASSERT_TRUE(img) << name;
        EXPECT_GT(coverage(*img), 0.02) << name;
        EXPECT_TRUE(whiteOnly(*img)) << name;
    }
    // The template ink, for contrast: the check tells ink from white.
    const PictureSpec* ink = specNamed("HFilp");
    ASSERT_TRUE(ink);
    EXPECT_FALSE(whiteOnly(*render(*ink, 2)));
}

// The cut-out creator's strip: every shape its masks name, each its own.
TEST(BuiltInPictures, CutoutShapesAreAllThereAndAllDifferent) {
    std::vector<std::string> names = {"free hand cut", "NewClipping12", "NewClipping3", "NewClipping13",
                                      "NewClipping4",  "NewClipping6",  "NewClipping7", "NewClipping8",
                                      "NewClipping9"};
    for (int i = 1; i <= 5; ++i) names.push_back("Clipping" + std::to_string(i));
    std::vector<graphics::ImagePtr> drawn;
    for (const auto& name : names) {
        const PictureSpec* spec = specNamed(name);
        ASSERT_TRUE(spec) << name;
        drawn.push_back(render(*spec, 2));
        ASSERT_TRUE(drawn.back()) << name;
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(samePixels(*drawn[i], *drawn[j])) << names[i] << " and " << names[j];
}
