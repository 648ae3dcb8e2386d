// The photo editor's "Color Pop", "Mosaic" and "Eraser" tools open the
// splash screens over full screen, and each saved picture comes back into
// the editor.

#include <gtest/gtest.h>

#include <memory>

#include "kit/InkleDrawingView.h"
#include "tests/editors/photo/PhotoEditorFixture.h"
#include "tools/effects/BlurSplashCreatorViewController.h"
#include "tools/effects/ColorSplashCreatorViewController.h"
#include "tools/effects/ImageEraserViewController.h"

namespace velta::phototest {
namespace {

class PhotoSplashToolsTest : public PhotoEditorTest {
protected:
    void SetUp() override {
        PhotoEditorTest::SetUp();
        auto facts = foundation::Device::current();
        // The facts are a copy, so the changed scale takes effect only once it is set again below.
        // The base set-up runs first so that it cannot overwrite these values.
        facts.scale = 1;
        foundation::Device::set(facts);
        foundation::UserDefaults::standard().setBool(SplashCanvasViewController::kInstructionKey, true);
    }
    template <class Screen>
    std::shared_ptr<Screen> openTool(ImageEditorViewController& editor, const std::string& tool) {
        tapTool(editor, tool);
        driver_->advance(1);
        // The tool's screen may be presented by the editor or by the navigation controller around
        // it, so both are looked at, the editor first.
        auto shown = editor.presentedViewController() ? editor.presentedViewController() : nav_->presentedViewController();
        auto screen = std::dynamic_pointer_cast<Screen>(shown);
        // A plain expectation, because the fatal kind cannot be used in a function that returns a
        // value. On a wrong screen the result is null, and callers must assert on it before use.
        EXPECT_TRUE(screen) << tool;
        if (screen) {
            EXPECT_EQ(screen->modalPresentationStyle(), ui::ModalPresentationStyle::OverFullScreen);
            EXPECT_TRUE(screen->delegate) << tool;
        }
        return screen;
    }
    // Drags along the middle row from 10% to 90% of the width, so the stroke passes through the
    // centre of the picture. The points are converted out of the drawing view's own coordinates
    // because the driver drags on the whole screen.
    void wipeAcross(SplashCanvasViewController& screen) {
        const auto size = screen.drawingView->bounds().size;
        const auto a = screen.drawingView->convertPointTo({size.width * 0.1, size.height / 2}, nullptr);
        const auto b = screen.drawingView->convertPointTo({size.width * 0.9, size.height / 2}, nullptr);
        driver_->drag(a, b);
        driver_->advance(0.5);
    }
    void saveAndReturn(SplashCanvasViewController& screen, ImageEditorViewController& editor) {
        driver_->tap(screen.btnSave);
        driver_->advance(1.5);
        // Checks both possible presenters, matching the lookup in openTool.
        EXPECT_FALSE(editor.presentedViewController() || nav_->presentedViewController());
    }
};

TEST_F(PhotoSplashToolsTest, ColourPopAndMosaicStartFromTheShownPictureAndTheirResultBecomesThePhoto) {
    auto editor = openEditor(gradientPhoto(1600, 1200));
    ASSERT_TRUE(editor);
    auto pop = openTool<ColorSplashCreatorViewController>(*editor, "Color Pop");
    ASSERT_TRUE(pop);
    // The 1600 by 1200 photo is over this limit, so the splash screen must have received a reduced
    // picture.
    EXPECT_LE(std::max(pop->originalImage->size().width, pop->originalImage->size().height), 1024);
    saveAndReturn(*pop, *editor);
    ASSERT_TRUE(editor->mainImage);
    // Nothing wiped: the photo is now the grey copy.
    const auto centre = editor->mainImage->colorAt(editor->mainImage->pixelWidth() / 2, editor->mainImage->pixelHeight() / 2);
    EXPECT_NEAR(centre.r, centre.g, 0.02);
    EXPECT_NEAR(centre.g, centre.b, 0.02);

    // Holding the old picture keeps it alive, so the new one cannot reuse its address and the
    // pointer comparison below stays meaningful.
    auto grey = editor->mainImage;
    auto mosaic = openTool<BlurSplashCreatorViewController>(*editor, "Mosaic");
    ASSERT_TRUE(mosaic);
    wipeAcross(*mosaic);
    saveAndReturn(*mosaic, *editor);
    EXPECT_NE(editor->mainImage, grey);
    EXPECT_EQ(editor->mainImage->size(), mosaic->originalImage->size());
}

TEST_F(PhotoSplashToolsTest, TheEraserStartsFromTheWorkingCopyAndItsPictureReplacesIt) {
    auto editor = openEditor(gradientPhoto(800, 600));
    ASSERT_TRUE(editor);
    auto loaded = editor->mainImage;
    auto eraser = openTool<ImageEraserViewController>(*editor, "Eraser");
    ASSERT_TRUE(eraser);
    // The eraser works on subImage, whereas the two tools above deliver their result into
    // mainImage.
    EXPECT_EQ(eraser->originalImage->size(), editor->subImage->size());
    wipeAcross(*eraser);
    saveAndReturn(*eraser, *editor);
    ASSERT_TRUE(editor->subImage);
    const auto& sub = *editor->subImage;
    EXPECT_EQ(sub.colorAt(sub.pixelWidth() / 2, sub.pixelHeight() / 2).a, 0) << "wiped across the middle";
    // An eighth of the way down is well above the horizontal stroke, so this pixel must still be
    // opaque. Together with the centre pixel it shows that only the wiped part was cleared.
    EXPECT_EQ(sub.colorAt(sub.pixelWidth() / 2, sub.pixelHeight() / 8).a, 1);
    EXPECT_EQ(editor->mainImage, loaded) << "the loaded photo stays";
}

}  // namespace
}  // namespace velta::phototest
