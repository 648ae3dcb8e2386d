// The photo editor's canvas shapes and frames by finger: a shape chosen in
// the "Size" panel re-lays the canvas and is remembered under "Layout",
// the title bar's toggle switches to the photo's own shape and back, a
// stored row outside the list starts on the square, a frame chosen in the
// "Frame" panel is drawn around the photo, and a draft brings the shape,
// the frame, the turned photo and its shadow back.

#include <cmath>

#include "editors/photo/PhotoCanvasRatio.h"
#include "model/DraftArchive.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

class PhotoRatioFrameTest : public PhotoEditorTest {
protected:
    int64_t storedLayout() { return foundation::UserDefaults::standard().integerForKey("Layout"); }
    double canvasRatio(const ImageEditorViewController& editor) {
        auto bounds = editor.viewMain->bounds();
        return bounds.width() / bounds.height();
    }
    // The photo view fitted and centred in the canvas with no turn.
    void expectPhotoFitted(const ImageEditorViewController& editor, const std::string& what) {
        auto canvas = editor.viewMain->bounds();
        auto frame = editor.mainImageView->frame();
        EXPECT_TRUE(editor.mainImageView->transform().isIdentity()) << what;
        EXPECT_NEAR(frame.midX(), canvas.midX(), 0.01) << what;
        EXPECT_NEAR(frame.midY(), canvas.midY(), 0.01) << what;
        // Fitted: one side spans the canvas (the view is rounded up and a point larger).
        EXPECT_TRUE(std::fabs(frame.width() - canvas.width()) <= 2.01 || std::fabs(frame.height() - canvas.height()) <= 2.01)
            << what << ": the photo " << frame.width() << " x " << frame.height() << " in " << canvas.width() << " x "
            << canvas.height();
    }
};

TEST_F(PhotoRatioFrameTest, ChoosingAShapeRelaysTheCanvasAndRemembersIt) {
    foundation::UserDefaults::standard().setInteger("Layout", 0);
    auto editor = openEditor(gradientPhoto(1000, 1000));
    ASSERT_TRUE(editor);
    EXPECT_NEAR(canvasRatio(*editor), 1, 1e-3);
    tapTool(*editor, "Size");
    ASSERT_TRUE(editor->isPanelShown(editor->viewRatio));

    struct Case {
        const char* name;
        size_t row;
        double ratio;
    } cases[] = {{"Story", 3, 0.5625}, {"4:5", 4, 0.8}, {"Cover", 8, 2.7015873016}, {"No Frame", 1, 1.0}};
    for (const auto& c : cases) {
        // A turn and a drag of the photo are undone by every change of shape.
        editor->mainImageView->setTransform(foundation::AffineTransform::rotation(0.4));
        editor->mainImageView->setCenter({10, 10});
        editor->collectionVwRatio->scrollToItem({0, int(c.row)}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        tapIn(editor->viewRatio, c.name);
        EXPECT_EQ(editor->selectedRatio, c.row) << c.name;
        EXPECT_EQ(storedLayout(), int64_t(c.row)) << c.name;
        EXPECT_NEAR(canvasRatio(*editor), c.ratio, 2e-3) << c.name;
        EXPECT_EQ(editor->btnResizeMainView->isSelected(), c.row == 1) << c.name;
        expectPhotoFitted(*editor, c.name);
    }
    // "Cover" on a square photo: the photo view is the canvas height plus a point each way.
    editor->selectRatio(8);
    driver_->advance(1);
    double h = editor->viewMain->bounds().height();
    EXPECT_NEAR(editor->mainImageView->frame().width(), std::ceil(float(h)) + 1, 0.01);
    EXPECT_NEAR(editor->mainImageView->frame().height(), std::ceil(float(h)) + 1, 0.01);

    tapIn(editor->viewRatio, "Done");
    EXPECT_FALSE(editor->isPanelShown(editor->viewRatio));
    EXPECT_FALSE(editor->btnSave->isHidden());
}

TEST_F(PhotoRatioFrameTest, AShapeChangePutsTheMemeCaptionsBackOverTheCanvasEdges) {
    foundation::UserDefaults::standard().setInteger("Layout", 0);
    auto editor = openEditor(gradientPhoto(800, 600));
    ASSERT_TRUE(editor);
    editor->addNewMemeTop();
    editor->addNewMemeBottom();
    driver_->advance(1);
    for (const char* shape : {"Story", "16:9"}) {
        tapTool(*editor, "Size");
        size_t row = 0;
        while (PhotoCanvasRatio::arrayRatio()[row].at("name") != shape) ++row;
        editor->collectionVwRatio->scrollToItem({0, int(row)}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        tapIn(editor->viewRatio, shape);
        tapIn(editor->viewRatio, "Done");
        auto canvas = editor->viewMain->bounds();
        auto top = editor->viewMain->viewWithTag(ImageEditorViewController::kTopMemeTag);
        auto bottom = editor->viewMain->viewWithTag(ImageEditorViewController::kBottomMemeTag);
        ASSERT_TRUE(top && bottom) << shape;
        EXPECT_NEAR(top->frame().minY(), -25, 0.01) << shape;
        EXPECT_NEAR(top->center().x, canvas.midX(), 0.01) << shape;
        EXPECT_NEAR(bottom->frame().maxY(), canvas.height() + 25, 0.01) << shape;
        EXPECT_NEAR(bottom->center().x, canvas.midX(), 0.01) << shape;
    }
}

TEST_F(PhotoRatioFrameTest, TheToggleSwitchesToTheOwnShapeAndBack) {
    foundation::UserDefaults::standard().setInteger("Layout", 3);
    auto editor = openEditor(gradientPhoto(800, 600));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedRatio, 3u);
    EXPECT_FALSE(editor->btnResizeMainView->isSelected());

    driver_->tap(editor->btnResizeMainView);
    driver_->advance(1);
    EXPECT_EQ(editor->selectedRatio, 1u);
    EXPECT_TRUE(editor->btnResizeMainView->isSelected());
    EXPECT_EQ(storedLayout(), 1);
    EXPECT_NEAR(canvasRatio(*editor), 800.0 / 600, 2e-3);
    EXPECT_EQ(editor->mainImageView->frame(), editor->viewMain->bounds());
    // The size slider has nothing to do at the photo's own shape.
    tapTool(*editor, "Rotate");
    EXPECT_TRUE(editor->viewAdjustSlider->isHidden());
    tapIn(editor->viewAdjust, "Done");

    driver_->tap(editor->btnResizeMainView);
    driver_->advance(1);
    EXPECT_EQ(editor->selectedRatio, 3u);
    EXPECT_FALSE(editor->btnResizeMainView->isSelected());
    EXPECT_EQ(storedLayout(), 3);
    EXPECT_NEAR(canvasRatio(*editor), 0.5625, 2e-3);
}

TEST_F(PhotoRatioFrameTest, StartingOnTheOwnShapeTheToggleGoesToTheSquare) {
    auto photo = gradientPhoto(800, 600);
    auto editor = ui::ScreenFactory::instantiate("Image", "ImageEditorViewController");
    auto image = std::dynamic_pointer_cast<ImageEditorViewController>(editor);
    ASSERT_TRUE(image);
    image->image = photo;
    image->isFreePhotoEditing = true;
    nav_->pushViewController(image, true);
    driver_->advance(1);
    EXPECT_EQ(image->selectedRatio, 1u);
    EXPECT_TRUE(image->btnResizeMainView->isSelected());
    driver_->tap(image->btnResizeMainView);
    driver_->advance(1);
    EXPECT_EQ(image->selectedRatio, 0u);
    EXPECT_NEAR(canvasRatio(*image), 1, 1e-3);
}

// A "Layout" value outside the 22 rows (a damaged or foreign defaults
// file) starts on the square instead of reading past the list.
TEST_F(PhotoRatioFrameTest, AStoredLayoutOutsideTheListStartsOnTheSquare) {
    for (int64_t stored : {int64_t(22), int64_t(1000), int64_t(-1)}) {
        foundation::UserDefaults::standard().setInteger("Layout", stored);
        auto editor = openEditor(gradientPhoto(800, 600));
        ASSERT_TRUE(editor) << stored;
        EXPECT_EQ(editor->selectedRatio, 0u) << stored;
        EXPECT_NEAR(canvasRatio(*editor), 1, 1e-3) << stored;
        tapTool(*editor, "Size");
        tapIn(editor->viewRatio, "Done");
        nav_->popViewController(false);
        driver_->advance(1);
    }
}

TEST_F(PhotoRatioFrameTest, AFrameIsDrawnAroundThePhotoAndNoneRemovesIt) {
    auto editor = openEditor(gradientPhoto(800, 600));
    ASSERT_TRUE(editor);
    auto plain = shownPicture(*editor);
    tapTool(*editor, "Frame");
    ASSERT_TRUE(editor->isPanelShown(editor->viewFrame));
    tapIn(editor->viewFrame, "F3");
    EXPECT_EQ(editor->selectedIndexFrame, 3);
    auto framed = shownPicture(*editor);
    ASSERT_TRUE(framed);
    EXPECT_GT(framed->pixelWidth(), plain->pixelWidth()) << "no frame around the photo";
    EXPECT_GT(framed->pixelHeight(), plain->pixelHeight());

    tapIn(editor->viewFrame, "None");
    EXPECT_EQ(editor->selectedIndexFrame, 0);
    EXPECT_EQ(shownPicture(*editor)->pixelWidth(), plain->pixelWidth());
    EXPECT_EQ(comparePictures(*shownPicture(*editor), *plain).max, 0);
    tapIn(editor->viewFrame, "Done");
    EXPECT_FALSE(editor->isPanelShown(editor->viewFrame));
}

TEST_F(PhotoRatioFrameTest, ADraftBringsBackTheShapeFrameTurnAndShadow) {
    foundation::UserDefaults::standard().setInteger("Layout", 0);
    auto editor = openEditor(gradientPhoto(800, 600));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Size");
    tapIn(editor->viewRatio, "Story");
    tapIn(editor->viewRatio, "Done");
    tapTool(*editor, "Frame");
    tapIn(editor->viewFrame, "F3");
    tapIn(editor->viewFrame, "Done");
    tapTool(*editor, "Rotate");
    tapIn(editor->viewAdjust, "Rotate");
    tapIn(editor->viewAdjust, "Shadow");
    tapIn(editor->viewAdjust, "Done");
    auto turned = editor->subImage;
    editor->isSave = true;
    ASSERT_TRUE(editor->saveCurrentState());
    auto saved = editor->draft;
    ASSERT_TRUE(saved);
    nav_->popViewController(false);
    driver_->advance(1);

    // Another shape was chosen since: the draft's own shape wins.
    foundation::UserDefaults::standard().setInteger("Layout", 5);
    auto list = DraftArchive::loadDrafts();
    ASSERT_TRUE(list && list->size() == 1);
    auto reopened = openEditor(nullptr, (*list)[0]);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->selectedRatio, 3u);
    EXPECT_NEAR(canvasRatio(*reopened), 0.5625, 2e-3);
    EXPECT_EQ(reopened->selectedIndexFrame, 3);
    EXPECT_NEAR(reopened->mainImageView->shadow().opacity, 0.8, 1e-9);
    ASSERT_TRUE(reopened->subImage);
    EXPECT_EQ(reopened->subImage->pixelWidth(), 600);
    EXPECT_EQ(reopened->subImage->pixelHeight(), 800);
    EXPECT_LT(comparePictures(*reopened->subImage, *turned).mean, 1);
    EXPECT_GT(shownPicture(*reopened)->pixelWidth(), 600) << "the frame is not drawn on reopen";
}

}  // namespace
}  // namespace velta::phototest
