/*
 * Checks that a text layer comes through its draft record unchanged and is drawn alike wherever it
 * is shown. Labels placed on the fixture's canvas become text records, pass through a keyed
 * archive as bytes, and are rebuilt as new labels in a second view, where geometry and style are
 * compared with the originals. The last test leaves archives aside and compares pixels of the
 * screen, a canvas snapshot and a snapshot of the layer alone.
 */
#include "kit/TextLayerDrafts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/ArchivedRecords.h"
#include "model/ImageEditor.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/graphics/Context.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/kit/TextLayerTestSupport.h"

namespace {

using foundation::Point;
using foundation::Rect;
using velta::FeaturedLabel;
using velta::TextLayerDrafts;
using std::numbers::pi;

class TextLayerDraftsTest : public kittest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        velta::ArchivedRecords::registerClasses();
    }

    // The editor's state record through a real archive and back.
    std::shared_ptr<velta::ImageEditor> throughArchive(const std::vector<velta::FeaturedLabelPtr>& labels) {
        auto state = std::make_shared<velta::ImageEditor>();
        state->arrayText = TextLayerDrafts::textsFromLabels(labels);
        std::string error;
        auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(state), &error);
        EXPECT_TRUE(bytes) << error;
        // An ASSERT needs a void function, so a failed archive is reported with EXPECT and
        // returned as null, which the callers' ASSERT_TRUE(state) then stops at.
        if (!bytes) return nullptr;
        return foundation::KeyedUnarchiver::unarchivedObjectOfClass<velta::ImageEditor>(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    }

    // Turns a layer with its corner handle: out along the radius, then
    // round the centre by `degrees`.
    void turnByHandle(const FeaturedLabel& label, double degrees) {
        const Rect b = label.bounds();
        const Point handle = inWindow(label, {b.width() - 12.5, b.height() - 12.5});
        // center() is in the canvas's coordinates and the handle in the layer's own, so both are
        // converted to the window, where touches are given.
        const Point c = canvas->convertPointTo(label.center(), nullptr);
        // The drag begins 12 points out, where the turn then goes on.
        const double r0 = std::hypot(handle.x - c.x, handle.y - c.y) + 12;
        const double a0 = std::atan2(handle.y - c.y, handle.x - c.x);
        auto touch = ui->touchDown(handle);
        ui->advance(0.016);
        ui->touchMove(touch, {c.x + r0 * std::cos(a0), c.y + r0 * std::sin(a0)});
        // Thirty steps of 16 ms: a turn of 93 degrees moves by 3.1 a step, and i = 30 ends on the
        // full angle.
        for (int i = 1; i <= 30; ++i) {
            const double a = a0 + degrees * pi / 180 * i / 30;
            ui->advance(0.016);
            ui->touchMove(touch, {c.x + r0 * std::cos(a), c.y + r0 * std::sin(a)});
        }
        ui->touchUp(touch);
        ui->advance(0.1);
    }
};

TEST_F(TextLayerDraftsTest, TurnedLayerSnapsAndReopensWithItsGeometryAndLineSpacing) {
    auto label = place("Hello", {160, 420});
    label->setTextAlignment(2);
    label->setFeatherEnable(true);
    label->setTextLineSpacing(6);
    label->setTag(3);
    turnByHandle(*label, 93);
    // a and b hold the cosine and sine times a common scale, so atan2(b, a) gives the angle alone:
    // a = 0 with b = 1 is pi / 2.
    const auto t = label->transform();
    ASSERT_NEAR(std::atan2(t.b, t.a), pi / 2, 1e-6);  // 93 degrees snaps to 90

    auto state = throughArchive({label});
    ASSERT_TRUE(state);
    ASSERT_EQ(state->arrayText.size(), 1u);
    EXPECT_EQ(state->arrayText[0]->TextLineSpacing, 6);

    auto other = std::make_shared<ui::View>(canvas->bounds());
    auto bar = std::make_shared<ui::Toolbar>(Rect{0, 0, 390, 44});
    auto rebuilt = TextLayerDrafts::labelFromText(*state->arrayText[0], *other, delegate, bar);
    EXPECT_EQ(rebuilt->superview(), other.get());
    // Bounds and centre are compared because the frame of a turned view is only its enclosing box.
    EXPECT_EQ(rebuilt->bounds(), label->bounds());
    EXPECT_EQ(rebuilt->center(), label->center());
    const auto r = rebuilt->transform();
    EXPECT_NEAR(r.a, t.a, 1e-12);
    EXPECT_NEAR(r.b, t.b, 1e-12);
    EXPECT_NEAR(r.c, t.c, 1e-12);
    EXPECT_NEAR(r.d, t.d, 1e-12);
    EXPECT_EQ(rebuilt->TextLineSpacing(), 6);
    EXPECT_EQ(rebuilt->TextAlignment(), 2);
    EXPECT_TRUE(rebuilt->isFeatherEnable());
    EXPECT_EQ(rebuilt->text(), "Hello");
    EXPECT_EQ(rebuilt->tag(), 3);
    EXPECT_EQ(rebuilt->accessoryToolBar(), bar);
    EXPECT_TRUE(rebuilt->btnTopLeft()->isHidden());
    EXPECT_EQ(rebuilt->textView()->frame(), label->textView()->frame());
}

TEST_F(TextLayerDraftsTest, SavedSizeWinsOverRefittingAndTabletsGetNoAccessoryBar) {
    auto label = place("Wide after a pinch", {195, 300});
    label->setBounds({0, 0, 420, 140});  // as an editor or a pinch may leave it
    auto state = throughArchive({label});
    ASSERT_TRUE(state);

    // The device facts outlive this test, so the tablet idiom is reset right after the rebuild
    // that needs it.
    auto facts = foundation::Device::current();
    facts.idiom = foundation::DeviceIdiom::Tablet;
    foundation::Device::set(facts);
    auto other = std::make_shared<ui::View>(canvas->bounds());
    auto rebuilt = TextLayerDrafts::labelFromText(*state->arrayText[0], *other, delegate,
                                                  std::make_shared<ui::Toolbar>(Rect{0, 0, 390, 44}));
    foundation::Device::reset();
    EXPECT_EQ(rebuilt->bounds().size, (foundation::Size{420, 140}));
    EXPECT_FALSE(rebuilt->accessoryToolBar());
    // The text view keeps a 25-point margin on each side: 420 - 50 = 370 wide and 140 - 50 = 90
    // high.
    rebuilt->layoutIfNeeded();
    // The text follows the restored bounds.
    EXPECT_EQ(rebuilt->textView()->frame(), (Rect{25, 25, 370, 90}));
}

// The largest difference of one channel between two pictures of one size.
double largestDifference(const graphics::Image& a, const graphics::Image& b) {
    double worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            // Colours are weighted by alpha, so two clear pixels count as equal whatever colour
            // they store. Alpha is compared by itself as well.
            const auto p = a.colorAt(x, y), q = b.colorAt(x, y);
            for (double d : {p.r * p.a - q.r * q.a, p.g * p.a - q.g * q.a, p.b * p.a - q.b * q.a, p.a - q.a})
                worst = std::max(worst, std::fabs(d));
        }
    return worst;
}

TEST_F(TextLayerDraftsTest, LayerLooksTheSameOnScreenInSnapshotsAndInThumbnails) {
    auto label = place("Outlined", {190, 300});
    label->setFont(graphics::Font::boldSystemFont(40));
    label->setTextColor(graphics::Color::rgba(1, 0.8, 0));
    label->setTextOutlineColor(graphics::Color::rgba(0.1, 0.2, 0.9));
    label->setTextOutlineWidth(20);  // a stroke reaching beyond the text's own rectangle
    label->setShadowColor(graphics::Color::rgba(0.8, 0, 0.4));
    label->setShadowOffset({4, 5});
    label->setTextBackgroundColor(graphics::Color::rgba(0, 0.6, 0.3));
    label->setTextBackgroundOpacity(0.3);
    label->hideEditingHandles();
    ui->settle();
    const double scale = 2;
    const Rect frame = label->frame();
    // With the frame on a whole point, the cut below shifts by whole pixels across (40 points are
    // 80 pixels at scale 2). A fractional shift would blend neighbouring pixels and spoil the
    // comparison.
    ASSERT_EQ(frame.minX(), std::floor(frame.minX()));

    auto screen = ui->screenshot(scale);
    auto thumbnail = ui::snapshot(*canvas, scale);  // what a draft thumbnail draws
    auto layer = ui::snapshot(*label, scale);       // what a favourite's thumbnail draws
    ASSERT_TRUE(screen && thumbnail && layer);
    // Draws the whole picture moved back by the frame's origin, so the layer's corner lands at (0,
    // 0). The result has the size of the layer's own snapshot, which lets largestDifference walk
    // both pictures together.
    auto cut = [&](const graphics::Image& from) {
        auto part = graphics::Image::create(layer->pixelWidth(), layer->pixelHeight(), scale);
        graphics::Context ctx(part);
        ctx.drawImage(from, {-frame.minX(), -frame.minY(), from.pixelWidth() / scale, from.pixelHeight() / scale});
        return part;
    };
    auto onScreen = cut(*screen), inThumbnail = cut(*thumbnail);
    // The layer alone has a clear background: put it on the canvas's white.
    auto onWhite = graphics::Image::filled(layer->pixelWidth(), layer->pixelHeight(), graphics::Color::whiteColor(),
                                           scale);
    {
        graphics::Context ctx(onWhite);
        ctx.drawImage(*layer, {0, 0, frame.width(), frame.height()});
    }
    EXPECT_LE(largestDifference(*onScreen, *inThumbnail), 2.0 / 255);
    EXPECT_LE(largestDifference(*onScreen, *onWhite), 2.0 / 255);

    // The outline reaches past the text view into the margin, in all three.
    const Rect text = label->textView()->frame();
    bool strokeOutsideText = false;
    // Only columns more than a point left of the text view are searched; with a 25-point margin
    // these are pixels 0 to 47.
    for (int x = 0; x < onScreen->pixelWidth() && !strokeOutsideText; ++x) {
        const double px = x / scale;
        if (px >= text.minX() - 1) break;
        // Blue above 0.7 with red below 0.3 picks out the outline (0.1, 0.2, 0.9). The background,
        // 30% green over white, is also blue enough at 0.79, but its red is 0.7; the shadow's red
        // is 0.8.
        for (int y = 0; y < onScreen->pixelHeight(); ++y)
            if (onScreen->colorAt(x, y).b > 0.7 && onScreen->colorAt(x, y).r < 0.3) strokeOutsideText = true;
    }
    EXPECT_TRUE(strokeOutsideText);

    // Turned, the canvas snapshot still matches the screen.
    label->setTransform(foundation::AffineTransform::rotation(0.6));
    ui->settle();
    screen = ui->screenshot(scale);
    thumbnail = ui::snapshot(*canvas, scale);
    // The cut still uses the frame taken before the turn, so this compares the same upright part
    // of the canvas, not the corners that now stick out of it.
    EXPECT_LE(largestDifference(*cut(*screen), *cut(*thumbnail)), 2.0 / 255);
}

}  // namespace
