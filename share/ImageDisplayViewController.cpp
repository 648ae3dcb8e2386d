/*
 * Shows one picture in a zoomable scroll view, with a close button on top. Loading the view builds
 * the scroll view and buttons; once it is loaded and laid out, the picture goes into a container,
 * the zoom limits are worked out from the scroll view's bounds, and the zoom starts at the fitting
 * scale. Later zooms come back through the delegate methods, which name the container as the
 * zoomed view and centre it again.
 */
#include "share/ImageDisplayViewController.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/system/Application.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "ImageDisplayViewController", ImageDisplayViewController);

double ImageDisplayViewController::fittingScale(foundation::Size bounds, foundation::Size picture) {
    // A picture without area would divide by zero, so it gets the neutral scale 1.
    if (picture.width <= 0 || picture.height <= 0) return 1;
    // The smaller ratio keeps both sides inside: 1500 x 1000 in 375 x 667 gives min(0.25, 0.667) =
    // 0.25, so the content becomes 375 x 250.
    return std::min(bounds.width / picture.width, bounds.height / picture.height);
}

foundation::Point ImageDisplayViewController::centreFor(foundation::Size bounds, foundation::Size content) {
    double dx = std::max(0.0, (bounds.width - content.width) / 2);
    double dy = std::max(0.0, (bounds.height - content.height) / 2);
    return {content.width / 2 + dx, content.height / 2 + dy};
}

void ImageDisplayViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());
    sv = std::make_shared<ui::ScrollView>(foundation::Rect{{0, 0}, size});
    sv->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(sv);

    btnBack = std::make_shared<ui::Button>(foundation::Rect{12, 36, 44, 44});
    btnBack->setImage(AppPictures::named("close", foundation::Device::current().scale));
    btnBack->setTintColor(graphics::Color::whiteColor());
    btnBack->setAccessibilityLabel("Back");
    // The controller owns the button and the button owns this action, so a strong pointer here
    // would keep the screen alive for good.
    std::weak_ptr<ImageDisplayViewController> weak =
        std::static_pointer_cast<ImageDisplayViewController>(shared_from_this());
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->backClicked();
    });
    root->addSubview(btnBack);
    btnSave = std::make_shared<ui::Button>();
    btnSave->setHidden(true);
    root->addSubview(btnSave);
    setView(root);
}

void ImageDisplayViewController::viewDidLoad() {
    sys::Application::shared().setStatusBarHidden(true, true);
    // The fitting scale is computed from the scroll view's bounds, so layout has to be settled
    // before the picture goes in.
    view()->layoutIfNeeded();
    // Set before the picture, because setting the zoom scale relies on viewForZooming to name the
    // view to scale.
    sv->setDelegate(std::static_pointer_cast<ImageDisplayViewController>(shared_from_this()));
    setImageViewInScrollView(image);
}

void ImageDisplayViewController::setImageViewInScrollView(const graphics::ImagePtr& picture) {
    if (!picture) {
        foundation::logf("Image preview: no picture to show");
        return;
    }
    // Loops over a copy, since removing a view changes the list being walked. The old container
    // must go, as viewForZooming takes the first subview.
    for (auto sub : std::vector<ui::ViewPtr>(sv->subviews())) sub->removeFromSuperview();
    auto pictureSize = picture->size();
    auto container = std::make_shared<ui::View>(foundation::Rect{{0, 0}, pictureSize});
    mainImageView = std::make_shared<ui::ImageView>(foundation::Rect{{0, 0}, pictureSize});
    mainImageView->setImage(picture);
    mainImageView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight | ui::FlexibleLeftMargin |
                                       ui::FlexibleRightMargin | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    container->addSubview(mainImageView);
    sv->addSubview(container);
    sv->setContentSize(pictureSize);

    double fit = fittingScale(sv->bounds().size, pictureSize);
    sv->setMinimumZoomScale(fit);
    sv->setMaximumZoomScale(std::max(kMaximumZoom, fit));
    sv->setZoomScale(fit);
    centreContent();
}

void ImageDisplayViewController::centreContent() {
    auto zoomed = viewForZooming(*sv);
    if (!zoomed) return;
    zoomed->setCenter(centreFor(sv->bounds().size, sv->contentSize()));
}

void ImageDisplayViewController::backClicked() { dismiss(true); }

std::shared_ptr<ui::View> ImageDisplayViewController::viewForZooming(ui::ScrollView& view) {
    return view.subviews().empty() ? nullptr : view.subviews().front();
}

void ImageDisplayViewController::scrollViewDidZoom(ui::ScrollView&) { centreContent(); }

void ImageDisplayViewController::scrollViewDidScroll(ui::ScrollView& view) {
    auto offset = view.contentOffset();
    foundation::logf("Preview offset %.1f, %.1f", offset.x, offset.y);
}

}  // namespace velta
