// The full-screen picture preview: fitted, centred, zoomable up to three
// times.

#include "share/ImageDisplayViewController.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

// Puts a picture of a chosen size on the full-screen preview and reads back the scroll view's zoom
// limits, content size and the centre of its container. The static scale and centre functions are
// checked first with plain numbers, then the same rules on a presented screen. Expected values are
// worked out from the scroll view's actual bounds, so the tests do not depend on one screen size.
class ImageDisplayTest : public ShareScreenTest {
protected:
    std::shared_ptr<ImageDisplayViewController> present(int width, int height) {
        auto preview = std::dynamic_pointer_cast<ImageDisplayViewController>(
            ui::ScreenFactory::instantiate("Comman", "ImageDisplayViewController"));
        EXPECT_TRUE(preview);
        // EXPECT_TRUE records the failure but carries on, so the null return lets the caller's
        // ASSERT_TRUE end the test before anything is dereferenced.
        if (!preview) return nullptr;
        preview->image = picture(width, height);
        nav_->present(preview, false);
        driver_->advance(0.5);
        return preview;
    }
    foundation::Point containerCentre(const ImageDisplayViewController& preview) const {
        // Relies on the container being the scroll view's first subview.
        return preview.sv->subviews().front()->center();
    }
};

TEST_F(ImageDisplayTest, FittingScaleAndCentre) {
    EXPECT_DOUBLE_EQ(ImageDisplayViewController::fittingScale({400, 800}, {800, 400}), 0.5);
    EXPECT_DOUBLE_EQ(ImageDisplayViewController::fittingScale({400, 800}, {100, 400}), 2.0);
    // Free space splits evenly; none when the content is larger.
    EXPECT_EQ(ImageDisplayViewController::centreFor({400, 800}, {400, 200}), (foundation::Point{200, 400}));
    EXPECT_EQ(ImageDisplayViewController::centreFor({400, 800}, {1200, 2400}), (foundation::Point{600, 1200}));
    // The axes are independent: 1200 is wider than 400, so x is 1200/2 = 600, while a height of
    // 300 leaves 500 free and y is 250 + 150 = 400.
    EXPECT_EQ(ImageDisplayViewController::centreFor({400, 800}, {1200, 300}), (foundation::Point{600, 400}));
}

TEST_F(ImageDisplayTest, LargePictureStartsFittedAndZoomsToThree) {
    auto preview = present(3000, 2000);
    ASSERT_TRUE(preview);
    auto bounds = preview->sv->bounds().size;
    double fit = std::min(bounds.width / 3000, bounds.height / 2000);
    EXPECT_DOUBLE_EQ(preview->sv->minimumZoomScale(), fit);
    EXPECT_DOUBLE_EQ(preview->sv->maximumZoomScale(), 3);
    EXPECT_DOUBLE_EQ(preview->sv->zoomScale(), fit);
    EXPECT_EQ(preview->sv->contentSize(), (foundation::Size{3000 * fit, 2000 * fit}));
    // Fitted across the width, centred down the height.
    auto centre = containerCentre(*preview);
    EXPECT_NEAR(centre.x, bounds.width / 2, 1e-6);
    EXPECT_NEAR(centre.y, bounds.height / 2, 1e-6);

    preview->sv->setZoomScale(3);
    driver_->settle();
    auto content = preview->sv->contentSize();
    EXPECT_GT(content.width, bounds.width);
    EXPECT_GT(content.height, bounds.height);
    centre = containerCentre(*preview);
    EXPECT_NEAR(centre.x, content.width / 2, 1e-6) << "no offset while zoomed beyond the screen";
    EXPECT_NEAR(centre.y, content.height / 2, 1e-6);
}

TEST_F(ImageDisplayTest, SmallPictureStartsMagnifiedToFit) {
    auto preview = present(40, 30);
    ASSERT_TRUE(preview);
    auto bounds = preview->sv->bounds().size;
    double fit = std::min(bounds.width / 40, bounds.height / 30);
    // The check on the maximum below tells something only if the fitting scale is above the usual
    // limit of three.
    ASSERT_GT(fit, 3);
    EXPECT_DOUBLE_EQ(preview->sv->zoomScale(), fit);
    EXPECT_DOUBLE_EQ(preview->sv->maximumZoomScale(), fit) << "a picture this small may still fit the screen";
    auto centre = containerCentre(*preview);
    EXPECT_NEAR(centre.x, bounds.width / 2, 1e-6);
    EXPECT_NEAR(centre.y, bounds.height / 2, 1e-6);

    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    EXPECT_EQ(driver_->topViewController(), nav_);
}

}  // namespace
}  // namespace velta::sharetest
