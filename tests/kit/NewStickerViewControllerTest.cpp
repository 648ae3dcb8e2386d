// The sticker picker driven the way a finger drives it, over the real
// built-in packs that start-up installs.

#include <filesystem>

#include "kit/StickerCategoryList.h"
#include "kit/StickerPageCell.h"
#include "kit/StickerPictures.h"
#include "kit/StoreItem.h"
#include "platform/graphics/ImageCodec.h"
#include "store/StoreListViewController.h"
#include "tests/kit/StickerPickerFixture.h"

namespace velta::pickertest {
namespace {

// A category without a name is listed as "?", which makes it visible in a failed comparison.
std::vector<std::string> categoryNames(const NewStickerViewController& picker) {
    std::vector<std::string> out;
    for (const auto& item : picker.arrayCategoryName) out.push_back(item->strName.value_or("?"));
    return out;
}

// Follows picks from two packs through the confirm button, the delivered batch and the recent
// list, then opens the picker again to see them under "RECENT".
TEST_F(StickerPickerTest, PicksAcrossTwoPacksAndReopensOnRecent) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate);
    ASSERT_TRUE(picker);
    EXPECT_EQ(categoryNames(*picker), (std::vector<std::string>{"POP ART", "EMOJI", "SELFIE FUN"}));
    EXPECT_EQ(picker->lblTitle->text(), "Pop Art");

    // Stickers are found by category name and a number counted from 1, so this is the first
    // sticker of the pack.
    tapLabelled("POP ART 1");
    tapLabelled("POP ART 3");
    tapLabelled("EMOJI");  // the strip
    EXPECT_EQ(picker->lblTitle->text(), "Emoji");
    // With no "RECENT" category yet the packs start at index 0, which puts "EMOJI" at 1.
    EXPECT_EQ(AppDelegate::shared()->stickerStoreIndex, 1u);
    tapLabelled("EMOJI 2");
    // The count runs across categories: two from the first pack and one from the second.
    EXPECT_EQ(picker->btnSelectedStickerCount->title(), "3");
    EXPECT_EQ(picker->conBtnSelectedStickerCountBottom, 20);

    driver_->tap(picker->btnSelectedStickerCount);
    settle();
    // Has to be fatal, because the next line takes the first batch.
    ASSERT_EQ(delegate->batches.size(), 1u);
    const auto& picked = delegate->batches[0];
    // The batch keeps the order of the taps, not the order of the categories.
    EXPECT_EQ(names(picked), (std::vector<std::string>{"POP ART", "POP ART", "EMOJI"}));
    auto stickers = StickerPickerFiles::stickerFolder();
    std::vector<fs::path> expected = {stickers / "POP ART/Main/1.png", stickers / "POP ART/Main/3.png",
                                      stickers / "EMOJI/Main/2.png"};
    // The name check above does not stop the test, so both sizes limit the loop and a short batch
    // cannot be read past its end.
    for (size_t i = 0; i < picked.size() && i < expected.size(); ++i) {
        EXPECT_EQ(picked[i]->strUrl.value_or(""), expected[i].string());
        EXPECT_TRUE(fs::path(picked[i]->strUrl.value_or("")).is_absolute());
        EXPECT_TRUE(fs::is_regular_file(picked[i]->strUrl.value_or(""))) << picked[i]->strUrl.value_or("");
        EXPECT_EQ(picked[i]->strColor, "1");
        EXPECT_FALSE(picked[i]->strIsGif);
    }
    // Entries are written as category, a bar and the sticker's number, with the newest last. The
    // "RECENT" grid shows them the other way round.
    EXPECT_EQ(recentDefaults(), (std::vector<std::string>{"POP ART|1", "POP ART|3", "EMOJI|2"}));
    EXPECT_EQ(home_->presentedViewController(), nullptr) << "the sheet closes after delivering";

    // Reopened in the same run: "RECENT" leads, newest first.
    auto second = std::make_shared<RecordingDelegate>();
    auto again = open(second);
    ASSERT_TRUE(again);
    EXPECT_EQ(categoryNames(*again), (std::vector<std::string>{"RECENT", "POP ART", "EMOJI", "SELFIE FUN"}));
    // Chosen by name, so the steps below do not depend on which category the remembered index
    // points at now that the list has one more in front.
    tapLabelled("RECENT");
    EXPECT_TRUE(labelled("RECENT 3"));
    // Three stickers were picked, so there must be three recent ones and no fourth.
    EXPECT_FALSE(labelled("RECENT 4"));
    tapLabelled("RECENT 1");
    driver_->tap(again->btnSelectedStickerCount);
    settle();
    ASSERT_EQ(second->batches.size(), 1u);
    ASSERT_EQ(second->batches[0].size(), 1u);
    // Entry 2 is the emoji, the last of the three picks.
    EXPECT_EQ(second->batches[0][0]->strUrl, expected[2].string()) << "the newest recent sticker comes first";
}

// Picks the older of two recent stickers and expects the stored order to stay as it was.
TEST_F(StickerPickerTest, RecentPicksDoNotReorderTheRecentList) {
    // Stored oldest first, so the grid shows the emoji as "RECENT 1" and the pop art sticker as
    // "RECENT 2".
    setRecentDefaults({"POP ART|1", "EMOJI|2"});
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate);
    ASSERT_TRUE(picker);
    tapLabelled("RECENT");
    tapLabelled("RECENT 2");  // the older one: POP ART 1
    driver_->tap(picker->btnSelectedStickerCount);
    settle();
    ASSERT_EQ(delegate->batches.size(), 1u);
    ASSERT_EQ(delegate->batches[0].size(), 1u);
    // A sticker taken from "RECENT" is delivered under the pack it came from, with that pack's
    // file.
    EXPECT_EQ(delegate->batches[0][0]->strName, "POP ART");
    EXPECT_EQ(delegate->batches[0][0]->strUrl, (StickerPickerFiles::stickerFolder() / "POP ART/Main/1.png").string());
    // Recording the pick as new would have moved the pop art entry to the end.
    EXPECT_EQ(recentDefaults(), (std::vector<std::string>{"POP ART|1", "EMOJI|2"}));
}

// The second tap on a sticker removes it, and confirming with nothing selected still delivers one
// batch, an empty one.
TEST_F(StickerPickerTest, ASecondTapTakesAStickerBackAndAnEmptyConfirmStillAnswers) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate);
    ASSERT_TRUE(picker);
    tapLabelled("POP ART 2");
    EXPECT_EQ(picker->selectedCount(), 1u);
    tapLabelled("POP ART 2");
    EXPECT_EQ(picker->selectedCount(), 0u);
    // With nothing selected the count button moves to its hidden position.
    EXPECT_EQ(picker->conBtnSelectedStickerCountBottom, NewStickerViewController::kHiddenCountBottom);
    // Called directly, because the button that normally leads here is hidden at this point.
    picker->finishStickerSelection();
    settle();
    ASSERT_EQ(delegate->batches.size(), 1u);
    EXPECT_TRUE(delegate->batches[0].empty());
    EXPECT_TRUE(recentDefaults().empty());
    EXPECT_EQ(delegate->cancels, 0) << "an empty confirm is an answer, not a cancel";
}

// The remembered index is only a position. With three categories, 7 is brought down to 2, the
// last, and the corrected value is written back to the app delegate.
TEST_F(StickerPickerTest, TheRememberedCategoryIsKeptWithinTheList) {
    AppDelegate::shared()->stickerStoreIndex = 7;  // the list was longer when it was chosen
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->arrayCategoryName.size(), 3u);
    EXPECT_EQ(picker->selectedCategoryIndex, 2u);
    EXPECT_EQ(AppDelegate::shared()->stickerStoreIndex, 2u);
    EXPECT_EQ(picker->lblTitle->text(), "Selfie Fun");
    EXPECT_TRUE(labelled("SELFIE FUN 1")) << "the last category's grid shows";
}

TEST_F(StickerPickerTest, VanishedRecentStickersAreNeitherShownNorDelivered) {
    // Each entry but the first fails for its own reason: no such pack, no such picture, a name
    // that climbs out of the sticker folder, and a file that is removed on the next line.
    setRecentDefaults({"POP ART|1", "GONE PACK|3", "POP ART|99", "../POP ART|1", "EMOJI|4"});
    fs::remove(StickerPickerFiles::stickerFolder() / "EMOJI/Main/4.png");
    // Checked without a screen first, so a failure tells whether the list or the picker is at
    // fault.
    auto shown = StickerPickerFiles::getAllRecentSticker();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].category, "POP ART");
    EXPECT_EQ(shown[0].item, "1");

    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate);
    ASSERT_TRUE(picker);
    tapLabelled("RECENT");
    EXPECT_TRUE(labelled("RECENT 1"));
    EXPECT_FALSE(labelled("RECENT 2"));

    // Every recent file gone: no "RECENT" category at all.
    picker->dismissClicked();
    settle();
    setRecentDefaults({"GONE PACK|3"});
    auto again = open(delegate);
    ASSERT_TRUE(again);
    EXPECT_EQ(categoryNames(*again), (std::vector<std::string>{"POP ART", "EMOJI", "SELFIE FUN"}));
}

TEST_F(StickerPickerTest, RecentListRules) {
    // Oldest first; a repeated entry moves to the end; 48 at most.
    for (int i = 1; i <= 48; ++i) ASSERT_TRUE(StickerPickerFiles::addToRecentSticker(std::to_string(i), "POP ART"));
    // The list is full, and this entry is already its oldest. It moves to the end, so the size
    // stays 48 and "POP ART|2" becomes the first.
    ASSERT_TRUE(StickerPickerFiles::addToRecentSticker("1", "POP ART"));
    auto list = recentDefaults();
    ASSERT_EQ(list.size(), 48u);
    EXPECT_EQ(list.front(), "POP ART|2");
    EXPECT_EQ(list.back(), "POP ART|1");
    // A new sticker in a full list pushes out the oldest entry, so "POP ART|3" is now in front.
    ASSERT_TRUE(StickerPickerFiles::addToRecentSticker("49", "EMOJI"));
    list = recentDefaults();
    ASSERT_EQ(list.size(), 48u);
    EXPECT_EQ(list.front(), "POP ART|3");
    EXPECT_EQ(list.back(), "EMOJI|49");

    struct Refused {
        const char* item;
        const char* category;
    };
    // The bar separates category and number in a stored entry, so a part that contains one could
    // not be split again; an empty part names no sticker.
    for (auto c : {Refused{"", "POP ART"}, Refused{"1", ""}, Refused{"1", "POP|ART"}, Refused{"1|2", "POP ART"}}) {
        EXPECT_FALSE(StickerPickerFiles::addToRecentSticker(c.item, c.category)) << c.item << " in " << c.category;
        // A refusal must leave the stored list exactly as it was, not only return false.
        EXPECT_EQ(recentDefaults(), list);
    }
}

// Keeps a plain string under the recent key. Adding a sticker has to report failure and leave that
// value alone, not replace it with a new list.
TEST_F(StickerPickerTest, AStoredRecentValueThatIsNoListIsKept) {
    defaults().setString(StickerPickerFiles::kRecentStickersKey, "not a list");
    EXPECT_FALSE(StickerPickerFiles::addToRecentSticker("1", "POP ART"));
    EXPECT_EQ(defaults().stringForKey(StickerPickerFiles::kRecentStickersKey), "not a list");
}

// An animated pack: still thumbnails and pictures beside animated ones.
class AnimatedPackTest : public StickerPickerTest {
protected:
    // Builds the pack on disk and then registers it in both the database and the app delegate. The
    // base SetUp has to run first, as it prepares the sticker folder and the app.
    void SetUp() override {
        StickerPickerTest::SetUp();
        auto pack = StickerPickerFiles::stickerFolder() / "WIGGLE";
        fs::create_directories(pack / "Thumb");
        fs::create_directories(pack / "Main");
        auto red = graphics::Image::filled(8, 8, graphics::Color::rgba(1, 0, 0));
        auto blue = graphics::Image::filled(8, 8, graphics::Color::rgba(0, 0, 1));
        // Two frames of different colour make a picture that counts as animated.
        auto moving = graphics::Image::animated({red, blue}, {0.1, 0.1});
        // The animated file carries "_GIF" after the sticker's number and lies beside the still
        // PNG of the same number, in both folders.
        ASSERT_TRUE(graphics::ImageCodec::writeGIF(*moving, pack / "Thumb/1_GIF.gif"));
        ASSERT_TRUE(graphics::ImageCodec::writeGIF(*moving, pack / "Main/1_GIF.gif"));
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*red, pack / "Thumb/1.png"));
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*red, pack / "Main/1.png"));
        DBController::addStickerCategoryWithName("WIGGLE", "1", "1");
        auto item = std::make_shared<StickerClass>();
        item->strName = "WIGGLE";
        item->itemType = 1;
        item->progress = 1;
        AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{item};
        // The three built-in packs take indexes 0 to 2, which leaves 3 for this one.
        AppDelegate::shared()->stickerStoreIndex = 3;
    }
};

// Opens the picker three times on the same sticker, which has a still and an animated file, and
// checks which one is delivered.
TEST_F(AnimatedPackTest, AnimatedFilesGoOnlyToCallersThatTakeThem) {
    struct Case {
        bool single, gif;
        const char* file;
        bool animated;
    };
    // The animated file goes out only when several stickers may be picked and the caller takes
    // animations. The last case allows animations but picks a single sticker, and gets the still.
    for (auto c : {Case{false, true, "1_GIF.gif", true}, Case{false, false, "1.png", false},
                   Case{true, true, "1.png", false}}) {
        // The first round records its pick, so "RECENT" then leads the list and this pack moves
        // from 3 to 4.
        AppDelegate::shared()->stickerStoreIndex = recentDefaults().empty() ? 3 : 4;  // WIGGLE
        auto delegate = std::make_shared<RecordingDelegate>();
        auto picker = open(delegate, c.single, c.gif);
        ASSERT_TRUE(picker);
        ASSERT_EQ(picker->lblTitle->text(), "Wiggle");
        auto cell = std::dynamic_pointer_cast<StickerGridCell>(labelled("WIGGLE 1"));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->imageVwBg->image());
        EXPECT_TRUE(cell->imageVwBg->image()->isAnimated()) << "the grid shows the animated thumbnail";
        tapLabelled("WIGGLE 1");
        // A single selection has already answered through the tap on the sticker; the count button
        // is needed only for several.
        if (!c.single) driver_->tap(picker->btnSelectedStickerCount);
        settle();
        // An empty batch list yields an empty vector, so the size check below reports the failure
        // before anything is indexed.
        auto picked = c.single ? delegate->singles : (delegate->batches.empty() ? decltype(delegate->singles){}
                                                                                 : delegate->batches[0]);
        ASSERT_EQ(picked.size(), 1u) << c.file;
        EXPECT_EQ(picked[0]->strUrl, (StickerPickerFiles::stickerFolder() / "WIGGLE/Main" / c.file).string());
        // Only the value "1" counts as animated; an absent value or another string counts as
        // still.
        EXPECT_EQ(picked[0]->strIsGif == std::optional<std::string>("1"), c.animated) << c.file;
    }
}

// With a recent sticker present, "CUSTOM" comes right after "RECENT". The test goes through its
// add button, then picks a custom sticker and confirms it.
TEST_F(StickerPickerTest, CustomStickersComeSecondAndAreNotRecorded) {
    shelltest::touch(StickerPickerFiles::customFolder() / "cut-1.png", "x");
    auto red = graphics::Image::filled(8, 8, graphics::Color::rgba(1, 0, 0));
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*red, StickerPickerFiles::customFolder() / "cut-1.png"));
    setRecentDefaults({"EMOJI|1"});
    // "RECENT" takes index 0 here, so 1 opens the picker on the custom category.
    AppDelegate::shared()->stickerStoreIndex = 1;
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate);
    ASSERT_TRUE(picker);
    EXPECT_EQ(categoryNames(*picker),
              (std::vector<std::string>{"RECENT", "CUSTOM", "POP ART", "EMOJI", "SELFIE FUN"}));
    EXPECT_EQ(picker->lblTitle->text(), "Custom");
    EXPECT_TRUE(labelled("Add Custom Sticker"));
    tapLabelled("Add Custom Sticker");  // opens the media picker, never a selection
    EXPECT_EQ(picker->selectedCount(), 0u);
    // The media picker covers the sheet: close it again.
    ui::ViewController* presenter = picker->navigationController();
    if (!presenter) presenter = picker.get();
    // Fatal, because the next line would otherwise close the sticker sheet's own presenter without
    // a picker on it.
    ASSERT_TRUE(presenter->presentedViewController());
    presenter->dismiss(false);
    settle();
    tapLabelled("CUSTOM 1");
    driver_->tap(picker->btnSelectedStickerCount);
    settle();
    ASSERT_EQ(delegate->batches.size(), 1u);
    ASSERT_EQ(delegate->batches[0].size(), 1u);
    const auto& custom = delegate->batches[0][0];
    EXPECT_EQ(custom->strName, "CUSTOM");
    // Custom pictures lie directly in their folder, without the "Main" level that packs have.
    EXPECT_EQ(custom->strUrl, (StickerPickerFiles::customFolder() / "cut-1.png").string());
    EXPECT_EQ(custom->strColor, "1");
    EXPECT_EQ(custom->progress, 1.0f);
    // The recent list holds only the entry stored at the start, so a custom pick leaves no trace
    // in it.
    EXPECT_EQ(recentDefaults(), (std::vector<std::string>{"EMOJI|1"}));
}

// Uses two delegates, one that takes a single sticker and one that does not. The first gets its
// sticker on the tap; for the second the sheet closes and reports a cancel.
TEST_F(StickerPickerTest, SingleSelectionAnswersAtOnceOrJustCloses) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate, /*singleSelection=*/true);
    ASSERT_TRUE(picker);
    tapLabelled("POP ART 4");
    settle();
    ASSERT_EQ(delegate->singles.size(), 1u);
    EXPECT_EQ(delegate->singles[0]->strUrl, (StickerPickerFiles::stickerFolder() / "POP ART/Main/4.png").string());
    EXPECT_TRUE(delegate->batches.empty());
    EXPECT_EQ(recentDefaults(), (std::vector<std::string>{"POP ART|4"}));
    EXPECT_EQ(home_->presentedViewController(), nullptr);

    auto silent = std::make_shared<RecordingDelegate>(/*answersMany=*/true, /*answersOne=*/false);
    ASSERT_TRUE(open(silent, true));
    // The first pick put "RECENT" in front, so the pack is chosen by name before its fifth sticker
    // is looked for.
    tapLabelled("POP ART");
    tapLabelled("POP ART 5");
    settle();
    EXPECT_TRUE(silent->singles.empty());
    // A pick that was not delivered is not recorded either.
    EXPECT_EQ(recentDefaults(), (std::vector<std::string>{"POP ART|4"}));
    EXPECT_EQ(home_->presentedViewController(), nullptr);
    EXPECT_EQ(delegate->cancels, 0) << "an answered sheet is no cancel";
    EXPECT_EQ(silent->cancels, 1) << "a sheet that answered nothing says it was closed";
}

// Empties both places that supply categories, the database and the app delegate's default list.
// One of them alone could still fill the strip.
TEST_F(StickerPickerTest, NoCategoryLeavesTheStripEmptyAndTheStoreButtonPulsing) {
    for (const char* pack : {"POP ART", "EMOJI", "SELFIE FUN"}) DBController::removeStickerCategoryWithName(pack);
    AppDelegate::shared()->arrayDefaultSticker.clear();
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->arrayCategoryName.empty());
    EXPECT_EQ(picker->collectionViewCategory->numberOfItems(0), 0);
    // A short step lands in the middle of the pulse, when the button is away from its normal size.
    driver_->advance(0.1);
    // The first entry of the transform is the horizontal scale, which is 1 when the button is at
    // rest.
    EXPECT_NE(picker->btnStore->presentationTransform().a, 1.0) << "the store button is being scaled";
}

// Moves one page by finger, then expects the index, the remembered index and the title to agree on
// the new category.
TEST_F(StickerPickerTest, ASwipeOfThePagerChoosesTheCategoryItSettlesOn) {
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    auto pager = picker->collectionViewCategory;
    auto centre = driver_->centerOf(pager);
    // The finger goes 300 units to the left across the middle of the pager, which brings in the
    // next category.
    driver_->swipe({centre.x + 150, centre.y}, {centre.x - 150, centre.y});
    settle(2);
    EXPECT_EQ(picker->selectedCategoryIndex, 1u);
    EXPECT_EQ(AppDelegate::shared()->stickerStoreIndex, 1u);
    EXPECT_EQ(picker->lblTitle->text(), "Emoji");
}

TEST_F(StickerPickerTest, DraggingThePanelDownPastHalfClosesTheSheet) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = open(delegate);
    ASSERT_TRUE(picker);
    // Kept so that a short drag can be checked to return to exactly this position.
    double resting = picker->conViewBgTop;
    auto title = driver_->centerOf(picker->lblTitle);
    driver_->drag(title, {title.x, title.y + 120});
    settle();
    EXPECT_EQ(picker->conViewBgTop, resting) << "a short drag springs back";
    EXPECT_NE(home_->presentedViewController(), nullptr);

    // Sixty percent of the panel's height is past the halfway mark. The title's centre measured
    // earlier still holds, because the panel has sprung back.
    driver_->drag(title, {title.x, title.y + picker->conViewBgHeight * 0.6});
    settle();
    EXPECT_EQ(home_->presentedViewController(), nullptr);
    EXPECT_TRUE(delegate->batches.empty()) << "a closed sheet sends nothing";
    EXPECT_EQ(delegate->cancels, 1) << "but it says once that it closed";
}

// Gives the store two sections and expects the list for section type 1. The fonts come first, so
// taking the first entry would open the wrong one.
TEST_F(StickerPickerTest, TheStoreButtonOpensTheStickerPackList) {
    auto stickers = std::make_shared<StoreItem>();
    stickers->sectionType = 1;
    auto fonts = std::make_shared<StoreItem>();
    fonts->sectionType = 4;
    AppDelegate::shared()->arrayStore = std::vector<std::shared_ptr<StoreItem>>{fonts, stickers};
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    driver_->tap(picker->btnStore);
    settle();
    auto list = std::dynamic_pointer_cast<StoreListViewController>(AppDelegate::shared()->storeListViewController);
    ASSERT_TRUE(list);
    // Compares pointers: the list has to show the very item held by the app delegate, not an equal
    // one.
    EXPECT_EQ(list->item, stickers);
    ASSERT_TRUE(picker->navigationController());
    EXPECT_EQ(picker->navigationController()->topViewController(), list);
}

// Each beginLoad returns a token, and only the latest token may set the picture. A late picture is
// refused both before and after the current one has arrived, so a reused cell never shows the
// earlier sticker.
TEST(StickerGridCellTest, APictureForAnEarlierStickerIsDropped) {
    StickerGridCell cell;
    auto first = cell.beginLoad();
    auto second = cell.beginLoad();  // the cell was reused before the first picture came
    auto late = graphics::Image::filled(2, 2, graphics::Color::black());
    auto current = graphics::Image::filled(2, 2, graphics::Color::whiteColor());
    EXPECT_FALSE(cell.finishLoad(first, late));
    EXPECT_EQ(cell.imageVwBg->image(), nullptr);
    EXPECT_TRUE(cell.finishLoad(second, current));
    EXPECT_EQ(cell.imageVwBg->image(), current);
    EXPECT_FALSE(cell.finishLoad(first, late));
    EXPECT_EQ(cell.imageVwBg->image(), current);
}

TEST(StickerPicturesTest, OnlyWebAddressesAreFetched) {
    // The scheme has to be complete and may be in capitals. A folder called "http pack" and a
    // relative path starting with "httpfoo" both contain the letters but are local files.
    const std::pair<const char*, bool> cases[] = {
        {"https://cdn.example/P_Full.jpeg", true},
        {"HTTP://cdn.example/x", true},
        {"/root/Documents/STICKER/http pack/Thumb/1_GIF.gif", false},
        {"httpfoo/Thumb/1.png", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& [text, web] : cases) EXPECT_EQ(isWebAddress(text), web) << text;
    // The small address drops "_GIF" as well and always ends in ".jpeg", so the animated and the
    // still name lead to the same thumbnail.
    EXPECT_EQ(smallThumbnailAddress("https://h/x/PACK_Full_GIF.gif"), "https://h/x/PACK_Small.jpeg");
    EXPECT_EQ(smallThumbnailAddress("https://h/x/PACK_Full.jpeg"), "https://h/x/PACK_Small.jpeg");
}

// Mixes one usable pack name with three that cannot be a single folder name: one that climbs
// upwards, an empty one and one with a separator. Only the usable one may reach the list.
TEST_F(StickerPickerTest, StorePacksWithUnusableNamesAreLeftOut) {
    std::vector<std::shared_ptr<StickerClass>> store;
    for (const char* name : {"GOOD", "../ESCAPE", "", "a/b"}) {
        auto item = std::make_shared<StickerClass>();
        item->strName = name;
        store.push_back(item);
    }
    auto list = StickerCategoryList::build(store, {"SELFIE FUN", "EMOJI", "POP ART"});
    // The default packs come out in the reverse of the order given, ahead of the store's packs.
    EXPECT_EQ(names(list), (std::vector<std::string>{"POP ART", "EMOJI", "SELFIE FUN", "GOOD"}));
    EXPECT_EQ(list.back(), store.front()) << "store packs are the store's own items";
}

}  // namespace
}  // namespace velta::pickertest
