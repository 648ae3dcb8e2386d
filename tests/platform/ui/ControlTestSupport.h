#pragma once
// Shared pieces of the control tests: a fixture with a shown window and a
// plain root screen, plain coloured views and pixel checks on snapshots.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

namespace controltest {

inline void expectColor(const graphics::Image& image, int x, int y, graphics::Color want, double tol = 3.0 / 255) {
    graphics::Color got = image.colorAt(x, y);
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " got " << got.r << " " << got.g << " " << got.b
                                    << " " << got.a);
    EXPECT_NEAR(got.a, want.a, tol);
    if (want.a > 0) {
        EXPECT_NEAR(got.r, want.r, 2 * tol);
        EXPECT_NEAR(got.g, want.g, 2 * tol);
        EXPECT_NEAR(got.b, want.b, 2 * tol);
    }
}

// A plain view of one colour.
inline std::shared_ptr<ui::View> colored(foundation::Rect frame, graphics::Color c) {
    auto v = std::make_shared<ui::View>(frame);
    v->setBackgroundColor(c);
    return v;
}

inline bool near(graphics::Color a, graphics::Color b, double tol = 6.0 / 255) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// A window showing a white root screen; tests add their controls to root().
class ScreenTest : public testsupport::AppTest {
protected:
    ScreenTest() = default;
    // A window of `window` points instead of the default screen's.
    explicit ScreenTest(foundation::Size window) : window_(window) {}

    void SetUp() override {
        AppTest::SetUp();
        ui = window_ ? std::make_unique<ui::TestDriver>(*window_) : std::make_unique<ui::TestDriver>();
        screen = std::make_shared<ui::ViewController>();
        ui->show(screen);
    }
    void TearDown() override {
        ui.reset();
        screen.reset();
        AppTest::TearDown();
    }
    const ui::ViewPtr& root() { return screen->view(); }
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> view) {
        root()->addSubview(view);
        ui->settle();
        return view;
    }

    std::unique_ptr<ui::TestDriver> ui;
    std::shared_ptr<ui::ViewController> screen;

private:
    std::optional<foundation::Size> window_;
};

}  // namespace controltest
