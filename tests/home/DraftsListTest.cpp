// The drafts list and its profile page: newest first, the empty state,
// item sizes (a missing or unreadable thumbnail gives a square item),
// reopening by draft type, and deleting through the draft archive after
// one confirmation per press, matching the draft by date and name.

#include "editors/photo/ImageEditorViewController.h"
#include "home/DraftGrid.h"
#include "home/DraftViewController.h"
#include "home/ProjectsViewController.h"
#include "kit/DraftReopening.h"
#include "model/ImageEditor.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "model/User.h"
#include "model/VideoObject.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "store/StoreCollectionViewCell.h"
#include "tests/home/HomeTest.h"
#include "tests/support/CountingMovie.h"

namespace velta::hometest {
namespace {

// An editor of a kind not built yet, as far as reopening needs it.
class FakeDraftEditor : public ui::ViewController, public DraftReopening {
public:
    const char* className() const override { return "FakeDraftEditor"; }
    void setDraft(const std::shared_ptr<Draft>& d) override { draft = d; }
    void setIsFreeCollage(bool on) override { isFreeCollage = on; }
    void setTemplete(const std::shared_ptr<Template>& t) override { templete = t; }
    void setCategory(const std::shared_ptr<TemplateCategory>& c) override { category = c; }
    std::shared_ptr<Draft> draft;
    // Empty until setIsFreeCollage is called, so a test can tell a false that was passed from a
    // call that never came.
    std::optional<bool> isFreeCollage;
    std::shared_ptr<Template> templete;
    std::shared_ptr<TemplateCategory> category;
};

// Tests here may replace the makers of the screens in kFakeScreens. SetUp keeps the makers found
// there and TearDown registers them again, so a fake does not leak into a later test.
class DraftsListTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Appended in the order of kFakeScreens, because TearDown pairs real_[i] with
        // kFakeScreens[i].
        for (auto [storyboard, identifier] : kFakeScreens) real_.push_back(ui::ScreenFactory::makerFor(storyboard, identifier));
    }
    // The real editors come back for the tests that run after these.
    void TearDown() override {
        // A test may have installed a sink that captures this fixture, so it has to go before the
        // fixture does.
        foundation::setLogSink(nullptr);
        for (size_t i = 0; i < std::size(kFakeScreens); ++i)
            ui::ScreenFactory::registerScreen(kFakeScreens[i].first, kFakeScreens[i].second, real_[i]);
        HomeTest::TearDown();
    }
    std::vector<ui::ScreenFactory::Maker> real_;
    // Home, then its "Drafts" entry.
    std::shared_ptr<ProjectsViewController> openList() {
        showHome();
        driver_->tap(findByLabel("Drafts"));
        driver_->advance(1);
        // The cast gives null when the tap led to some other screen. EXPECT lets the helper return
        // that null, so each test asserts on the list before using it.
        auto list = std::dynamic_pointer_cast<ProjectsViewController>(navigation_->topViewController());
        EXPECT_NE(list, nullptr);
        return list;
    }
    // The names as the list on screen holds them, in its order, while storedNames is used for what
    // the archive holds. A draft without a name reads as an empty string.
    std::vector<std::string> shownNames(const DraftsListViewController& list) {
        std::vector<std::string> names;
        for (const auto& d : list.arrayDraft) names.push_back(d->draftName.value_or(""));
        return names;
    }
    // Lays the grid out first, so the lookup does not work on the layout from before a reload. The
    // result is null when there is no cell or it is of another class.
    std::shared_ptr<StoreCollectionViewCell> cellAt(DraftsListViewController& list, int item) {
        list.cvDraft->layoutIfNeeded();
        return std::dynamic_pointer_cast<StoreCollectionViewCell>(list.cvDraft->cellForItem({0, item}));
    }
    // A long press on the item, the finger moving a little before it lifts.
    void pressAndHold(DraftsListViewController& list, int item) {
        auto cell = cellAt(list, item);
        // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
        // answerSheet and for the tap lambdas further down.
        ASSERT_NE(cell, nullptr);
        auto at = driver_->centerOf(cell);
        auto touch = driver_->touchDown(at);
        // The finger rests for a second before it moves, so the moves and the lift arrive while
        // the long press is already under way. That is where a second sheet could be asked for.
        driver_->advance(1);
        driver_->touchMove(touch, {at.x + 2, at.y + 1});
        driver_->touchMove(touch, {at.x + 3, at.y + 2});
        driver_->touchUp(touch);
        driver_->advance(1);
    }
    void answerSheet(const std::string& title) {
        auto button = driver_->findByTitle(title);
        ASSERT_NE(button, nullptr) << title;
        driver_->tap(button);
        driver_->advance(1);
    }
    // Filled by the sink that the long-press test installs; other tests leave it empty.
    std::vector<std::string> logLines_;
    // Storyboard and identifier of each screen whose maker is saved and restored. The video editor
    // is not listed, so the test that replaces it has to put it back itself.
    static constexpr std::pair<const char*, const char*> kFakeScreens[] = {
        {"FreeCollage", "FreeCollageViewController"},
        {"FreeCollage", "VideoCollageViewController"},
        {"Template", "TemplateEditorViewController"},
    };
};

TEST_F(DraftsListTest, ListsNewestFirstAndShowsTheEmptyStateAtOnce) {
    auto list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->cvDraft->isHidden());
    EXPECT_FALSE(list->lblNoDraft->isHidden());

    // Stored as 100, 300, 200, so neither the order of storing nor its reverse gives the expected
    // 300, 200, 100.
    storeDraft(Draft::kTypeImage, 100, "old");
    storeDraft(Draft::kTypeVideo, 300, "newest");
    storeDraft(Draft::kTypeImage, 200, "middle");
    // The list is already open, so it has to be told to read the drafts again.
    foundation::NotificationCenter::defaultCenter().post(DraftsListViewController::kReloadDrafts);
    driver_->settle();
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"newest", "middle", "old"}));
    EXPECT_FALSE(list->cvDraft->isHidden());
    EXPECT_TRUE(list->lblNoDraft->isHidden());
    for (int i = 0; i < 3; ++i) {
        auto cell = cellAt(*list, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->tag(), i);
        EXPECT_EQ(cell->tagNew->isHidden(), i != 0);  // only the video draft
        EXPECT_NE(cell->imgViewMain->image(), nullptr);
    }
    // Nobody signed in.
    EXPECT_EQ(list->lblName->text(), ProjectsViewController::kWelcome);
}

TEST_F(DraftsListTest, ItemsKeepTheirThumbnailsRatioAndUnreadableOnesAreSquare) {
    storeDraft(Draft::kTypeImage, 300, "tall", Thumb::Picture, 200, 300);
    storeDraft(Draft::kTypeImage, 200, "missing", Thumb::Missing);
    storeDraft(Draft::kTypeImage, 100, "garbage", Thumb::Garbage);
    auto list = openList();
    ASSERT_NE(list, nullptr);
    const double w = list->itemWidth();
    EXPECT_DOUBLE_EQ(w, DraftGrid::listItemWidth(list->cvDraft->bounds().width(), 2));
    // The height is the item width times the picture's height over its width: 300 / 200 gives 1.5
    // * w. The missing and the garbage thumbnail have no ratio to use and fall back to w by w.
    const double expected[] = {1.5 * w, w, w};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto attributes = list->cvDraft->layoutAttributesForItem({0, i});
        ASSERT_TRUE(attributes);
        EXPECT_NEAR(attributes->frame.width(), w, 1e-9);
        EXPECT_NEAR(attributes->frame.height(), expected[i], 1e-9);
    }
}

TEST_F(DraftsListTest, ItemWidthsFollowTheColumnRules) {
    struct Case {
        double width;
        int columns;
        double list, sheet;
    };
    // The list widths leave 16 points at both edges and between columns: (390 - 3 * 16) / 2 = 171
    // and (768 - 5 * 16) / 4 = 172. The sheet widths leave 60 points in all for either column
    // count: (390 - 60) / 2 = 165 and (768 - 60) / 4 = 177.
    for (const auto& c : {Case{390, 2, 171, 165}, Case{768, 4, 172, 177}, Case{375, 2, 163.5, 157.5}}) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(DraftGrid::listItemWidth(c.width, c.columns), c.list);
        EXPECT_DOUBLE_EQ(DraftGrid::sheetItemWidth(c.width, c.columns), c.sheet);
        ui::WaterfallLayout layout;
        layout.setItemWidth(c.list);
        // The layout gets only the item width and must come back to the same columns. For 390
        // points, two items of 171 leave 48, which is 16 for each of three gaps.
        auto columns = layout.columnsFor(c.width);
        EXPECT_EQ(columns.count, c.columns);
        EXPECT_NEAR(columns.margin, 16, 1e-9);
    }
    auto tablet = foundation::Device::current();
    tablet.idiom = foundation::DeviceIdiom::Tablet;
    foundation::Device::set(tablet);
    EXPECT_EQ(DraftGrid::columnCount(), 4);
}

TEST_F(DraftsListTest, ALongPressAsksOnceAndDeleteRemovesTheRecordAndTheFolder) {
    storeDraft(Draft::kTypeImage, 200, "keep");
    storeDraft(Draft::kTypeImage, 100, "victim");
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // Installed after the list is open, so only lines logged from the presses onward are searched
    // for a second presentation.
    foundation::setLogSink([this](std::string_view line) { logLines_.emplace_back(line); });

    // "No" keeps everything.
    pressAndHold(*list, 1);
    EXPECT_NE(driver_->findByTitle(DraftsListViewController::kDeleteQuestion), nullptr);
    answerSheet("No");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"keep", "victim"}));

    pressAndHold(*list, 1);
    answerSheet("Delete");
    // The archive and the list on screen are checked apart, since either could keep the draft
    // after the other has dropped it.
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"keep"}));
    EXPECT_FALSE(fs::exists(*StoragePaths::draftFolder("victim")));
    EXPECT_TRUE(fs::exists(*StoragePaths::draftFolder("keep") / Draft::kThumbName));
    // One sheet per press: nothing tried to present a second one.
    for (const auto& line : logLines_) EXPECT_EQ(line.find("present"), std::string::npos) << line;

    // The last one: the grid goes and the empty state shows at once.
    pressAndHold(*list, 0);
    answerSheet("Delete");
    EXPECT_TRUE(storedNames().empty());
    EXPECT_TRUE(list->cvDraft->isHidden());
    EXPECT_FALSE(list->lblNoDraft->isHidden());
}

// Two drafts saved in the same instant, and a draft whose name is empty:
// the delete removes exactly the draft pressed and never the drafts folder.
TEST_F(DraftsListTest, DeletingMatchesDateAndNameAndNeverTheDraftsFolder) {
    // The equal dates make the name decide: matching by date alone would hit both "first" and
    // "second". The third draft's empty name adds nothing to a path, so a folder path built from
    // it carelessly would be the drafts folder itself, with every other draft inside.
    storeDraft(Draft::kTypeImage, 100, "first");
    storeDraft(Draft::kTypeImage, 100, "second");
    storeDraft(Draft::kTypeImage, 50, "", Thumb::Missing);
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // The two drafts of equal date keep the order they were stored in. The presses below go by
    // position, so the test stops here if the order differs.
    ASSERT_EQ(shownNames(*list), (std::vector<std::string>{"first", "second", ""}));

    pressAndHold(*list, 1);
    answerSheet("Delete");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"first", ""}));
    EXPECT_TRUE(fs::exists(*StoragePaths::draftFolder("first")));

    // With "second" gone, item 1 is now the draft without a name.
    pressAndHold(*list, 1);
    answerSheet("Delete");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"first"}));
    EXPECT_TRUE(fs::is_directory(StoragePaths::draftsFolder()));
    EXPECT_TRUE(fs::exists(*StoragePaths::draftFolder("first") / Draft::kThumbName));
}

TEST_F(DraftsListTest, ADeleteTheArchiveRefusesKeepsTheDraftAndSaysSo) {
    storeDraft(Draft::kTypeImage, 100, "kept");
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // The list cannot be stored: a folder stands where the defaults file goes.
    const auto file = foundation::UserDefaults::standard().file();
    fs::remove(file);
    // The child keeps the folder from being empty, so a plain remove cannot clear the way for the
    // file.
    fs::create_directories(file / "blocker");
    pressAndHold(*list, 0);
    answerSheet("Delete");
    EXPECT_EQ(ui::Toast::text(), DraftsListViewController::kDeleteFailed);
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"kept"}));
    // The draft's folder has to outlast a refused delete, or the record that stays would point at
    // nothing.
    EXPECT_TRUE(fs::exists(*StoragePaths::draftFolder("kept") / Draft::kThumbName));
    // The blocker goes before the archive is asked again, so the answer shows that the shortened
    // list did not linger in memory.
    fs::remove_all(file);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"kept"})) << "the refused list is not kept in memory either";
}

// A draft whose folder is gone cannot reopen: the tap says so and offers
// the delete, instead of an editor with nothing in it.
TEST_F(DraftsListTest, ADraftWhoseFolderIsGoneSaysSoOnATapAndCanBeDeleted) {
    storeDraft(Draft::kTypeImage, 200, "kept");
    storeDraft(Draft::kTypeImage, 100, "gone");
    // Only the folder goes. The record stays in the archive, so the draft is still listed.
    fs::remove_all(*StoragePaths::draftFolder("gone"));
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // From here on, photo editors that open are collected in imageEditors_, so an empty vector
    // after the tap means that none did.
    recordImageEditors();
    auto tapGone = [&] {
        auto cell = cellAt(*list, 1);
        ASSERT_NE(cell, nullptr);
        driver_->tap(driver_->centerOf(cell));
        driver_->advance(1);
    };
    tapGone();
    EXPECT_TRUE(imageEditors_.empty()) << "no editor opens";
    EXPECT_NE(driver_->findByTitle(DraftsListViewController::kCannotOpen), nullptr);
    answerSheet("No");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"kept", "gone"}));

    // "No" left the draft in place, so the same item can be tapped again for the other answer.
    tapGone();
    answerSheet("Delete");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(fs::exists(*StoragePaths::draftFolder("kept") / Draft::kThumbName));
    EXPECT_TRUE(imageEditors_.empty());
}

// The defaults lost the list: the folders' records bring the drafts back
// and the list says it was rebuilt, once.
TEST_F(DraftsListTest, AListRebuiltFromTheDraftFoldersIsShownAndAnnounced) {
    storeDraft(Draft::kTypeImage, 100, "old");
    storeDraft(Draft::kTypeVideo, 300, "newest");
    storeDraft(Draft::kTypeImage, 200, "middle");
    // The records must be in the folders before the key is removed, as they are all that the list
    // can be rebuilt from.
    DraftArchive::writeMissingRecords();
    ASSERT_TRUE(foundation::UserDefaults::standard().removeObjectForKey("Draft"));
    auto list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"newest", "middle", "old"}));
    EXPECT_EQ(ui::Toast::text(), DraftsListViewController::kListRebuilt);
    // Without this the first toast's text would still be there, and the check after the second
    // load could not tell it from a new announcement.
    ui::Toast::dismiss();
    list->reloadDrafts();
    EXPECT_NE(ui::Toast::text(), DraftsListViewController::kListRebuilt);
}

TEST_F(DraftsListTest, ATapReopensTheDraftInTheEditorOfItsType) {
    std::shared_ptr<FakeDraftEditor> fake;
    // Each maker stores the editor it builds in the local variable fake, so the test can look at
    // what the list handed over. The makers hold a reference to that local and must not be called
    // once the test body has ended.
    for (auto [storyboard, identifier] : kFakeScreens)
        ui::ScreenFactory::registerScreen(storyboard, identifier, [&fake] {
            fake = std::make_shared<FakeDraftEditor>();
            return fake;
        });
    // The dates fall from 600 to 100 in the order of creation, so items 0 to 5 below are the
    // drafts in the order they are set up here.
    auto photo = storeDraft(Draft::kTypeImage, 600, "photo", Thumb::Missing);
    // The photo editor opens only a draft whose picture it can read.
    photo->draftImage = std::make_shared<ImageEditor>();
    photo->draftImage->strImagePath = "mainImage.jpg";
    photo->draftImage->strSubImagePath = "subImage.jpg";
    auto photoFolder = StoragePaths::draftFolder("photo");
    ASSERT_TRUE(photoFolder);
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(40, 30, graphics::Color::rgba(0, 0, 1)),
                                               *photoFolder / "subImage.jpg"));
    auto damaged = storeDraft(Draft::kTypeVideo, 500, "damaged");
    damaged->draftVideo = std::make_shared<VideoEditor>();
    damaged->draftVideo->arrayVideos.push_back(std::make_shared<VideoObject>());
    // No file is written at this path, which is what makes the draft damaged.
    damaged->draftVideo->arrayVideos.back()->originalURL = tempDir_ / "gone.mov";
    auto collage = storeDraft(Draft::kTypeFreeCollage, 400, "collage");
    collage->draftCollage = std::make_shared<Collage>();
    // False although the draft's type is kTypeFreeCollage, so the value the editor receives has to
    // agree with this field and not with the type's name.
    collage->draftCollage->isFreeCollage = false;
    auto grid = storeDraft(Draft::kTypeGridCollage, 300, "grid");
    auto templ = storeDraft(Draft::kTypeTemplate, 200, "template");
    templ->draftTemplate = std::make_shared<TemplateEditor>();
    templ->draftTemplate->name = "Birthday";
    auto unknown = storeDraft(9, 100, "unknown");
    // The fields set above reach the archive.
    ASSERT_TRUE(DraftArchive::storeDrafts({photo, damaged, collage, grid, templ, unknown}));
    auto list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(shownNames(*list), (std::vector<std::string>{"photo", "damaged", "collage", "grid", "template", "unknown"}));

    auto tapItem = [&](int item) {
        // Clearing fake and the toast first means that whatever is found after the tap was caused
        // by this tap.
        fake = nullptr;
        ui::Toast::dismiss();
        // With six items the later ones may lie below the visible part, and the tap needs the
        // cell's centre on screen.
        list->cvDraft->scrollToItem({0, item}, ui::ScrollPositionCenteredVertically, false);
        auto cell = cellAt(*list, item);
        ASSERT_NE(cell, nullptr);
        driver_->tap(driver_->centerOf(cell));
        driver_->advance(1);
    };
    auto back = [&] {
        navigation_->popViewController(false);
        // Opening the grid collage leaves the progress display up, and the fake editor has no code
        // that takes it down. Left there, it would still be showing during the next step.
        ui::ProgressHUD::dismiss();
        driver_->advance(1);
    };

    // No thumbnail, still reopens: the photo editor is pushed with the draft.
    recordImageEditors();
    tapItem(0);
    ASSERT_EQ(imageEditors_.size(), 1u);
    EXPECT_EQ(navigation_->topViewController(), imageEditors_[0]);
    ASSERT_NE(imageEditors_[0]->draft, nullptr);
    EXPECT_EQ(imageEditors_[0]->draft->draftName, "photo");
    back();

    // Set beforehand so that the check below proves the key is removed when the video turns out to
    // be damaged, not merely that it was never written.
    foundation::UserDefaults::standard().setBool("DraftedVideo", true);
    tapItem(1);
    EXPECT_EQ(navigation_->topViewController(), list);
    EXPECT_EQ(ui::Toast::text(), "Opps! Project is Damaged.");
    EXPECT_FALSE(foundation::UserDefaults::standard().hasObjectForKey("DraftedVideo"));
    // A damaged draft is reported but not deleted, so all six records remain.
    EXPECT_EQ(storedNames().size(), 6u);

    tapItem(2);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->draft->draftName, "collage");
    EXPECT_EQ(fake->isFreeCollage, false);
    back();

    tapItem(3);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->draft->draftName, "grid");
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    back();

    // The stored draft carries only the template's name. The editor still gets a template object
    // with that name and a category that is not null.
    tapItem(4);
    ASSERT_NE(fake, nullptr);
    ASSERT_NE(fake->templete, nullptr);
    EXPECT_EQ(fake->templete->name, "Birthday");
    EXPECT_NE(fake->category, nullptr);
    back();

    tapItem(5);
    EXPECT_EQ(navigation_->topViewController(), list);
    // tapItem cleared fake, so null here means that no maker ran for the unknown type.
    EXPECT_EQ(fake, nullptr);
}

// A sound video draft opens in the video editor; with no editor to open
// it in, the toast says so and the list stays.
TEST_F(DraftsListTest, AVideoDraftReopensInTheVideoEditorOrSaysItIsNotAvailable) {
    // Restores the real video editor in its destructor, so it also happens when an ASSERT leaves
    // the test early. It reads the maker as it is constructed, and therefore has to be declared
    // before the loop registers others.
    struct PutBack {
        ui::ScreenFactory::Maker maker = ui::ScreenFactory::makerFor("Video", "VideoEditorViewController");
        ~PutBack() { ui::ScreenFactory::registerScreen("Video", "VideoEditorViewController", maker); }
    } putBack;
    // The file really exists, so the draft does not count as damaged and the tap gets as far as
    // looking for an editor.
    const auto movie = testsupport::writeCountingMovie(tempDir_, "clip.mov", 4);
    auto video = storeDraft(Draft::kTypeVideo, 100, "video");
    video->draftVideo = std::make_shared<VideoEditor>();
    video->draftVideo->arrayVideos.push_back(std::make_shared<VideoObject>());
    video->draftVideo->arrayVideos.back()->originalURL = movie;
    ASSERT_TRUE(DraftArchive::storeDrafts({video}));
    for (bool built : {true, false}) {
        SCOPED_TRACE(built ? "editor built" : "no editor");
        std::shared_ptr<FakeDraftEditor> fake;
        // Left empty in the second round, which registers the screen with nothing to build it.
        ui::ScreenFactory::Maker maker;
        if (built)
            maker = [&fake] {
                fake = std::make_shared<FakeDraftEditor>();
                return fake;
            };
        ui::ScreenFactory::registerScreen("Video", "VideoEditorViewController", maker);
        auto list = openList();
        ASSERT_NE(list, nullptr);
        auto cell = cellAt(*list, 0);
        ASSERT_NE(cell, nullptr);
        driver_->tap(driver_->centerOf(cell));
        driver_->advance(1);
        if (built) {
            ASSERT_NE(fake, nullptr);
            EXPECT_EQ(navigation_->topViewController(), fake);
            ASSERT_NE(fake->draft, nullptr);
            EXPECT_EQ(fake->draft->draftName, "video");
        } else {
            EXPECT_EQ(navigation_->topViewController(), list);
            EXPECT_EQ(ui::Toast::text(), "The video editor is not available.");
            ui::Toast::dismiss();
        }
    }
}

TEST_F(DraftsListTest, TheHeaderShowsTheSignedInUser) {
    auto user = std::make_shared<User>();
    user->name = "Ada";
    // The user is set before the list opens, so the header has the name when it is first shown.
    AppDelegate::shared()->setAppUser(user);
    auto list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblName->text(), "Ada");
    EXPECT_NE(list->imageView->image(), nullptr);  // the placeholder picture
}

TEST(DraftPageHeaderTest, TheHeaderHidesByAtMostItsHeightAndReturnsAsTheContentComesBack) {
    const double H = 100;
    struct Step {
        double y;
        double constant;
    };
    // Down past H; back up (counted from where the way back began: 370),
    // 30 then 40 points; down again (counted from 350); over the top.
    const Step steps[] = {{0, 0},     {40, -40},  {150, -100}, {400, -100}, {370, -100}, {340, -70},
                          {330, -60}, {350, -60}, {380, -90},  {500, -100}, {20, -100},  {-5, 0}};
    // One object serves all steps because it remembers the direction and the turning point between
    // calls. The header's constant is not kept in it: each result is passed back in as k, so the
    // steps have to run in order.
    DraftViewController::HeaderFollowing following;
    double k = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.y);
        k = following.follow(step.y, k, H);
        EXPECT_DOUBLE_EQ(k, step.constant);
    }
}

}  // namespace
}  // namespace velta::hometest
