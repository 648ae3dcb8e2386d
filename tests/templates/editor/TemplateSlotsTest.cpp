// Photo slots: filling them from the album grid and from photos picked
// before the editor opened, a library request that fails, the picker's
// ready picture, crop, rotate and delete.

#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "tests/templates/editor/TemplateEditorFixture.h"

namespace velta::templatetest {

namespace {

// Reads the picture of component 10, which the template must contain because the lookup is
// dereferenced directly. A view that is gone, a view of another class and an image view without a
// picture all give null.
graphics::ImagePtr backdropPicture(TemplateEditorViewController& editor) {
    auto view = std::dynamic_pointer_cast<ui::ImageView>(editor.componentWithId(10)->viewObjcet.lock());
    return view ? view->image() : nullptr;
}

}  // namespace

TEST_F(TemplateEditorTest, AGridPhotoFillsTheFreeSlotAndASecondTapTakesItOut) {
    // One landscape and one portrait photo, so the fill is tried with either side as the shorter
    // one.
    auto red = libraryPhoto("red.jpg", 40, 3000, 2000);
    auto blue = libraryPhoto("blue.jpg", 220, 900, 1200);
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Images");
    EXPECT_TRUE(editor->isPanelOpen(editor->viewImagePicer));
    EXPECT_TRUE(editor->btnSave->isHidden());
    EXPECT_TRUE(editor->btnBack->isHidden());
    ASSERT_EQ(editor->selectedComponent, slot(*editor, 11));
    ASSERT_EQ(editor->arrayVideos.size(), 2u);

    tapGridPhoto(*editor, red);
    auto picture = slotPicture(*editor, 11);
    ASSERT_TRUE(picture);
    // Fetched to fill a square of the template's longer side.
    EXPECT_EQ(std::min(picture->pixelWidth(), picture->pixelHeight()), 1350);
    EXPECT_EQ(slot(*editor, 11)->assetIdentifier, red->localIdentifier);
    // Filling a photo slot also gives the backdrop a picture.
    EXPECT_TRUE(backdropPicture(*editor));
    // The selection moves on to the next free slot, so the second grid photo needs no new choice.
    EXPECT_EQ(editor->selectedComponent, slot(*editor, 12));
    // The photo fills the slot: its zoomed size covers the slot in both directions.
    auto scroll = editor->scrollViewOf(*slot(*editor, 11));
    // The half point allows for rounding in the zoomed size.
    EXPECT_GE(scroll->contentSize().width + 0.5, scroll->bounds().width());
    EXPECT_GE(scroll->contentSize().height + 0.5, scroll->bounds().height());
    EXPECT_TRUE(editor->findViewWithTag(TemplateEditorViewController::kPlaceholderTag, *scroll)->isHidden());

    tapGridPhoto(*editor, blue);
    EXPECT_TRUE(slotPicture(*editor, 12));
    EXPECT_EQ(slot(*editor, 12)->assetIdentifier, blue->localIdentifier);

    // Every slot is full: another tap on the first photo takes it out again.
    tapGridPhoto(*editor, red);
    // The picture, the asset and its identifier must go together; a leftover would make the slot
    // or the grid still count the photo as used.
    EXPECT_FALSE(slotPicture(*editor, 11));
    EXPECT_FALSE(slot(*editor, 11)->asset);
    EXPECT_FALSE(slot(*editor, 11)->assetIdentifier);
    EXPECT_FALSE(editor->checkIfAssetsIsSelected(red));
    EXPECT_TRUE(slotPicture(*editor, 12));
    // The design's own picture is never replaced.
    ASSERT_TRUE(slotPicture(*editor, 13));
    EXPECT_EQ(slotPicture(*editor, 13)->pixelWidth(), 90);
}

TEST_F(TemplateEditorTest, PickedPhotosFillFreeSlotsInOrderAndTheRestIsDropped) {
    auto a = libraryPhoto("a.jpg", 10);
    auto b = libraryPhoto("b.jpg", 100);
    auto c = libraryPhoto("c.jpg", 200);
    // Three photos for two free slots: the first two go to 11 and 12 in picking order and the
    // third finds no place.
    auto editor = openEditor(sampleTemplate(), {a, b, c});
    ASSERT_TRUE(editor);
    EXPECT_EQ(slot(*editor, 11)->assetIdentifier, a->localIdentifier);
    EXPECT_EQ(slot(*editor, 12)->assetIdentifier, b->localIdentifier);
    EXPECT_FALSE(editor->checkIfAssetsIsSelected(c));
    // The waiting list is emptied even though one photo was not placed, so the leftover cannot
    // turn up in a slot later.
    EXPECT_TRUE(editor->arrayImages.empty());
}

TEST_F(TemplateEditorTest, AFailedLibraryRequestLeavesTheSlotAsItWas) {
    auto kept = libraryPhoto("kept.jpg", 60);
    auto lost = libraryPhoto("lost.jpg", 160);
    auto editor = openEditor(sampleTemplate(), {kept});
    ASSERT_TRUE(editor);
    auto before = slotPicture(*editor, 11);
    ASSERT_TRUE(before);
    // Deletes only the file. The library still lists the photo, so it can be chosen and the
    // failure comes when its picture is requested.
    fs::remove(lost->filePath);

    // The picker's answer for the filled slot.
    editor->selectedComponent = slot(*editor, 11);
    editor->imageSelectionDidFinishWithImage(lost);
    driver_->advance(1);
    // Compares pointers, so the slot must still hold the very same image object and not a reloaded
    // copy.
    EXPECT_EQ(slotPicture(*editor, 11), before);
    EXPECT_EQ(slot(*editor, 11)->assetIdentifier, kept->localIdentifier);
    EXPECT_EQ(ui::Toast::text(), TemplateEditorViewController::kPhotoFailedText);
    // The progress display has to be taken down on the failure path too, or it would stay over the
    // editor.
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    // Clears the first toast, so the same text further down can only come from the second failure.
    ui::Toast::dismiss();
    driver_->advance(3);

    // The grid's fetch for the empty slot.
    tapGridPhoto(*editor, lost);
    // Slot 11 is still full, so 12 is the slot the grid photo was meant for. It must not keep a
    // trace of a photo that never arrived.
    EXPECT_FALSE(slotPicture(*editor, 12));
    EXPECT_FALSE(slot(*editor, 12)->asset);
    EXPECT_FALSE(slot(*editor, 12)->assetIdentifier);
    EXPECT_FALSE(editor->checkIfAssetsIsSelected(lost));
    EXPECT_EQ(ui::Toast::text(), TemplateEditorViewController::kPhotoFailedText);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(TemplateEditorTest, TappingAnEmptySlotOpensThePickerAndAFilledOneTheAdjustMenu) {
    auto photo = libraryPhoto("p.jpg", 90);
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    auto empty = editor->photoViewOf(*slot(*editor, 12));
    driver_->tap(empty);
    driver_->advance(1);
    auto presented = nav_->presentedViewController();
    // The picker is presented inside a navigation controller, so it is reached through that
    // controller's top view controller.
    auto pickerNav = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    ASSERT_TRUE(pickerNav);
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(pickerNav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mediaType, 1);
    EXPECT_EQ(picker->accessibilityValue, "changeImage");
    ASSERT_TRUE(picker->deletage);
    // The picker answers with one photo: it fills the tapped slot.
    picker->deletage->imageSelectionDidFinishWithImage(PickedMedia{photo}, picker);
    driver_->advance(1);
    // Closing the picker is part of handling the answer; the test does not dismiss it itself.
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_TRUE(slotPicture(*editor, 12));
    EXPECT_EQ(slot(*editor, 12)->assetIdentifier, photo->localIdentifier);

    // The same slot is tapped again. Only its content has changed, and that decides between the
    // picker and the adjust menu.
    driver_->tap(editor->photoViewOf(*slot(*editor, 12)));
    driver_->advance(1);
    EXPECT_TRUE(editor->isPanelOpen(editor->viewAdjust));
    EXPECT_EQ(editor->selectedComponent, slot(*editor, 12));
}

TEST_F(TemplateEditorTest, CropRotateAndDeleteChangeTheChosenSlot) {
    auto photo = libraryPhoto("p.jpg", 90, 1200, 900);
    auto editor = openEditor(sampleTemplate(), {photo});
    ASSERT_TRUE(editor);
    auto chosen = slot(*editor, 11);
    editor->selectedComponent = chosen;

    editor->cropImage();
    driver_->advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<CropScreenController>(nav_->presentedViewController()));
    auto cropped = gradientPhoto(300, 200, 30);
    // Hands over a ready 300 x 200 picture in place of working the crop screen, so the sizes
    // checked below are known exactly.
    editor->cropViewControllerDidCropToImage(cropped);
    driver_->advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
    ASSERT_EQ(slotPicture(*editor, 11), cropped);
    // The highlighted image carries the slot's source picture, which is where the tools fixture's
    // sourceOf reads it, so a crop has to replace both.
    EXPECT_EQ(editor->photoViewOf(*chosen)->highlightedImage(), cropped);

    // The slot is chosen again before each operation, so no step relies on the selection the
    // previous one left behind.
    editor->selectedComponent = chosen;
    editor->rotateImage();
    driver_->advance(0.1);
    ASSERT_TRUE(slotPicture(*editor, 11));
    // A quarter turn swaps the sides of the cropped picture: 300 x 200 becomes 200 x 300.
    EXPECT_EQ(slotPicture(*editor, 11)->pixelWidth(), 200);
    EXPECT_EQ(slotPicture(*editor, 11)->pixelHeight(), 300);

    editor->selectedComponent = chosen;
    editor->deleteImage();
    driver_->advance(1);
    EXPECT_FALSE(slotPicture(*editor, 11));
    EXPECT_FALSE(editor->photoViewOf(*chosen)->highlightedImage());
    EXPECT_FALSE(chosen->assetIdentifier);
    // Slot 11 held the only picked photo, so deleting it empties the backdrop as well.
    EXPECT_FALSE(backdropPicture(*editor));
    auto scroll = editor->scrollViewOf(*chosen);
    EXPECT_FALSE(editor->findViewWithTag(TemplateEditorViewController::kPlaceholderTag, *scroll)->isHidden());
    // Operations without a chosen slot do nothing.
    editor->selectedComponent = nullptr;
    // Calls each operation through a member pointer with a null selection. None may dereference
    // it, and cropImage must not present its screen.
    for (auto op : {&TemplateEditorViewController::rotateImage, &TemplateEditorViewController::cropImage,
                    &TemplateEditorViewController::deleteImage, &TemplateEditorViewController::horizonalFlipImage})
        ((*editor).*op)();
    driver_->advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
}

}  // namespace velta::templatetest
