// The colour filter of the shown slide: a filter starts from the slide's
// unfiltered picture, row 0 gives it back, and an unreadable lookup
// picture leaves the slide as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/AppDelegate.h"
#include "kit/FilterPackFiles.h"
#include "kit/LookupIntensityFilter.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/editors/slideshow/SlideshowFixture.h"

namespace velta::slideshowtest {
namespace {

using graphics::Color;

// Puts filters on a slide of one plain colour and compares its centre with the same lookup picture
// applied separately through LookupIntensityFilter. The built-in packs must be on disk first,
// since both the editor and looked read them. openWithFilterPanel then reaches the panel by way of
// Edit, and choose picks a category and a row. The slide's originalImage is the fixed starting
// point for every expected colour.
const Color kPhotoColour = Color::rgba(0.2, 0.5, 0.8);

// The largest difference in any one colour channel, with alpha left out. (0.2, 0.5, 0.8) against
// (0.2, 0.48, 0.85) gives 0.05.
double distance(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

// A missing picture gives the clear colour, so it shows as a colour difference and not as a crash.
Color middle(const graphics::ImagePtr& picture) {
    return picture ? picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2) : Color::clear();
}

// The picture's name is the row number, so row 2 of COLOR is FILTER/COLOR/LUT/2.png. Row 0 means
// no filter and is not looked up.
fs::path lookupFile(const std::string& pack, size_t row) {
    return StoragePaths::documents() / "FILTER" / pack / "LUT" / (std::to_string(row) + ".png");
}

// `colour` through filter `row` of `pack` at `intensity`, computed apart.
Color looked(const std::string& pack, size_t row, double intensity, Color colour) {
    auto lut = graphics::ImageCodec::decodeFile(lookupFile(pack, row)).image;
    auto filter = LookupIntensityFilter::initWithImage(lut, intensity);
    EXPECT_TRUE(filter) << pack << " " << row;
    auto out = filter ? filter->imageByFilteringImage(graphics::Image::filled(16, 16, colour)) : nullptr;
    return out ? out->colorAt(8, 8) : Color::clear();
}

class SlideShowFilterTest : public SlideshowTest {
protected:
    void SetUp() override {
        SlideshowTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();  // the built-in packs
    }
    std::shared_ptr<SlideShowViewController> openWithFilterPanel() {
        // Both photos have the same colour, so the plain colour read from slide 0 also serves to
        // check slide 1.
        auto editor = openEditor({addPhoto("a.jpg", 300, 300, kPhotoColour), addPhoto("b.jpg", 300, 300, kPhotoColour)},
                                 true, 0);
        if (!editor) return nullptr;
        editor->showOptionsForFeatureAtIndexPath(2);  // Edit
        pass(0.5);
        editor->showOptionsForEditAtIndexPath(1);  // Filter
        pass(0.5);
        EXPECT_TRUE(editor->isPanelShown(editor->viewFilter));
        return editor;
    }
    void choose(SlideShowViewController& editor, const std::string& pack, size_t row) {
        for (size_t i = 0; i < editor.arrayFilterCategory.size(); ++i)
            if (PackCategoryStrip::nameAt(editor.arrayFilterCategory, i) == pack) editor.selectFilterCategory(i);
        // If no category has this name the helper stops here, before a row of another pack is
        // selected. The assertion leaves only this helper, and the calling test goes on.
        ASSERT_EQ(PackCategoryStrip::nameAt(editor.arrayFilterCategory, editor.selectedFilterCategory), pack);
        editor.selectFilter(row);
        pass(0.3);
    }
};

TEST_F(SlideShowFilterTest, AFilterStartsFromTheUnfilteredPictureAndRowZeroGivesItBack) {
    auto editor = openWithFilterPanel();
    ASSERT_TRUE(editor);
    auto& slide = *editor->arraySlide[0];
    // Read from the loaded picture and not taken from kPhotoColour, because JPEG storage can shift
    // the colour slightly.
    Color plain = middle(slide.originalImage);
    const double intensity = editor->sliderFilterIntensity->value();
    for (size_t row : {2u, 1u}) {  // the second filter replaces the first
        choose(*editor, "COLOR", row);
        // Always computed from the plain colour. A filter laid over the previous filter's result
        // would miss it in the second round.
        Color expected = looked("COLOR", row, intensity, plain);
        // About 5 steps of 255, which leaves room for rounding in the filter.
        EXPECT_LT(distance(middle(slide.displayImage), expected), 0.02) << "row " << row;
    }
    EXPECT_FALSE(editor->sliderFilterIntensity->isHidden());
    EXPECT_LT(distance(middle(slide.originalImage), plain), 1e-6) << "the unfiltered picture stays";
    choose(*editor, "COLOR", 0);
    // Much tighter than for a filter, because row 0 gives back the unfiltered picture without any
    // colour calculation.
    EXPECT_LT(distance(middle(slide.displayImage), plain), 1e-6);
    EXPECT_TRUE(editor->sliderFilterIntensity->isHidden());
    // The other slide was never touched.
    auto other = editor->arraySlide[1]->displayImage;
    if (other) EXPECT_LT(distance(middle(other), plain), 0.02);
}

TEST_F(SlideShowFilterTest, AnUnreadableLookupPictureLeavesTheSlideAsItWas) {
    auto editor = openWithFilterPanel();
    ASSERT_TRUE(editor);
    // A working filter goes first, so that there is a filtered picture and a selected row other
    // than 0 to keep.
    choose(*editor, "COLOR", 2);
    auto before = editor->arraySlide[0]->displayImage;
    ASSERT_TRUE(before);
    std::ofstream(lookupFile("COLOR", 3), std::ios::trunc) << "not a picture";
    choose(*editor, "COLOR", 3);
    // Compares the image pointers: the very same picture must stay, not a newly made one that
    // looks alike.
    EXPECT_EQ(editor->arraySlide[0]->displayImage, before);
    EXPECT_EQ(editor->indexPathSelectedFilter.item, 2);
}

}  // namespace
}  // namespace velta::slideshowtest
