// The free collage's drafts as the person meets them: "Save" hands the
// rendered collage to the share screen and stores a draft, a second save
// replaces that draft, a write that fails keeps the editor open, and a
// draft whose photos cannot all be read opens with what can be read, or
// not at all.

#include <algorithm>
#include <cmath>
#include <fstream>

#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "share/ShareViewController.h"
#include "tests/editors/collage/FreeCollageFixture.h"

namespace velta::collagetest {
namespace {

namespace fs = std::filesystem;

class FreeCollageDraftTest : public FreeCollageTest {
protected:
    DraftArchive::DraftList drafts() { return DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{}); }
    // Save on the editor, then back from the share screen to it.
    void save(FreeCollageViewController& editor) {
        editor.saveClick();
        driver_->advance(1);
        ASSERT_TRUE(std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController()));
        nav_->popViewController(false);
        driver_->advance(1);
    }
    std::shared_ptr<FreeCollageViewController> reopen(const std::shared_ptr<Draft>& draft) {
        auto editor = makeEditor();
        if (!editor) return nullptr;
        editor->setIsFreeCollage(true);
        editor->setDraft(draft);
        return push(editor);
    }
};

TEST_F(FreeCollageDraftTest, SaveSharesTheRenderAndASecondSaveReplacesTheDraft) {
    auto editor = openEditor(photos(2));
    ASSERT_TRUE(editor);
    editor->saveClick();
    driver_->advance(1);
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share);
    ASSERT_TRUE(share->isImage);
    ASSERT_TRUE(share->videoThumbImage);
    // Quality 2 on a square canvas: 2048 pixels a side.
    EXPECT_EQ(share->videoThumbImage->pixelWidth(), 2048);
    EXPECT_EQ(share->videoThumbImage->pixelHeight(), 2048);
    nav_->popViewController(false);
    driver_->advance(1);
    ASSERT_EQ(drafts().size(), 1u);
    ASSERT_TRUE(editor->draft);
    auto first = editor->draft->draftName;

    save(*editor);
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftName, first);
    EXPECT_EQ(list[0]->draftType, Draft::kTypeFreeCollage);
    ASSERT_TRUE(list[0]->draftCollage);
    EXPECT_EQ(list[0]->draftCollage->arrayPhotos.size(), 2u);
}

TEST_F(FreeCollageDraftTest, AFailedWriteSaysSoAndTheEditorStays) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    // The drafts folder cannot be made: a file holds its name.
    auto folder = StoragePaths::documents() / "DRAFT";
    fs::remove_all(folder);
    std::ofstream(folder) << "in the way";
    editor->backClick();
    driver_->advance(1);
    auto found = driver_->findAll([](const ui::View& v) { return v.accessibilityLabel() == "Save Project" || v.title() == "Save Project"; });
    ASSERT_FALSE(found.empty());
    driver_->tap(found.back());
    driver_->advance(1);
    EXPECT_EQ(ui::Toast::text(), FreeCollageViewController::kSaveFailedText);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_FALSE(editor->draft);
    EXPECT_TRUE(drafts().empty());
}

TEST_F(FreeCollageDraftTest, UnreadablePhotosAreLeftOutOrTheDraftIsNotOpened) {
    auto editor = openEditor(photos(3));
    ASSERT_TRUE(editor);
    auto kept = editor->arrayImagesOnMainView[1];
    kept->setBorderWidth(9);
    kept->setBounds({0, 0, 80, 60});
    kept->setTransform(foundation::AffineTransform::rotation(0.7));
    kept->setCenter({50, 60});
    save(*editor);
    ASSERT_TRUE(editor->draft);
    auto draft = editor->draft;
    nav_->popToRootViewController(false);
    driver_->advance(1);
    auto folder = *StoragePaths::draftFolder(draft->draftName.value_or(""));
    const auto& stored = draft->draftCollage->arrayPhotos;
    ASSERT_EQ(stored.size(), 3u);
    auto spoil = [&](size_t i) {
        for (const auto& name : {stored[i]->strImagePath, stored[i]->strSubImagePath})
            if (name) std::ofstream(folder / *name) << "not a picture";
    };

    spoil(0);
    auto reopened = reopen(draft);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(nav_->topViewController(), reopened);
    ASSERT_EQ(reopened->arrayImagesOnMainView.size(), 2u);
    // Size, place, rotation and border come back in canvas points.
    const auto& back = reopened->arrayImagesOnMainView[0];
    EXPECT_EQ(back->borderWidth(), 9);
    EXPECT_EQ(back->bounds().size, (foundation::Size{80, 60}));
    EXPECT_EQ(back->center(), (foundation::Point{50, 60}));
    EXPECT_NEAR(std::atan2(back->transform().b, back->transform().a), 0.7, 1e-9);
    EXPECT_NEAR(back->shadow().opacity, 0.5, 1e-9);
    EXPECT_EQ(ui::Toast::text(), "1 photo could not be loaded.");
    ui::Toast::dismiss();
    nav_->popToRootViewController(false);
    driver_->advance(1);

    spoil(1);
    spoil(2);
    auto empty = reopen(draft);
    ASSERT_TRUE(empty);
    driver_->advance(1);
    EXPECT_TRUE(empty->draftFailedToOpen());
    EXPECT_EQ(ui::Toast::text(), FreeCollageViewController::kDraftUnreadableText);
    EXPECT_EQ(nav_->topViewController(), home_);
    // Nothing was written over the draft.
    EXPECT_FALSE(empty->saveCurrentState());
    ASSERT_EQ(drafts().size(), 1u);
    EXPECT_EQ(drafts()[0]->draftCollage->arrayPhotos.size(), 3u);
}

}  // namespace
// The meme caption is made with the canvas and stays off it; a draft that
// holds a caption brings it back above the layers, it is in the saved
// picture, and saving again keeps it.
TEST_F(FreeCollageDraftTest, TheMemeCaptionIsOffTheCanvasUntilADraftBringsItBack) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->textFieldMeme) << "made at load";
    EXPECT_EQ(editor->textFieldMeme->superview(), nullptr) << "nothing puts it on the canvas";
    save(*editor);
    ASSERT_TRUE(editor->draft && editor->draft->draftCollage);
    EXPECT_FALSE(editor->draft->draftCollage->strMemeText) << "no caption, none in the draft";

    // A draft holding a caption, as the drafts list keeps it.
    auto draft = editor->draft;
    draft->draftCollage->strMemeText = "Hello";
    draft->draftCollage->memeY = 40;
    nav_->popToRootViewController(false);
    driver_->advance(1);
    auto reopened = reopen(draft);
    ASSERT_TRUE(reopened);
    driver_->advance(1);
    ASSERT_TRUE(reopened->textFieldMeme);
    EXPECT_EQ(reopened->textFieldMeme->superview(), reopened->viewMain.get());
    EXPECT_EQ(reopened->textFieldMeme->text(), "Hello");
    EXPECT_EQ(reopened->textFieldMeme->frame().origin.y, 40);
    const auto& front = reopened->viewMain->subviews();
    auto at = [&front](const ui::View* view) {
        return std::find_if(front.begin(), front.end(), [view](const ui::ViewPtr& v) { return v.get() == view; }) -
               front.begin();
    };
    EXPECT_GT(at(reopened->textFieldMeme.get()), at(reopened->arrayImagesOnMainView[0].get())) << "above the photo";

    reopened->saveClick();
    driver_->advance(1);
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share && share->videoThumbImage);
    // The caption's black band crosses the saved picture (left of its letters).
    const auto& picture = *share->videoThumbImage;
    const double k = picture.pixelWidth() / reopened->viewMain->bounds().width();
    const auto band = picture.colorAt(picture.pixelWidth() / 20, int((40 + 15) * k));
    EXPECT_LT(band.b, 0.4) << "the caption is in the picture";
    EXPECT_LT(band.r, 0.4) << "the caption is in the picture";
    nav_->popViewController(false);
    driver_->advance(1);
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0]->draftCollage);
    EXPECT_EQ(list[0]->draftCollage->strMemeText.value_or(""), "Hello");
}

}  // namespace velta::collagetest
