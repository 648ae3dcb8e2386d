/*
 * Draws a test picture, presents the crop screen on it and shows the answer in a label and an
 * image view. The picture is drawn once, in viewDidLoad, and each crop starts from it again, not
 * from the last result. Both the first appearance and the button go through openCropScreen, which
 * makes this controller the delegate; the two delegate answers then update the label and dismiss
 * the crop screen.
 */
#include "kit/CropScreenDemoViewController.h"

#include <cstdio>

#include "kit/CropScreenController.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Context.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Kit", "CropScreen", CropScreenDemoViewController);

using foundation::Rect;

graphics::ImagePtr CropScreenDemoViewController::samplePicture() {
    auto ctx = graphics::Context::create({3000, 2000}, 1, true);
    // Without a context there is no picture, so callers have to expect null.
    if (!ctx) return nullptr;
    const graphics::Color quarters[] = {graphics::Color::rgba(0.9, 0.3, 0.3), graphics::Color::rgba(0.3, 0.7, 0.35),
                                        graphics::Color::rgba(0.3, 0.45, 0.9), graphics::Color::rgba(0.95, 0.8, 0.3)};
    for (int i = 0; i < 4; ++i) {
        ctx->setFillColor(quarters[i]);
        // i % 2 picks the column and i / 2 the row: i = 3 gives the quarter whose origin is 1500,
        // 1000.
        ctx->fillRect({1500.0 * (i % 2), 1000.0 * (i / 2), 1500, 1000});
    }
    ctx->setFillColor(graphics::Color::rgba(1, 0.95, 0.85));
    ctx->fillEllipse({1100, 600, 800, 800});
    ctx->setStrokeColor(graphics::Color::whiteColor());
    ctx->setLineWidth(40);
    // A stroke lies half on each side of its path, so the 40-wide line is inset by 20 to put its
    // outer edge exactly on the picture's edge: 20 + 2960 + 20 = 3000.
    ctx->strokeRect({20, 20, 2960, 1960});
    return ctx->image();
}

void CropScreenDemoViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());
    // The three views are stacked with 20-point gaps. On a 375 x 812 screen the picture spans y
    // 120 to 572, the label 592 to 632 and the button 652 to 702.
    imgResult = std::make_shared<ui::ImageView>(Rect{20, 120, size.width - 40, size.height - 360});
    imgResult->setContentMode(ui::ContentMode::ScaleAspectFit);
    lblResult = std::make_shared<ui::Label>(Rect{20, size.height - 220, size.width - 40, 40});
    lblResult->setTextColor(graphics::Color::whiteColor());
    lblResult->setTextAlignment(graphics::TextAlignment::Center);
    lblResult->setText("Nothing cropped yet");
    btnCrop = std::make_shared<ui::Button>(Rect{20, size.height - 160, size.width - 40, 50});
    btnCrop->setTitle("Crop Again");
    btnCrop->setTitleColor(graphics::Color::whiteColor());
    btnCrop->setBackgroundColor(graphics::Color::white(0.2));
    btnCrop->setCornerRadius(10);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{imgResult, lblResult, btnCrop}) root->addSubview(v);
    setView(root);
}

void CropScreenDemoViewController::viewDidLoad() {
    setTitle("Crop");
    picture_ = samplePicture();
    // The button belongs to this controller, so a handler holding a shared pointer would form a
    // cycle and keep the controller alive.
    std::weak_ptr<CropScreenDemoViewController> weak =
        std::static_pointer_cast<CropScreenDemoViewController>(shared_from_this());
    btnCrop->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->openCropScreen();
    });
}

void CropScreenDemoViewController::viewDidAppear(bool) {
    // Appearing can happen again, as when a full-screen crop screen is dismissed; without the flag
    // that would present the next one at once.
    if (opened_) return;
    opened_ = true;
    openCropScreen();
}

void CropScreenDemoViewController::openCropScreen() {
    auto crop = std::make_shared<CropScreenController>(picture_);
    crop->delegate = std::static_pointer_cast<CropScreenDemoViewController>(shared_from_this());
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    present(crop, true);
}

void CropScreenDemoViewController::cropViewControllerDidCropToImage(CropScreenController& controller,
                                                                    const graphics::ImagePtr& image, const Rect& rect,
                                                                    int angle) {
    char text[160];
    std::snprintf(text, sizeof text, "Cropped to %.0f x %.0f at %.0f, %.0f, angle %d", rect.width(), rect.height(),
                  rect.origin.x, rect.origin.y, angle);
    // A null image is logged as 0 x 0.
    foundation::logf("Crop screen demo: %s; picture %d x %d", text, image ? image->pixelWidth() : 0,
                     image ? image->pixelHeight() : 0);
    lblResult->setText(text);
    imgResult->setImage(image);
    controller.dismiss(true);
}

void CropScreenDemoViewController::cropViewControllerDidFinishCancelled(CropScreenController& controller, bool) {
    lblResult->setText("Cancelled");
    controller.dismiss(true);
}

}  // namespace velta
