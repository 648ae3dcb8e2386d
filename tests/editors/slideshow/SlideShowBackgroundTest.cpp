// The background behind fitted slides: a palette colour shows around every
// slide of the movie, and an unreadable pattern leaves it as it was.

#include <gtest/gtest.h>

#include <fstream>

#include "app/AppDelegate.h"
#include "model/StoragePaths.h"
#include "platform/ui/ProgressHUD.h"
#include "tests/editors/slideshow/SlideshowFixture.h"
#include "tests/share/ExportMovies.h"

namespace velta::slideshowtest {
namespace {

using graphics::Color;

class SlideShowBackgroundTest : public SlideshowTest {
protected:
    void SetUp() override {
        SlideshowTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();  // the built-in packs
    }
    std::shared_ptr<SlideShowViewController> openWithBackgroundPanel() {
        // Wider than tall: fitted into a square slide, bands show above and below.
        auto editor = openEditor({addPhoto("a.jpg", 300, 150, Color::rgba(1, 0, 0)),
                                  addPhoto("b.jpg", 300, 150, Color::rgba(0, 0, 1))},
                                 true, 0);
        if (!editor) return nullptr;
        editor->showOptionsForFeatureAtIndexPath(2);  // Edit
        pass(0.5);
        EXPECT_EQ(editor->arrayEdit.size(), 4u) << "a fitted slideshow offers Background";
        editor->showOptionsForEditAtIndexPath(3);
        pass(0.5);
        EXPECT_TRUE(editor->isPanelShown(editor->viewBackground));
        return editor;
    }
};

TEST_F(SlideShowBackgroundTest, APaletteColourShowsAroundEverySlideOfTheMovie) {
    auto editor = openWithBackgroundPanel();
    ASSERT_TRUE(editor);
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayBackgroundCategory, editor->selectedBackgroundCategory), "COLOR");
    auto palette = AppDelegate::shared()->getAllColor();
    // A clearly coloured entry of the palette (not white, the default).
    size_t row = 0;
    for (size_t i = 0; i < palette.size() && !row; ++i)
        if (palette[i].g > 0.6 && palette[i].r < 0.3 && palette[i].b < 0.3) row = i + 1;
    ASSERT_GT(row, 0u) << "no green in the palette";
    editor->selectBackgroundItem(row);
    pass(0.3);
    EXPECT_EQ(editor->bgColor, palette[row - 1]);
    editor->doneBackgroundClick();
    pass(0.5);
    editor->doneEditClick();
    pass(0.5);
    driver_->tap(editor->btnSave);
    ASSERT_TRUE(waitUntil([&] { return !editor->isWriting() && !ui::ProgressHUD::isVisible(); }, 30));
    for (double second : {1.0, 3.0}) {
        auto frame = sharetest::uprightFrame(movie(), second);
        ASSERT_TRUE(frame) << second;
        EXPECT_TRUE(sharetest::near(sharetest::colorAt(*frame, 0.5, 0.05), palette[row - 1], 0.1)) << "band at " << second;
    }
}

TEST_F(SlideShowBackgroundTest, AnUnreadablePatternLeavesTheBackgroundAsItWas) {
    auto editor = openWithBackgroundPanel();
    ASSERT_TRUE(editor);
    auto basic = PackCategoryStrip::position(editor->arrayBackgroundCategory, "BASIC");
    ASSERT_TRUE(basic);
    editor->selectBackgroundCategory(*basic);
    std::ofstream(StoragePaths::documents() / "BORDER" / "BASIC" / "Main" / "1.png", std::ios::trunc) << "not a picture";
    editor->selectBackgroundItem(0);
    EXPECT_FALSE(editor->patternImage);
    EXPECT_FALSE(editor->indexPathSelectedBackground);
    EXPECT_EQ(editor->bgColor, Color::whiteColor());
    editor->selectBackgroundItem(1);  // a readable one
    EXPECT_TRUE(editor->patternImage);
    EXPECT_FALSE(editor->viewBackgroundSize->isHidden());
}

// The pop-ups of the panels' sliders read the percent from the slider's
// start (its minimum) towards its end; the speed slider reads seconds.
TEST_F(SlideShowBackgroundTest, ThePanelSlidersPopUpPercentAndTheSpeedSliderSeconds) {
    auto editor = openWithBackgroundPanel();
    ASSERT_TRUE(editor);
    struct Case {
        std::shared_ptr<ui::ValueTrackingSlider> slider;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {editor->sliderFilterIntensity, 0.0, "0"},  {editor->sliderFilterIntensity, 0.75, "75"},
        {editor->sliderFilterIntensity, 1.0, "100"}, {editor->sliderBackgroundSize, 0.5, "0"},
        {editor->sliderBackgroundSize, 3.25, "50"},  {editor->sliderBackgroundSize, 6.0, "100"},
        {editor->sliderSpeed, 2.0, "2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider->accessibilityLabel() + " at " + std::to_string(c.value));
        c.slider->setValue(c.value);
        EXPECT_EQ(c.slider->popUpText(), c.text);
    }
}

}  // namespace
}  // namespace velta::slideshowtest
