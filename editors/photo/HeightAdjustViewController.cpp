// The height adjust screen: the canvas at the shown picture's shape, the
// band and its drag zones, the slider and the stretch, Done and Back.

#include "editors/photo/HeightAdjustViewController.h"

#include <algorithm>
#include <cmath>

#include "app/InstructionViewController.h"
#include "kit/AdjustPanelRows.h"
#include "kit/BlendCanvasViewController.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

// These two names are the key under which the screen factory finds the screen, so callers must use
// the same pair.
VELTA_REGISTER_SCREEN("Image", "HeightAdjustViewController", HeightAdjustViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kHeightBarHeight = 44;
// Height kept free below the canvas. The slider starts 28 points into it and is 32 high, which
// leaves 30 points beneath.
constexpr double kSliderArea = 90;

}  // namespace

std::shared_ptr<HeightAdjustViewController> HeightAdjustViewController::self() {
    // shared_from_this needs an existing shared owner, so this must not be called from the
    // constructor.
    return std::static_pointer_cast<HeightAdjustViewController>(shared_from_this());
}

// Adds the button to view(), so loadView has to call setView first. The handler keeps only a weak
// pointer, because the screen owns the button and a strong one would close a cycle.
ui::ButtonPtr HeightAdjustViewController::titleButton(const std::string& title, Rect frame,
                                                      void (HeightAdjustViewController::*action)()) {
    auto button = makeBarTitleButton(title, frame);
    std::weak_ptr<HeightAdjustViewController> weak = self();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
    view()->addSubview(button);
    return button;
}

void HeightAdjustViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->setBackgroundColor(Color::black());
    setView(root);
    const auto insets = foundation::Device::current().safeAreaInsets;
    const double top = insets.top + kHeightBarHeight + 10;
    // The largest space the canvas may take; layoutCanvas fits the picture inside it. On a 400 x
    // 800 screen with insets of 40 and 30 it starts at 94 and is 800 - 94 - 30 - 90 = 586 high.
    // The lower limit of 1 keeps the height positive.
    canvasArea_ = {10, top, screen.width - 20, std::max(1.0, screen.height - top - insets.bottom - kSliderArea)};

    viewMain = std::make_shared<ui::View>(canvasArea_);
    // The band may reach past the canvas by its handles, and clipping hides the part outside.
    viewMain->setClipsToBounds(true);
    root->addSubview(viewMain);
    imageMain = std::make_shared<ui::ImageView>();
    imageMain->setContentMode(ui::ContentMode::ScaleToFill);
    viewMain->addSubview(imageMain);
    viewSelected = std::make_shared<ui::View>();
    viewSelected->setBackgroundColor(Color::rgba(1, 1, 1, 0.18));
    viewSelected->setBorderWidth(1);
    viewSelected->setBorderColor(Color::whiteColor());
    viewSelected->setAccessibilityLabel("HeightBand");
    viewMain->addSubview(viewSelected);

    slider = std::make_shared<ui::ValueTrackingSlider>(
        Rect{24, screen.height - insets.bottom - kSliderArea + 28, screen.width - 48, 32});
    slider->setMinimumValue(0);
    slider->setMaximumValue(kSliderMaximum);
    slider->setValue(0);
    slider->minimumTrackTintColor = Color::whiteColor();
    root->addSubview(slider);

    btnBack = titleButton("Back", {8, insets.top, 64, kHeightBarHeight}, &HeightAdjustViewController::backClicked);
    btnDone = titleButton("Done", {screen.width - 72, insets.top, 64, kHeightBarHeight}, &HeightAdjustViewController::doneClicked);
}

// ---- Set-up

void HeightAdjustViewController::viewDidLoad() {
    // Writing the tests as !(x > 0) also catches a size that is not a number, which x <= 0 would
    // let through. A sample photo then stands in, so the layout below has a usable shape.
    if (!originalImage || !(originalImage->size().width > 0) || !(originalImage->size().height > 0))
        originalImage = BlendCanvasViewController::samplePhoto({768, 1024}, 1);
    std::weak_ptr<HeightAdjustViewController> weak = self();
    viewSelected->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& pan) {
        if (auto me = weak.lock()) me->selectedViewMoved(pan);
    }));
    // The order matters here: the canvas takes its shape from the shown picture, and the band's
    // size is taken from the canvas height that results.
    imageMain->setImage(originalImage);
    layoutCanvas();
    heightPercentage = 0.5;
    xCenterPercentage = 0.25;
    // A canvas 400 high gives a band 200 high with its top at 100. placeBand must run again
    // afterwards, because the call inside layoutCanvas came before these values were set.
    conSelectedViewHeight = 0.5 * viewMain->bounds().height();
    conSelectedViewCenterX = 0.25 * viewMain->bounds().height();
    placeBand();
    slider->setDefaultValue(0);
    slider->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    slider->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderHeightAdjustChnaging(value, phase);
    };
    // Runs the stretch once at the slider's starting value, so the first display takes the same
    // path as later changes.
    manageImage(slider->value());
}

void HeightAdjustViewController::viewDidAppear(bool) {
    // Checked each time the screen appears, so the instructions are offered for as long as the
    // flag is not set.
    if (!foundation::UserDefaults::standard().boolForKey(kInstructionFlag))
        InstructionViewController::presentIfNeeded("Image", "HeightAdjustInstructionViewController", *this);
}

// The canvas keeps the shown picture's shape inside its area (a square
// when there is no picture or its shape is not a finite number).
void HeightAdjustViewController::layoutCanvas() {
    const auto picture = imageMain->image();
    // Starts from the full width and falls back to the full height when that would be too tall. In
    // a 300 x 400 area a square picture becomes 300 x 300. One of ratio 0.5 would need 600 in
    // height, so it becomes 200 x 400.
    double ratio = picture ? picture->size().width / picture->size().height : 1;
    // A picture of no height gives an infinite ratio or one that is not a number, and either would
    // spoil the frames below.
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    double w = canvasArea_.width(), h = w / ratio;
    if (h > canvasArea_.height()) {
        h = canvasArea_.height();
        w = h * ratio;
    }
    viewMain->setFrame({canvasArea_.midX() - w / 2, canvasArea_.midY() - h / 2, w, h});
    imageMain->setFrame({0, 0, w, h});
    placeBand();
}

// Despite its name, conSelectedViewCenterX is the band's top edge in canvas points. Callers change
// it or conSelectedViewHeight and then call this to make the change visible.
void HeightAdjustViewController::placeBand() {
    viewSelected->setFrame({0, conSelectedViewCenterX, viewMain->bounds().width(), conSelectedViewHeight});
}

// ---- Moving the band

void HeightAdjustViewController::selectedViewMoved(ui::GestureRecognizer& gesture) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(gesture);
    const double canvas = viewMain->bounds().height();
    if (pan.state() == ui::GestureState::Began) {
        initialCenterY = conSelectedViewCenterX;
        // Measured in the band's own coordinates, so the zone test below does not depend on where
        // the band lies.
        initialTouchPoint = pan.locationIn(viewSelected.get());
        initialSize = viewSelected->bounds().size;
        // The picture on show becomes the new source and the slider returns to 0. A stretch made
        // so far is thereby kept, and the next one is applied to the newly marked region on top of
        // it.
        if (auto shown = imageMain->image()) originalImage = shown;
        slider->setValue(0);
        // The top zone is tested first, so it wins where the two edge zones of a low band overlap.
        zone_ = initialTouchPoint.y < kHandleZone                        ? DragZone::Top
                : initialTouchPoint.y > initialSize.height - kHandleZone ? DragZone::Bottom
                                                                         : DragZone::Whole;
        return;
    }
    // The last movement has already placed the band, so the end of the gesture changes nothing.
    const auto state = pan.state();
    if (state == ui::GestureState::Ended || state == ui::GestureState::Cancelled || state == ui::GestureState::Failed)
        return;
    const double t = pan.translationIn(viewMain.get()).y;
    // The marked region (the band less its handles) stays on the canvas.
    const double lowest = -kHandle, bottomLimit = canvas + kHandle;
    if (zone_ == DragZone::Top) {
        // The bottom edge stays fixed while the top one moves. With the top at 100 and a height of
        // 200, a drag of 30 gives a top of 130 and a height of 170. A step that would leave no
        // more than kHandleZone is ignored, and the band keeps its last valid place.
        const double bottom = initialCenterY + initialSize.height;
        const double offset = std::max(lowest, initialCenterY + t);
        if (bottom - offset > kHandleZone) {
            conSelectedViewCenterX = offset;
            conSelectedViewHeight = bottom - offset;
        }
    } else if (zone_ == DragZone::Bottom) {
        // The top edge stays fixed, and the height is cut off where the band's lower edge would
        // pass bottomLimit.
        const double height = std::min(bottomLimit - initialCenterY, initialSize.height + t);
        if (height > kHandleZone) conSelectedViewHeight = height;
    } else {
        // The inner max keeps the upper bound from falling below the lower one when the band is
        // taller than its allowed range. std::clamp has undefined behaviour with bounds in the
        // wrong order.
        conSelectedViewCenterX = std::clamp(initialCenterY + t, lowest, std::max(lowest, bottomLimit - conSelectedViewHeight));
    }
    placeBand();
    // Converts the marked region to fractions of the canvas for HeightStretch, leaving the handles
    // out. If kHandle were 10, a band at 90 with a height of 220 on a canvas of 400 would give (90
    // + 10) / 400 = 0.25 and (220 - 20) / 400 = 0.5. A fraction the drag cannot change is not
    // recomputed.
    if (canvas > 0) {
        if (zone_ != DragZone::Bottom) xCenterPercentage = (viewSelected->frame().minY() + kHandle) / canvas;
        if (zone_ != DragZone::Whole) heightPercentage = (viewSelected->frame().height() - 2 * kHandle) / canvas;
    }
    viewMain->layoutIfNeeded();
}

// ---- Slider and stretch

void HeightAdjustViewController::sliderHeightAdjustChnaging(double value, ui::TouchPhase phase) {
    // The band is out of the way while the slider is held, so the stretched picture can be seen,
    // and it comes back even when the touch is cancelled.
    switch (phase) {
    case ui::TouchPhase::Began: viewSelected->setHidden(true); break;
    case ui::TouchPhase::Moved: manageImage(value); break;
    case ui::TouchPhase::Ended:
    case ui::TouchPhase::Cancelled: viewSelected->setHidden(false); break;
    default: break;
    }
}

void HeightAdjustViewController::manageImage(double value) {
    // Stretches originalImage and not the picture on show, so moving the slider back undoes the
    // stretch instead of adding to it. If there is no result, the previous picture stays.
    auto result = HeightStretch::stretched(originalImage, {xCenterPercentage, heightPercentage}, value);
    if (result) imageMain->setImage(result);
    // A stretched picture has a different shape, so the canvas must be fitted again or ScaleToFill
    // would squeeze it into the old frame.
    layoutCanvas();
}

std::optional<std::string> HeightAdjustViewController::sliderStringForValue(ui::ValueTrackingSlider& s, double value) {
    // Measured from 0, the unstretched position, which is also this slider's minimum.
    return AdjustPanelRows::popUpText(value, 0, s.minimumValue(), s.maximumValue());
}

// ---- Leaving

void HeightAdjustViewController::doneClicked() {
    auto me = self();  // popping may release the screen
    // The picture is handed over before the pop, while the screen is still in place. Without a
    // delegate or a picture the screen simply closes.
    if (delegate && imageMain->image()) delegate->imagebyAdjustingHeightEffect(imageMain->image());
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void HeightAdjustViewController::backClicked() {
    // Holds the screen through the pop, as in doneClicked. The delegate is not called, so the
    // stretch is dropped.
    auto me = self();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

}  // namespace velta
