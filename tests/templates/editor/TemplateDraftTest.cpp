// Save and drafts: the share screen's picture, the type-4 draft with its
// files, reopening it from the drafts list to the same canvas, saving again,
// a removed photo, an empty slot and a save that fails.

#include <fstream>

#include "home/DraftOpening.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "share/ShareViewController.h"
#include "tests/templates/editor/TemplateEditorFixture.h"

namespace velta::templatetest {

namespace {

// A failed load is recorded as a failure and then treated as an empty list, so a caller that
// checks the count fails there instead of dereferencing an empty optional.
std::vector<std::shared_ptr<Draft>> storedDrafts() {
    auto drafts = DraftArchive::loadDrafts();
    EXPECT_TRUE(drafts);
    return drafts.value_or(DraftArchive::DraftList{});
}

}  // namespace

// Each test here drives the editor through the fixture and then reads the result back from disk.
// saveFilledTemplate makes the first draft, and reopen turns a stored record into a new editor.
class TemplateDraftTest : public TemplateEditorTest {
protected:
    // An editor with both free slots filled, saved once.
    std::shared_ptr<TemplateEditorViewController> saveFilledTemplate() {
        // One landscape and one portrait photo, neither with the shape of its slot (450 x 600 and
        // 430 x 600). Only slots 11 and 12 are free, because 13 already has the design's picture.
        auto left = libraryPhoto("left.jpg", 30, 1600, 1200);
        auto right = libraryPhoto("right.jpg", 200, 1000, 1500);
        auto editor = openEditor(sampleTemplate(), {left, right});
        if (!editor) return nullptr;
        // Move the left photo so its offset is not the centred one.
        auto scroll = editor->scrollViewOf(*slot(*editor, 11));
        // The offset is set after the zoom, so whatever zooming does to it, {12, 7} is the value
        // left for the save. The tests compare against those exact numbers.
        scroll->setZoomScale(scroll->zoomScale() * 1.5);
        scroll->setContentOffset({12, 7});
        // Goes through the button rather than saveCurrentState, so the share screen is pushed as
        // well. The second on the virtual clock lets that finish, and the editor returned is then
        // no longer the top screen.
        driver_->tap(driver_->findByTitle("Save"));
        driver_->advance(1);
        return editor;
    }
    // Leaves whatever screen is open, then builds the editor from the record alone. A screen of
    // another type records a failure and gives null, so callers check the result before using it.
    std::shared_ptr<TemplateEditorViewController> reopen(const std::shared_ptr<Draft>& draft) {
        nav_->popToRootViewController(false);
        driver_->advance(1);
        auto screen = DraftOpening::editorForDraft(draft);
        auto editor = std::dynamic_pointer_cast<TemplateEditorViewController>(screen);
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
};

TEST_F(TemplateDraftTest, SaveHandsTheShareScreenAPictureAtTheQualitySizeAndStoresADraft) {
    auto editor = saveFilledTemplate();
    ASSERT_TRUE(editor);
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isImage);
    ASSERT_TRUE(share->videoThumbImage);
    // SetUp stores ImageQuality 2, which stands for 2048 pixels on the longer side. For this 1080
    // x 1350 design that is the height, but the check holds for either orientation.
    EXPECT_EQ(std::max(share->videoThumbImage->pixelWidth(), share->videoThumbImage->pixelHeight()), 2048);

    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    const auto& draft = *drafts[0];
    EXPECT_EQ(draft.draftType, Draft::kTypeTemplate);
    EXPECT_EQ(draft.draftThumbPath, "DraftThumb.png");
    ASSERT_TRUE(draft.draftTemplate);
    const auto& record = *draft.draftTemplate;
    EXPECT_EQ(record.templateId, 7);
    EXPECT_EQ(record.categoryName, kCategory);
    // All eleven components are stored, even box 20, whose missing parent keeps it off the canvas.
    EXPECT_EQ(record.components.size(), 11u);
    for (const auto& c : record.components) {
        // Leaves slots 11 and 12. Slot 13 shows the design's picture, so no zoom or content size
        // is demanded of it.
        if (c->type != 2 || c->defaultImage) continue;
        EXPECT_GT(c->zoomScale, 0) << c->templateComponentId;
        EXPECT_GT(c->contentSize.width, 0) << c->templateComponentId;
    }
    // Stored components keep the template's order, so index 1 is slot 11, the one that was moved.
    EXPECT_EQ(record.components[1]->contentOffset, (foundation::Point{12, 7}));
    ASSERT_EQ(record.arrayText.size(), 1u);
    EXPECT_EQ(record.arrayText[0]->text, "Happy Birthday");

    auto folder = StoragePaths::draftFolder(draft.draftName.value_or(""));
    ASSERT_TRUE(folder);
    for (const char* name : {"11_highlighted.png", "12_highlighted.png", "DraftThumb.png"})
        EXPECT_TRUE(fs::exists(*folder / name)) << name;
    EXPECT_FALSE(fs::exists(*folder / "13_highlighted.png"));  // the design's own picture
    // The stored slot picture is the unfiltered source.
    auto stored = graphics::ImageCodec::decodeFile(*folder / "11_highlighted.png");
    ASSERT_TRUE(stored.image);
    EXPECT_EQ(stored.image->pixelWidth(), editor->photoViewOf(*slot(*editor, 11))->highlightedImage()->pixelWidth());
    // The editor now holds the stored record.
    EXPECT_EQ(editor->draft->draftDate, draft.draftDate);
}

TEST_F(TemplateDraftTest, AReopenedDraftShowsTheSameCanvasAndSavingAgainKeepsOneDraft) {
    ASSERT_TRUE(saveFilledTemplate());
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    auto folder = *StoragePaths::draftFolder(drafts[0]->draftName.value_or(""));
    // Decoded before the saves further down write to the same draft, so the comparison is with the
    // picture from the first save.
    auto thumb = graphics::ImageCodec::decodeFile(folder / "DraftThumb.png");
    ASSERT_TRUE(thumb.image);

    auto editor = reopen(drafts[0]);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isSetUp());
    // The default-image slot keeps the design's picture; the others their photos.
    ASSERT_TRUE(slotPicture(*editor, 13));
    // 90 is the width of the default.png that writePackage draws; the library photos are far
    // wider.
    EXPECT_EQ(slotPicture(*editor, 13)->pixelWidth(), 90);
    ASSERT_TRUE(slotPicture(*editor, 11));
    ASSERT_TRUE(slotPicture(*editor, 12));
    auto scroll = editor->scrollViewOf(*slot(*editor, 11));
    EXPECT_NEAR(scroll->contentOffset().x, 12, 0.01);
    EXPECT_NEAR(scroll->contentOffset().y, 7, 0.01);
    // The text comes back from the draft, once.
    EXPECT_EQ(editor->arrayStickers.size(), 1u);

    auto canvas = editor->getVideoThumbWithScale(1);
    ASSERT_TRUE(canvas);
    auto d = compare(*canvas, *thumb.image);
    // The mean is on a scale of 0 to 255, so 3 leaves room for small drawing differences only.
    // Pictures of different sizes also fail here, because compare then reports 255.
    EXPECT_LT(d.mean, 3.0);

    // Each save ends on the share screen, so the pop brings the editor back for the next round.
    // Both rounds must replace the stored draft under its old name rather than add another.
    for (int save = 0; save < 2; ++save) {
        driver_->tap(driver_->findByTitle("Save"));
        driver_->advance(1);
        nav_->popViewController(false);
        driver_->advance(1);
    }
    drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]->draftName, editor->draft->draftName);
}

// A template text inside a box (its frame is the box's) comes back into
// that box where it was, not onto the canvas at the box-relative place; a
// text the user added on the canvas stays on the canvas, even where a box
// of the template has the tag such texts start with.
TEST_F(TemplateDraftTest, ATextInABoxComesBackIntoItsBoxWhereItWas) {
    auto t = sampleTemplate();
    // In the sample, index 9 is text 19. Box 21 goes in there and pushes the text to 10; the box
    // with id 0 then takes 10 and pushes the text to 11, which is where it is picked up below.
    t->components.insert(t->components.begin() + 9, component({21, 6, -1, 9, {60, 1000, 960, 300}}));
    t->components.insert(t->components.begin() + 10, component({0, 6, -1, 10, {500, 500, 100, 100}}));
    auto& text = *t->components[11];
    text.parentTemplateId = 21;
    // Measured from the box's corner: {40, 100} inside a box at {60, 1000} is {100, 1100} on the
    // canvas, the text's usual place. A text restored to the canvas with this frame would land
    // near the top instead.
    text.frame = {40, 100, 600, 120};
    auto editor = openEditor(t, {libraryPhoto("left.jpg", 30, 1600, 1200), libraryPhoto("right.jpg", 200, 1000, 1500)});
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->arrayStickers.size(), 1u);
    const auto boxed = editor->arrayStickers[0];
    ASSERT_TRUE(boxed->superview());
    ASSERT_EQ(boxed->superview()->tag(), 21);
    const auto boxedFrame = boxed->frame();
    editor->addTextAndShowTextOption();
    driver_->advance(1);
    const auto added = std::dynamic_pointer_cast<FeaturedLabel>(editor->arrayStickers.back());
    ASSERT_TRUE(added);
    // This wording is also how the loop below tells the two texts apart after reopening, so it
    // must differ from the template's.
    added->textView()->setText("Added");
    added->refreshTextView();
    editor->doneKeyboardMenuClick();
    driver_->advance(1);
    ASSERT_EQ(added->superview(), editor->viewTemplate.get());
    // Read only once the keyboard menu is closed and the clock has moved on, so it is the settled
    // frame that gets saved.
    const auto addedFrame = added->frame();
    ASSERT_TRUE(editor->saveCurrentState());

    auto again = reopen(storedDrafts()[0]);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->arrayStickers.size(), 2u);
    for (const auto& layer : again->arrayStickers) {
        auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer);
        ASSERT_TRUE(label && label->superview());
        const bool inBox = label->text() != "Added";
        SCOPED_TRACE(label->text());
        if (inBox) {
            EXPECT_EQ(label->superview()->tag(), 21);
            EXPECT_EQ(label->superview()->superview(), again->viewTemplate.get());
            // A tag alone does not prove that the parent is the box, so a text layer carrying the
            // same tag is ruled out too.
            EXPECT_FALSE(dynamic_cast<FeaturedLabel*>(label->superview()));
        } else {
            EXPECT_EQ(label->superview(), again->viewTemplate.get());
        }
        const auto expected = inBox ? boxedFrame : addedFrame;
        EXPECT_NEAR(label->frame().minX(), expected.minX(), 0.5);
        EXPECT_NEAR(label->frame().minY(), expected.minY(), 0.5);
        EXPECT_NEAR(label->frame().width(), expected.width(), 0.5);
    }
}

TEST_F(TemplateDraftTest, APhotoRemovedAfterASaveStaysRemoved) {
    ASSERT_TRUE(saveFilledTemplate());
    auto editor = reopen(storedDrafts()[0]);
    ASSERT_TRUE(editor);
    // deleteImage is given no slot; it works on selectedComponent, which therefore has to be set
    // first.
    editor->selectedComponent = slot(*editor, 12);
    editor->deleteImage();
    driver_->advance(1);
    ASSERT_FALSE(slotPicture(*editor, 12));
    ASSERT_TRUE(editor->saveCurrentState());
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    auto folder = *StoragePaths::draftFolder(drafts[0]->draftName.value_or(""));
    // The first save wrote this file, so the second has to delete it as well as clear the record.
    // Slot 11's file shows that the clean-up spares the other photos.
    EXPECT_FALSE(fs::exists(folder / "12_highlighted.png"));
    EXPECT_TRUE(fs::exists(folder / "11_highlighted.png"));

    auto again = reopen(drafts[0]);
    ASSERT_TRUE(again);
    EXPECT_FALSE(slotPicture(*again, 12));
    EXPECT_TRUE(slotPicture(*again, 11));
}

TEST_F(TemplateDraftTest, SaveWithAnEmptySlotSaysSoAndStillStoresTheDraft) {
    // Opened without photos, so slots 11 and 12 are empty. The tap must warn and stay on the
    // editor, yet still store one draft.
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    driver_->tap(driver_->findByTitle("Save"));
    EXPECT_EQ(ui::Toast::text(), TemplateEditorViewController::kMissingPhotosText);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_EQ(storedDrafts().size(), 1u);
}

TEST_F(TemplateDraftTest, AFailedSaveSaysSoAndLeavesNoIndicator) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    // The drafts folder cannot be made: a file stands in its place.
    auto drafts = StoragePaths::draftsFolder();
    // The folder has to go first, since a file cannot be opened for writing at a path that is a
    // directory.
    fs::remove_all(drafts);
    { std::ofstream(drafts) << "x"; }
    // The flag and the indicator are set by hand so that the failing save has something to clear.
    // With isSave true, staying on the editor also shows that no share screen follows a failure.
    editor->isSave = true;
    ui::ProgressHUD::show(TemplateEditorViewController::kSavingText);
    EXPECT_FALSE(editor->saveCurrentState());
    EXPECT_EQ(ui::Toast::text(), TemplateEditorViewController::kSaveFailedText);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), editor);
}

// Both free slots are empty here, so this also shows that missing photos do not stop the prompt
// from saving and leaving.
TEST_F(TemplateDraftTest, BackPromptSavesTheProjectAndReturnsHome) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    auto button = driver_->findByTitle("Save Project");
    ASSERT_TRUE(button);
    driver_->tap(button);
    driver_->advance(2);
    EXPECT_EQ(nav_->topViewController(), home_);
    EXPECT_EQ(storedDrafts().size(), 1u);
}

}  // namespace velta::templatetest
