// The photo editor as a finger drives it: it opens on the photo at its
// working size, Filter and Adjust change the shown picture, Save hands a
// picture of the imageQuality size to the share screen, and every tool of
// the strip runs with nothing selected.

#include "editors/photo/PhotoFilterCategories.h"
#include "input/VisionView.h"
#include "editors/photo/FocusCircleView.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/GridView.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ProgressHUD.h"
#include "share/ShareViewController.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, OpensOnTheUprightPhotoAtItsWorkingSize) {
    // 3000 x 2000 pixels stored sideways (EXIF 6): upright it is 2000 x 3000,
    // longer than the screen's 844 x 3 = 2532 pixels.
    auto photo = gradientPhoto(3000, 2000);
    // Only the tag changes; the pixels stay 3000 wide and 2000 high, so the editor has to turn
    // them itself.
    photo->setOrientation(graphics::Orientation::Right);
    auto editor = openEditor(photo);
    ASSERT_TRUE(editor);
    EXPECT_EQ(nav_->topViewController(), editor);
    ASSERT_TRUE(editor->subImage && editor->mainImage);
    EXPECT_NE(editor->subImage, editor->mainImage);  // two separate copies
    EXPECT_EQ(editor->subImage->orientation(), graphics::Orientation::Up);
    EXPECT_EQ(editor->subImage->scale(), 1);
    EXPECT_EQ(editor->subImage->pixelHeight(), 2532);
    // The long side shrinks from 3000 to 2532, a factor of 0.844, and 2000 * 0.844 = 1688; one
    // pixel is allowed for rounding.
    EXPECT_NEAR(editor->subImage->pixelWidth(), 1688, 1);
    // The photo is shown fitted into the canvas, and the menu is the default one.
    ASSERT_TRUE(shownPicture(*editor));
    EXPECT_EQ(shownPicture(*editor)->pixelHeight(), 2532);
    EXPECT_NEAR(editor->mainImageSize.width / editor->mainImageSize.height, 2.0 / 3.0, 0.01);
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_EQ(editor->arrayEditFeatures.size(), 22u);
    EXPECT_TRUE(editor->btnOriginal->isHidden());
    EXPECT_FALSE(editor->isPanelShown(editor->viewEdit));
}

TEST_F(PhotoEditorTest, AScreenOpenedWithoutAPhotoShowsASamplePicture) {
    auto editor = openEditor(nullptr);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->subImage);
    EXPECT_GT(editor->subImage->pixelWidth(), 0);
    EXPECT_TRUE(shownPicture(*editor));
}

TEST_F(PhotoEditorTest, FilterThenAdjustChangeTheShownPicture) {
    auto editor = openEditor(gradientPhoto(600, 400));
    ASSERT_TRUE(editor);
    auto plain = shownPicture(*editor);
    ASSERT_TRUE(plain);

    tapTool(*editor, "Filter");
    EXPECT_TRUE(editor->isPanelShown(editor->viewFilter));
    EXPECT_EQ(editor->lblTitle->text(), "Filter");
    EXPECT_TRUE(editor->btnSave->isHidden());
    // Guards the index used on the next line.
    ASSERT_LT(editor->selectedFilterCategory, editor->arrayFilterCategory.size());
    EXPECT_EQ(editor->arrayFilterCategory[editor->selectedFilterCategory]->strName, "COLOR");
    EXPECT_TRUE(editor->viewFilterIntensity->isHidden());  // "None" chosen: no intensity

    tapIn(editor->viewFilter, "C3");
    EXPECT_EQ(editor->indexPathSelectedFilter, (ui::IndexPath{2, 3}));
    EXPECT_TRUE(editor->lutImageForFilter);
    EXPECT_FALSE(editor->viewFilterIntensity->isHidden());
    auto filtered = shownPicture(*editor);
    ASSERT_TRUE(filtered);
    // The comparisons ask for a mean difference above a small threshold, so they prove a visible
    // change without fixing exact colours.
    EXPECT_GT(comparePictures(*plain, *filtered).mean, 2);
    EXPECT_FALSE(editor->btnOriginal->isHidden());

    // The intensity slider applies live.
    tapIn(editor->viewFilter, "Intensity");
    dragSlider(*editor->sliderFilterIntensity, 0.1);
    // The finger lands near the wanted spot, not exactly on it, hence the room of 0.05.
    EXPECT_NEAR(editor->sliderFilterIntensity->value(), 0.1, 0.05);
    EXPECT_GT(comparePictures(*filtered, *shownPicture(*editor)).mean, 1);
    // Taken again after the intensity change, so the comparison further down measures the
    // brightness alone.
    filtered = shownPicture(*editor);
    // The intensity slider has a Done of its own; it is closed before the filter panel it belongs
    // to.
    tapIn(editor->viewFilterIntensity, "Done Intensity");

    tapIn(editor->viewFilter, "Done");
    EXPECT_FALSE(editor->isPanelShown(editor->viewFilter));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->btnSave->isHidden());

    tapTool(*editor, "Adjust");
    EXPECT_TRUE(editor->isPanelShown(editor->viewEdit));
    EXPECT_EQ(editor->selectedIndexEdit, 0u);  // Brightness
    dragSlider(*editor->sliderEdit, 0.9);
    // 0.9 of the track is 0.4 past the middle, which is 80 percent of the way from the middle to
    // the end. The popup shows that 80, and the brightness is 80 percent of 0.2, or 0.16.
    EXPECT_NEAR(editor->adjustments.valueBrightness, 0.16, 0.02);
    EXPECT_EQ(editor->sliderEdit->popUpText(), "80");
    auto brightened = shownPicture(*editor);
    EXPECT_GT(comparePictures(*filtered, *brightened).mean, 5);
    // The filter stays applied under the adjustment.
    EXPECT_TRUE(editor->lutImageForFilter);
}

TEST_F(PhotoEditorTest, ToolsFarAlongTheStripAreReachedBySwipingIt) {
    auto editor = openEditor(gradientPhoto(300, 200));
    ASSERT_TRUE(editor);
    // The strip's centre is read once; the swipes move its contents, not the strip.
    auto strip = driver_->centerOf(editor->collectionVw);
    for (int i = 0; i < 3; ++i) {
        // Each swipe carries the finger 340 points to the left. The 3 seconds after it let the
        // strip come to rest, so that Adjust is looked up and tapped where it finally stands.
        driver_->drag({strip.x + 170, strip.y}, {strip.x - 170, strip.y});
        driver_->advance(3);
    }
    auto adjust = driver_->findByTitle("Adjust");
    ASSERT_TRUE(adjust);
    driver_->tap(adjust);
    driver_->advance(1);
    EXPECT_TRUE(editor->isPanelShown(editor->viewEdit));
    EXPECT_EQ(editor->lblTitle->text(), "Adjust");
}

TEST_F(PhotoEditorTest, SaveRendersTheCanvasAtImageQualityAndPushesTheShareScreen) {
    for (int quality : {2, 3}) {
        // Stored before the editor opens, so the value is in place whenever the editor reads it.
        foundation::UserDefaults::standard().setInteger("ImageQuality", quality);
        auto editor = openEditor(gradientPhoto(600, 400));
        ASSERT_TRUE(editor);
        // Taken before Save, while the editor is still the screen on top.
        auto bounds = editor->viewMain->bounds();
        tapIn(editor->view(), "Save");
        auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
        ASSERT_TRUE(share) << quality;
        EXPECT_TRUE(share->isImage);
        ASSERT_TRUE(share->videoThumbImage);
        const auto& picture = *share->videoThumbImage;
        // The longer side is 1024 times the setting: 2048 pixels for 2 and 3072 for 3. The other
        // side follows the canvas, not the 600 x 400 photo.
        EXPECT_EQ(std::max(picture.pixelWidth(), picture.pixelHeight()), 1024 * quality);
        EXPECT_NEAR(double(picture.pixelWidth()) / picture.pixelHeight(), bounds.width() / bounds.height(), 0.01);
        // The draft was written beneath the share screen, which stays.
        EXPECT_TRUE(editor->draft);
        EXPECT_EQ(nav_->topViewController(), share);
        // Back to home, so the second quality starts with a new editor and so with a draft of its
        // own.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
    auto drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts);
    EXPECT_EQ(drafts->size(), 2u);  // one per editor
}

TEST_F(PhotoEditorTest, EveryToolRunsWithNothingSelected) {
    auto editor = openEditor(gradientPhoto(300, 200));
    ASSERT_TRUE(editor);
    auto working = editor->subImage;
    size_t count = editor->arrayEditFeatures.size();
    // The extra round passes an index that belongs to no tool, which has to be ignored without
    // harm.
    for (size_t i = 0; i <= count; ++i) {  // one past the end too
        // Called directly and not tapped: the strip need not be scrolled, and no cell exists for
        // the index past the end.
        editor->showOptionsForFeatureAtIndexPath({0, int(i)});
        driver_->advance(1);
        // Clears away whatever the tool may have put up, which differs from tool to tool: a
        // progress display, a toast, a pushed screen or a presented one. After that the editor has
        // to be on top again.
        ui::ProgressHUD::dismiss();
        ui::Toast::dismiss();
        if (nav_->topViewController() != editor) nav_->popToViewController(editor.get(), false);
        if (editor->presentedViewController()) editor->dismiss(false);
        driver_->advance(1);
        EXPECT_EQ(nav_->topViewController(), editor) << i;
        // "Text" adds a layer and selects it; no other tool selects anything.
        bool addsText = i < count && editor->arrayEditFeatures[i]->strEditFeatureTitle == "Text";
        EXPECT_EQ(bool(editor->selectedText), addsText) << i;
        EXPECT_FALSE(editor->selectedSticker) << i;
        // Closes any panel left open, so the next tool starts from the bare menu.
        editor->hideAllOption();
        driver_->advance(1);
    }
    EXPECT_FALSE(editor->isPanelShown(editor->viewEdit));
    EXPECT_FALSE(editor->isPanelShown(editor->viewFilter));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->btnSave->isHidden());
    // No tool but background removal replaces the working copy; on a photo
    // without a person that removal fails and leaves it as it was.
    ASSERT_TRUE(editor->subImage);
    EXPECT_EQ(editor->subImage->pixelWidth(), working->pixelWidth());
}

TEST_F(PhotoEditorTest, BackgroundRemovalUsesOnlyTheCutOutOfThisPhoto) {
    // A cut-out of another, larger photo is left over from an earlier run.
    auto vision = VisionView::shared();
    // The shared object outlives a single editor, so its earlier result could leak into the next
    // one. The 640 x 480 size makes such a leak visible in the checks on 300 x 200 below.
    vision->getImageAfterCropingWithTopCropImage(gradientPhoto(640, 480));
    bool earlierDone = false;
    vision->applyFilter([&](graphics::ImagePtr) { earlierDone = true; });
    // The removal reports through a callback, so the loop runs until it comes, for up to 60
    // seconds. The callback writes to the local earlierDone, which is why the test does not go on
    // without it.
    ASSERT_TRUE(loop().runUntil([&] { return earlierDone; }, 60));

    auto editor = openEditor(gradientPhoto(300, 200));
    ASSERT_TRUE(editor);
    auto working = editor->subImage;
    tapTool(*editor, "Bg Eraser");  // the segmenter starts 0.1 s after the tap
    // The wait ends as soon as no progress display is up, so it counts on the display having
    // appeared by the time tapTool returns.
    EXPECT_TRUE(loop().runUntil([] { return !ui::ProgressHUD::isVisible(); }, 60));
    driver_->advance(0.5);
    ASSERT_TRUE(editor->subImage);
    // Either this photo's cut-out or, without a person, the photo unchanged
    // with the failure shown; never the other photo's cut-out.
    EXPECT_EQ(editor->subImage->pixelWidth(), 300);
    EXPECT_EQ(editor->subImage->pixelHeight(), 200);
    // The same pointer means that the working copy was not replaced, so the removal failed and has
    // to say so.
    if (editor->subImage == working) {
        EXPECT_EQ(ui::Toast::text(), ImageEditorViewController::kRemoveFailedText);
    }
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, CompareShowsTheWorkingCopyOnlyWhileHeld) {
    auto editor = openEditor(gradientPhoto(300, 200));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Filter");
    tapIn(editor->viewFilter, "C3");
    tapIn(editor->viewFilter, "Done");
    // The compare button is there only once something has been changed, so a filter is applied
    // first.
    ASSERT_FALSE(editor->btnOriginal->isHidden());
    auto edited = shownPicture(*editor);
    auto finger = driver_->touchDown(driver_->centerOf(editor->btnOriginal));
    driver_->advance(0.5);
    // Compared by pointer: while the finger is down, the view shows the working copy itself.
    EXPECT_EQ(shownPicture(*editor), editor->subImage);
    driver_->touchUp(finger);
    driver_->advance(0.5);
    // Letting go brings back the same edited picture as before, again the same object.
    EXPECT_EQ(shownPicture(*editor), edited);
}

TEST_F(PhotoEditorTest, NewBadgesShowAfterAnUpdateUntilTheToolIsUsed) {
    // The badge needs both: more than one installed version in the list, and a tool whose flag is
    // not yet set.
    struct Case {
        std::vector<std::string> versions;
        bool used;
        bool badge;
    } cases[] = {
        {{"1.0"}, false, false},          // a first install
        {{"1.0", "1.1"}, false, true},    // updated, Filter not yet used
        {{"1.0", "1.1"}, true, false},
    };
    for (const auto& c : cases) {
        auto& defaults = foundation::UserDefaults::standard();
        foundation::PropertyList::Array versions;
        for (const auto& v : c.versions) versions.push_back(v);
        // Both defaults are stored before the editor opens, since its cells are set up from them.
        defaults.setObject("VersionInstalled", versions);
        defaults.setBool("NewArtistic", c.used);
        auto editor = openEditor(gradientPhoto(100, 100));
        ASSERT_TRUE(editor);
        auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(editor->collectionVw->cellForItem({0, 1}));
        ASSERT_TRUE(cell);
        // Pins down that item 1 of the strip is Filter, the tool whose flag the case sets.
        ASSERT_EQ(editor->arrayEditFeatures[1]->strEditFeatureTitle, "Filter");
        EXPECT_EQ(!cell->dotNew->isHidden(), c.badge) << c.versions.size() << " " << c.used;
        // A tap on Filter uses it up.
        tapTool(*editor, "Filter");
        // The badge is decided when a cell is set up, so the strip is reloaded and the cell
        // fetched anew; the old pointer may no longer be the cell on show.
        editor->collectionVw->reloadData();
        driver_->settle();
        cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(editor->collectionVw->cellForItem({0, 1}));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->dotNew->isHidden());
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(PhotoEditorTest, TheMenuHintShowsOnTheFirstOpeningOnly) {
    auto editor = openEditor(gradientPhoto(100, 100));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->lblInsturctionForMenuInterchange->isHidden());
    // Nothing is tapped: the hint has to go by itself within these 4 seconds.
    driver_->advance(4);
    EXPECT_TRUE(editor->lblInsturctionForMenuInterchange->isHidden());
    nav_->popToRootViewController(false);
    driver_->advance(1);
    // A second editor object, so the fact that the hint has been shown must be remembered outside
    // the first one.
    auto again = openEditor(gradientPhoto(100, 100));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->lblInsturctionForMenuInterchange->isHidden());
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, DraggingThePhotoMovesItAndSnapsToTheMiddleUnlessItFillsTheCanvas) {
    struct Case {
        bool freeEditing;  // the photo's own shape: the photo cannot move
        double dx;         // where the finger ends, from where it started
        double expectedDx;
    } cases[] = {
        {false, 60, 60},
        {false, 1.5, 0},  // within 2 points of the middle: snapped
        {true, 60, 0},
    };
    for (const auto& c : cases) {
        // Built by hand and not through openEditor, because isFreePhotoEditing has to be set
        // before the push loads the screen.
        auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(
            ui::ScreenFactory::instantiate("Image", "ImageEditorViewController"));
        ASSERT_TRUE(editor);
        editor->image = gradientPhoto(300, 200);
        editor->isFreePhotoEditing = c.freeEditing;
        nav_->pushViewController(editor, false);
        driver_->advance(1);
        auto start = editor->mainImageView->center();
        auto from = driver_->centerOf(editor->mainImageView);
        // Out and back, so the pan has begun before it ends near the start.
        auto finger = driver_->touchDown(from);
        // Five moves of 12 points carry the finger 60 to the right. The last move then sets the
        // real end: it stays at 60, or comes back to 1.5 for the snapping case.
        for (int i = 1; i <= 5; ++i) {
            driver_->advance(0.02);
            driver_->touchMove(finger, {from.x + 12 * i, from.y});
        }
        driver_->advance(0.02);
        driver_->touchMove(finger, {from.x + c.dx, from.y});
        driver_->advance(0.02);
        driver_->touchUp(finger);
        driver_->advance(0.5);
        // Measured from the photo's centre before the drag. A finger 1.5 points off ends at 0
        // because of the snap; a photo that fills the canvas stays at 0 even for 60.
        EXPECT_NEAR(editor->mainImageView->center().x - start.x, c.expectedDx, 0.01) << c.freeEditing << " " << c.dx;
        EXPECT_TRUE(editor->gridView->isHidden());
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, FocusShowsItsCircleWhichOneFingerMovesOverAStillPhoto) {
    // Stripes, so the blur around the circle shows.
    auto stripes = gradientPhoto(400, 400);
    // Darkens every second band of 8 columns; on the smooth gradient alone a blur would change
    // almost nothing.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (x / 8 % 2) stripes->row(y)[x] = 0xFF101010u;
    auto editor = openEditor(stripes);
    ASSERT_TRUE(editor);
    auto before = shownPicture(*editor);
    tapTool(*editor, "Adjust");
    tapIn(editor->viewEdit, "Focus");
    // The first opening starts at a visible blur with its circle in the middle.
    EXPECT_DOUBLE_EQ(editor->adjustments.valueSelectiveBlur, 0.4);
    // Asserted before use, because focusCircle() gives null when no circle is shown.
    ASSERT_TRUE(editor->focusCircle());
    EXPECT_EQ(editor->focusCircle()->circleCenter(), (foundation::Point{0.5, 0.5}));
    EXPECT_GT(comparePictures(*before, *shownPicture(*editor)).mean, 5);

    auto photo = editor->mainImageView;
    auto centre = photo->center();
    auto bounds = photo->bounds();
    auto* window = driver_->window().get();
    // The touch begins at the middle of the photo, which is where the circle's centre is.
    auto finger = driver_->touchDown(photo->convertPointTo({bounds.width() * 0.5, bounds.height() * 0.5}, window));
    for (int i = 1; i <= 5; ++i) {
        driver_->advance(0.02);
        // Five steps of 5 percent of the width take the finger from 0.5 to 0.25. Each point is
        // converted through the photo's own coordinates, which is only right while the photo stays
        // still, as checked below.
        driver_->touchMove(finger, photo->convertPointTo({bounds.width() * (0.5 - 0.05 * i), bounds.height() * 0.5}, window));
    }
    driver_->touchUp(finger);
    driver_->advance(0.5);
    ASSERT_TRUE(editor->focusCircle());
    EXPECT_NEAR(editor->focusCircle()->circleCenter().x, 0.25, 0.01);
    EXPECT_NEAR(editor->focusCircle()->circleCenter().y, 0.5, 0.01);
    EXPECT_EQ(photo->center(), centre);  // the photo did not move
    // Moving the circle must not leave the photo's own gestures switched off.
    for (const auto& recognizer : photo->gestureRecognizers()) EXPECT_TRUE(recognizer->isEnabled());

    // Vignetta keeps the circle; any other row and Done take it away.
    auto tapRow = [&](int row, const char* title) {
        editor->collectionVwEdit->scrollToItem({0, row}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        tapIn(editor->viewEdit, title);
    };
    tapRow(11, "Vignetta");
    EXPECT_TRUE(editor->focusCircle());
    tapRow(6, "Saturation");
    EXPECT_FALSE(editor->focusCircle());
    tapRow(5, "Focus");
    EXPECT_TRUE(editor->focusCircle());
    EXPECT_DOUBLE_EQ(editor->adjustments.valueSelectiveBlur, 0.4);  // kept, not started again
    tapIn(editor->viewEdit, "Done");
    EXPECT_FALSE(editor->focusCircle());
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, TwoFingersFartherApartThanThePhotoEndTheFocusBlur) {
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Adjust");
    tapIn(editor->viewEdit, "Focus");
    ASSERT_DOUBLE_EQ(editor->adjustments.valueSelectiveBlur, 0.4);
    auto photo = editor->mainImageView;
    auto b = photo->bounds();
    auto* window = driver_->window().get();
    // Turns fractions of the photo into window points; values below 0 or above 1 lie outside the
    // photo, which the pinch below needs.
    auto at = [&](double fx, double fy) { return photo->convertPointTo({b.width() * fx, b.height() * fy}, window); };
    auto a = driver_->touchDown(at(0.5, 0.4));
    auto c = driver_->touchDown(at(0.5, 0.6));
    // At the last step the fingers stand at 0.4 - 0.8 = -0.4 and 0.6 + 0.8 = 1.4, so 1.8 heights
    // apart; the diagonal of this square photo is about 1.41.
    for (int i = 1; i <= 5; ++i) {  // ends 1.8 heights apart, beyond the diagonal
        driver_->advance(0.02);
        // Both fingers move in one event, so no half step with only one of them moved comes
        // between.
        driver_->sendMoves({a, c}, {at(0.5, 0.4 - 0.16 * i), at(0.5, 0.6 + 0.16 * i)});
    }
    driver_->touchUp(a);
    driver_->touchUp(c);
    driver_->advance(0.5);
    // Their distance is more than the diagonal: the slider stops at 1, the default.
    EXPECT_DOUBLE_EQ(editor->adjustments.valueSelectiveBlur, 1);
    // A blur of 1 counts as untouched, so there is nothing to compare and the button stays hidden.
    EXPECT_FALSE(AdjustPanelRows::differsFromDefault(editor->adjustments, AdjustPanelRows::kFocusRow));
    EXPECT_TRUE(editor->btnOriginal->isHidden());
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, TheChosenFilterIsFoundByItsPackAfterTheListChanges) {
    // An installed pack "A" with one look; then "B" is installed after it.
    auto pack = StoragePaths::documents() / "FILTER" / "A";
    std::filesystem::create_directories(pack / "THUMB");
    std::filesystem::create_directories(pack / "LUT");
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*gradientPhoto(40, 40), pack / "THUMB" / "1.JPG", 0.8));
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*gradientPhoto(512, 512), pack / "LUT" / "1.png"));
    auto installed = [](const char* name) {
        auto p = std::make_shared<StickerClass>();
        p->strName = name;
        p->progress = 1;
        return p;
    };
    auto app = AppDelegate::shared();
    // Set before the editor opens, so pack A is in the category list from the start.
    app->arrFilters = std::vector<std::shared_ptr<StickerClass>>{installed("A")};

    auto editor = openEditor(gradientPhoto(200, 200));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Filter");
    tapIn(editor->viewFilter, "A");
    tapIn(editor->viewFilter, "A1");
    // Section 3 is pack A, the first after the built-in categories, and item 1 is its look A1.
    ASSERT_EQ(editor->indexPathSelectedFilter, (ui::IndexPath{3, 1}));
    tapIn(editor->viewFilter, "Done");

    // A stays first in this array, but the newest pack is listed first, so B takes section 3 and A
    // moves to 4.
    app->arrFilters = std::vector<std::shared_ptr<StickerClass>>{installed("A"), installed("B")};
    tapTool(*editor, "Filter");
    ASSERT_EQ(editor->arrayFilterCategory[4]->strName, "A");  // newest installed first: B, then A
    // Had the old index been kept as a number, {3, 1} would now point into pack B. The choice has
    // to follow the pack, and the open category with it.
    EXPECT_EQ(editor->indexPathSelectedFilter, (ui::IndexPath{4, 1}));
    EXPECT_EQ(editor->selectedFilterCategory, 4u);
    EXPECT_TRUE(editor->lutImageForFilter);
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(PhotoEditorTest, TheDownloadOverlayStartsItsRingAtZero) {
    auto editor = openEditor(gradientPhoto(100, 100));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->processingView->isHidden());
    // Plays the part of an earlier download that stopped at 40, which the next one must not start
    // from.
    editor->circleProgress->setValue(40);
    editor->showProgreeViewForDownloading();
    EXPECT_FALSE(editor->processingView->isHidden());
    EXPECT_EQ(editor->circleProgress->value(), 0);
    // The last subview is drawn on top, so the overlay covers everything else on the screen.
    EXPECT_EQ(editor->view()->subviews().back(), editor->processingView);
    editor->hideProgressView();
    EXPECT_TRUE(editor->processingView->isHidden());
}

}  // namespace
}  // namespace velta::phototest
