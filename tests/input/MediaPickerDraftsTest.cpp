// The media picker's Drafts tab: which pickers offer it, the drafts of the
// picker's editor newest first, resuming one, and deleting one with a long
// press.

#include "app/AppDelegate.h"
#include "home/TavorinDraftViewController.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/input/PickerFixture.h"

namespace pickertest {
namespace {

using velta::Draft;
using velta::DraftArchive;
using velta::TavorinMediaPickerController;

// Holds three drafts whose storage order (older, newer, clip) differs from newest first, so a test
// can tell a sorted list from a merely loaded one. Two are image drafts and one is a video, which
// lets a picker of either kind leave something out.
class MediaPickerDraftsTest : public PickerTest {
protected:
    void SetUp() override {
        // Has to run first: it creates the Pictures folder that the JPEG below is written into.
        PickerTest::SetUp();
        // The home screen the bottom sheet shows over.
        velta::AppDelegate::shared()->tabBarController = nullptr;
        writeJpeg(pictures() / "a.jpg", 1000);
        older = addDraft("older", 100, Draft::kTypeImage, foundation::Size{40, 80});
        newer = addDraft("newer", 200, Draft::kTypeImage, std::nullopt);  // its thumbnail is missing
        video = addDraft("clip", 300, Draft::kTypeVideo, foundation::Size{40, 40});
        // addDraft only collects drafts in memory, so the whole list is written to the archive
        // here, once, before a test shows a picker.
        ASSERT_TRUE(DraftArchive::storeDrafts(stored));
    }

    // Builds a draft with its own folder under Documents/DRAFT and appends it to `stored`. A
    // thumbnail file is written only when `thumb` has a size, and that size sets the picture's
    // proportions.
    std::shared_ptr<Draft> addDraft(const std::string& name, double unixTime, uint64_t type,
                                    std::optional<foundation::Size> thumb) {
        auto draft = std::make_shared<Draft>();
        draft->draftName = name;
        draft->draftDate = foundation::Date::fromUnixTime(unixTime);
        draft->draftType = type;
        // Set even when no file is written, so "newer" names a thumbnail that does not exist
        // rather than having no name at all.
        draft->draftThumbPath = Draft::kThumbName;
        auto folder = foundation::Container::current().documents() / "DRAFT" / name;
        fs::create_directories(folder);
        if (thumb) {
            auto image = graphics::Image::filled(int(thumb->width), int(thumb->height), graphics::Color::rgba(0, 0, 1));
            EXPECT_TRUE(graphics::ImageCodec::writePNG(*image, folder / Draft::kThumbName));
        }
        stored.push_back(draft);
        return draft;
    }

    // Reads the archive again instead of looking at `stored`, so it shows what a deletion really
    // left. The names keep the archive's order, and a failed load gives an empty list.
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        auto drafts = DraftArchive::loadDrafts();
        if (drafts)
            for (auto& d : *drafts) names.push_back(d->draftName.value_or(""));
        return names;
    }

    DraftArchive::DraftList stored;
    std::shared_ptr<Draft> older, newer, video;
};

TEST_F(MediaPickerDraftsTest, TheDraftsTabShowsOnlyForPickersOfAnEditorWithDrafts) {
    struct Case {
        int64_t mediaType;
        bool available;
        std::vector<std::string> drafts;
    } cases[] = {
        {1, true, {"newer", "older"}},
        {2, true, {"clip"}},
        {0, true, {}},  // an all-media picker offers none
        {1, false, {"newer", "older"}},
    };
    // Each row shows a new picker over the same three stored drafts.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mediaType << (c.available ? " available" : ""));
        auto picker = showPicker([&](TavorinMediaPickerController& p) {
            p.mediaType = c.mediaType;
            p.isDraftAvailable = c.available;
        });
        std::vector<std::string> names;
        for (auto& d : picker->arrayDraft) names.push_back(d->draftName.value_or(""));
        EXPECT_EQ(names, c.drafts);
        // The button needs both conditions. The third row is available but has no drafts, and the
        // fourth has two drafts but is not available; both must hide it.
        EXPECT_EQ(!picker->btnDrafts->isHidden(), c.available && !c.drafts.empty());
    }
}

TEST_F(MediaPickerDraftsTest, ATappedDraftIsResumedAndAMissingThumbnailGivesASquareItem) {
    auto picker = showPicker([](TavorinMediaPickerController& p) {
        p.mediaType = 1;
        p.isDraftAvailable = true;
    });
    driver_->tap(driver_->findByTitle("Drafts"));
    pass(0.5);
    EXPECT_TRUE(picker->isDraftTabSelected);
    EXPECT_TRUE(picker->collectionView->isHidden());
    EXPECT_FALSE(picker->collectionViewDraft->isHidden());
    EXPECT_TRUE(picker->viewDone->isHidden());
    auto first = picker->collectionViewDraft->cellForItem({0, 0});
    auto second = picker->collectionViewDraft->cellForItem({0, 1});
    ASSERT_TRUE(first && second);
    // A width of 360 would give a side of (360 - 60) / 2 = 150. "newer" should then be 150 high,
    // while "older", twice as high as it is wide, should be 300.
    double side = (picker->collectionViewDraft->bounds().width() - 60) / 2;
    EXPECT_NEAR(first->frame().height(), side, 1);       // "newer": no thumbnail, a square's height
    EXPECT_NEAR(second->frame().height(), 2 * side, 1);  // "older": its 40 x 80 thumbnail
    driver_->tap(second);
    pass(0.3);
    // Stops the test here if nothing was recorded, since the next line indexes the list.
    ASSERT_EQ(delegate_->drafts.size(), 1u);
    EXPECT_EQ(delegate_->drafts[0]->draftName, "older");
    driver_->tap(picker->btnAlbum);
    pass(0.5);
    EXPECT_FALSE(picker->isDraftTabSelected);
    EXPECT_FALSE(picker->collectionView->isHidden());
}

TEST_F(MediaPickerDraftsTest, ALongPressDeletesADraftAfterYesAndTheLastOneClosesTheTab) {
    auto picker = showPicker([](TavorinMediaPickerController& p) {
        p.mediaType = 2;
        p.isDraftAvailable = true;
    });
    driver_->tap(driver_->findByTitle("Drafts"));
    pass(0.5);
    // "clip" is the only video draft, so it is the single item and deleting it empties the tab.
    auto cell = picker->collectionViewDraft->cellForItem({0, 0});
    ASSERT_TRUE(cell);

    driver_->longPress(driver_->centerOf(cell));
    // Gives the virtual clock time to bring up the question before it is looked for.
    pass(1);
    ASSERT_TRUE(driver_->findByTitle("Are you sure you want to Delete this Project?"));
    driver_->tap(driver_->findByTitle("No"));
    pass(1);
    // Compared in stored order, not newest first: answering No must leave the archive exactly as
    // SetUp wrote it.
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"older", "newer", "clip"}));

    // The cell found earlier is pressed again, as the refusal left the tab's list unchanged.
    driver_->longPress(driver_->centerOf(cell));
    pass(1);
    driver_->tap(driver_->findByTitle("Yes"));
    pass(1);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"older", "newer"}));
    // Deleting removes the draft's folder as well as its archive entry, and the check on "older"
    // shows that the rest of DRAFT is left alone.
    EXPECT_FALSE(fs::exists(foundation::Container::current().documents() / "DRAFT" / "clip"));
    EXPECT_TRUE(fs::exists(foundation::Container::current().documents() / "DRAFT" / "older"));
    EXPECT_TRUE(picker->arrayDraft.empty());
    EXPECT_FALSE(picker->isDraftTabSelected);
    EXPECT_TRUE(picker->btnDrafts->isHidden());
    // Neither the long presses nor the deletion may count as resuming a draft.
    EXPECT_TRUE(delegate_->drafts.empty());
}

TEST_F(MediaPickerDraftsTest, AllDraftsPushesTheDraftsSheetWhoseChoiceComesFromThePicker) {
    auto picker = showPicker([](TavorinMediaPickerController& p) {
        p.mediaType = 1;
        p.isDraftAvailable = true;
    });
    driver_->tap(driver_->findByTitle("Drafts"));
    pass(0.5);
    driver_->tap(driver_->findByTitle("All Drafts"));
    pass(1);
    auto* nav = picker->navigationController();
    ASSERT_TRUE(nav);
    auto sheet = std::dynamic_pointer_cast<velta::TavorinDraftViewController>(nav->topViewController());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->arrayDraft.size(), 2u);
    EXPECT_EQ(sheet->arrayDraft[0]->draftName, "newer");
    // The sheet lists newest first too, so item 1 is "older".
    auto cell = sheet->cvDraft->cellForItem({0, 1});
    ASSERT_TRUE(cell);
    driver_->tap(cell);
    pass(0.5);
    ASSERT_EQ(delegate_->drafts.size(), 1u);
    EXPECT_EQ(delegate_->drafts[0]->draftName, "older");
    // The tap happened in the sheet, yet the delegate must be handed the picker as the controller.
    // The delegate holds it weakly, so it has to be locked to be compared.
    EXPECT_EQ(delegate_->resumedBy.lock(), picker);
}

}  // namespace
}  // namespace pickertest
