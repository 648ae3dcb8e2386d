#pragma once
// Small helpers for the drawing kit's tests: a blank canvas, a plain colour
// picture, the pixel distance between two pictures, and a finger that sends
// touches straight to a view (no window needed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace velta::drawtest {

inline std::unique_ptr<graphics::Context> canvas(double width = 100, double height = 100, double scale = 1) {
    return graphics::Context::create({width, height}, scale, false);
}

inline graphics::ImagePtr plainPicture(int width, int height, graphics::Color color, double scale = 1) {
    return graphics::Image::filled(width, height, color, scale);
}

// The largest difference of any channel of any pixel (0 .. 255); 256 when
// the sizes differ or a picture is missing.
inline int maxPixelDifference(const graphics::ImagePtr& a, const graphics::ImagePtr& b) {
    if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight()) return 256;
    int worst = 0;
    for (int y = 0; y < a->pixelHeight(); ++y) {
        const uint32_t* ra = a->row(y);
        const uint32_t* rb = b->row(y);
        for (int x = 0; x < a->pixelWidth(); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)));
    }
    return worst;
}

inline double alphaAt(const graphics::ImagePtr& image, int x, int y) { return image->colorAt(x, y).a; }

// One finger on `view`, in its bounds coordinates (the view has no window
// and sits at the origin of whatever holds it).
class Finger {
public:
    explicit Finger(ui::View& view) : view_(view) {}
    void down(foundation::Point p) {
        touch_ = std::make_shared<ui::Touch>(1, toWindow(p), 0);
        view_.touchesBegan({touch_}, event());
    }
    void move(foundation::Point p) {
        touch_->moveTo(toWindow(p), 0, ui::TouchPhase::Moved);
        view_.touchesMoved({touch_}, event());
    }
    void up() {
        touch_->moveTo(touch_->windowLocation(), 0, ui::TouchPhase::Ended);
        view_.touchesEnded({touch_}, event());
    }
    // down at the first point, a move to each other one, up.
    void stroke(std::initializer_list<foundation::Point> points) {
        auto it = points.begin();
        down(*it);
        for (++it; it != points.end(); ++it) move(*it);
        up();
    }

private:
    foundation::Point toWindow(foundation::Point p) const { return view_.convertPointTo(p, nullptr); }
    ui::Event event() const { return {0, {touch_}}; }
    ui::View& view_;
    ui::TouchPtr touch_;
};

}  // namespace velta::drawtest
