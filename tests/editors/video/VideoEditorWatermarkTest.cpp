// The video editor's watermark driven as a person would: the button on the
// canvas opens the panel in place of the tool menu (controls hidden, title
// "Watermark"), a ready-made row shows black and switches ink on every
// further tap, the button stays in front of the canvas in its corner, Done
// brings the menu back, and Save hands the button's picture and frame to
// the share screen (none for row 0); custom rows ask for the name.

#include <gtest/gtest.h>

#include <memory>

#include "editors/video/VideoEditorViewController.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/kit/WatermarkTestSupport.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using foundation::Rect;
using watermarktest::isBlackInk;
using watermarktest::isWhiteInk;

constexpr size_t kEditorRowWatermark6 = 5;

class VideoEditorWatermarkTest : public videotest::VideoScreenTest {
protected:
    std::shared_ptr<VideoEditorViewController> open() {
        auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        editor->setArrayVideo({movie("clip", 2, 320, 180)}, 0);
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
    void tap(const ui::ButtonPtr& button) {
        driver_->tap(button);
        driver_->advance(1);
    }
    std::shared_ptr<ShareViewController> save(VideoEditorViewController& editor) {
        tap(editor.btnSave);
        auto share = pushedShare();
        nav_->popViewController(false);
        driver_->advance(1);
        return share;
    }
    static void expectInFrontInTheCorner(VideoEditorViewController& editor) {
        ASSERT_FALSE(editor.viewMain->subviews().empty());
        EXPECT_EQ(editor.viewMain->subviews().back(), editor.btnWaterMark) << "in front of the canvas";
        Rect canvas = editor.viewMain->bounds(), button = editor.btnWaterMark->frame();
        EXPECT_DOUBLE_EQ(button.maxX(), canvas.width() - WatermarkPicker::kCornerMargin);
        EXPECT_DOUBLE_EQ(button.maxY(), canvas.height() - WatermarkPicker::kCornerMargin);
    }
};

TEST_F(VideoEditorWatermarkTest, TheCanvasButtonOpensThePanelAndSaveHandsItsPictureAndFrame) {
    auto editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedIndexWatermark, 0u);
    EXPECT_FALSE(editor->btnWaterMark->currentImage()) << "no watermark when the editor opens";
    EXPECT_FALSE(editor->btnWaterMark->isHidden()) << "the button can be found";
    EXPECT_FALSE(editor->isPanelShown(editor->viewWatermark));
    expectInFrontInTheCorner(*editor);

    tap(editor->btnWaterMark);
    ASSERT_TRUE(editor->isPanelShown(editor->viewWatermark));
    EXPECT_EQ(editor->lblTitle->text(), "Watermark");
    for (const auto& control : {editor->btnSave, editor->btnBack, editor->btnHelp}) EXPECT_TRUE(control->isHidden());
    for (bool black : {true, false, true}) {
        watermarktest::tapRow(*driver_, *editor->collectionVwWatermark, kEditorRowWatermark6);
        auto shown = editor->btnWaterMark->currentImage();
        ASSERT_TRUE(shown);
        EXPECT_EQ(isBlackInk(shown), black);
        EXPECT_EQ(isWhiteInk(shown), !black);
        EXPECT_EQ(editor->btnWaterMark->frame().size, shown->size());
    }
    expectInFrontInTheCorner(*editor);
    tap(editor->btnDoneWatermark);
    EXPECT_FALSE(editor->isPanelShown(editor->viewWatermark));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    for (const auto& control : {editor->btnSave, editor->btnBack, editor->btnHelp}) EXPECT_FALSE(control->isHidden());

    // Another canvas shape: the watermark keeps to the corner, in front.
    editor->selectRatio(1);
    driver_->advance(1);
    editor->setupVideoPlayer();
    driver_->advance(0.5);
    expectInFrontInTheCorner(*editor);

    auto share = save(*editor);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->watermarkImage, editor->btnWaterMark->currentImage());
    EXPECT_EQ(share->watermarkFrame, editor->btnWaterMark->frame());
    EXPECT_EQ(share->videoDisplaySize, editor->viewMain->bounds().size);

    // Another tool closes the panel at once; row 0 hands no picture over.
    tap(editor->btnWaterMark);
    editor->showOptionsForFeatureAtIndexPath(0);  // "Size"
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelShown(editor->viewWatermark));
    EXPECT_TRUE(editor->isPanelShown(editor->viewRatio));
    editor->doneRatioClick();
    driver_->advance(1);
    tap(editor->btnWaterMark);
    watermarktest::tapRow(*driver_, *editor->collectionVwWatermark, 0);
    EXPECT_FALSE(editor->btnWaterMark->currentImage());
    tap(editor->btnCancelWatermark);
    EXPECT_FALSE(editor->isPanelShown(editor->viewWatermark));
    share = save(*editor);
    ASSERT_TRUE(share);
    EXPECT_FALSE(share->watermarkImage);
}

TEST_F(VideoEditorWatermarkTest, ACustomRowOnAFreshInstallAsksForTheName) {
    auto editor = open();
    ASSERT_TRUE(editor);
    tap(editor->btnWaterMark);
    watermarktest::checkCustomRows(*driver_, *editor, *nav_, [&] { return editor->btnWaterMark->currentImage(); });
    expectInFrontInTheCorner(*editor);
}

}  // namespace
}  // namespace velta
