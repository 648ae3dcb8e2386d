/*
 * Checks the download panel apart from the screens that use it. Binding a pack with setSticker
 * fills the name, count and picture, and a tap on the button passes the pack bound at that moment
 * to the delegate. The tap needs both a bound pack and a living delegate; without either it does
 * nothing.
 */
#include "kit/StoreMatirialDownloadView.h"
#include "tests/store/StoreScreenTest.h"

namespace velta::storetest {
namespace {

// Stands in for the panel's owner. It keeps the pack pointers in order of arrival, so a test can
// count the taps that got through and check that the very same pack object came back.
class Host : public StoreMatirialDownloadDelegate {
public:
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override { packs.push_back(pack); }
    std::vector<std::shared_ptr<StickerClass>> packs;
};

using StoreMatirialDownloadViewTest = StoreScreenTest;

TEST_F(StoreMatirialDownloadViewTest, BindingShowsNameInCapitalsAndCountWithKindWord) {
    struct Case {
        uint64_t kind;
        std::string name, count, shownName, shownCount;
    };
    const Case cases[] = {
        {1, "hearts", "24", "HEARTS", "24 Stickers"}, {2, "Vintage", "8", "VINTAGE", "8 Filters"},
        {3, "pop art", "10", "POP ART", "10 Backgrounds"}, {4, "serif", "3", "SERIF", "3 Fonts"},
        {5, "dust", "5", "DUST", "5 Overlays"},
    };
    StoreMatirialDownloadView panel({0, 0, 300, 220});
    // One panel is bound five times in a row, so each case must also overwrite what the case
    // before it left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = makePack(c.name, c.kind);
        pack->strCount = c.count;
        panel.setSticker(pack);
        EXPECT_EQ(panel.lblName->text(), c.shownName);
        EXPECT_EQ(panel.lblCount->text(), c.shownCount);
        ASSERT_NE(panel.imageView->image(), nullptr);
        EXPECT_TRUE(panel.imageView->isAnimating());
        EXPECT_EQ(panel.sticker(), pack);
    }
}

TEST_F(StoreMatirialDownloadViewTest, ButtonHandsTheBoundPackToTheHostOnly) {
    auto panel = std::make_shared<StoreMatirialDownloadView>(foundation::Rect{0, 0, 300, 220});
    auto root = std::make_shared<ui::ViewController>();
    driver_->show(root);
    root->view()->addSubview(panel);
    driver_->settle();

    // Nothing bound, no host: the button does nothing.
    driver_->tap(panel->btnDownload);
    auto host = std::make_shared<Host>();
    panel->setDelegate(host);
    driver_->tap(panel->btnDownload);
    EXPECT_TRUE(host->packs.empty());

    auto first = makePack("hearts", 1), second = makePack("cats", 1);
    panel->setSticker(first);
    // The second binding replaces the first without a tap in between, so "hearts" must never reach
    // the host.
    panel->setSticker(second);
    driver_->tap(panel->btnDownload);
    ASSERT_EQ(host->packs.size(), 1u);
    EXPECT_EQ(host->packs[0], second);
    EXPECT_EQ(panel->lblName->text(), "CATS");

    host.reset();  // the host went away: a tap reaches no one
    driver_->tap(panel->btnDownload);
}

}  // namespace
}  // namespace velta::storetest
