// The full catalogue screen: its strip and grid over the shared catalogue,
// the picker it shows for a template's photo slots, and the video step.

#include <fstream>

#include "input/TavorinMediaPickerController.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "templates/catalogue/TemplateCategoryStrip.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateViewController.h"
#include "tests/templates/catalogue/TemplateScreenTest.h"

namespace velta::templatetest {
namespace {

class TemplateViewControllerTest : public TemplateScreenTest {
protected:
    // The catalogue: "Cards" (id 3, two templates with photo slots) and
    // "Plain" (id 4, one template without slots and one video template).
    void serveCatalogue() {
        // Gives Card0 (id 1000) and Card1 (id 1001). Card0 gets two photo slots; Card1 gets one
        // and is the video template. The numbering restarts for each list, so Plain0 also has id
        // 1000.
        Json cards = templates("Card", "Cards", 2, 3);
        cards[0]["components"] = Json::array({slotComponent(), slotComponent()});
        cards[1]["components"] = Json::array({slotComponent()});
        cards[1]["videoSupport"] = "1";
        Json plain = templates("Plain", "Plain", 1, 4);
        // No packages are served in these tests, so the template folders are created up front to
        // stand for finished downloads. Without them a tapped preview would have something to
        // fetch before opening.
        for (auto* list : {&cards, &plain})
            for (auto& t : *list) fs::create_directories(TemplateFolders::root() / t["categoryName"].get<std::string>() / t["name"].get<std::string>());
        serve("getTemplateCategory", categoryAnswer({{"Cards", 3, cards}, {"Plain", 4, plain}}).dump());
        // This answer ignores what is posted: it returns Plain's list whichever category is asked
        // for. Check grid contents against it only after choosing "Plain".
        serve("getTemplateFromCategory", Json{{"Url", filesBase()}, {"Result", plain}}.dump());
        Json page = cards;
        // The page of "All" holds the two cards and not Plain0, so the grid shows 2 items under
        // "All" and 1 under "Plain", which lets tests tell them apart.
        serve("getAllTemplate", Json{{"Url", filesBase()}, {"FontUrl", filesBase()}, {"Result", page}}.dump());
    }
    std::shared_ptr<TemplateViewController> showScreen() {
        auto screen = show(make<TemplateViewController>("TemplateViewController"));
        // Virtual time must pass the 0.5 s delay before the wait, or the request would not have
        // been sent yet.
        driver_->advance(0.6);  // the category list is asked for 0.5 s after loading
        // Three categories are the two served plus "All". Waiting for the fetch of all templates
        // as well ensures that the first grid page has arrived.
        waitUntil([&] { return TemplateCatalogue::arrTemplate().size() == 3 && !screen->catalogue().isFetchingAllTemplates; });
        return screen;
    }
    // The picker is presented inside a navigation controller of its own, so it is looked for at
    // the top of that stack. The result is null when nothing, or something else, is presented.
    std::shared_ptr<TavorinMediaPickerController> presentedPicker() {
        auto shown = std::dynamic_pointer_cast<ui::NavigationController>(presented());
        return shown ? std::dynamic_pointer_cast<TavorinMediaPickerController>(shown->topViewController())
                         : nullptr;
    }
};

TEST_F(TemplateViewControllerTest, TheStripListsAllAndTheCategoriesAndATapShowsOneCategory) {
    serveCatalogue();
    auto screen = showScreen();
    EXPECT_EQ(screen->lblTitle->text(), "Designs");
    EXPECT_EQ(screen->collectionViewCategoryName->numberOfItems(0), 3);
    EXPECT_EQ(TemplateCatalogue::arrTemplate()[0]->name, "All");
    EXPECT_EQ(requestsTo("getAllTemplate"), 1u);  // the first page of "All" only
    EXPECT_EQ(screen->cv->numberOfItems(0), 2);   // "All" shows its first page
    // For a grid 390 wide this is (390 - 40) / 2 = 175.
    EXPECT_NEAR(screen->itemWidth(), (screen->cv->bounds().width() - 40) / 2, 1e-9);

    auto plain = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(
        driver_->findByAccessibilityValue("Category Plain"));
    ASSERT_TRUE(plain);
    driver_->tap(plain);
    waitUntil([&] { return requestsTo("getTemplateFromCategory") == 1; });
    driver_->advance(0.5);
    // The cell is looked up again after the tap, so the check below reads the one the strip shows
    // now and not one it may have replaced.
    plain = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(
        driver_->findByAccessibilityValue("Category Plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(screen->selectedIndex(), 2u);
    // Compares pointers: the selection must be the catalogue's own object, not an equal copy.
    EXPECT_EQ(screen->categorySelected, TemplateCatalogue::arrTemplate()[2]);
    EXPECT_EQ(screen->cv->numberOfItems(0), 1);
    EXPECT_FALSE(plain->vwBottomCategory->isHidden());
    EXPECT_TRUE(fs::is_directory(TemplateFolders::root() / "Plain"));

    // The widths of strip items: at least 60, at most 310.
    EXPECT_EQ(TemplateCategoryStrip::itemWidth("All"), 60);
    EXPECT_EQ(TemplateCategoryStrip::itemWidth(""), 60);
    // 200 wide letters would need far more than 310, so this exercises the upper limit.
    EXPECT_LE(TemplateCategoryStrip::itemWidth(std::string(200, 'W')), 310);
    EXPECT_GT(TemplateCategoryStrip::itemWidth("Celebrations and parties"), 60);

    // A category id is acted on 0.5 s later; an unknown one does nothing.
    screen->goToCategoryWithId("3");
    driver_->advance(0.2);
    EXPECT_EQ(screen->selectedIndex(), 2u);
    driver_->advance(0.5);
    EXPECT_EQ(screen->selectedIndex(), 1u);
    screen->goToCategoryWithId("777");
    driver_->advance(1);
    EXPECT_EQ(screen->selectedIndex(), 1u);
}

TEST_F(TemplateViewControllerTest, PhotoSlotsAskThePickerForThatManyPhotosAndTheEditorGetsThem) {
    serveCatalogue();
    auto screen = showScreen();
    tapPreview("Card0");  // under "All": opened with its own category
    driver_->advance(1);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mediaType, 1);
    // Card0 has two slots, and minimum and maximum are both 2, so exactly two photos have to be
    // picked.
    EXPECT_EQ(picker->minimumNoOfImages, 2u);
    EXPECT_EQ(picker->maximumNoOfImages, 2u);
    EXPECT_TRUE(picker->shouldDismissAutomatically);
    EXPECT_TRUE(picker->isForEdit);
    EXPECT_EQ(picker->accessibilityValue, "Template");
    // The editor must not be created until the photos have been chosen.
    EXPECT_FALSE(editor_);

    // The identifiers differ so that the later check on element 1 also proves that the order of
    // selection is kept.
    auto a = std::make_shared<photos::Asset>(), b = std::make_shared<photos::Asset>();
    a->localIdentifier = "a";
    b->localIdentifier = "b";
    screen->imageSelectionDidFinishWithImages({photos::AssetPtr(a), photos::AssetPtr(b)}, picker);
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    ASSERT_TRUE(editor_->arrayImages);
    ASSERT_EQ(editor_->arrayImages->size(), 2u);
    EXPECT_EQ((*editor_->arrayImages)[1]->localIdentifier, "b");
    EXPECT_EQ(editor_->templete->name, "Card0");
    EXPECT_EQ(editor_->category, TemplateCatalogue::arrTemplate()[1]);  // "Cards", not "All"
    EXPECT_FALSE(presented());
    // Opening the template also records it: 1000 is the id templates() gives to Card0.
    EXPECT_EQ(TemplateEditorOpening::recentTemplates(), std::vector<std::string>{"1000"});
}

TEST_F(TemplateViewControllerTest, ATemplateWithoutSlotsOpensAtOnceAndAFailedVideoUnblocksTheScreen) {
    serveCatalogue();
    auto screen = showScreen();
    screen->selectCategoryAt(2);
    // Waits for the grid as well as the request, because "All" shows two items until the answer
    // has been applied.
    waitUntil([&] { return requestsTo("getTemplateFromCategory") == 1 && screen->cv->numberOfItems(0) == 1; });
    tapPreview("Plain0");
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    // The optional is still unset, which means setArrayImages was not called at all, as opposed to
    // being called with an empty list.
    EXPECT_FALSE(editor_->arrayImages);  // no picker, no photos
    EXPECT_FALSE(presented());
    navigation_->popToRootViewController(false);
    editor_.reset();

    // A video template asks for videos; a slow-motion video that cannot be
    // exported dismisses "Processing.." and the picker and says so.
    screen->selectCategoryAt(0);
    driver_->advance(0.5);
    tapPreview("Card1");
    driver_->advance(1);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mediaType, 2);
    EXPECT_EQ(picker->maximumNoOfImages, 0u);
    auto missing = std::make_shared<photos::Asset>();
    missing->mediaType = photos::MediaType::Video;
    missing->slowMotion = true;
    // This file is never written, so the export of the slow-motion video has nothing to read and
    // fails.
    missing->filePath = fs::path(tempDir_.path()) / "gone.mov";
    screen->imageSelectionDidFinishWithImage(photos::AssetPtr(missing), picker);
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    // Steps virtual time and the run loop together, for up to 100 steps of 0.1 s, so that both
    // timers and work finishing on the loop can bring the progress display down.
    EXPECT_TRUE(advanceUntil([&] { return !ui::ProgressHUD::isVisible(); }));
    driver_->advance(1);
    EXPECT_FALSE(presented());
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), TemplateViewController::kVideoFailedText);
    EXPECT_FALSE(editor_);
}

// A video template's road ends at its video, and the screen says why,
// whether the video is picked or the template has no slot to pick for.
TEST_F(TemplateViewControllerTest, AVideoTemplateSaysVideoTemplatesAreNotSupportedHere) {
    serveCatalogue();
    auto screen = showScreen();
    tapPreview("Card1");
    driver_->advance(1);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    auto movie = std::make_shared<photos::Asset>();
    movie->mediaType = photos::MediaType::Video;
    movie->filePath = fs::path(tempDir_.path()) / "clip.mov";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is picked. Unlike the failing video in the previous test, this asset is not marked
    // as slow motion.
    std::ofstream(movie->filePath) << "a movie";
    // Clears earlier toasts, so that the one checked below comes from this selection.
    ui::Toast::dismiss();
    screen->imageSelectionDidFinishWithImages({photos::AssetPtr(movie)}, picker);
    driver_->advance(1);
    EXPECT_FALSE(presented());
    EXPECT_FALSE(editor_);
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), TemplateEditorOpening::kVideoTemplateText);

    ui::Toast::dismiss();
    // Works on a copy of Card1, because clearing the components of the catalogue's own object
    // would change the shared catalogue. The copy is still a video template but has no slot to
    // pick for.
    auto slotless = TemplateCatalogue::arrTemplate()[1]->templates[1]->mutableCopy();
    slotless->components.clear();
    screen->openTemplate(slotless);
    driver_->advance(1);
    EXPECT_FALSE(editor_);
    EXPECT_EQ(ui::Toast::text(), TemplateEditorOpening::kVideoTemplateText);
}

TEST_F(TemplateViewControllerTest, ARememberedSelectionBeyondANewCatalogueFallsBackToTheFirstCategory) {
    serveCatalogue();
    auto screen = showScreen();
    screen->selectCategoryAt(2);
    driver_->advance(0.5);
    // The fallback proves something only if the selection really was at 2 beforehand.
    ASSERT_EQ(screen->selectedIndex(), 2u);
    // A new answer with one category: index 2 no longer exists.
    serve("getTemplateCategory", categoryAnswer({{"Only", 5, templates("Only", "Only", 1, 5)}}).dump());
    screen->catalogue().getTemplate();
    // "All" plus "Only" makes two categories, so the valid indexes are now 0 and 1.
    waitUntil([&] { return TemplateCatalogue::arrTemplate().size() == 2; });
    driver_->advance(0.5);
    EXPECT_EQ(screen->selectedIndex(), 0u);
    EXPECT_EQ(screen->categorySelected, TemplateCatalogue::arrTemplate()[0]);
    EXPECT_EQ(screen->collectionViewCategoryName->numberOfItems(0), 2);
}

TEST_F(TemplateViewControllerTest, RecentTemplatesMoveToTheFrontAndKeepAtMostFortyEight) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        int32_t opened;
        size_t size;
        std::string last;
    };
    // "full" holds 0 to 47, exactly the limit of 48; "longer" holds 0 to 59, which is over it.
    std::vector<std::string> full, longer;
    for (int i = 0; i < 48; ++i) full.push_back(std::to_string(i));
    for (int i = 0; i < 60; ++i) longer.push_back(std::to_string(i));
    // Opening 100 on the full list gives 100, 0 to 46, and 47 falls off. Opening the listed 47
    // moves it from the end to the front, so the last entry is again 46 and nothing is lost. The
    // list of 60 is cut to 48 in the same step, and {1, 5, 9} with 5 opened becomes 5, 1, 9.
    const Case cases[] = {
        {"absent", {}, 5, 1, "5"},
        {"already listed", {"1", "5", "9"}, 5, 3, "9"},
        {"full, new id", full, 100, 48, "46"},
        {"full, listed id", full, 47, 48, "46"},
        {"stored longer", longer, 100, 48, "46"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a stored list; an empty "stored" leaves the key absent, which
        // is the first case.
        foundation::UserDefaults::standard().removeObjectForKey(TemplateEditorOpening::kRecentKey);
        if (!c.stored.empty()) {
            foundation::PropertyList::Array stored(c.stored.begin(), c.stored.end());
            foundation::UserDefaults::standard().setObject(TemplateEditorOpening::kRecentKey, stored);
        }
        TemplateEditorOpening::rememberRecent(c.opened);
        auto ids = TemplateEditorOpening::recentTemplates();
        ASSERT_EQ(ids.size(), c.size);
        EXPECT_EQ(ids.front(), std::to_string(c.opened));
        EXPECT_EQ(ids.back(), c.last);
        // A listed id must be moved, not added a second time.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), std::to_string(c.opened)), 1);
    }
    // The defaults object is shared, so the last case's list is removed at the end.
    foundation::UserDefaults::standard().removeObjectForKey(TemplateEditorOpening::kRecentKey);
}

}  // namespace
}  // namespace velta::templatetest
