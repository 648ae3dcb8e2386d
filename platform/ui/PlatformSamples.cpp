#include "platform/ui/PlatformSamples.h"

#include <cstdio>
#include <memory>

#include "platform/graphics/Context.h"
#include "platform/ui/CropScreen.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace ui {

namespace {

// 1200 x 800: a sky, a sun and two hills, so crops and turns are easy to see.
graphics::ImagePtr samplePicture() {
    auto ctx = graphics::Context::create({1200, 800}, 1, true);
    if (!ctx) return nullptr;
    for (int band = 0; band < 16; ++band) {
        double t = band / 15.0;
        ctx->setFillColor(graphics::Color::rgba(0.35 + 0.4 * t, 0.6 + 0.25 * t, 0.95));
        ctx->fillRect({0, band * 50.0, 1200, 50});
    }
    ctx->setFillColor(graphics::Color::rgba(1, 0.8, 0.2));
    ctx->fillEllipse({860, 120, 180, 180});
    ctx->setFillColor(graphics::Color::rgba(0.2, 0.55, 0.25));
    ctx->fillEllipse({-200, 480, 900, 700});
    ctx->setFillColor(graphics::Color::rgba(0.15, 0.45, 0.2));
    ctx->fillEllipse({500, 540, 1000, 600});
    return ctx->image();
}

class SampleAnswers : public CropScreenDelegate {
public:
    void cropScreenDidCropToRect(CropScreen&, const foundation::Rect& r, int angle) override {
        char text[128];
        std::snprintf(text, sizeof text, "Cropped to %.0f, %.0f, %.0f x %.0f, turned %d degrees", r.origin.x,
                      r.origin.y, r.size.width, r.size.height, angle);
        Toast::show(text);
    }
    bool wantsCroppedImage() const override { return false; }
    void cropScreenDidFinishCancelled(CropScreen&, bool) override { Toast::show("Cancelled"); }
};

class SampleCropScreen : public CropScreen {
public:
    SampleCropScreen() : CropScreen(samplePicture()) { delegate = answers_; }

private:
    std::shared_ptr<SampleAnswers> answers_ = std::make_shared<SampleAnswers>();
};

}  // namespace

void PlatformSamples::registerScreens() {
    ScreenFactory::registerScreen("Platform", "CropScreen",
                                  [] { return std::static_pointer_cast<ViewController>(std::make_shared<SampleCropScreen>()); });
}

}  // namespace ui
