// Region snapshots and pictures of what lies beneath a view.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestColors.h"

using foundation::Rect;
using graphics::Color;
using ui::View;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kMagenta;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;

using controltest::colored;

// A picture with something different in every pixel: a region drawn from
// the wrong place or at the wrong size shows.
graphics::ImagePtr photo(int w, int h) {
    auto image = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->row(y)[x] = 0xff000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 |
                               uint32_t((x * 7 + y * 13) & 0xff);
    image->markDirty();
    return image;
}

int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

void expectColor(const graphics::Image& image, int x, int y, Color want, const char* what) {
    Color got = image.colorAt(x, y);
    SCOPED_TRACE(testing::Message() << what << " at " << x << "," << y << " got " << got.r << " " << got.g << " "
                                    << got.b << " " << got.a);
    EXPECT_NEAR(got.a, want.a, 0.02);
    EXPECT_NEAR(got.r, want.r, 0.02);
    EXPECT_NEAR(got.g, want.g, 0.02);
    EXPECT_NEAR(got.b, want.b, 0.02);
}

class SnapshotTest : public testsupport::AppTest {};

TEST_F(SnapshotTest, RegionEqualsThatPartOfTheFullSnapshot) {
    // A photo filling the view, a shadowed rounded card and a label-sized
    // view spilling out past the right edge (cut off by the snapshot).
    auto makeView = [] {
        auto view = std::make_shared<ui::ImageView>(photo(640, 480));
        view->setFrame({0, 0, 160, 120});
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        auto card = colored({30, 40, 50, 30}, kBlue);
        card->setCornerRadius(8);
        ui::Shadow s;
        s.opacity = 0.8;
        s.radius = 4;
        s.offset = {3, 3};
        card->setShadow(s);
        view->addSubview(card);
        view->addSubview(colored({140, 90, 40, 10}, kYellow));
        return view;
    };
    const Rect rects[] = {
        {0, 0, 160, 120},   // the whole view
        {20, 30, 24, 24},   // a small part (the card's corner and shadow)
        {-10, -6, 30, 30},  // partly above and left of the view
        {150, 80, 20, 50},  // partly past the right and bottom edges
    };
    for (double scale : {1.0, 2.0, 3.0})
        for (const Rect& rect : rects)
            for (bool fullFirst : {false, true}) {  // with and without a kept drawing to take it from
                SCOPED_TRACE(testing::Message() << "scale " << scale << " rect " << rect.minX() << "," << rect.minY()
                                                << " " << rect.width() << "x" << rect.height()
                                                << (fullFirst ? " after" : " before") << " the full snapshot");
                auto view = makeView();
                graphics::ImagePtr full = fullFirst ? ui::snapshot(*view, scale) : nullptr;
                auto region = ui::snapshot(*view, rect, scale);
                if (!full) full = ui::snapshot(*view, scale);
                ASSERT_TRUE(region && full);
                ASSERT_EQ(region->pixelWidth(), int(std::ceil(rect.width() * scale)));
                ASSERT_EQ(region->pixelHeight(), int(std::ceil(rect.height() * scale)));
                const int ox = int(std::lround(rect.minX() * scale)), oy = int(std::lround(rect.minY() * scale));
                int worst = 0, wx = 0, wy = 0;
                for (int y = 0; y < region->pixelHeight(); ++y)
                    for (int x = 0; x < region->pixelWidth(); ++x) {
                        const int fx = x + ox, fy = y + oy;
                        bool inside = fx >= 0 && fy >= 0 && fx < full->pixelWidth() && fy < full->pixelHeight();
                        uint32_t want = inside ? full->row(fy)[fx] : 0;  // outside the view: transparent
                        int d = channelDistance(region->row(y)[x], want);
                        if (d > worst) worst = d, wx = x, wy = y;
                    }
                // Pixman resamples the scaled photo from fixed-point positions
                // that may fall a rounding step apart in a smaller picture.
                EXPECT_LE(worst, 2) << "worst pixel " << wx << "," << wy;
            }
}

TEST_F(SnapshotTest, RegionOfAnEmptyRectOrScaleIsNothing) {
    auto view = colored({0, 0, 50, 50}, kRed);
    EXPECT_FALSE(ui::snapshot(*view, Rect{10, 10, 0, 20}, 2));
    EXPECT_FALSE(ui::snapshot(*view, Rect{10, 10, 20, 20}, 0));
    auto outside = ui::snapshot(*view, Rect{60, 60, 10, 10}, 1);  // nothing of the view: all clear
    ASSERT_TRUE(outside);
    expectColor(*outside, 5, 5, Color::clear(), "outside");
}

TEST_F(SnapshotTest, PictureBeneathLeavesOutTheViewAndWhatLiesAboveIt) {
    // root (white)
    //   below (red)           drawn before: beneath
    //   holder (green, bordered in yellow)
    //     early (magenta)     drawn before the view: beneath
    //     view (blue) + its subview (yellow)
    //     late (yellow)       drawn after: above
    //   above (red)           drawn after the holder: above
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 200, 100});
    auto root = colored({0, 0, 200, 100}, kWhite);
    window->addSubview(root);
    auto below = colored({0, 0, 60, 100}, kRed);
    auto holder = colored({40, 10, 120, 80}, kGreen);
    holder->setBorderWidth(4);
    holder->setBorderColor(kYellow);
    auto early = colored({20, 10, 30, 30}, kMagenta);
    auto view = colored({0, 0, 120, 80}, kBlue);  // covers the holder
    view->addSubview(colored({0, 0, 120, 80}, kYellow));
    auto late = colored({70, 40, 30, 30}, kYellow);
    auto above = colored({140, 0, 60, 100}, kRed);
    root->addSubview(below);
    root->addSubview(holder);
    holder->addSubview(early);
    holder->addSubview(view);
    holder->addSubview(late);
    root->addSubview(above);

    window->render(2);
    auto picture = ui::snapshotBeneath(*view, 2);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixelWidth(), 240);
    ASSERT_EQ(picture->pixelHeight(), 160);
    const struct {
        double x, y;  // in the view's points
        Color want;
        const char* what;
    } points[] = {
        {30, 20, kMagenta, "an earlier sibling"},
        {10, 60, kGreen, "the superview's background (the view and its subview left out)"},
        {1, 40, kGreen, "under the superview's border (drawn above its subviews)"},
        {80, 50, kGreen, "under a later sibling"},
        {110, 50, kGreen, "under a later sibling of the superview"},
    };
    for (const auto& p : points) expectColor(*picture, int(p.x * 2), int(p.y * 2), p.want, p.what);

    // A faded superview shows what lies under it through it.
    holder->setAlpha(0.5);
    picture = ui::snapshotBeneath(*view, 2);
    // green at half over red (the left part lies over `below`), in the view's points 5..20
    expectColor(*picture, 20, 60, Color::rgba(0.5, 0.5, 0), "a faded superview over a red sibling");
    holder->setAlpha(1);

    // Taking the picture changes nothing: no kept drawing is thrown away and
    // the window is not asked to draw again.
    window->render(2);
    const uint64_t after = root->contentVersion() + holder->contentVersion() + view->contentVersion();
    ui::snapshotBeneath(*view, 2);
    EXPECT_EQ(root->contentVersion() + holder->contentVersion() + view->contentVersion(), after);
    EXPECT_FALSE(window->needsDisplay());
    EXPECT_FALSE(view->isHidden());
    EXPECT_FALSE(late->isHidden());

    // A view with nothing around it has nothing beneath it.
    auto alone = colored({0, 0, 20, 20}, kBlue);
    auto nothing = ui::snapshotBeneath(*alone, 1);
    ASSERT_TRUE(nothing);
    expectColor(*nothing, 10, 10, Color::clear(), "a view without a superview");
}

}  // namespace
