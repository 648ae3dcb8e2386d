// The free collage's background: what the draft keeps of each choice and
// where a stored pattern lands (tables), then the panel driven by finger:
// colours, the blurred photo and its sources, stock photos and patterns
// through a draft and back, drafts naming packs or pictures that are gone,
// a cut-out arriving on the panel, and a listed pack downloaded from it.

#include <fstream>

#include "editors/collage/FreeCollageBackgroundRules.h"
#include "editors/photo/PhotoBackdrop.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/PackCategoryStrip.h"
#include "kit/PackInstaller.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "share/ShareViewController.h"
#include "tests/editors/collage/FreeCollageFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/TestHttpServer.h"

namespace velta::collagetest {
namespace {

namespace fs = std::filesystem;
using Rules = FreeCollageBackgroundRules;

// A catalogue entry as the rules see it. In these tests a progress of 1 goes with a pack whose
// files are installed and 0 with one that is merely offered.
std::shared_ptr<StickerClass> pack(const std::string& name, float progress) {
    auto entry = std::make_shared<StickerClass>();
    entry->strName = name;
    entry->itemType = 3;
    entry->progress = progress;
    return entry;
}

std::vector<std::string> names(const PackCategoryStrip::List& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry->strName.value_or(""));
    return out;
}

// ---- Rules

TEST(FreeCollageBackgroundRulesTest, TheCategoriesAndTheirItems) {
    // WOOD is given second but comes out before POLKA, because packs that are already downloaded
    // go ahead of those still offered. The built-in BASIC stays in front of both, and STORE closes
    // the list.
    auto list = Rules::build({"BASIC"}, {pack("POLKA", 0), pack("WOOD", 1)});
    EXPECT_EQ(names(list), (std::vector<std::string>{"BLUR", "COLOR", "UNSPLASH", "BASIC", "WOOD", "POLKA", "STORE"}));
    struct Case {
        const char* name;
        size_t items;
        bool isPack;
    };
    // No POLKA entry here: a pack of that name is a pack like any other.
    const Case cases[] = {{"BLUR", 0, false}, {"COLOR", 255, false}, {"UNSPLASH", 10, false},
                          {"STORE", 0, false}, {"POLKA", 0, true},     {"MISSING", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number passed in is the size of the palette. COLOR has one item more, 254 + 1 = 255,
        // because its item 0 opens the colour sheet. The entries made by pack carry no item count,
        // so the two packs report none.
        EXPECT_EQ(Rules::categories().itemCount(*pack(c.name, 1), 254), c.items);
        // A pack is told by its name not being one of the fixed categories, so even a name that no
        // list holds, such as MISSING, counts as one.
        EXPECT_EQ(Rules::categories().isPack(*pack(c.name, 1)), c.isPack);
    }
}

TEST(FreeCollageBackgroundRulesTest, WhatTheDraftKeeps) {
    auto list = Rules::build({"BASIC"}, {});  // BLUR COLOR UNSPLASH BASIC STORE
    auto photo = plainPhoto(8, 8);
    const auto white = graphics::Color::whiteColor();
    struct Case {
        const char* what;
        // The section is the category's index in the list and the item is the row within it, so
        // {3, 2} is the third item of BASIC.
        ui::IndexPath chosen;
        bool withPhoto;
        // The path of the pattern on the canvas, empty when there is none. It goes in apart from
        // the choice, since a restored pattern can be showing with nothing chosen.
        std::optional<std::string> pattern;
        uint64_t type;
        double intensity;
    };
    const Case cases[] = {
        {"nothing chosen", Rules::nothingChosen(), true, std::nullopt, 0, 0},
        {"a palette colour", {1, 1}, true, std::nullopt, 0, 0},
        {"the blurred photo", {0, 0}, true, std::nullopt, 2, 7},
        {"a stock photo", {2, 3}, true, std::nullopt, 2, 7},
        {"blur without a photo", {0, 0}, false, std::nullopt, 0, 0},
        {"a pattern", {3, 2}, true, "/BASIC/Main/3.png", 1, 4},
        {"a restored pattern whose pack is gone", Rules::nothingChosen(), true, "/GONE/Main/2.png", 1, 4},
        {"a pattern that could not be read", {3, 2}, true, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two amounts differ on purpose: 7 belongs to the blurred photo and 4 to the pattern.
        // The stored intensity therefore shows which was kept: type 2 gives 7, type 1 gives 4 and
        // a plain colour gives 0.
        Rules::Canvas canvas{white, c.withPhoto ? photo : nullptr, 7, 4, c.pattern};
        auto state = Rules::forDraft(list, c.chosen, canvas);
        EXPECT_EQ(state.backgroundType, c.type);
        EXPECT_EQ(state.backgroundIntensity, c.intensity);
        // The canvas colour is kept for every type, so a draft whose photo or pattern is lost
        // still has something to fall back on.
        EXPECT_EQ(state.backgroundColor, white);
        // Having a photo is not enough to store it. The palette and pattern cases have one too,
        // and their drafts must come out without it.
        EXPECT_EQ(state.backgroundImage != nullptr, c.type == 2);
        EXPECT_EQ(state.strPatternImagePath, c.type == 1 ? c.pattern : std::nullopt);
    }
}

TEST(FreeCollageBackgroundRulesTest, AStoredPatternFindsItsPackOrNothing) {
    auto list = Rules::build({"BASIC"}, {pack("WOOD", 1)});  // ... BASIC 3, WOOD 4
    struct Case {
        const char* path;
        size_t category;
        // Empty when the path leads to no item; the category then falls back to COLOR, which is in
        // every list.
        std::optional<size_t> row;
    };
    // Files are numbered from 1 and rows from 0, so 3.png is row 2 and 1.png is row 0. The last
    // four paths name a pack that is not listed, a number with no row, no number at all and no
    // file, and each of them ends at COLOR without a row.
    const Case cases[] = {
        {"/BASIC/Main/3.png", 3, 2},
        {"/WOOD/Main/1.png", 4, 0},
        {"/GONE/Main/3.png", Rules::kColorCategory, std::nullopt},
        {"/BASIC/Main/0.png", Rules::kColorCategory, std::nullopt},
        {"/BASIC/Main/x.png", Rules::kColorCategory, std::nullopt},
        {"BASIC", Rules::kColorCategory, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto place = Rules::patternPlace(list, c.path);
        EXPECT_EQ(place.category, c.category);
        EXPECT_EQ(place.row, c.row);
        // The category is used as an index into this list, so it has to be within it even for a
        // path that leads nowhere.
        EXPECT_LT(place.category, list.size());
    }
}

// ---- The panel

class FreeCollageBackgroundTest : public FreeCollageTest {
protected:
    // Goes through the tool strip as a finger would, so the panel's own opening steps run as well.
    void openPanel(FreeCollageViewController& editor) {
        tapCell(editor, *editor.collectionVw, "Background");
        ASSERT_TRUE(editor.isPanelShown(editor.viewBackground));
    }
    void tapCategory(FreeCollageViewController& editor, const std::string& name) {
        tapCell(editor, *editor.collectionVwBackgroundCategory, name);
    }
    void tapItem(FreeCollageViewController& editor, const std::string& title) {
        tapCell(editor, *editor.collectionVwBackgrounds, title);
    }
    // The name at the selected index, and so also a check that the index still fits the list after
    // it was rebuilt.
    std::string shownCategory(const FreeCollageViewController& editor) {
        return PackCategoryStrip::nameAt(editor.arrayBackgroundCategory, editor.selectedBackgroundCategory);
    }
    // The blurred view counts as shown when it is the canvas's first subview, which is the one at
    // the back. Looking at the pointer alone is not enough, since the view may exist without being
    // on the canvas; the empty check has to come before front().
    static bool blurShown(const FreeCollageViewController& editor) {
        return editor.mainBlurImageView && !editor.viewMain->subviews().empty() &&
               editor.viewMain->subviews().front() == editor.mainBlurImageView;
    }
    // Saves and returns the one stored draft. It demands exactly one, so saving again, from the
    // same editor or from a reopened one, must replace the draft and not add another.
    std::shared_ptr<Draft> save(FreeCollageViewController& editor) {
        editor.isSave = true;
        EXPECT_TRUE(editor.saveCurrentState());
        auto list = DraftArchive::loadDrafts();
        EXPECT_TRUE(list && list->size() == 1);
        return list && !list->empty() ? list->front() : nullptr;
    }
    // Leaves the current editor and opens the draft in a new one, so what is seen afterwards comes
    // from storage and not from the old screen. The mode and the draft are set before the push, as
    // the editor needs them by the time it is shown.
    std::shared_ptr<FreeCollageViewController> reopen(const std::shared_ptr<Draft>& draft) {
        nav_->popToRootViewController(false);
        driver_->advance(1);
        auto editor = makeEditor();
        if (!editor) return nullptr;
        editor->setIsFreeCollage(true);
        editor->setDraft(draft);
        return push(editor);
    }
    fs::path draftFolder(const Draft& draft) { return StoragePaths::documents() / "DRAFT" / draft.draftName.value_or(""); }
    // Null when the file is missing or does not decode.
    static graphics::ImagePtr decode(const fs::path& file) {
        auto decoded = graphics::ImageCodec::decodeFile(file);
        return decoded ? decoded.image : nullptr;
    }
    // A listed store pack whose files are a copy of BASIC's.
    static std::shared_ptr<StickerClass> copiedPack(const std::string& name) {
        // Builds a pack that works without a download. The cover picture carries the pack's own
        // name, so it has to be renamed after the folder is copied.
        auto border = StoragePaths::documents() / "BORDER";
        fs::copy(border / "BASIC", border / name, fs::copy_options::recursive);
        fs::rename(border / name / "BASIC.png", border / name / (name + ".png"));
        return pack(name, 1);
    }
    // The chosen item is marked by a black cell. The answer is also false when there is no cell
    // for the row, so a false result does not prove that the row exists.
    bool chosenCellIsBlack(FreeCollageViewController& editor, int row) {
        // Scrolled into view first, as a collection may hold no cell for a row outside the visible
        // part.
        editor.collectionVwBackgrounds->scrollToItem({0, row}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto cell = editor.collectionVwBackgrounds->cellForItem({0, row});
        return cell && cell->backgroundColor() == graphics::Color::black();
    }
};

TEST_F(FreeCollageBackgroundTest, ColoursAndTheBlurredPhotoOnTheCanvas) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    openPanel(*editor);
    // A new collage: COLOR shown, nothing chosen, no blurred view.
    EXPECT_EQ(shownCategory(*editor), "COLOR");
    EXPECT_EQ(editor->indexPathSelectedBackground, Rules::nothingChosen());
    // Item 1 is white like the canvas, yet it is not marked, because nothing was chosen by hand.
    EXPECT_FALSE(chosenCellIsBlack(*editor, 1));
    EXPECT_FALSE(editor->mainBlurImageView);

    // Item 0 is the colour sheet, so item 2 stands for palette entry 1.
    tapItem(*editor, "C2");
    EXPECT_EQ(editor->viewMain->backgroundColor(), AppDelegate::shared()->getAllColor()[1]);
    tapItem(*editor, "C1");
    EXPECT_EQ(editor->viewMain->backgroundColor(), graphics::Color::whiteColor()) << "the palette starts with white";
    EXPECT_TRUE(chosenCellIsBlack(*editor, 1));

    // Item 0 opens the colour sheet; its colour becomes the canvas's.
    tapItem(*editor, "C0");
    auto sheet = std::dynamic_pointer_cast<ColorPickerViewController>(nav_->presentedViewController());
    ASSERT_TRUE(sheet) << "the colour sheet did not open";
    EXPECT_EQ(sheet->usedFor, 0u);
    // Hands the colour over as the sheet would, without working its controls.
    sheet->deliver(graphics::Color::rgba(0, 1, 0));
    driver_->advance(1);
    EXPECT_EQ(editor->viewMain->backgroundColor(), graphics::Color::rgba(0, 1, 0));
    // Goes on whether or not the sheet has closed itself, since the taps that follow need the
    // editor uncovered.
    if (nav_->presentedViewController()) nav_->dismiss(false, {});
    driver_->advance(1);

    // BLUR: the first photo, blurred, covering the canvas at its back.
    tapCategory(*editor, "BLUR");
    ASSERT_TRUE(blurShown(*editor));
    // BLUR has no items to list, so the strength slider takes the place of the item strip.
    EXPECT_FALSE(editor->sliderBackgroundBlur->isHidden());
    EXPECT_TRUE(editor->collectionVwBackgrounds->isHidden());
    // The size at which the photo covers the whole canvas with its proportions kept.
    auto expected = PhotoBackdrop::fillSize(editor->viewMain->bounds().size, editor->images.front()->size());
    EXPECT_NEAR(editor->mainBlurImageView->bounds().width(), expected.width, 1e-3);
    EXPECT_NEAR(editor->mainBlurImageView->bounds().height(), expected.height, 1e-3);

    // A colour takes the view away; BLUR brings the same photo back.
    tapCategory(*editor, "COLOR");
    tapItem(*editor, "C3");
    EXPECT_FALSE(blurShown(*editor));
    // The photo stays on the button while the view is gone. That is why BLUR can bring it back
    // without asking for one.
    EXPECT_EQ(editor->btnBlurImage->imageForState(ui::StateNormal), editor->images.front());
    tapCategory(*editor, "BLUR");
    EXPECT_TRUE(blurShown(*editor));

    // The blurred view follows the canvas's new shape.
    editor->selectRatio(3);
    driver_->advance(1);
    // Read after the ratio has changed, as the comparison needs the new shape.
    auto canvas = editor->viewMain->bounds();
    EXPECT_EQ(editor->mainBlurImageView->frame(), (foundation::Rect{0, 0, canvas.width(), canvas.height()}));

    auto draft = save(*editor);
    ASSERT_TRUE(draft && draft->draftCollage);
    // Type 2 stands for a photo behind the canvas, 1 for a pattern and 0 for a plain colour.
    EXPECT_EQ(draft->draftCollage->backgroundType, 2u);
    EXPECT_EQ(draft->draftCollage->backgroundIntensity, editor->sliderBackgroundBlur->value());

    // "STORE" opens the store's list and changes nothing here.
    tapCategory(*editor, "STORE");
    // Wrapped in a string so that the text is compared and not the address.
    EXPECT_EQ(nav_->topViewController()->className(), std::string("StoreListViewController"));
    // STORE is a way out to another screen and not a category that stays selected, so coming back
    // finds BLUR as it was.
    EXPECT_EQ(shownCategory(*editor), "BLUR");
    EXPECT_TRUE(blurShown(*editor));
}

TEST_F(FreeCollageBackgroundTest, ANewCollageSavesItsCanvasColour) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    openPanel(*editor);
    auto draft = save(*editor);
    ASSERT_TRUE(draft && draft->draftCollage);
    EXPECT_EQ(draft->draftCollage->backgroundType, 0u);
    // Nothing was chosen, so the white the canvas starts with must still reach the draft as a
    // plain colour.
    EXPECT_EQ(draft->draftCollage->backgroundColor, editor->viewMain->backgroundColor());
    EXPECT_FALSE(draft->draftCollage->strPatternImagePath);
}

TEST_F(FreeCollageBackgroundTest, BlurWithNoPhotoOpensThePickerAndThePickedPhotoIsKept) {
    // No photos in the collage, so BLUR has nothing of its own to show.
    auto editor = openEditor({});
    ASSERT_TRUE(editor);
    openPanel(*editor);
    tapCategory(*editor, "BLUR");
    auto presented = editor->navigationController()->presentedViewController();
    ASSERT_TRUE(presented) << "the picker did not open";
    // The view is made when a photo arrives, not when the category is tapped, so closing the
    // picker would leave the canvas as it was.
    EXPECT_FALSE(editor->mainBlurImageView);

    // The picked photo covers the canvas and is what the draft keeps.
    editor->blurPhotoPicked(plainPhoto(300, 600));
    driver_->advance(1);
    ASSERT_TRUE(blurShown(*editor));
    auto expected = PhotoBackdrop::fillSize(editor->viewMain->bounds().size, {300, 600});
    // The section of the chosen item is an index into the category list, and it moves to BLUR once
    // the photo is there.
    EXPECT_NEAR(editor->mainBlurImageView->bounds().height(), expected.height, 1e-3);
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayBackgroundCategory, size_t(editor->indexPathSelectedBackground.section)),
              "BLUR");
}

TEST_F(FreeCollageBackgroundTest, AStockPhotoIsSavedAndReopened) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    openPanel(*editor);
    tapCategory(*editor, "UNSPLASH");
    tapItem(*editor, "U3");
    ASSERT_TRUE(blurShown(*editor));
    // A stock photo starts with the blur at zero. The view then shows the very same image object
    // as the button, which the pointer comparison below relies on.
    EXPECT_EQ(editor->sliderBackgroundBlur->value(), 0);
    auto stock = editor->btnBlurImage->imageForState(ui::StateNormal);
    ASSERT_TRUE(stock);
    EXPECT_EQ(editor->mainBlurImageView->image(), stock) << "shown unblurred";

    auto draft = save(*editor);
    ASSERT_TRUE(draft && draft->draftCollage);
    EXPECT_EQ(draft->draftCollage->backgroundType, 2u);
    EXPECT_EQ(draft->draftCollage->backgroundIntensity, 0);
    // Stored as a bare file name, relative to the draft's own folder.
    EXPECT_EQ(draft->draftCollage->strBackgroundImagePath, "backgroundImage.jpg");
    EXPECT_TRUE(fs::is_regular_file(draftFolder(*draft) / "backgroundImage.jpg"));

    auto again = reopen(draft);
    ASSERT_TRUE(again);
    ASSERT_TRUE(blurShown(*again));
    EXPECT_EQ(again->sliderBackgroundBlur->value(), 0);
    // The draft keeps the photo but not which stock item it was, so it comes back as the BLUR
    // category's photo and not as item 3 of UNSPLASH.
    EXPECT_EQ(again->indexPathSelectedBackground, (ui::IndexPath{0, 0}));
    // The photo went through a JPEG file, which loses a little, so a small difference per channel
    // is allowed.
    EXPECT_LE(testsupport::comparePictures(*again->mainBlurImageView->image(), *stock).max, 2);
}

// The check: the third BASIC pattern comes back with its item marked.
TEST_F(FreeCollageBackgroundTest, TheThirdBasicPatternIsSavedAndReopened) {
    auto editor = openEditor(photos(1, 100, 100));
    ASSERT_TRUE(editor);
    openPanel(*editor);
    tapCategory(*editor, "BASIC");
    // Titles count from 0 and files from 1: B2 is the third item and uses Main/3.png.
    tapItem(*editor, "B2");
    ASSERT_TRUE(editor->patternImage);
    EXPECT_FALSE(editor->viewBackgroundSize->isHidden());
    auto main3 = decode(StoragePaths::documents() / "BORDER" / "BASIC" / "Main" / "3.png");
    ASSERT_TRUE(main3);
    // No difference at all is allowed, since the pattern has to be the file's picture as it is.
    EXPECT_LE(testsupport::comparePictures(*editor->patternImage, *main3).max, 0);
    // Drawn before saving, to be compared with what the reopened editor draws.
    auto shown = editor->getVideoThumbWithScale(1);

    auto draft = save(*editor);
    ASSERT_TRUE(draft && draft->draftCollage);
    EXPECT_EQ(draft->draftCollage->backgroundType, 1u);
    EXPECT_EQ(draft->draftCollage->strPatternImagePath, "/BASIC/Main/3.png");
    // For a pattern the same field holds the value of the size slider, not that of the blur.
    EXPECT_EQ(draft->draftCollage->backgroundIntensity, editor->sliderBackgroundSize->value());

    auto again = reopen(draft);
    ASSERT_TRUE(again);
    EXPECT_EQ(shownCategory(*again), "BASIC");
    EXPECT_EQ(again->indexPathSelectedBackground.item, 2);
    ASSERT_TRUE(again->viewMain->backgroundPattern());
    // The whole canvas is compared, so a pattern at another size or offset would show up even
    // though the path is right. The mean leaves room for rounding.
    EXPECT_LE(testsupport::comparePictures(*shown, *again->getVideoThumbWithScale(1)).mean, 1);
    // Opening the panel must not fall back to COLOR when the restored category is still listed.
    openPanel(*again);
    EXPECT_EQ(shownCategory(*again), "BASIC");
    EXPECT_TRUE(chosenCellIsBlack(*again, 2));
    EXPECT_FALSE(again->mainBlurImageView);
}

// A draft naming a pack no longer listed, or pictures that are gone: a
// valid category, nothing chosen, the pattern from its file while it is
// there, and nothing drawn from a picture that cannot be read.
TEST_F(FreeCollageBackgroundTest, DraftsWhosePackOrPicturesAreGone) {
    // Set before the editor opens, so WOOD is in the category list from the start.
    AppDelegate::shared()->arrBorders = std::vector<std::shared_ptr<StickerClass>>{copiedPack("WOOD")};
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    openPanel(*editor);
    tapCategory(*editor, "WOOD");
    tapItem(*editor, "W1");
    auto draft = save(*editor);
    ASSERT_TRUE(draft && draft->draftCollage);
    ASSERT_EQ(draft->draftCollage->strPatternImagePath, "/WOOD/Main/2.png");

    // The pack leaves the catalogue; its files stay. The open editor's
    // panel: a valid category, nothing chosen, the canvas as it was.
    AppDelegate::shared()->arrBorders = std::vector<std::shared_ptr<StickerClass>>{};
    // The panel is closed and opened again because the categories have to be built anew from the
    // changed catalogue.
    driver_->tap(editor->btnDoneBackground);
    driver_->advance(1);
    openPanel(*editor);
    EXPECT_EQ(shownCategory(*editor), "COLOR");
    EXPECT_EQ(editor->indexPathSelectedBackground, Rules::nothingChosen());
    EXPECT_TRUE(editor->viewMain->backgroundPattern());
    // Nothing is chosen any more, but the pattern is still on the canvas, so the draft must go on
    // naming its path. Deciding by the chosen item alone would lose it here.
    draft = save(*editor);
    ASSERT_TRUE(draft && draft->draftCollage);
    EXPECT_EQ(draft->draftCollage->strPatternImagePath, "/WOOD/Main/2.png");

    auto again = reopen(draft);
    ASSERT_TRUE(again);
    EXPECT_LT(again->selectedBackgroundCategory, again->arrayBackgroundCategory.size());
    // An item of -1 is how the index path says that nothing is chosen.
    EXPECT_EQ(again->indexPathSelectedBackground.item, -1) << "no item is chosen";
    EXPECT_TRUE(again->viewMain->backgroundPattern()) << "the pattern restores from its file";
    openPanel(*again);
    EXPECT_EQ(shownCategory(*again), "COLOR");
    // Saved from the reopened editor, to show that the path survives a second round and not just
    // the first.
    draft = save(*again);
    ASSERT_TRUE(draft && draft->draftCollage);
    EXPECT_EQ(draft->draftCollage->strPatternImagePath, "/WOOD/Main/2.png") << "the next save keeps the pattern";

    // The files go too: a plain canvas, stored as such.
    fs::remove_all(StoragePaths::documents() / "BORDER" / "WOOD");
    again = reopen(draft);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->viewMain->backgroundPattern());
    EXPECT_FALSE(again->patternImage);
    // With the pattern file gone the stored colour is what remains to be shown.
    EXPECT_EQ(again->viewMain->backgroundColor(), draft->draftCollage->backgroundColor);

    // A background photo that does not decode: no blurred view, and BLUR asks for a photo.
    again->btnBlurImage->setImage(plainPhoto(50, 50));
    // Uses the photo just put on the button, so the draft gets a real background photo that can
    // then be spoiled.
    again->selectBackgroundCategory(Rules::kBlurCategory);
    draft = save(*again);
    ASSERT_TRUE(draft && draft->draftCollage);
    ASSERT_EQ(draft->draftCollage->backgroundType, 2u);
    // Written after the save and before reopening, so the draft still says type 2 while its
    // picture no longer decodes.
    std::ofstream(draftFolder(*draft) / "backgroundImage.jpg", std::ios::trunc) << "not a picture";
    again = reopen(draft);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->mainBlurImageView);
    // The button must stay empty as well. It is where BLUR looks for its photo, and an empty
    // button is what makes the tap below ask for one.
    EXPECT_FALSE(again->btnBlurImage->imageForState(ui::StateNormal));
    EXPECT_EQ(shownCategory(*again), "COLOR");
    openPanel(*again);
    // Opening the panel and tapping BLUR are kept apart: a lost photo must not bring up the picker
    // until the user asks for it.
    EXPECT_FALSE(again->navigationController()->presentedViewController()) << "opening the panel opens nothing";
    tapCategory(*again, "BLUR");
    EXPECT_TRUE(again->navigationController()->presentedViewController()) << "BLUR asks for a photo";
}

// A cut-out arrives with the panel open on the free photos; nothing on the
// canvas changes until something is chosen.
TEST_F(FreeCollageBackgroundTest, ACutOutArrivesOnThePhotosWithTheCanvasUntouched) {
    // Made without being shown, because the colour and the cut-out have to be in place before the
    // push.
    auto editor = makeEditor();
    ASSERT_TRUE(editor);
    editor->setBackgroundColor(graphics::Color::rgba(1, 0, 0));
    editor->setArraySticker({plainPhoto(120, 80)});
    push(editor);
    EXPECT_TRUE(editor->isPanelShown(editor->viewBackground));
    EXPECT_EQ(shownCategory(*editor), "UNSPLASH");
    EXPECT_FALSE(editor->mainBlurImageView);
    // Opening on UNSPLASH selects the category and no photo in it, so the colour set above must
    // still be there.
    EXPECT_EQ(editor->viewMain->backgroundColor(), graphics::Color::rgba(1, 0, 0));
    EXPECT_EQ(editor->indexPathSelectedBackground.item, -1);
}

class FreeCollageBackgroundDownloadTest : public FreeCollageBackgroundTest {
protected:
    // The network state is fixed to Wi-Fi, so that the download offer does not depend on the
    // machine the test runs on.
    void SetUp() override {
        FreeCollageBackgroundTest::SetUp();
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    // The installer is shared between tests. It has to finish before the override is lifted and
    // the folders it writes into are taken down, and before server_ goes with the fixture.
    void TearDown() override {
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        net::Reachability::setOverride(std::nullopt);
        FreeCollageBackgroundTest::TearDown();
    }
    testsupport::TestHttpServer server_;
};

TEST_F(FreeCollageBackgroundDownloadTest, ADownloadedPackShowsItsItemsAtOnce) {
    auto basic = StoragePaths::documents() / "BORDER" / "BASIC";
    // A missing file reads as empty text.
    auto read = [](const fs::path& file) { return foundation::readFile(file).value_or(""); };
    auto zip = container().root() / "pack.zip";
    // The layout an installed pack needs: one top folder with the pack's name, a cover of that
    // name, and thumbnails and full pictures numbered from 1. The pictures are BASIC's, so they
    // are known to decode.
    ASSERT_TRUE(ziptest::writeZip(zip, {{"LINES/", ""},
                                        {"LINES/LINES.png", read(basic / "BASIC.png")},
                                        {"LINES/Thumb/1.png", read(basic / "Thumb" / "1.png")},
                                        {"LINES/Thumb/2.png", read(basic / "Thumb" / "2.png")},
                                        {"LINES/Main/1.png", read(basic / "Main" / "1.png")},
                                        {"LINES/Main/2.png", read(basic / "Main" / "2.png")}}));
    server_.setFile("LINES.zip", read(zip));
    auto offered = pack("LINES", 0);
    offered->strUrl = server_.url("/files/") + "LINES.zip";
    // The count comes with the catalogue entry as text and matches the two numbered pictures in
    // the archive.
    offered->strCount = "2";
    AppDelegate::shared()->arrBorders = std::vector<std::shared_ptr<StickerClass>>{offered};

    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    openPanel(*editor);
    tapCategory(*editor, "LINES");
    ASSERT_FALSE(editor->btnBackgroundDownload->isHidden()) << "no download offer";
    // The entry already says two items, but none is listed until the files are there.
    EXPECT_EQ(editor->collectionVwBackgrounds->numberOfItems(0), 0);
    driver_->tap(editor->btnBackgroundDownload->btnDownload);
    // Waits for the installer itself. The time advanced afterwards lets the editor take in the
    // result.
    ASSERT_TRUE(PackInstaller::shared().waitUntilIdle());
    driver_->advance(1);

    EXPECT_TRUE(fs::is_regular_file(StoragePaths::documents() / "BORDER" / "LINES" / "Main" / "2.png"));
    EXPECT_TRUE(editor->btnBackgroundDownload->isHidden());
    // The category must still be LINES. Finishing the download moves the pack among the installed
    // ones, so the list can change under the selected index.
    EXPECT_EQ(shownCategory(*editor), "LINES");
    EXPECT_EQ(editor->collectionVwBackgrounds->numberOfItems(0), 2) << "the items show without another tap";
    // Item 1 is the archive's second picture, so this also shows that the unpacked files can be
    // used as patterns.
    tapItem(*editor, "L1");
    EXPECT_TRUE(editor->patternImage);
}

}  // namespace
}  // namespace velta::collagetest
