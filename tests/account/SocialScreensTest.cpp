// The social page and the contest rules, driven as a finger would: each
// tile opens its address in the app it belongs to or says that app is
// missing, names from the settings stay inside their address, and the
// contest's links open the account or copy the caption.

#include "account/ContestDetailViewController.h"
#include "account/SocailViewController.h"
#include "account/SocialLinks.h"
#include "account/SocialPageLayout.h"
#include "kit/BannerCollectionViewCell.h"
#include "platform/foundation/Settings.h"
#include "platform/system/EventRecorder.h"
#include "platform/ui/TextView.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

// Checks the social page at two levels: functions that build addresses, texts and sizes are called
// directly, and the screen itself is opened and tapped. Settings are put in place before the step
// that depends on them, since account names and the list of installed apps come from there.
// `openSocial` shows the page, `tapTile` brings a tile into view and presses it, and the outcome
// is read from the recorded addresses and the toast. Those two are shared state, so the table of
// tiles clears them before every case.
class SocialScreensTest : public LinkOpeningTest {
protected:
    // Scrolls the row of tiles to the tile so titled and taps it.
    void tapTile(SocailViewController& screen, const std::string& title) {
        auto row = screen.linkRow();
        // A fatal assertion leaves only this helper, not the test that called it, so the caller's
        // own checks still run after a failed tap.
        ASSERT_TRUE(row);
        for (size_t i = 0; i < screen.arrayStore.size(); ++i) {
            if (screen.arrayStore[i]->strEditFeatureTitle != title) continue;
            const ui::IndexPath path{0, int(i)};
            // The tile has to be in view before its cell is asked for and tapped; the short
            // advance lets the scroll take effect.
            row->scrollToItem(path, ui::ScrollPositionCenteredHorizontally, false);
            driver_->advance(0.1);
            auto cell = row->cellForItem(path);
            ASSERT_TRUE(cell) << title;
            driver_->tap(cell);
            return;
        }
        // Reached only when no title matched. A misspelt title thus fails here instead of passing
        // for a tile that does nothing, as YouTube does without its app.
        ADD_FAILURE() << "no tile " << title;
    }
    static void useSettings(foundation::Json settings) { foundation::Settings::setForTesting(std::move(settings)); }

    // With `asRoot` false a plain screen lies underneath, which gives the page something to go
    // back to; the back button's visibility depends on this.
    std::shared_ptr<SocailViewController> openSocial(bool asRoot = true) {
        auto screen = std::dynamic_pointer_cast<SocailViewController>(
            ui::ScreenFactory::instantiate("Settings", "SocailViewController"));
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        if (asRoot) {
            showInNavigation(screen);
        } else {
            showInNavigation(std::make_shared<ui::ViewController>());
            navigation_->pushViewController(screen, false);
        }
        driver_->advance(0.5);
        return screen;
    }
};

TEST_F(SocialScreensTest, NamesFromTheSettingsStayInsideTheirAddresses) {
    // The second case holds characters that would change an address if left as they are. In the
    // account the space becomes %20, & becomes %26, = becomes %3D and # becomes %23; in the page /
    // becomes %2F and ? becomes %3F, while dots stay. The mention is text to read, so it is not
    // encoded.
    const struct {
        const char* account;
        const char* page;
        const char* instagram;
        const char* facebook;
        const char* mention;
    } cases[] = {
        {"velta.app", "velta.app", "instagram://user?username=velta.app", "fb://profile/velta.app", "@velta.app"},
        {"velta app&x=1#y", "page/../x?y", "instagram://user?username=velta%20app%26x%3D1%23y",
         "fb://profile/page%2F..%2Fx%3Fy", "@velta app&x=1#y"},
    };
    for (const auto& c : cases) {
        // Set anew in each pass, so the functions must read the settings when called; a value kept
        // from the first pass would fail the second.
        useSettings({{"instagramAccountName", c.account}, {"facebookPageID", c.page}});
        EXPECT_EQ(SocialLinks::instagramAccount(), c.instagram) << c.account;
        EXPECT_EQ(SocialLinks::facebookPage(), c.facebook) << c.page;
        EXPECT_EQ(SocialLinks::accountMention(), c.mention);
        EXPECT_EQ(SocialLinks::instagramHashTag(), "instagram://tag?name=velta");
    }
}

TEST_F(SocialScreensTest, EachTileOpensItsAddressOrSaysTheAppIsMissing) {
    // An app counts as installed when its scheme is in the list, so having Instagram does not help
    // Facebook. "Ridud Uvudar" depends on Instagram too: with only "fb" it gives Instagram's
    // message. YouTube without its app does nothing at all, and Twitter is opened even with an
    // empty list.
    const struct {
        const char* tile;
        std::vector<std::string> installed;
        const char* opened;  // nullptr: nothing opened
        const char* toast;   // nullptr: no toast
    } cases[] = {
        {"Instagram", {}, nullptr, "Instagram not installed."},
        {"Instagram", {"instagram"}, "instagram://user?username=velta%20app%26x", nullptr},
        {"Facebook", {"instagram"}, nullptr, "Facebook not installed."},
        {"Facebook", {"fb"}, "fb://profile/1234", nullptr},
        {"Ridud Uvudar", {"fb"}, nullptr, "Instagram not installed."},
        {"Ridud Uvudar", {"instagram"}, "instagram://tag?name=velta", nullptr},
        {"YouTube", {}, nullptr, nullptr},  // an app address the system cannot open is ignored
        {"YouTube", {"vnd.youtube"}, "vnd.youtube://channel/velta", nullptr},
        {"Twitter", {}, "twitter-test://follow/velta", nullptr},  // opened without asking
    };
    for (const auto& c : cases) {
        useSettings({{"installedApps", c.installed},
                     {"instagramAccountName", "velta app&x"},
                     {"facebookPageID", "1234"},
                     {"youTubeChannelURL", "vnd.youtube://channel/velta"},
                     {"twitterFollowURL", "twitter-test://follow/velta"}});
        // Both outlast a screen, so without clearing them one case's address or toast would count
        // for the next, and the check for exactly one address would fail.
        sys::EventRecorder::shared().clear();
        ui::Toast::dismiss();
        auto screen = openSocial();
        ASSERT_TRUE(screen);
        tapTile(*screen, c.tile);
        driver_->advance(0.1);
        auto opened = openedAddresses();
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.tile;
            EXPECT_EQ(opened.front(), c.opened);
        } else {
            // The message is built only when the check fails, and then the list has an entry, so
            // `front()` is not called on an empty list.
            EXPECT_TRUE(opened.empty()) << c.tile << " opened " << opened.front();
        }
        EXPECT_EQ(ui::Toast::isVisible() ? ui::Toast::text() : "", c.toast ? c.toast : "") << c.tile;
    }
}

TEST_F(SocialScreensTest, PageShowsItsSectionsTilesAndBackOnlyWhenPushed) {
    auto root = openSocial(true);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->btnBack->isHidden());
    EXPECT_EQ(root->btnLogin->title(), "Login/SignUp");
    EXPECT_EQ(root->lblTitle->text(), "Store");
    ASSERT_TRUE(root->linkRow());
    EXPECT_EQ(root->linkRow()->numberOfItems(0), int(SocailViewController::kTileCount));
    const struct {
        const char* title;
        const char* subtitle;
    } tiles[] = {{"Instagram", "Follow us on"},
                 {"YouTube", "Subscribe"},
                 {"Facebook", "Like us on"},
                 {"Twitter", "Follow us on"},
                 {"Ridud Uvudar", "Inspiration"}};
    for (size_t i = 0; i < std::size(tiles); ++i) {
        EXPECT_EQ(root->arrayStore[i]->strEditFeatureTitle, tiles[i].title);
        EXPECT_EQ(SocailViewController::tileSubtitle(i), tiles[i].subtitle);
    }
    EXPECT_TRUE(driver_->findByTitle("Get Social"));
    EXPECT_TRUE(driver_->findByTitle("Contest"));

    auto pushed = openSocial(false);
    ASSERT_TRUE(pushed);
    EXPECT_FALSE(pushed->btnBack->isHidden());
    driver_->tap(pushed->btnBack);
    driver_->advance(1);
    EXPECT_NE(navigation_->topViewController(), pushed);
}

// The tiles' cells are made at another size than their items': each part
// stays where the page puts it for the item's size once the cell takes it.
TEST_F(SocialScreensTest, TilePartsKeepTheirPlacesAtTheItemsSize) {
    auto social = openSocial();
    ASSERT_TRUE(social);
    auto row = social->linkRow();
    ASSERT_TRUE(row);
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        auto tile = std::dynamic_pointer_cast<BannerCollectionViewCell>(row->cellForItem({0, item}));
        ASSERT_TRUE(tile);
        // Taken from the live cell, so the expected places hold for whatever size the layout gave.
        // For a width of 80, with the caption 40 high, the picture is 80 by 80, the subtitle runs
        // from 82 to 98 and the title from 98 to 118, inside a tile 120 high.
        const double w = tile->bounds().width();
        EXPECT_DOUBLE_EQ(tile->bounds().height(), w + SocialPageLayout::kTileCaption);
        EXPECT_EQ(tile->imageVwBg->frame(), (foundation::Rect{0, 0, w, w}));
        EXPECT_EQ(tile->lblSubTitle->frame(), (foundation::Rect{2, w + 2, w - 4, 16}));
        EXPECT_EQ(tile->lblTitle->frame(), (foundation::Rect{2, w + 18, w - 4, 20}));
    }
    auto contest = std::dynamic_pointer_cast<BannerCollectionViewCell>(social->cv->cellForItem({1, 0}));
    ASSERT_TRUE(contest);
    const auto size = contest->bounds().size;
    const double inset = SocialPageLayout::kRowInset;
    EXPECT_EQ(contest->imageLogo->frame(), (foundation::Rect{inset, 0, size.width - 2 * inset, size.height}));
    // The title is set 16 further in than the picture on both sides and ends 8 above the bottom
    // edge, since it starts 40 above it and is 32 high.
    EXPECT_EQ(contest->lblTitle->frame(),
              (foundation::Rect{inset + 16, size.height - 40, size.width - 2 * inset - 32, 32}));
}

TEST_F(SocialScreensTest, SizesFollowTheDeviceDivisor) {
    // The width less 40 for both side insets and 60 for four gaps of 15 is split by 3.8 on a phone
    // and by 5.0 on a tablet: 290 / 3.8 is about 76.3, and 668 / 5.0 is 133.6. Five tiles
    // therefore fill a tablet's width exactly, while on a phone they run past the edge and the row
    // has to scroll.
    const struct {
        double width;
        bool tablet;
        double tile, row, contest, footer;
    } cases[] = {
        {390, false, (390 - 40 - 60) / 3.8, (390 - 40 - 60) / 3.8 + 40, (390 - 40 - 60) / 3.8, 8},
        {768, true, (768 - 40 - 60) / 5.0, (768 - 40 - 60) / 5.0 + 40, (768 - 40 - 60) / 5.0, 16},
    };
    for (const auto& c : cases) {
        auto tile = SocialPageLayout::tileSize(c.width, 20, 20, 15, 5, c.tablet);
        EXPECT_DOUBLE_EQ(tile.width, c.tile);
        EXPECT_DOUBLE_EQ(tile.height, c.tile + 40);
        // The row is as high as a tile with its caption, the contest row only as high as a tile is
        // wide.
        EXPECT_DOUBLE_EQ(SocialPageLayout::linkRowSize(c.width, 5, c.tablet).height, c.row);
        EXPECT_DOUBLE_EQ(SocialPageLayout::contestRowSize(c.width, 5, c.tablet).height, c.contest);
        EXPECT_DOUBLE_EQ(SocialPageLayout::footerSize(c.width, c.tablet).height, c.footer);
    }
}

TEST_F(SocialScreensTest, ContestOpensFromItsTileAndItsLinksActOnAccountAndCaption) {
    useSettings({{"instagramAccountName", "velta.app"}});
    auto social = openSocial();
    ASSERT_TRUE(social);
    auto contestTile = social->cv->cellForItem({1, 0});
    ASSERT_TRUE(contestTile);
    EXPECT_EQ(contestTile->accessibilityLabel(), "Star Of The Week Challenge");
    driver_->tap(contestTile);
    driver_->advance(1);
    auto detail = std::dynamic_pointer_cast<ContestDetailViewController>(navigation_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lblTitle->text(), "Star Of The Week Challenge");

    const auto text = ContestDetailViewController::contestText();
    const auto links = text.links();
    ASSERT_EQ(links.size(), 2u);
    const auto mention = text.text().substr(links[0].first.location, links[0].first.length);
    EXPECT_EQ(mention, "@velta.app");
    EXPECT_EQ(links[0].second, "tag2://");
    EXPECT_LT(links[0].first.location, text.text().find("Following Caption")) << "the mention of the follow line";
    EXPECT_EQ(text.text().substr(links[1].first.location, links[1].first.length), "#velta Edited with @velta.app");
    EXPECT_EQ(links[1].second, "tag1://");
    EXPECT_EQ(text.attributesAt(text.find("Details :")->location).font, graphics::Font::boldSystemFont(18));

    auto textView = std::dynamic_pointer_cast<ui::TextView>(driver_->findByClass("TextView"));
    ASSERT_TRUE(textView);
    // False comes back both when a link was acted on and when the app was missing; what happened
    // shows only in the pasteboard, the toast and the opened addresses.
    EXPECT_FALSE(detail->shouldInteractWithURL(*textView, "tag1://", links[1].first));
    EXPECT_EQ(sys::Pasteboard::general().string(), "#velta Edited with @velta.app");
    EXPECT_EQ(ui::Toast::text(), "Copied.");

    EXPECT_FALSE(detail->shouldInteractWithURL(*textView, "tag2://", links[0].first));
    EXPECT_EQ(ui::Toast::text(), "Instagram not installed.");
    EXPECT_TRUE(openedAddresses().empty());
    // The open screen is not rebuilt: the app list is read at the tap, so the same link now opens.
    useSettings({{"instagramAccountName", "velta.app"}, {"installedApps", {"instagram"}}});
    EXPECT_FALSE(detail->shouldInteractWithURL(*textView, "tag2://", links[0].first));
    EXPECT_EQ(openedAddresses(), std::vector<std::string>{"instagram://user?username=velta.app"});
}

}  // namespace
}  // namespace velta::accounttest
