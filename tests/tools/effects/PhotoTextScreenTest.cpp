// The text card driven like a finger would: the keyboard on opening, the
// photo's covering zoom coming back with every character, colours that keep
// the text, and Save at three times the label's size with the photo showing
// through the letters.

#include <cmath>

#include "platform/ui/TextView.h"
#include "tests/tools/effects/EffectScreenFixture.h"
#include "tools/effects/PhotoTextViewController.h"

namespace velta::effectstest {
namespace {

class PhotoTextScreenTest : public EffectScreenTest {
protected:
    std::shared_ptr<PhotoTextViewController> open(graphics::ImagePtr photo) {
        return push<PhotoTextViewController>("Tools", "PhotoTextViewController",
                                             [&](auto& s) { s.setOriginalImage(photo, true); });
    }
};

TEST_F(PhotoTextScreenTest, TheKeyboardIsUpAndEveryCharacterReturnsThePhotoToItsCoveringZoom) {
    auto screen = open(gradientPhoto(1024, 683));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->tf->isFirstResponder());
    EXPECT_EQ(screen->tf->inputAccessoryView(), screen->toolBar);
    auto& scroll = *screen->scroll;
    const double cover = std::max(scroll.bounds().width() / 1024, scroll.bounds().height() / 683);
    EXPECT_NEAR(scroll.minimumZoomScale(), cover, 1e-9);
    EXPECT_NEAR(scroll.maximumZoomScale(), 3, 1e-9);
    EXPECT_NEAR(scroll.zoomScale(), cover, 1e-9);
    // Centred: as much photo left and right of the view.
    EXPECT_NEAR(scroll.contentOffset().x, (scroll.contentSize().width - scroll.bounds().width()) / 2, 0.5);

    scroll.setZoomScale(10);  // a pinch stops at 3
    EXPECT_NEAR(scroll.zoomScale(), 3, 1e-9);
    driver_->typeText("HI");
    driver_->advance(1);
    EXPECT_EQ(screen->lbl->text(), "HI");
    EXPECT_NEAR(scroll.zoomScale(), cover, 1e-9);

    // Dismissed by the bar's Done, the keyboard comes back with a tap on the card.
    screen->dismisKeyboard();
    EXPECT_FALSE(screen->tf->isFirstResponder());
    driver_->tap(screen->viewContent);
    driver_->advance(1);
    EXPECT_TRUE(screen->tf->isFirstResponder());
}

TEST_F(PhotoTextScreenTest, AColourFillsTheLettersAndKeepsTheText) {
    auto screen = open(gradientPhoto(800, 800));
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->arrColor.size(), 16u);
    EXPECT_EQ(screen->arrColor[13], graphics::Color::rgba(0.2, 0.6, 0.7));
    driver_->typeText("WOW");
    driver_->advance(1);
    screen->cv->scrollToItem({0, 4}, ui::ScrollPositionCenteredHorizontally, false);
    driver_->settle();
    driver_->tap(screen->cv->cellForItem({0, 4}));  // red
    driver_->advance(1);
    EXPECT_EQ(screen->lbl->text(), "WOW");
    EXPECT_EQ(screen->lbl->backgroundColor(), graphics::Color::rgba(1, 0, 0));
}

TEST_F(PhotoTextScreenTest, SaveRendersTheLabelAtThreeTimesItsSizeWithThePhotoInTheLetters) {
    auto facts = foundation::Device::current();
    facts.scale = 2;  // whatever the screen's scale
    foundation::Device::set(facts);
    auto photo = graphics::Image::filled(600, 600, graphics::Color::rgba(0, 0, 1));
    auto screen = open(photo);
    ASSERT_TRUE(screen);
    driver_->typeText("MMMM");
    driver_->advance(1);
    const auto size = screen->lbl->bounds().size;
    tapIn(screen->view(), "Save");
    auto share = shareOnTop();
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isImage);
    auto card = share->videoThumbImage;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->pixelWidth(), int(std::ceil(size.width * 3)));
    EXPECT_EQ(card->pixelHeight(), int(std::ceil(size.height * 3)));
    // The band is white; inside the letters the blue photo shows.
    int white = 0, blue = 0;
    for (int y = 0; y < card->pixelHeight(); y += 3)
        for (int x = 0; x < card->pixelWidth(); x += 3) {
            const uint32_t p = card->row(y)[x];
            if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
            if ((p & 0xFFFF00) == 0 && (p & 0xFF) > 200) ++blue;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(blue, 0);
}

TEST_F(PhotoTextScreenTest, ATinyPhotoStillCoversTheCard) {
    auto screen = open(gradientPhoto(20, 10));
    ASSERT_TRUE(screen);
    auto& scroll = *screen->scroll;
    EXPECT_GE(scroll.maximumZoomScale(), scroll.minimumZoomScale());
    EXPECT_GE(scroll.contentSize().width, scroll.bounds().width() - 1e-6);
    EXPECT_GE(scroll.contentSize().height, scroll.bounds().height() - 1e-6);
}

}  // namespace
}  // namespace velta::effectstest
