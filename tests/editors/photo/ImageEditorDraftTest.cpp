// The photo editor's drafts: Save Project writes a draft that reopens to
// the same filter, adjustments and picture; saving again replaces it; a
// missing drafts folder is made; a failed write shows its failure, keeps
// the old files and leaves the editor open; a draft whose pictures cannot
// be read says so instead of opening an empty editor.

#include <fstream>

#include "kit/BottomAlertViewController.h"
#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/ui/ProgressHUD.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

namespace fs = std::filesystem;

// The steps the draft tests share: leaving through the back prompt, reading back what is on disk,
// and an edit that gives a draft something to restore.
class ImageEditorDraftTest : public PhotoEditorTest {
protected:
    // Back, then "Save Project" on the bottom sheet.
    void saveProjectFromBackPrompt(ImageEditorViewController& editor) {
        tapIn(editor.view(), "Back");
        auto sheet = driver_->findByTitle("Save Project");
        // A failed ASSERT ends only this helper and the calling test goes on, so each caller
        // checks the outcome itself.
        ASSERT_TRUE(sheet);
        driver_->tap(sheet);
        driver_->advance(2);
    }
    std::vector<std::shared_ptr<Draft>> drafts() {
        auto list = DraftArchive::loadDrafts();
        // A failed load is recorded here and then turned into an empty list, so callers can ask
        // for the size without testing an optional.
        EXPECT_TRUE(list);
        return list.value_or(DraftArchive::DraftList{});
    }
    // A filter item with an intensity and a brightness, chosen by finger.
    void edit(ImageEditorViewController& editor) {
        tapTool(editor, "Filter");
        tapIn(editor.viewFilter, "C2");
        tapIn(editor.viewFilter, "Intensity");
        dragSlider(*editor.sliderFilterIntensity, 0.5);
        tapIn(editor.viewFilterIntensity, "Done Intensity");
        tapIn(editor.viewFilter, "Done");
        tapTool(editor, "Adjust");
        // Off the middle of the track on purpose, so the brightness is not 0 and a draft that lost
        // it would show.
        dragSlider(*editor.sliderEdit, 0.25);
        tapIn(editor.viewEdit, "Done");
    }
};

TEST_F(ImageEditorDraftTest, SaveProjectReopensToTheSameStateAndSavingAgainReplacesIt) {
    auto editor = openEditor(gradientPhoto(500, 400));
    ASSERT_TRUE(editor);
    edit(*editor);
    // The two stickers differ in size and do not overlap: the first ends at x = 80, the second
    // begins at 90.
    auto sticker = StickerView::initWithStickerImage(gradientPhoto(60, 60), true, {20, 20, 60, 60});
    // A sticker needs both places: the canvas, to be part of the rendered picture, and
    // arrayStickers, whose count is checked after reopening.
    editor->viewMain->addSubview(sticker);
    editor->arrayStickers.push_back(sticker);
    auto sticker2 = StickerView::initWithStickerImage(gradientPhoto(40, 40), true, {90, 20, 40, 40});
    editor->viewMain->addSubview(sticker2);
    editor->arrayStickers.push_back(sticker2);
    auto intensity = editor->sliderFilterIntensity->value();
    auto brightness = editor->adjustments.valueBrightness;
    ASSERT_NE(brightness, 0);
    // Rendered before the editor is left, as the reference the reopened draft is measured against.
    auto render = editor->getVideoThumbWithScale(1);

    saveProjectFromBackPrompt(*editor);
    EXPECT_EQ(nav_->topViewController(), home_);  // the editor left
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    auto saved = list[0];
    EXPECT_EQ(saved->draftType, Draft::kTypeImage);
    ASSERT_TRUE(saved->draftImage);
    EXPECT_EQ(saved->draftImage->strFilterLUTPath, "/COLOR/LUT/2.png");
    auto folder = *StoragePaths::draftFolder(*saved->draftName);
    for (const char* file : {"mainImage.jpg", "subImage.jpg", "DraftThumb.png"})
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    // The two picture stickers got files of their own.
    ASSERT_EQ(saved->draftImage->arraySticker.size(), 2u);
    auto name1 = saved->draftImage->arraySticker[0]->StickerPath, name2 = saved->draftImage->arraySticker[1]->StickerPath;
    ASSERT_TRUE(name1 && name2);
    // With one name for both, the second sticker's file would replace the first and both would
    // reopen with the same picture.
    EXPECT_NE(*name1, *name2);
    EXPECT_TRUE(fs::is_regular_file(folder / *name1) && fs::is_regular_file(folder / *name2));

    // No photo is passed: the pictures have to come from the draft's own files.
    auto reopened = openEditor(nullptr, saved);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->draftFailedToOpen());
    // The look that was tapped, C2: section 2, item 2, in line with the 2.png of the saved path.
    EXPECT_EQ(reopened->indexPathSelectedFilter, (ui::IndexPath{2, 2}));
    EXPECT_TRUE(reopened->lutImageForFilter);
    EXPECT_NEAR(reopened->sliderFilterIntensity->value(), intensity, 1e-6);
    EXPECT_NEAR(reopened->adjustments.valueBrightness, brightness, 1e-6);
    EXPECT_EQ(reopened->arrayStickers.size(), 2u);
    auto again = reopened->getVideoThumbWithScale(1);
    ASSERT_TRUE(render && again);
    // The main pictures pass through JPEG files, which lose a little, so the renders may differ
    // slightly.
    EXPECT_LE(comparePictures(*render, *again).max, 2);

    // Saving twice from the reopened editor keeps one draft, in its folder.
    reopened->saveCurrentState();
    reopened->isSave = true;
    ASSERT_TRUE(reopened->saveCurrentState());
    list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftName, saved->draftName);
    ASSERT_TRUE(reopened->draft);
    // The editor's record in memory has to follow the one on disk, so after the last save both
    // carry the same date.
    EXPECT_EQ(reopened->draft->draftDate, list[0]->draftDate);
}

TEST_F(ImageEditorDraftTest, SavingTwiceFromANewEditorKeepsOneDraft) {
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    // This editor was opened on a photo, not on a draft, so the later saves have to find the draft
    // that the first one made.
    editor->isSave = true;
    ASSERT_TRUE(editor->saveCurrentState());
    ASSERT_TRUE(editor->saveCurrentState());
    tapIn(editor->view(), "Save");  // "Save" writes it once more, 0.1 s later
    EXPECT_EQ(drafts().size(), 1u);
}

TEST_F(ImageEditorDraftTest, AMissingDraftsFolderIsMade) {
    std::error_code ec;
    // The error_code form does not throw, whatever state the folder is in.
    fs::remove_all(StoragePaths::draftsFolder(), ec);
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    editor->isSave = true;
    EXPECT_TRUE(editor->saveCurrentState());
    EXPECT_TRUE(fs::is_directory(StoragePaths::draftsFolder()));
    EXPECT_EQ(drafts().size(), 1u);
}

TEST_F(ImageEditorDraftTest, AFailedWriteShowsItKeepsTheOldFilesAndTheEditor) {
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    editor->isSave = true;
    ASSERT_TRUE(editor->saveCurrentState());
    auto folder = *StoragePaths::draftFolder(*editor->draft->draftName);
    auto before = foundation::readFile(folder / "subImage.jpg");
    // Without this check, two failed reads would compare equal further down and the test would
    // prove nothing.
    ASSERT_TRUE(before);
    // Holds the same object as the editor, so the later pointer comparison shows whether the
    // failed save swapped the record.
    auto record = editor->draft;

    // The photo changes, but its file cannot be replaced: a folder with
    // something in it stands where the main picture goes.
    editor->subImage = gradientPhoto(200, 100);
    // The file goes first, because a directory cannot be made where a regular file stands. The
    // folder inside keeps the directory from being empty, so a rename or a simple remove cannot
    // clear it away.
    fs::remove(folder / "mainImage.jpg");
    fs::create_directories(folder / "mainImage.jpg" / "inside");
    saveProjectFromBackPrompt(*editor);

    EXPECT_EQ(nav_->topViewController(), editor);  // not popped
    EXPECT_EQ(ui::Toast::text(), ImageEditorViewController::kSaveFailedText);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(editor->draft, record);
    EXPECT_EQ(foundation::readFile(folder / "subImage.jpg"), before);
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftDate, record->draftDate);
}

// The main picture is written first: a re-save that fails on a later file
// must not leave the new main picture beside the old record.
TEST_F(ImageEditorDraftTest, AReSaveThatFailsOnALaterFileLeavesTheMainPictureAsItWas) {
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    editor->isSave = true;
    ASSERT_TRUE(editor->saveCurrentState());
    auto folder = *StoragePaths::draftFolder(*editor->draft->draftName);
    auto mainBefore = foundation::readFile(folder / "mainImage.jpg");
    ASSERT_TRUE(mainBefore);
    auto record = editor->draft;

    // Both pictures change, so a new mainImage.jpg left behind would differ from the bytes read
    // above.
    editor->mainImage = gradientPhoto(200, 100);
    editor->subImage = gradientPhoto(200, 100);
    // The obstacle now sits on a later file, so the save fails when the new main picture has
    // already been written somewhere and has to be held back or undone.
    fs::remove(folder / "subImage.jpg");
    fs::create_directories(folder / "subImage.jpg" / "inside");
    EXPECT_FALSE(editor->saveCurrentState());

    EXPECT_EQ(foundation::readFile(folder / "mainImage.jpg"), mainBefore);
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftDate, record->draftDate);
    // A failed save must also take its working entries away; only the direct children of the
    // drafts folder are looked at.
    for (const auto& entry : fs::directory_iterator(StoragePaths::draftsFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << "left over: " << entry.path();
}

TEST_F(ImageEditorDraftTest, ADraftWhosePicturesCannotBeReadSaysSoAndCloses) {
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    editor->isSave = true;
    ASSERT_TRUE(editor->saveCurrentState());
    auto saved = editor->draft;
    // The first editor is off the screen before the damage, so each case reopens the draft from
    // home.
    nav_->popToRootViewController(false);
    driver_->advance(1);
    auto folder = *StoragePaths::draftFolder(*saved->draftName);

    // The cases share one record and one folder, and the damage to the files piles up, so their
    // order counts. With bad pictures already in place, the wrong draft type could be refused for
    // the pictures' sake and would go untested.
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        // First, while its pictures are still good.
        {"another editor's", [&] { saved->draftType = Draft::kTypeVideo; }},
        {"garbage", [&] {
             // The stream is a temporary: it empties the file, writes, and closes at the end of
             // the statement, so the text is on disk before the editor opens.
             for (const char* file : {"mainImage.jpg", "subImage.jpg"}) std::ofstream(folder / file) << "not a picture";
         }},
        {"missing", [&] {
             fs::remove(folder / "mainImage.jpg");
             fs::remove(folder / "subImage.jpg");
         }},
    };
    for (const auto& c : cases) {
        // Takes back the first case's change to the shared record; otherwise the later cases would
        // be refused for their type and not for their pictures.
        saved->draftType = Draft::kTypeImage;
        c.damage();
        auto reopened = openEditor(nullptr, saved);
        ASSERT_TRUE(reopened) << c.what;
        driver_->advance(1);
        EXPECT_TRUE(reopened->draftFailedToOpen()) << c.what;
        EXPECT_EQ(ui::Toast::text(), ImageEditorViewController::kDraftUnreadableText) << c.what;
        EXPECT_EQ(nav_->topViewController(), home_) << c.what;
        // The editor has been popped but lives on through this pointer, so a late save can still
        // reach it and has to refuse.
        EXPECT_FALSE(reopened->saveCurrentState()) << c.what;  // and writes nothing over it
        // Clears the message, so the next case cannot pass on the text left by this one.
        ui::Toast::dismiss();
    }
    // The draft itself is left as it was.
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftDate, saved->draftDate);
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(ImageEditorDraftTest, DiscardLeavesWithoutADraft) {
    auto editor = openEditor(gradientPhoto(200, 200));
    ASSERT_TRUE(editor);
    tapIn(editor->view(), "Back");
    // Back alone decides nothing: isSave stays false while the sheet waits for an answer.
    EXPECT_FALSE(editor->isSave);
    auto discard = driver_->findByTitle("Discard");
    ASSERT_TRUE(discard);
    driver_->tap(discard);
    driver_->advance(2);
    EXPECT_EQ(nav_->topViewController(), home_);
    EXPECT_TRUE(drafts().empty());
}

}  // namespace
}  // namespace velta::phototest

namespace velta::phototest {
namespace {

TEST_F(ImageEditorDraftTest, SaveProjectAndTerminationWriteTheDraftAndGoHome) {
    int homeNotices = 0;
    // Counts the notices sent under this name; each way out has to send exactly one.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "AppHomeViewController", [&](const foundation::Notification&) { ++homeNotices; });
    struct Case {
        const char* how;
        std::function<void(ImageEditorViewController&)> leave;
    } cases[] = {
        {"Save Project", [&](ImageEditorViewController& editor) { saveProjectFromBackPrompt(editor); }},
        {"termination", [&](ImageEditorViewController&) {
             // The editor is not touched in this case: the notification alone has to make it save
             // and leave.
             foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kApplicationWillTerminate);
             driver_->advance(1);
         }},
    };
    // One counter serves both checks, since each case adds one draft and one notice: 1 after Save
    // Project, 2 after termination.
    size_t expected = 0;
    for (const auto& c : cases) {
        auto editor = openEditor(gradientPhoto(200, 200));
        ASSERT_TRUE(editor) << c.how;
        c.leave(*editor);
        ++expected;
        EXPECT_EQ(nav_->topViewController(), home_) << c.how;
        EXPECT_EQ(drafts().size(), expected) << c.how;
        EXPECT_EQ(homeNotices, int(expected)) << c.how;
    }
    // The block refers to the local homeNotices, so it is taken off before that variable goes.
    token.remove();
}

}  // namespace
}  // namespace velta::phototest
