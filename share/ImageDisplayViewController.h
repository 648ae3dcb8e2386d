#pragma once
// A finished picture full screen ("Comman", "ImageDisplayViewController"),
// fitted and centred, with pinch zoom up to three times. The share screen
// sets `image` and presents it over its context with a cross-dissolve.
//
// Zoom limits: the minimum is the scale at which the whole picture fits
// (the smaller of width and height ratios), the maximum 3; a picture so
// small that fitting it needs more than 3 may zoom up to its fitting
// scale. The zoom starts at the minimum.
//
// Centring, at the start and after every zoom: with dx = (scroll width -
// content width) / 2 and dy likewise, each 0 when negative, the picture's
// container is centred at (content width / 2 + dx, content height / 2 + dy).

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ImageDisplayViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr double kMaximumZoom = 3;
    const char* className() const override { return "ImageDisplayViewController"; }

    graphics::ImagePtr image;

    // Outlets.
    std::shared_ptr<ui::ScrollView> sv;
    std::shared_ptr<ui::ImageView> mainImageView;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::Button> btnSave;  // kept for the layout; no action

    void backClicked();
    void setImageViewInScrollView(const graphics::ImagePtr& picture);

    // The scale that fits a picture of `picture` points into `bounds`.
    static double fittingScale(foundation::Size bounds, foundation::Size picture);
    // Where the zoomed content's centre goes inside `bounds`.
    static foundation::Point centreFor(foundation::Size bounds, foundation::Size content);

    // Scroll view answers.
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& view) override;
    void scrollViewDidZoom(ui::ScrollView& view) override;
    void scrollViewDidScroll(ui::ScrollView& view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void centreContent();
};

}  // namespace velta
