// The marketplace screens: the empty "Discover" list under the what's-new
// page, the offer card that grows from its cell and shrinks back to it,
// the fixed order list, and the order form's instructions field and photo.

#include "account/MarketPlaceDetailViewController.h"
#include "account/MarketPlaceOrderViewController.h"
#include "account/MarketPlaceViewController.h"
#include "account/OrderRequirementViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Keyboard.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

class MarketPlaceTest : public AccountTest {
protected:
    // The settings are process-wide, so the page address set by one test must not reach the next.
    void TearDown() override {
        foundation::Settings::setForTesting(nullptr);
        AccountTest::TearDown();
    }
    template <class Screen>
    std::shared_ptr<Screen> open(const char* identifier) {
        // The cast gives null both when the factory returns nothing and when the screen is of
        // another class.
        auto screen = std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate("Extra", identifier));
        EXPECT_TRUE(screen) << identifier;
        if (!screen) return nullptr;
        // A plain screen goes in as the root, so the tested one is pushed on top of it as in the
        // app's own navigation.
        showInNavigation(std::make_shared<ui::ViewController>());
        navigation_->pushViewController(screen, false);
        driver_->advance(0.5);
        return screen;
    }
    // What is presented over the screen (by it or by the context it is in).
    std::shared_ptr<ui::ViewController> presentedOver(ui::ViewController& screen) const {
        // The screen itself is asked first; the navigation stack's answer counts only when the
        // screen presents nothing.
        if (screen.presentedViewController()) return screen.presentedViewController();
        return navigation_->presentedViewController();
    }
    // imageRatio is height divided by width: at 0.5 a picture 300 wide is 150 high.
    static MarketPlace offer() {
        MarketPlace item;
        item.name = "Retouch";
        item.detail = "A careful retouch of one portrait.";
        item.imageRatio = 0.5;
        return item;
    }
};

TEST_F(MarketPlaceTest, DiscoverShowsTheWhatsNewPageAndOnlyItsHeader) {
    foundation::Settings::setForTesting({{"whatsNewPageURL", "https://news.test/whatsnew"}});
    auto screen = open<MarketPlaceViewController>("MarketPlaceViewController");
    ASSERT_TRUE(screen);
    // Comparing the whole list also shows that the page is asked for only once.
    EXPECT_EQ(screen->web->requests(), std::vector<std::string>{"https://news.test/whatsnew"});
    EXPECT_EQ(screen->cv->numberOfItems(0), 0);
    EXPECT_TRUE(driver_->findByTitle("Discover"));
}

TEST_F(MarketPlaceTest, CardGrowsFromTheTappedCellAndShrinksBackToIt) {
    auto list = open<MarketPlaceViewController>("MarketPlaceViewController");
    ASSERT_TRUE(list);
    // The list starts empty, so the offer is put in by hand. Layout attributes for it can be
    // expected only after the reload and a step of the clock.
    list->arrayData = {offer()};
    list->cv->reloadData();
    driver_->advance(0.5);
    auto attributes = list->cv->layoutAttributesForItem({0, 0});
    ASSERT_TRUE(attributes);
    // The cell's frame is in the scrolling list's coordinates, while the card needs it in those of
    // the whole screen.
    const auto cellFrame = list->cv->convertRectTo(attributes->frame, list->view().get());
    // The cell is 40 narrower than the list. A list 375 wide gives a cell of 335 by 167.5 with the
    // ratio 0.5.
    const double width = list->cv->bounds().width() - 40;
    EXPECT_DOUBLE_EQ(attributes->frame.width(), width);
    EXPECT_DOUBLE_EQ(attributes->frame.height(), width * 0.5);

    list->openItem(0);
    // Read without moving the clock, so the card must be presented within openItem itself. It
    // comes inside a navigation stack of its own, hence the second cast for the top screen.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(presentedOver(*list));
    ASSERT_TRUE(presented);
    auto card = std::dynamic_pointer_cast<MarketPlaceDetailViewController>(presented->topViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->originRect, cellFrame);
    EXPECT_EQ(card->lblName->text(), "Retouch");

    // Loaded but not yet shown, a card sits on its cell with round corners.
    auto waiting = std::dynamic_pointer_cast<MarketPlaceDetailViewController>(
        ui::ScreenFactory::instantiate("Extra", "MarketPlaceDetailViewController"));
    ASSERT_TRUE(waiting);
    // Both inputs are set before view() is first called, so they are there when the view is laid
    // out. This card is never presented, so its starting position can be checked without the
    // growing animation.
    waiting->originRect = cellFrame;
    waiting->marketPlace = offer();
    waiting->view()->layoutIfNeeded();
    EXPECT_EQ(waiting->viewMain->frame(), cellFrame);
    EXPECT_EQ(waiting->viewMain->cornerRadius(), 20);
    EXPECT_DOUBLE_EQ(waiting->imageView->frame().height(), cellFrame.width() * 0.5);
    // Only now does the clock move, letting the presented card finish growing.
    driver_->advance(1);
    EXPECT_EQ(card->viewMain->frame(), card->view()->bounds()) << "then fills the screen";
    EXPECT_EQ(card->viewMain->cornerRadius(), 0);
    // The picture's height follows the new width: a screen 375 wide gives 187.5 where the cell
    // gave 167.5.
    EXPECT_DOUBLE_EQ(card->imageView->frame().height(), card->view()->bounds().width() * 0.5);

    card->tblView->setContentOffset({0, 40});
    card->dismissCard();
    // The clock has not moved since the call, so the jump to the top happens at once and not as
    // part of the shrinking.
    EXPECT_EQ(card->tblView->contentOffset().y, 0) << "the detail goes back to its top first";
    driver_->advance(1);
    // The test's own pointer keeps the card alive, so its last frame can be read after it has been
    // dismissed.
    EXPECT_EQ(card->viewMain->frame(), cellFrame) << "and it ends on the cell";
    EXPECT_EQ(presentedOver(*list), nullptr);
}

TEST_F(MarketPlaceTest, OrdersShowTheOneSampleOrder) {
    auto screen = open<MarketPlaceOrderViewController>("MarketPlaceOrderViewController");
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->arrayData.size(), 1u);
    const auto& order = screen->arrayData[0];
    EXPECT_EQ(order.orderId, "46831");
    EXPECT_EQ(order.name, "Beautify");
    EXPECT_EQ(order.status, 1);
    // The data was checked above; finding the titles shows that the order is also drawn in the
    // list.
    EXPECT_TRUE(driver_->findByTitle("46831"));
    EXPECT_TRUE(driver_->findByTitle("20 Aug 2019 8:00 PM"));
    driver_->tap(driver_->findByTitle("Beautify"));
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), screen) << "choosing an order does nothing";
}

TEST_F(MarketPlaceTest, InstructionsKeepTypedTextAndShowThePlaceholderWhenEmpty) {
    auto form = open<OrderRequirementViewController>("OrderRequirementViewController");
    ASSERT_TRUE(form);
    auto& tv = *form->tv;
    // The placeholder is ordinary text in the view, so the form has to recognise it by its value.
    EXPECT_EQ(tv.text(), "Write a Instruction...");
    // Taken before editing starts, as the resting place that both moves are measured from.
    const double imageY = form->imgView->frame().origin.y;

    driver_->tap(form->tv);
    driver_->advance(0.5);
    EXPECT_EQ(tv.text(), "");
    EXPECT_DOUBLE_EQ(form->imgView->frame().origin.y, imageY - 210) << "the photo moves up while editing";
    driver_->typeText("Warm tones");
    driver_->typeText("\n");  // return ends editing without a line break
    driver_->advance(0.5);
    EXPECT_EQ(tv.text(), "Warm tones");
    EXPECT_DOUBLE_EQ(form->imgView->frame().origin.y, imageY);
    driver_->tap(form->tv);
    driver_->advance(0.5);
    EXPECT_EQ(tv.text(), "Warm tones") << "typed text stays when touched again";
    // Emptying the text does not end editing; the return typed next does, and that brings the
    // placeholder back.
    tv.setText("");
    driver_->typeText("\n");
    driver_->advance(0.5);
    EXPECT_EQ(tv.text(), "Write a Instruction...");

    // While the placeholder shows, a deletion is refused and typing replaces it.
    EXPECT_FALSE(form->shouldChangeTextInRange(tv, {0, 1}, ""));
    EXPECT_EQ(tv.text(), "");
    // The call before emptied the view, so the placeholder is put back for the second case.
    tv.setText("Write a Instruction...");
    // The placeholder has 22 characters, so this is an insertion at its end. The form clears the
    // text and accepts; the view would then insert the letter, but the method is called directly
    // here, so the text stays empty.
    EXPECT_TRUE(form->shouldChangeTextInRange(tv, {22, 0}, "B"));
    EXPECT_EQ(tv.text(), "");
}

TEST_F(MarketPlaceTest, APickedPhotoIsShownAndAVideoChangesNothing) {
    auto form = open<OrderRequirementViewController>("OrderRequirementViewController");
    ASSERT_TRUE(form);
    auto photo = libraryPhoto("ref.jpg", 64, 48);
    ASSERT_TRUE(photo);
    form->imageSelectionDidFinishWithImage(photo, nullptr);
    ASSERT_TRUE(form->imgView->image());
    EXPECT_EQ(form->imgView->image()->pixelWidth(), 64);
    const auto shown = form->imgView->image();

    // Built by hand with no file behind it: the media type alone has to make the form ignore it.
    auto video = std::make_shared<photos::Asset>();
    video->mediaType = photos::MediaType::Video;
    video->filePath = tempDir_ / "Videos" / "clip.mov";
    form->imageSelectionDidFinishWithImage(photos::AssetPtr(video), nullptr);
    // Compares pointers, so even an equal picture loaded anew would fail.
    EXPECT_EQ(form->imgView->image(), shown);

    auto ready = graphics::Image::filled(10, 20, graphics::Color::rgba(1, 0, 0));
    form->imageSelectionDidFinishWithUIImage(ready, nullptr);
    EXPECT_EQ(form->imgView->image(), ready);
}

}  // namespace
}  // namespace velta::accounttest
