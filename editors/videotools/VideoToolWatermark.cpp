// The video tools' watermark: the panel that springs up from the bottom
// edge, the picker's rows in it, and the icon over the movie's picture in
// the preview that shows the chosen watermark and gives its place.

#include "editors/videotools/VideoToolScreen.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

constexpr double kSpringDamping = 0.8, kSpringVelocity = 0.8;
// The icon's place before any watermark is chosen.
constexpr foundation::Size kIconPlaceholder{100, 40};

}  // namespace

// ---- Building

void VideoToolScreen::buildWatermarkPanel(ui::View& root) {
    double width = root.bounds().width();
    // The panel starts with its top edge on the root's bottom edge, so it is out of sight until
    // moveWatermarkPanel gives it another place.
    viewWatermark = std::make_shared<ui::View>(Rect{0, root.bounds().height(), width, kPanelHeight});
    viewWatermark->setBackgroundColor(Color::rgba(0.08, 0.08, 0.09, 1));
    viewWatermark->setAccessibilityLabel("Watermark panel");
    root.addSubview(viewWatermark);
    btnDoneWatermark = std::make_shared<ui::Button>(Rect{width - 70, 4, 62, 36});
    btnDoneWatermark->setTitle("Done");
    btnDoneWatermark->setAccessibilityLabel("Watermark Done");
    btnDoneWatermark->setTitleColor(Color::whiteColor());
    btnDoneWatermark->setTitleFont(graphics::Font("CircularStd-Book", 17));
    viewWatermark->addSubview(btnDoneWatermark);
    // The handler holds the screen weakly. A strong pointer here would let the screen's own button
    // keep the screen alive.
    std::weak_ptr<VideoToolScreen> weak = toolSelf();
    btnDoneWatermark->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->doneWatermarkClick();
    });
    viewWatermark->addSubview(makeWatermarkStrip({0, 48, width, kCellHeight}));

    viewWatermarkIcon = std::make_shared<ui::ImageView>();
    viewWatermarkIcon->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The icon only shows the choice, so it takes no touches itself.
    viewWatermarkIcon->setUserInteractionEnabled(false);
    viewWatermarkIcon->setAccessibilityLabel("Watermark icon");
    viewWatermarkIcon->setHidden(true);
    preview->viewMain->addSubview(viewWatermarkIcon);
    // cornerFrame answers in the video's own coordinates, while the icon is a subview of viewMain,
    // so the video's origin is added. With the video at (0, 50) and a place at (10, 10), the icon
    // lands at (10, 60).
    Rect video = preview->getVideoRectFromUrl(mainURL);
    Rect place = cornerFrame(video.size, kIconPlaceholder);
    viewWatermarkIcon->setFrame({video.minX() + place.minX(), video.minY() + place.minY(), place.width(), place.height()});
}

void VideoToolScreen::viewWatermarkSetup() {
    btnWatermark->setTitleFont(graphics::Font("CircularStd-Book", 17));
    // Moves the panel a whole screen height below the edge, without animation. For an 800 point
    // screen and a 200 point panel, y becomes 800 - 200 + 800 = 1400.
    moveWatermarkPanel(-view()->frame().height(), false);
    resetWatermarkRows();
    if (watermarkStyle.setupChoosesRow) selectWatermark(0);
}

// ---- The panel

// The panel's bottom edge lies `bottom` points above the screen's.
void VideoToolScreen::moveWatermarkPanel(double bottom, bool animated) {
    conVwWatermarkBottom = bottom;
    auto panel = viewWatermark;
    Rect frame = panel->frame();
    // With a screen 800 high and a panel 200 high, bottom 0 gives y 600, flush with the lower
    // edge, and bottom -200 gives y 800, just past it.
    frame.origin.y = view()->bounds().height() - frame.height() - bottom;
    // An unanimated move sets the frame and ends here, so watermarkPanelShown is not called on
    // this path.
    if (!animated) return panel->setFrame(frame);
    std::weak_ptr<VideoToolScreen> weak = toolSelf();
    // Read now, after conVwWatermarkBottom is set, and captured, so the animation block reports
    // the state that belongs to this move. The block keeps the panel alive but holds the screen
    // weakly.
    bool open = isWatermarkPanelOpen();
    ui::animateSpring(kWatermarkSpring, 0, kSpringDamping, kSpringVelocity, ui::CurveEaseIn, [weak, panel, frame, open] {
        panel->setFrame(frame);
        if (auto me = weak.lock()) {
            me->watermarkPanelShown(open);
            me->view()->layoutIfNeeded();
        }
    });
}

void VideoToolScreen::watermarkClick() {
    // Raised first, so the panel slides in above its sibling views.
    view()->bringSubviewToFront(viewWatermark.get());
    moveWatermarkPanel(watermarkStyle.openBottom, true);
}

void VideoToolScreen::doneWatermarkClick() { moveWatermarkPanel(watermarkStyle.closedBottom, true); }

// Puts an open panel away at once and tells the caller whether it had been open. The safe area's
// inset is added to the distance: with an inset of 34 and a panel 200 high, bottom is -234, which
// leaves the top edge 34 points below the screen.
bool VideoToolScreen::parkWatermarkPanel() {
    if (!isWatermarkPanelOpen()) return false;
    moveWatermarkPanel(-(foundation::Device::current().safeAreaInsets.bottom + viewWatermark->frame().height()), false);
    return true;
}

// ---- The chosen watermark

void VideoToolScreen::showWatermark(const graphics::ImagePtr& picture) {
    watermarkImage = picture;
    viewWatermarkIcon->setImage(picture);
    // A null picture clears the choice and hides the icon.
    viewWatermarkIcon->setHidden(!picture);
    // An icon without a usable size keeps its last frame. The negated comparisons also turn away
    // NaN, which a plain "<= 0" would let through.
    if (!picture || !(picture->size().width > 0) || !(picture->size().height > 0)) return;
    Rect video = preview->getVideoRectFromUrl(mainURL);
    Rect place = cornerFrame(video.size, picture->size());
    viewWatermarkIcon->setFrame({video.minX() + place.minX(), video.minY() + place.minY(), place.width(), place.height()});
}

// Undoes the offset that placing the icon added: an icon at (10, 60) over a video at (0, 50) gives
// (10, 10). The result is in the preview's units, with no scaling to the movie's pixels.
Rect VideoToolScreen::watermarkFrameInVideo() const {
    Rect video = preview->getVideoRectFromUrl(mainURL);
    Rect icon = viewWatermarkIcon->frame();
    return {icon.minX() - video.minX(), icon.minY() - video.minY(), icon.width(), icon.height()};
}

}  // namespace velta
