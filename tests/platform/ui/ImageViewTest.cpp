/*
 * Checks ui::ImageView by what ends up on screen. The fixture puts a 100 x 100 view in the top
 * left corner, and tests read single pixels of a screenshot and compare them with known colours.
 * Animation and fades are stepped with ui->advance(), so their moments are exact. Loading from an
 * address goes through a local test server, and there the tests run the loop until the completion
 * callback has been called.
 */
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/Device.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/TestColors.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/HostilePictures.h"

using foundation::Rect;
using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;
using ui::ContentMode;
using ui::ImageView;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kGrey;
using testsupport::kRed;

// 20 x 10 points: the left half red, the right half blue.
ImagePtr halves() {
    auto ctx = graphics::Context::create({20, 10}, 1);
    ctx->setFillColor(kRed);
    ctx->fillRect({0, 0, 10, 10});
    ctx->setFillColor(kBlue);
    ctx->fillRect({10, 0, 10, 10});
    return ctx->image();
}

class ImageViewTest : public controltest::ScreenTest {
protected:
    // The view sits at the origin, so screen points and view points are the same. The grey
    // background shows where no picture was drawn, and clipping keeps a picture larger than the
    // view inside it. A null image is allowed and leaves the view empty.
    std::shared_ptr<ImageView> placed(ImagePtr image) {
        auto view = add(std::make_shared<ImageView>(Rect{0, 0, 100, 100}));
        view->setBackgroundColor(kGrey);
        view->setClipsToBounds(true);
        view->setImage(std::move(image));
        return view;
    }
};

TEST_F(ImageViewTest, ContentModesPlaceThePictureAsSampledOnScreen) {
    // For a 20 x 10 picture in 100 x 100, fitting scales by 100 / 20 = 5 to 100 x 50 and starts at
    // y = 25. Filling scales by 100 / 10 = 10 to 200 x 100 and starts at x = -50. The modes that
    // don't scale keep 20 x 10, so the centre starts at (40, 45) and the bottom right at (80, 90).
    auto view = placed(halves());
    struct Sample {
        int x, y;
        Color color;
    };
    struct Case {
        ContentMode mode;
        Rect rect;
        std::vector<Sample> samples;
    } cases[] = {
        {ContentMode::ScaleToFill, {0, 0, 100, 100}, {{10, 5, kRed}, {90, 95, kBlue}}},
        {ContentMode::ScaleAspectFit, {0, 25, 100, 50}, {{10, 10, kGrey}, {25, 50, kRed}, {75, 50, kBlue}, {50, 90, kGrey}}},
        {ContentMode::ScaleAspectFill, {-50, 0, 200, 100}, {{10, 5, kRed}, {25, 95, kRed}, {75, 50, kBlue}}},
        {ContentMode::Center, {40, 45, 20, 10}, {{45, 50, kRed}, {55, 50, kBlue}, {30, 50, kGrey}, {50, 40, kGrey}}},
        {ContentMode::TopLeft, {0, 0, 20, 10}, {{5, 5, kRed}, {15, 5, kBlue}, {30, 5, kGrey}}},
        {ContentMode::BottomRight, {80, 90, 20, 10}, {{85, 95, kRed}, {95, 95, kBlue}, {85, 85, kGrey}}},
        {ContentMode::Top, {40, 0, 20, 10}, {{45, 5, kRed}, {55, 5, kBlue}, {50, 50, kGrey}}},
        {ContentMode::Left, {0, 45, 20, 10}, {{5, 50, kRed}, {15, 50, kBlue}, {5, 40, kGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        view->setContentMode(c.mode);
        // The computed rectangle and the drawn pixels are checked separately, so a drawing that
        // doesn't follow its own rectangle is caught too.
        EXPECT_EQ(ImageView::imageRect(c.mode, {20, 10}, view->bounds()), c.rect);
        auto shot = ui->screenshot();
        for (auto& s : c.samples) controltest::expectColor(*shot, s.x, s.y, s.color);
    }
}

TEST_F(ImageViewTest, TemplatePicturesAreFilledWithTheTint) {
    auto view = placed(halves());
    // As a template only the shape of the picture counts: both halves turn green although one is
    // red and the other blue.
    view->setRenderingMode(ui::ImageRenderingMode::Template);
    view->setTintColor(kGreen);
    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 10, 50, kGreen);
    controltest::expectColor(*shot, 90, 50, kGreen);
    // Going back brings out the picture's own colours, so tinting must not have altered its
    // pixels.
    view->setRenderingMode(ui::ImageRenderingMode::Original);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 10, 50, kRed);
}

TEST_F(ImageViewTest, PictureMarkedAsTemplateIsTintedInTheOriginalMode) {
    // Here the mark is on the picture and the view's rendering mode is left alone, so either of
    // the two is enough to get the tint.
    auto view = placed(halves()->withTemplateRendering());
    view->setTintColor(kGreen);
    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 10, 50, kGreen);
    controltest::expectColor(*shot, 90, 50, kGreen);
}

// A photo far larger than its view is drawn from a reduced copy; a change
// to its pixels shows on the next frame, however it was made.
TEST_F(ImageViewTest, LargePictureShownSmallShowsEachChangeOnTheNextFrame) {
    ImagePtr photo = Image::filled(2400, 1800, kRed);
    auto view = placed(photo);
    // At a scale of 2 the view is 200 pixels wide, so x = 40 lies in the left half of the photo
    // and x = 160 in the right half.
    auto shot = ui->screenshot(2);
    controltest::expectColor(*shot, 40, 100, kRed);
    controltest::expectColor(*shot, 160, 100, kRed);

    {
        // The context draws straight into the photo the view already holds. No new picture is set,
        // so the view has to notice that its reduced copy is out of date.
        graphics::Context ctx(photo);
        ctx.setFillColor(kBlue);
        ctx.fillRect({1200, 0, 1200, 1800});
    }
    view->setNeedsDisplay();
    shot = ui->screenshot(2);
    controltest::expectColor(*shot, 40, 100, kRed);
    controltest::expectColor(*shot, 160, 100, kBlue);

    const uint32_t greenPixel = kGreen.premultipliedPixel();
    // Fills the left 1200 of 2400 pixels in each row by writing to memory, past any Context.
    for (int y = 0; y < photo->pixelHeight(); ++y) std::fill_n(photo->row(y), 1200, greenPixel);
    // Raw writes don't pass through a drawing call, so the change is declared by hand. Asking the
    // view to redraw says nothing about the picture's pixels.
    photo->markDirty();
    view->setNeedsDisplay();
    shot = ui->screenshot(2);
    controltest::expectColor(*shot, 40, 100, kGreen);
    controltest::expectColor(*shot, 160, 100, kBlue);
}

TEST_F(ImageViewTest, AnimatedPictureFramesAdvanceWithTheClock) {
    auto frames = std::vector<ImagePtr>{Image::filled(4, 4, kRed), Image::filled(4, 4, kGreen), Image::filled(4, 4, kBlue)};
    // The frames last 0.1, 0.2 and 0.1 s, so the second runs from 0.1 to 0.3 and a round takes
    // 0.4. An animated picture starts playing as soon as it is set.
    auto view = placed(Image::animated(frames, {0.1, 0.2, 0.1}));
    EXPECT_TRUE(view->isAnimating());
    struct Step {
        double advance;
        size_t frame;
        Color color;
    } steps[] = {{0, 0, kRed}, {0.05, 0, kRed}, {0.1, 1, kGreen}, {0.1, 1, kGreen}, {0.1, 2, kBlue}, {0.1, 0, kRed}};
    double t = 0;
    for (const Step& s : steps) {
        ui->advance(s.advance);
        t += s.advance;
        SCOPED_TRACE(t);
        EXPECT_EQ(view->currentFrameIndex(), s.frame);
        controltest::expectColor(*ui->screenshot(), 50, 50, s.color);
    }
    view->stopAnimating();
    controltest::expectColor(*ui->screenshot(), 50, 50, kRed);  // the still picture is the first frame
}

TEST_F(ImageViewTest, FrameListPlaysItsCountOfTimesThenShowsTheStillPicture) {
    auto view = placed(Image::filled(4, 4, kGrey));
    view->setAnimationImages({Image::filled(4, 4, kRed), Image::filled(4, 4, kBlue)});
    // The duration is for one whole round, so each of the two frames gets 0.2 s and two rounds end
    // at 0.8.
    view->setAnimationDuration(0.4);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    // The checks fall at 0.25 s, in the second frame, at 0.45 s, in the first frame again, and at
    // 0.95 s, after the end.
    ui->advance(0.25);
    controltest::expectColor(*ui->screenshot(), 50, 50, kBlue);
    ui->advance(0.2);
    controltest::expectColor(*ui->screenshot(), 50, 50, kRed);  // the second round
    ui->advance(0.5);
    EXPECT_FALSE(view->isAnimating());
    controltest::expectColor(*ui->screenshot(), 50, 50, kGrey);
}

TEST_F(ImageViewTest, AddressLoadingShowsThePlaceholderThenThePictureOnTheMainThread) {
    testsupport::TestHttpServer server;
    auto png = graphics::ImageCodec::encodePNG(*Image::filled(8, 8, kBlue));
    ASSERT_TRUE(png);
    server.setFile("pic.png", std::string(png.bytes.begin(), png.bytes.end()));
    server.setFile("junk.png", "not a picture");

    auto view = placed(nullptr);
    view->setContentMode(ContentMode::ScaleToFill);
    auto placeholder = Image::filled(4, 4, kRed);
    struct Case {
        std::string path;
        // One address loads, one has no file on the server, and one is delivered but cannot be
        // decoded. Both failures must reach the callback in the same way, with no picture and an
        // error text.
        bool loads;
    } cases[] = {{"/files/pic.png", true}, {"/files/missing.png", false}, {"/files/junk.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bool done = false, onMain = false;
        ImagePtr delivered;
        std::string error;
        view->setImageWithURL(server.url(c.path), placeholder, [&](const ImagePtr& image, const std::string& e) {
            done = true;
            onMain = loop().isMainThread();
            delivered = image;
            error = e;
        });
        // The placeholder is in place as soon as the call returns, before the loop has had a
        // chance to deliver anything.
        EXPECT_EQ(view->image(), placeholder);
        controltest::expectColor(*ui->screenshot(), 50, 50, kRed);
        ASSERT_TRUE(loop().runUntil([&] { return done; }, 10));
        EXPECT_TRUE(onMain);
        EXPECT_EQ(bool(delivered), c.loads);
        EXPECT_EQ(error.empty(), c.loads);
        // After a failure the placeholder stays on screen.
        controltest::expectColor(*ui->screenshot(), 50, 50, c.loads ? kBlue : kRed);
    }
}

// Pictures from an address are previews, read at about the size shown: a
// JPEG at a reduced size, a GIF at every few pixels of its screen, so a
// GIF declaring a vast screen costs the size of the view. A picture past
// the bound even so is refused, with a log line, before its pixels are made.
TEST_F(ImageViewTest, AddressLoadingDecodesPreviewsAtTheShownSizeAndRefusesPictureBombs) {
    testsupport::TestHttpServer server;
    auto jpeg = graphics::ImageCodec::encodeJPEG(*Image::filled(1600, 1200, kBlue), 0.8);
    ASSERT_TRUE(jpeg);
    server.setFile("photo.jpg", std::string(jpeg.bytes.begin(), jpeg.bytes.end()));
    server.setFile("small.gif", testsupport::gifBomb(20, 20));
    server.setFile("bomb.gif", testsupport::gifBomb(16392, 2062));
    server.setFile("tall-bomb.gif", testsupport::gifBomb(2062, 16392));
    server.setFile("frame-bomb.gif", testsupport::gifBomb(16392, 2062, 65535, 65535));

    auto view = placed(nullptr);
    view->setContentMode(ContentMode::ScaleAspectFill);
    // The view is 100 x 100 points; a preview covers it, at most about twice over.
    const int shown = static_cast<int>(std::lround(100 * foundation::Device::current().scale));
    auto placeholder = Image::filled(4, 4, kRed);
    struct Case {
        std::string path;
        // Bounds for the shorter side in pixels. The small GIF keeps its 20 pixels, as a preview
        // is not enlarged. For the large ones, taking every nth pixel with the largest n that
        // still covers the view stays under twice the size: if 200 pixels are shown, n is 10 and
        // 2062 gives about 206.
        int minShortSide, maxShortSide;  // 0: refused
    } cases[] = {
        {"/files/photo.jpg", std::min(shown, 1200), 1200},
        {"/files/small.gif", 20, 20},
        {"/files/bomb.gif", shown, 2 * shown - 1},
        {"/files/tall-bomb.gif", shown, 2 * shown - 1},
        {"/files/frame-bomb.gif", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so a line logged for one address cannot satisfy the check
        // for another.
        testsupport::LogCapture log;
        bool done = false;
        ImagePtr delivered;
        std::string error;
        view->setImageWithURL(server.url(c.path), placeholder, [&](const ImagePtr& image, const std::string& e) {
            done = true;
            delivered = image;
            error = e;
        });
        ASSERT_TRUE(loop().runUntil([&] { return done; }, 20));
        // A refusal gives the same reason to the callback and to the log, and leaves the
        // placeholder in the view.
        if (c.maxShortSide == 0) {
            EXPECT_FALSE(delivered);
            EXPECT_EQ(error, "GIF picture too large");
            EXPECT_TRUE(log.contains("GIF picture too large")) << log.text();
            EXPECT_EQ(view->image(), placeholder);
            continue;
        }
        ASSERT_TRUE(delivered) << error;
        EXPECT_EQ(view->image(), delivered);
        // The shorter side is the one that decides whether a picture covers a square view,
        // whichever way the picture lies.
        const int shortSide = std::min(delivered->pixelWidth(), delivered->pixelHeight());
        EXPECT_GE(shortSide, c.minShortSide);
        EXPECT_LE(shortSide, c.maxShortSide);
        // No more than the view covered by the bombs' 8:1 shape at twice the size.
        EXPECT_LE(int64_t(delivered->pixelWidth()) * delivered->pixelHeight(), int64_t(4 * 8) * shown * shown);
    }
}

TEST_F(ImageViewTest, ALaterPictureSupersedesAnAddressStillLoading) {
    testsupport::TestHttpServer server;
    auto png = graphics::ImageCodec::encodePNG(*Image::filled(8, 8, kBlue));
    server.setFile("pic.png", std::string(png.bytes.begin(), png.bytes.end()));
    auto view = placed(nullptr);
    bool done = false;
    // The server holds the answer back, so the load is still under way when the next picture is
    // set.
    view->setImageWithURL(server.url("/files/pic.png?delayMs=100"), nullptr,
                          [&](const ImagePtr&, const std::string&) { done = true; });
    auto chosen = Image::filled(4, 4, kGreen);
    view->setImage(chosen);
    // The callback is still called for the superseded load. Waiting for it matters: before that,
    // the late picture would have had no chance to replace the chosen one.
    ASSERT_TRUE(loop().runUntil([&] { return done; }, 10));
    EXPECT_EQ(view->image(), chosen);
    controltest::expectColor(*ui->screenshot(), 50, 50, kGreen);
}

TEST_F(ImageViewTest, PictureChangeCrossDissolvesOnTheClock) {
    auto view = placed(Image::filled(10, 10, kRed));
    // The second argument is the length of the fade in seconds.
    view->setImage(Image::filled(10, 10, kBlue), 1.0);
    EXPECT_TRUE(view->isCrossDissolving());
    // Old at 1 - p plus new at p, over the grey background only where neither covers.
    struct Step { double after; Color want; };
    // The waits add up, so the fade is read at 0, 0.25, 0.75 and 1.25 s. At 0.75 a quarter of the
    // red is left with three quarters of the blue, and the last reading is past the end.
    const Step steps[] = {{0, kRed}, {0.25, Color::rgba(0.75, 0, 0.25)}, {0.5, Color::rgba(0.25, 0, 0.75)},
                          {0.5, kBlue}};
    for (const auto& s : steps) {
        SCOPED_TRACE(loop().now() + s.after);
        ui->advance(s.after);
        // Blending rounds each channel, so a difference of up to 6 in 255 is accepted.
        controltest::expectColor(*ui->screenshot(), 50, 50, s.want, 6.0 / 255);
    }
    EXPECT_FALSE(view->isCrossDissolving());

    // A plain change ends a running fade at once; no duration or nothing to
    // fade from is a plain change.
    view->setImage(Image::filled(10, 10, kRed), 1.0);
    // Halfway through the fade, so the plain change that follows has something to interrupt.
    ui->advance(0.5);
    view->setImage(Image::filled(10, 10, kGreen));
    EXPECT_FALSE(view->isCrossDissolving());
    controltest::expectColor(*ui->screenshot(), 50, 50, kGreen);
    view->setImage(Image::filled(10, 10, kBlue), 0);
    EXPECT_FALSE(view->isCrossDissolving());
    // Clears the picture first, so that the next call asks for a fade with nothing to fade from.
    view->setImage(nullptr);
    view->setImage(Image::filled(10, 10, kRed), 1.0);
    EXPECT_FALSE(view->isCrossDissolving());
    controltest::expectColor(*ui->screenshot(), 50, 50, kRed);
}

TEST_F(ImageViewTest, CrossDissolveToNothingFadesToTheBackground) {
    auto view = placed(Image::filled(10, 10, kRed));
    view->setImage(nullptr, 1.0);
    ui->advance(0.5);
    // Halfway, half of the red lies over the grey background: 0.5 + 0.5 * 0.5 = 0.75 for red, and
    // 0.5 * 0.5 = 0.25 for green and blue.
    controltest::expectColor(*ui->screenshot(), 50, 50, Color::rgba(0.75, 0.25, 0.25), 6.0 / 255);
    // This brings the clock to 1.1 s, past the end of the fade, and only the background is left.
    ui->advance(0.6);
    controltest::expectColor(*ui->screenshot(), 50, 50, kGrey);
}

}  // namespace
