// The leaderboard sheet: it slides open over a darkening backdrop, follows
// a drag down but never above its open position, closes when let go at or
// below half its height, ignores drags that start on the close area, and
// its links open the product's Instagram pages or say the app is missing.

#include "account/TopUserInstructionViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/system/EventRecorder.h"
#include "platform/ui/TextView.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

// Tests the sheet at two levels: its drag, fade and release rules as plain functions with fixed
// numbers, and the presented sheet under touches. `present` shows it over `base_` and waits until
// the opening slide is done, so a test starts from the open position. From there the tests follow
// `conViewBgTop`, which the backdrop's alpha goes by, and ask `base_` whether the sheet is still
// presented.
class TopUserInstructionTest : public LinkOpeningTest {
protected:
    std::shared_ptr<TopUserInstructionViewController> present() {
        base_ = std::make_shared<ui::ViewController>();
        driver_->show(base_);
        auto sheet = std::dynamic_pointer_cast<TopUserInstructionViewController>(
            ui::ScreenFactory::instantiate("Extra", "TopUserInstructionViewController"));
        EXPECT_TRUE(sheet);
        if (!sheet) return nullptr;
        // Set before presenting, so that the screen below stays in place and shows through the
        // backdrop.
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        base_->present(sheet, false);
        driver_->advance(1);
        return sheet;
    }
    static double backdrop(TopUserInstructionViewController& sheet) {
        return sheet.view()->backgroundColor().value_or(graphics::Color::clear()).a;
    }
    std::shared_ptr<ui::ViewController> base_;
};

TEST_F(TopUserInstructionTest, DragArithmetic) {
    const double T = TopUserInstructionViewController::openTop();
    EXPECT_DOUBLE_EQ(T, foundation::Device::current().safeAreaInsets.top + 150);
    // The new top is the start plus the move, but held at the open position: T - 80 gives T, while
    // T + 50 - 30 gives T + 20.
    const struct {
        double start, move, top;
    } drags[] = {{T, -80, T}, {T, 0, T}, {T, 120, T + 120}, {T + 50, -30, T + 20}};
    for (const auto& d : drags) EXPECT_DOUBLE_EQ(TopUserInstructionViewController::draggedTop(d.start, d.move, T), d.top);
    // The alpha is 0.8 times the share of the sheet that shows: with a top of 520.5 in a view of
    // 844, 323.5 of 647 is showing, which is half, so 0.4.
    const struct {
        double view, top, sheet, alpha;
    } fades[] = {{844, 197, 647, 0.8}, {844, 844, 647, 0}, {844, 520.5, 647, 0.4}};
    for (const auto& f : fades)
        EXPECT_NEAR(TopUserInstructionViewController::backdropAlpha(f.view, f.top, f.sheet), f.alpha, 1e-9);
    EXPECT_FALSE(TopUserInstructionViewController::closesOnRelease(299.9, 600));
    EXPECT_TRUE(TopUserInstructionViewController::closesOnRelease(300, 600)) << "exactly half closes";
}

TEST_F(TopUserInstructionTest, OpensFollowsDragsAndClosesWhenLetGoLow) {
    auto sheet = present();
    ASSERT_TRUE(sheet);
    const double T = TopUserInstructionViewController::openTop();
    const double height = sheet->view()->bounds().height();
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop, T);
    EXPECT_DOUBLE_EQ(sheet->conViewBgHeight, height - T);
    EXPECT_NEAR(backdrop(*sheet), 0.8, 1e-6);
    // Rounded at the top only: the bottom corners meet the screen's edge.
    EXPECT_EQ(sheet->viewBg->cornerRadius(), 0);
    ASSERT_TRUE(sheet->viewBg->mask());
    const auto& outline = sheet->viewBg->mask()->path;
    const auto b = sheet->viewBg->bounds();
    EXPECT_FALSE(outline.contains({1, 1}));
    EXPECT_FALSE(outline.contains({b.width() - 1, 1}));
    EXPECT_TRUE(outline.contains({1, b.height() - 1}));
    EXPECT_TRUE(outline.contains({b.width() - 1, b.height() - 1}));
    EXPECT_TRUE(outline.contains({b.width() / 2, 1}));

    // Up: never above the open position, backdrop stays darkest.
    const foundation::Point grip{200, T + 300};
    driver_->drag(grip, {200, T + 100});
    driver_->advance(1);
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop, T);
    EXPECT_NEAR(backdrop(*sheet), 0.8, 1e-6);

    // Down a little (top stays under half the sheet): back to open.
    auto touch = driver_->touchDown(grip);
    // Moved in steps rather than with one `drag`, because the fade has to be read while the finger
    // is still down. The finger goes 80 down, but the checks ask only for a lower top and work out
    // the expected alpha from it.
    driver_->touchMove(touch, {200, grip.y + 40});
    driver_->touchMove(touch, {200, grip.y + 80});
    EXPECT_GT(sheet->conViewBgTop, T);
    EXPECT_LT(backdrop(*sheet), 0.8) << "the backdrop fades with the drag";
    EXPECT_NEAR(backdrop(*sheet), (height - sheet->conViewBgTop) * 0.8 / sheet->conViewBgHeight, 1e-6);
    driver_->touchUp(touch);
    driver_->advance(1);
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop, T);
    EXPECT_NE(base_->presentedViewController(), nullptr);

    // Far down: closes and goes away.
    driver_->drag(grip, {200, grip.y + sheet->conViewBgHeight / 2 + 20});
    driver_->advance(1);
    EXPECT_EQ(base_->presentedViewController(), nullptr);
}

TEST_F(TopUserInstructionTest, DragOnTheCloseAreaDoesNotMoveAndCloseControlCloses) {
    auto sheet = present();
    ASSERT_TRUE(sheet);
    const double T = TopUserInstructionViewController::openTop();
    auto start = driver_->centerOf(sheet->viewDismiss);
    // A drag this long would move the sheet if it started elsewhere on it, so an unmoved top shows
    // that the starting point decides.
    driver_->drag(start, {start.x, start.y + 400});
    driver_->advance(1);
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop, T);
    ASSERT_NE(base_->presentedViewController(), nullptr);
    sheet->dismissClicked();
    driver_->advance(1);
    EXPECT_EQ(base_->presentedViewController(), nullptr);
}

TEST_F(TopUserInstructionTest, LinksOpenTheEncodedAccountAndTheHashtagOrSayInstagramIsMissing) {
    // Set before the text is built, since the text contains the account name. The mention shows
    // the name with its space; only the opened address turns it into %20.
    foundation::Settings::setForTesting({{"instagramAccountName", "velta app"}});
    const auto text = TopUserInstructionViewController::explanationText();
    const auto links = text.links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(text.text().substr(links[0].first.location, links[0].first.length), "@velta app");
    EXPECT_EQ(links[0].second, "tag2://");
    EXPECT_EQ(text.text().substr(links[1].first.location, links[1].first.length), "#velta");
    EXPECT_EQ(links[1].second, "tag1://");
    EXPECT_EQ(text.attributesAt(0).font, graphics::Font("CircularStd-Black", 34));
    EXPECT_NE(text.text().find("Follow us on Instagram @velta app.\n"), std::string::npos);

    auto sheet = present();
    ASSERT_TRUE(sheet);
    for (const char* link : {"tag2://", "tag1://"}) {
        // Both links give the same message, so the toast is cleared first; otherwise the first
        // link's toast would satisfy the check for the second.
        ui::Toast::dismiss();
        // The range is left empty, so the link's address alone has to pick the action.
        EXPECT_FALSE(sheet->shouldInteractWithURL(*sheet->textView, link, {}));
        EXPECT_EQ(ui::Toast::text(), "Instagram not installed.") << link;
    }
    EXPECT_TRUE(sys::EventRecorder::shared().eventsOfKind("openURL").empty());
    // The same sheet stays up: whether Instagram is installed is looked up at the press, not when
    // the sheet opens.
    foundation::Settings::setForTesting({{"instagramAccountName", "velta app"}, {"installedApps", {"instagram"}}});
    EXPECT_FALSE(sheet->shouldInteractWithURL(*sheet->textView, "tag2://", {}));
    EXPECT_FALSE(sheet->shouldInteractWithURL(*sheet->textView, "tag1://", {}));
    EXPECT_EQ(openedAddresses(), (std::vector<std::string>{"instagram://user?username=velta%20app", "instagram://tag?name=velta"}));
}

}  // namespace
}  // namespace velta::accounttest
