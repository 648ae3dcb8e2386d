// The photo editor's watermark panel: every opening starts without a
// watermark; a built-in row shows black, a second tap turns it white, and
// row 0 takes it off the canvas and the rendered picture; a custom row
// without a stored name opens the alert, whose Done waits for a letter and
// stores the name with its three rendered pictures for every editor.

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

class PhotoWatermarkTest : public PhotoEditorTest {
protected:
    void tapRow(ImageEditorViewController& editor, const std::string& label) {
        for (size_t i = 0; i < editor.arrayWatermark.size(); ++i) {
            bool custom = label.rfind("Custom Watermark ", 0) == 0 && label.back() - '0' == int(i);
            if (editor.arrayWatermark[i] == label || custom)
                editor.collectionVwWatermark->scrollToItem({0, int(i)}, ui::ScrollPositionCenteredHorizontally, false);
        }
        driver_->settle();
        tapIn(editor.viewWatermark, label);
    }
    // The alert the editor presented (over its navigation stack).
    std::shared_ptr<ui::AlertController> alertShown(ImageEditorViewController& editor) {
        auto shown = editor.presentedViewController() ? editor.presentedViewController() : nav_->presentedViewController();
        return std::dynamic_pointer_cast<ui::AlertController>(shown);
    }
    // The mean colour of the opaque pixels of a picture.
    static graphics::Color inkOf(const graphics::ImagePtr& picture) {
        double r = 0, g = 0, b = 0, n = 0;
        for (int y = 0; y < picture->pixelHeight(); ++y)
            for (int x = 0; x < picture->pixelWidth(); ++x) {
                auto c = picture->colorAt(x, y);
                if (c.a < 0.9) continue;
                r += c.r, g += c.g, b += c.b, ++n;
            }
        return n > 0 ? graphics::Color::rgba(r / n, g / n, b / n) : graphics::Color::clear();
    }
    // The canvas, drawn as the render draws it, around the watermark's place.
    graphics::ImagePtr renderedCorner(ImageEditorViewController& editor) {
        auto frame = editor.btnWaterMark->frame();
        return ui::snapshot(*editor.viewMain, frame, 1);
    }
};

TEST_F(PhotoWatermarkTest, BuiltInRowsSwitchColourOnASecondTapAndRowZeroRemovesIt) {
    foundation::UserDefaults::standard().setInteger("WatermarkPhotoIndex", 6);
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedIndexWatermark, 0u);
    EXPECT_TRUE(editor->btnWaterMark->isHidden());
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatermarkPhotoIndex"), 0);

    tapTool(*editor, "Watermark");
    ASSERT_TRUE(editor->isPanelShown(editor->viewWatermark));
    EXPECT_EQ(editor->lblTitle->text(), "Watermark");
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("WatermarkImageEditor"));
    struct Tap {
        const char* row;
        bool white;
    };
    const Tap taps[] = {{"Watermark12", false}, {"Watermark12", true}, {"Watermark12", false}, {"Watermark6", false},
                        {"Watermark6", true}, {"Watermark6", false}};
    for (const auto& tap : taps) {
        tapRow(*editor, tap.row);
        ASSERT_FALSE(editor->btnWaterMark->isHidden()) << tap.row;
        auto ink = inkOf(editor->btnWaterMark->currentImage());
        EXPECT_EQ(ink.r > 0.9, tap.white) << tap.row;
        EXPECT_EQ(ink.r < 0.1, !tap.white) << tap.row;
    }
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatermarkPhotoIndex"), 5);
    // It keeps to the canvas's bottom right corner when the canvas changes its shape.
    auto canvas = editor->viewMain->frame();
    editor->viewMain->setFrame({canvas.origin.x, canvas.origin.y, canvas.width() - 60, canvas.height() - 40});
    EXPECT_DOUBLE_EQ(editor->btnWaterMark->frame().maxX(), canvas.width() - 60 - 8);
    EXPECT_DOUBLE_EQ(editor->btnWaterMark->frame().maxY(), canvas.height() - 40 - 8);
    editor->viewMain->setFrame(canvas);
    // The watermark is in the rendered picture until row 0 takes it away.
    auto with = renderedCorner(*editor);
    tapRow(*editor, "NoneWithoutMargin");
    EXPECT_TRUE(editor->btnWaterMark->isHidden());
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatermarkPhotoIndex"), 0);
    auto without = renderedCorner(*editor);
    ASSERT_TRUE(with && without);
    EXPECT_GT(comparePictures(*with, *without).max, 100) << "the black watermark was in the render";
    tapIn(editor->viewWatermark, "Done");
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->isPanelShown(editor->viewWatermark));
}

TEST_F(PhotoWatermarkTest, ACustomRowAsksForTheNameAndStoresItsThreePictures) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Watermark");
    tapRow(*editor, "Custom Watermark 2");
    auto alert = alertShown(*editor);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Custom Watermark");
    EXPECT_EQ(alert->message(), "Enter your name for custom watermark.");
    ASSERT_EQ(alert->actions().size(), 2u);
    auto done = alert->actions()[1];
    EXPECT_EQ(done->title(), "Done");
    EXPECT_FALSE(done->isEnabled());
    ASSERT_EQ(alert->textFields().size(), 1u);
    auto field = alert->textFields()[0];
    EXPECT_EQ(field->placeholder(), "Enter text for watermark");
    EXPECT_TRUE(editor->btnWaterMark->isHidden()) << "the canvas is unchanged";

    field->becomeFirstResponder();
    driver_->typeText("Ann");
    EXPECT_TRUE(done->isEnabled());
    driver_->tap(alert->buttonFor(*done));
    driver_->advance(1);
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("CustomWatermarkText"), "Ann");
    for (const char* key : {"CustomWatermark", "CustomWatermark2", "CustomWatermark3"})
        EXPECT_TRUE(defaults.dataForKey(key)) << key;
    EXPECT_EQ(defaults.integerForKey("WatermarkPhotoIndex"), 2);
    EXPECT_FALSE(editor->btnWaterMark->isHidden());

    // Two lines stand taller than the name alone; the bar form is wider.
    auto alone = ImageEditorViewController::generateWatermarkFromText("Ann");
    auto over = ImageEditorViewController::generateWatermarkFromText("Ann\nRIDUD UVUDAR");
    auto beside = ImageEditorViewController::generateWatermarkFromText("Ann | RIDUD UVUDAR");
    ASSERT_TRUE(alone && over && beside);
    EXPECT_GT(over->size().height, alone->size().height * 1.5);
    EXPECT_GT(beside->size().width, over->size().width);
    EXPECT_NEAR(beside->size().height, over->size().height / 2, over->size().height / 4);

    // The stored row now shows at once, and the alert opens again with the name.
    tapRow(*editor, "Custom Watermark 1");
    EXPECT_FALSE(alertShown(*editor));
    tapRow(*editor, "Custom Watermark 1");  // the highlighted row: only the colour switches
    EXPECT_FALSE(alertShown(*editor));
    // A long press on another custom row opens the alert for it.
    editor->collectionVwWatermark->scrollToItem({0, 3}, ui::ScrollPositionCenteredHorizontally, false);
    driver_->settle();
    driver_->longPress(driver_->centerOf(editor->collectionVwWatermark->cellForItem({0, 3})), 0.5);
    driver_->advance(1);
    alert = alertShown(*editor);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->textFields()[0]->text(), "Ann");
    EXPECT_TRUE(alert->actions()[1]->isEnabled());
    driver_->tap(alert->buttonFor(*alert->actions()[0]));  // Cancel leaves everything
    driver_->advance(1);
    EXPECT_EQ(defaults.stringForKey("CustomWatermarkText"), "Ann");
}

}  // namespace
}  // namespace velta::phototest
