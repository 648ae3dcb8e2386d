// The second store home: its kind strip and five-page pager of store
// listings, the trending strip from the back end, the listing cards, and
// the header that collapses with a page's grid.

#include "store/NewStoreViewController.h"

#include "app/AppDelegate.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "platform/ui/ProgressHUD.h"
#include "store/CollapsingHeader.h"
#include "store/NewStorePageViewController.h"
#include "store/StoreCollectionViewCell.h"
#include "store/StoreDetailViewController.h"
#include "store/StoreListingViewController.h"
#include "tests/store/StoreScreenTest.h"
#include "tests/support/BackendProcess.h"

namespace velta::storetest {
namespace {

// Feeds scroll offsets to the header and compares its top after each. In the first case 200 hides
// it fully at -150, and the turn at 190 only sets a new starting point. From there 150 is 40
// points back, so the top comes down to -110.
TEST(CollapsingHeaderTest, HeaderFollowsTheGridAPointAtATimeFromWhereItTurns) {
    struct Case {
        const char* name;
        double inset;
        std::vector<double> offsets, tops;
    };
    // In the third case the turn at 50 keeps -150, 0 brings back 50 points to -100, and the next
    // turn at 30 holds that. An offset below 0 skips the turn rule and shows the whole header. An
    // inset of 20 moves the limit from -150 to -170.
    const Case cases[] = {
        {"down, turn, up", 0, {100, 200, 190, 150}, {-100, -150, -150, -110}},
        {"pulled past the top shows it all", 0, {100, -20}, {-100, 0}},
        {"a turn keeps the header where it is", 0, {100, 200, 50, 0, 30}, {-100, -150, -150, -100, -100}},
        {"a safe-area inset hides it further", 20, {300, 290}, {-170, -170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The header remembers the last offset and direction, so every case needs a new one.
        CollapsingHeader header;
        for (size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_DOUBLE_EQ(header.scrolled(c.offsets[i], 150, c.inset), c.tops[i]) << "offset " << c.offsets[i];
    }
}

TEST(StoreListingLayoutTest, TwoCardsAcrossInSinglePrecision) {
    // The two margins and the one gap take 45 from 390, and half of 345 is 172.5. Four cards have
    // three gaps, which leaves 693 of 768.
    EXPECT_FLOAT_EQ(StoreListingViewController::cardWidth(390, 15, 15, 15, 2), 172.5f);
    EXPECT_FLOAT_EQ(StoreListingViewController::cardWidth(768, 15, 15, 15, 4), (768.0f - 30 - 45) / 4);
    // Margins and gap are wider than the view here; the width stops at 0 instead of going
    // negative.
    EXPECT_EQ(StoreListingViewController::cardWidth(20, 15, 15, 15, 2), 0.0f);
    // A short word still gets an item of at least 60 points, and longer words get wider ones.
    EXPECT_GE(NewStoreViewController::kindItemWidth("Font"), 60.0);
    EXPECT_GT(NewStoreViewController::kindItemWidth("Background"), NewStoreViewController::kindItemWidth("Font"));
}

class NewStoreTest : public StoreScreenTest {
protected:
    // Pushes the store over a plain root that also serves as the app's tab bar controller, then
    // lets the push finish. The returned screen may still be waiting for its lists.
    std::shared_ptr<NewStoreViewController> open() {
        auto root = std::make_shared<ui::ViewController>();
        AppDelegate::shared()->tabBarController = root;
        navigation_ = std::make_shared<ui::NavigationController>(root);
        driver_->show(navigation_);
        auto store = std::dynamic_pointer_cast<NewStoreViewController>(
            ui::ScreenFactory::instantiate("Store", "NewStoreViewController"));
        EXPECT_NE(store, nullptr);
        navigation_->pushViewController(store, false);
        driver_->advance(1);
        return store;
    }
    // Asks the pager what it shows now, which is not the same as its index; null if it shows
    // nothing or another kind of controller.
    std::shared_ptr<StoreListingViewController> shownPage(NewStoreViewController& store) {
        auto shown = store.pageViewController->viewControllers();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<StoreListingViewController>(shown.front());
    }
    // Turns the pager as a user would, by tapping the word in the strip. It returns only when the
    // loading message is gone, so the page can be used at once.
    void tapKind(NewStoreViewController& store, const std::string& word) {
        auto& words = store.arrayType;
        // A word that is not in the strip gives an index equal to the size, which the next check
        // catches before it is used.
        int index = static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
        ASSERT_LT(index, static_cast<int>(words.size())) << word;
        // The page shown first may still be fetching behind its message.
        ASSERT_TRUE(loop().runUntil([&] { return !ui::ProgressHUD::isVisible(); }, 20));
        // The strip is wider than it may show at once, so the item is brought into view before its
        // cell is asked for.
        store.collectionViewType->scrollToItem({0, index}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto cell = store.collectionViewType->cellForItem({0, index});
        ASSERT_NE(cell, nullptr) << word;
        driver_->tap(cell);
        driver_->advance(1);
        // A page met for the first time fetches its list behind a message
        // that blocks touches until the answer came.
        ASSERT_TRUE(loop().runUntil([&] { return !ui::ProgressHUD::isVisible(); }, 20));
        driver_->settle();
    }
    // The word at storeType, but only if its underline is visible. An empty answer means that the
    // choice and the drawn strip disagree, or that the cell is not there.
    std::string chosenWord(NewStoreViewController& store) {
        auto cell = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(
            store.collectionViewType->cellForItem({0, static_cast<int>(store.storeType)}));
        return cell && !cell->vwBottomCategory->isHidden() ? cell->lblCategoryName->text() : "";
    }
};

TEST_F(NewStoreTest, KindsTurnThePagerAndTheTrendingStripComesFromTheBackEnd) {
    testsupport::BackendProcess backend;
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", backend.origin()}});
    auto store = open();
    // The strip is filled by an answer from the back end, so the test turns the loop until it has
    // arrived.
    EXPECT_TRUE(loop().runUntil([&] { return !store->arrayTrending.empty(); }, 20));
    driver_->settle();
    EXPECT_EQ(store->collectionViewTrending->numberOfItems(0), static_cast<int>(store->arrayTrending.size()));
    // The picture address must be a full one on this back end, from the origin at its start to
    // ".png" at its end.
    EXPECT_EQ(store->arrayTrending.front()->strImage->substr(0, backend.origin().size()), backend.origin());
    EXPECT_EQ(store->arrayTrending.front()->strImage->substr(store->arrayTrending.front()->strImage->size() - 4), ".png");

    EXPECT_EQ(store->storeType, 0u);
    EXPECT_EQ(chosenWord(*store), "Sticker");
    ASSERT_EQ(store->pageViewController->arrayController.size(), 5u);
    EXPECT_EQ(shownPage(*store), store->pageViewController->arrayController[0]);
    // Page types count from 0 while itemType counts from 1, so the font page has type 3 and font
    // packs have itemType 4.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store->pageViewController->arrayController[i]->type, i);

    tapKind(*store, "Overlay");
    EXPECT_EQ(store->storeType, 4u);
    EXPECT_EQ(store->pageViewController->currentIndex, 4u);
    EXPECT_EQ(shownPage(*store), store->pageViewController->arrayController[4]);
    EXPECT_EQ(chosenWord(*store), "Overlay");
    tapKind(*store, "Sticker");
    EXPECT_EQ(store->pageViewController->currentIndex, 0u);
    EXPECT_EQ(shownPage(*store), store->pageViewController->arrayController[0]);

    // The pager reports a page shown by a swipe; the strip follows.
    store->pageViewController->setViewControllers({store->pageViewController->arrayController[2]},
                                                  ui::PageViewControllerNavigationDirection::Forward, false);
    // Setting the page in code does not report a swipe, so the delegate call that ends one is made
    // by hand, marked as finished and completed.
    store->pageViewController->didFinishAnimating(*store->pageViewController, true, {}, true);
    driver_->advance(1);
    EXPECT_EQ(store->storeType, 2u);
    EXPECT_EQ(chosenWord(*store), "Background");
}

TEST_F(NewStoreTest, WithoutABackEndTheTrendingStripShowsTwoEmptyItems) {
    // None of the test's back ends listens at this address, so the trending request fails.
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:1"}});
    auto store = open();
    driver_->advance(2);
    EXPECT_TRUE(store->arrayTrending.empty());
    // The grid asks for two items although the array is empty, so code that fills an item must not
    // index the array unchecked.
    EXPECT_EQ(store->collectionViewTrending->numberOfItems(0), 2);
}

// A font page shows the font list; its card's button installs the pack and
// the card then shows "✓"; a category jump opens only a known pack.
TEST_F(NewStoreTest, FontPageInstallsFromItsCardAndOpensAPackById) {
    testsupport::BackendProcess backend;
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", backend.origin()}});
    auto store = open();
    // The sticker page fetches its list behind a message that blocks touches.
    ASSERT_TRUE(loop().runUntil([&] { return !ui::ProgressHUD::isVisible(); }, 20));
    driver_->settle();
    tapKind(*store, "Font");
    auto page = shownPage(*store);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->type, 3);
    ASSERT_TRUE(loop().runUntil([&] { return page->collectionView->numberOfItems(0) > 0; }, 20));
    driver_->settle();
    // Compares addresses, not contents: the page has to show the app's shared list itself, so that
    // a change to a record is seen in both.
    EXPECT_EQ(&page->packs(), &AppDelegate::shared()->arrFonts.value());
    auto card = std::dynamic_pointer_cast<StoreCollectionViewCell>(page->collectionView->cellForItem({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->btnGet->title(), "FREE");
    // A card about to show comes in from 0.6 of its size, transparent, and
    // springs to its own size within half a second.
    page->willDisplayCell(*page->collectionView, *card, {0, 0});
    // The fields a and d are the horizontal and vertical scale. Presentation values are what is on
    // screen during the animation, not the values it ends at.
    EXPECT_NEAR(card->presentationAlpha(), 0, 0.01);
    EXPECT_NEAR(card->presentationTransform().a, 0.6, 0.01);
    EXPECT_NEAR(card->presentationTransform().d, 0.6, 0.01);
    driver_->advance(0.25);
    // Halfway through only a loose bound is checked, as the exact value depends on the spring's
    // curve.
    EXPECT_GT(card->presentationAlpha(), 0.05);
    // Together with the step before this makes 0.55 seconds, just past the half second, so the
    // card must be fully at rest.
    driver_->advance(0.3);
    EXPECT_DOUBLE_EQ(card->presentationAlpha(), 1);
    EXPECT_EQ(card->presentationTransform(), foundation::AffineTransform::identity());
    driver_->tap(card->btnGet);
    ASSERT_TRUE(PackInstaller::shared().waitUntilIdle(60));
    driver_->settle();
    // The cell is fetched again because the grid may show the item with a different one after the
    // install.
    card = std::dynamic_pointer_cast<StoreCollectionViewCell>(page->collectionView->cellForItem({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->btnGet->title(), "\u2713");
    EXPECT_TRUE(card->circleProgress->isHidden());
    EXPECT_FALSE(DBController::getCategoryFonts().empty());

    auto second = (*AppDelegate::shared()->arrFonts).at(1);
    // An id that is in no list must open nothing, not fall back to some other pack.
    store->goToCategoryWithId("999999", 5);
    driver_->advance(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    store->goToCategoryWithId(*second->strId, 5);
    // At 0.3 seconds the jump must still be pending; the next step goes well past the half second.
    driver_->advance(0.3);
    EXPECT_EQ(page->presentedViewController(), nullptr) << "the jump waits half a second";
    driver_->advance(1);
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController());
    // The sheet may have been presented by the page or by the navigation controller, and either is
    // accepted.
    if (!presented) presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto sheet = std::dynamic_pointer_cast<StoreDetailViewController>(presented->topViewController());
    ASSERT_NE(sheet, nullptr);
    // The sheet must hold the very record from the list, so that its progress and the card's stay
    // one value.
    EXPECT_EQ(sheet->sticker, second);
}

}  // namespace
}  // namespace velta::storetest
