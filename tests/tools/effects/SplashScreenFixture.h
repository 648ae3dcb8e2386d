/*
 * Supplies a base class for tests of the splash, blur and eraser screens, together with synthetic
 * photos and pixel checks. A test calls open() first, because it fills the screen pointer that the
 * coordinate, drag and save helpers work through. The answer lands in the shared Receiver, while
 * closed() asks the home controller, so result and dismissal can be checked apart.
 */
#pragma once
// Opens a splash screen from the factory over a plain screen, as the photo
// editor does (over full screen, animated), on a device of scale 1 unless a
// test asks otherwise; drags in canvas points; keeps what the screen answers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kit/DrawingScrollView.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/kit/KitScreenTest.h"
#include "tools/effects/BlurSplashCreatorViewController.h"
#include "tools/effects/ColorSplashCreatorViewController.h"
#include "tools/effects/ImageEraserViewController.h"

namespace velta::splashtest {

// Keeps every answer of the three screens.
class Receiver : public ColorSplashCreatorDelegate, public ImageEraserDelegate {
public:
    int splashCalls = 0, eraserCalls = 0;
    // Both callbacks write here, so the latest answer wins; the two counters tell which callback
    // sent it.
    graphics::ImagePtr picture;
    // Not owned: the pointer identifies the sender and does not keep it alive.
    ImageEraserViewController* eraser = nullptr;
    void setColorSplasedImage(const graphics::ImagePtr& p) override {
        ++splashCalls;
        picture = p;
    }
    void ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& p, ImageEraserViewController& c) override {
        ++eraserCalls;
        picture = p;
        eraser = &c;
    }
};

// Left half red, right half blue: the grey copy differs from it everywhere.
inline graphics::ImagePtr twoColourPhoto(int width, int height) {
    auto photo = graphics::Image::filled(width, height, graphics::Color::rgba(0.9, 0.1, 0.1));
    // Integer division puts the extra column of an odd width on the blue side: width 5 gives red
    // columns 0 and 1, blue 2 to 4.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) photo->row(y)[x] = 0xff1a1ae6;  // ARGB blue
    return photo;
}

// Squares of 4 pixels alternating black and white: blur and mosaic change
// nearly every pixel of it.
inline graphics::ImagePtr checkerPhoto(int width, int height) {
    auto photo = graphics::Image::filled(width, height, graphics::Color::whiteColor());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (((x / 4) + (y / 4)) % 2) photo->row(y)[x] = 0xff000000;
    return photo;
}

// Red and blue are each compared with green, so they may lie almost 0.04 apart; alpha plays no
// part.
inline bool isGrey(graphics::Color c) {
    return std::fabs(c.r - c.g) < 0.02 && std::fabs(c.g - c.b) < 0.02;
}

inline int channelDifference(graphics::Color a, graphics::Color b) {
    const double d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
    // The largest single difference, alpha included, on a 0 to 255 scale: a gap of 0.5 is 127.5
    // and rounds to 128.
    return int(std::lround(d * 255));
}

class SplashScreenTest : public kittest::KitScreenTest {
protected:
    void SetUp() override {
        KitScreenTest::SetUp();
        // A copy is changed and set back, so the device's other facts stay as they were.
        auto facts = foundation::Device::current();
        facts.scale = 1;
        foundation::Device::set(facts);
        receiver = std::make_shared<Receiver>();
    }
    void TearDown() override {
        screen.reset();
        receiver.reset();
        KitScreenTest::TearDown();
    }

    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& identifier, graphics::ImagePtr photo, bool instructionSeen = true) {
        // The flag has to be stored before the screen is made and presented. Passing false leaves
        // the default untouched; it does not clear it.
        if (instructionSeen) foundation::UserDefaults::standard().setBool(SplashCanvasViewController::kInstructionKey, true);
        auto made = std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate("Nib", identifier));
        EXPECT_TRUE(made) << identifier;
        // EXPECT_TRUE records the failure but runs on, so this return keeps the null pointer from
        // being used.
        if (!made) return nullptr;
        made->originalImage = std::move(photo);
        made->delegate = receiver;
        made->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
        home_->present(made, true);
        driver_->advance(1.5);
        screen = made;
        return made;
    }

    foundation::Point onScreen(foundation::Point canvasPoint) const {
        return screen->drawingView->convertPointTo(canvasPoint, nullptr);
    }
    void drag(foundation::Point from, foundation::Point to) {
        const auto a = onScreen(from), b = onScreen(to);
        const auto visible = screen->scrollVw->convertRectTo(screen->scrollVw->bounds(), nullptr);
        // ASSERT leaves only this helper, not the calling test; no touch is sent when either end
        // lies outside the visible part of the scroll view.
        ASSERT_TRUE(visible.contains(a) && visible.contains(b)) << "the drag leaves the canvas";
        driver_->drag(a, b);
        driver_->advance(0.1);
    }
    void tap(const ui::ViewPtr& view) {
        ASSERT_TRUE(view);
        driver_->tap(view);
        driver_->advance(0.5);
    }
    void save() {
        tap(screen->btnSave);
        driver_->advance(1);
    }
    // Also true before open() has presented anything, so it proves a dismissal only after an
    // opening.
    bool closed() const { return home_->presentedViewController() == nullptr; }

    std::shared_ptr<SplashCanvasViewController> screen;
    std::shared_ptr<Receiver> receiver;
};

}  // namespace velta::splashtest
