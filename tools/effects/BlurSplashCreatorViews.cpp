// The blur and mosaic screen's bottom controls: the three option panels
// with their sliders and the four round mode buttons with their captions.

#include "tools/effects/BlurSplashCreatorViewController.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

// Button row, in points from the top of the bottom bar: the 44-point circles start at 78, just
// under the panels, which end at 4 + 70 = 74.
constexpr double kModeButtonSide = 44;
constexpr double kModeButtonTop = 78;
constexpr double kPanelRightMargin = 130;
const char* const kInterfaceFont = "CircularStd-Book";

}  // namespace

// The three panels made here share one rectangle, so two shown at once would overlap. On a bar 375
// points wide a panel runs from x 12 to 257; the floor of 1 keeps the width positive on a bar
// narrower than the margin.
ui::ViewPtr BlurSplashCreatorViewController::makePanel() {
    auto panel = std::make_shared<ui::View>();
    panel->setFrameRule([](Size s) { return Rect{12, 4, std::max(1.0, s.width - kPanelRightMargin), 70}; });
    vwBottom->addSubview(panel);
    return panel;
}

// `y` is the slider's top inside its panel: rows at 0 and 36, each 30 high, end at 66 and so fit
// the panel's 70. No range or start value is set here.
std::shared_ptr<ui::ValueTrackingSlider> BlurSplashCreatorViewController::makeSlider(
    const ui::ViewPtr& panel, double y,
    std::function<void(BlurSplashCreatorViewController&, double, ui::TouchPhase)> change) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>();
    slider->minimumTrackTintColor = Color::whiteColor();
    slider->maximumFractionDigits = 0;
    slider->setFrameRule([y](Size s) { return Rect{0, y, s.width, 30}; });
    // The screen keeps the slider in a member and the slider keeps this closure, so a strong
    // pointer would tie the two in a cycle and neither would be freed.
    std::weak_ptr<BlurSplashCreatorViewController> weak =
        std::static_pointer_cast<BlurSplashCreatorViewController>(selfPointer());
    slider->onValueChange = [weak, change](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) change(*me, value, phase);
    };
    panel->addSubview(slider);
    return slider;
}

// `button` and `label` are references to the screen's members and are filled in here.
void BlurSplashCreatorViewController::makeModeButton(ui::ButtonPtr& button, std::shared_ptr<ui::Label>& label,
                                                     const std::string& caption, int index,
                                                     void (BlurSplashCreatorViewController::*action)()) {
    // Each step is 44 + 24 = 68 points, giving x = 16, 84, 152 and 220. A caption is 68 wide and
    // starts 12 points further left, so neighbouring captions meet without overlapping.
    const double x = 16 + index * (kModeButtonSide + 24);
    label = std::make_shared<ui::Label>();
    label->setText(caption);
    label->setFont(graphics::Font(kInterfaceFont, 12));
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(graphics::TextAlignment::Center);
    label->setFrameRule([x](Size) { return Rect{x - 12, kModeButtonTop + kModeButtonSide + 2, kModeButtonSide + 24, 18}; });
    vwBottom->addSubview(label);
    button = makeButton("", [action](SplashCanvasViewController& s) {
        (static_cast<BlurSplashCreatorViewController&>(s).*action)();
    });
    // The button has no title, so the caption is set again here for screen readers.
    button->setAccessibilityLabel(caption);
    button->setBackgroundColor(Color::white(0.12));
    button->setCornerRadius(kModeButtonSide / 2);
    button->setClipsToBounds(true);
    button->setBorderWidth(2);
    button->setBorderColor(Color::white(0.2));
    button->setFrameRule([x](Size) { return Rect{x, kModeButtonTop, kModeButtonSide, kModeButtonSide}; });
}

void BlurSplashCreatorViewController::buildControls() {
    using Self = BlurSplashCreatorViewController;
    auto width = [](Self& s, double value, ui::TouchPhase phase) { s.widthChange(value, phase); };
    viewBlur = makePanel();
    sliderSizeBlur = makeSlider(viewBlur, 0, width);
    // The strength sliders pass on just the touch phase; the handler gets no value and has to read
    // it from the slider.
    sliderIntensityBlur = makeSlider(viewBlur, 36, [](Self& s, double, ui::TouchPhase p) { s.blurIntensityChange(p); });
    viewPixcel = makePanel();
    sliderSizePixcel = makeSlider(viewPixcel, 0, width);
    sliderIntensityPixcel =
        makeSlider(viewPixcel, 36, [](Self& s, double, ui::TouchPhase p) { s.pixcelIntensityChange(p); });
    viewEraser = makePanel();
    sliderSize = makeSlider(viewEraser, 0, width);

    makeModeButton(btnBlur, lblBlur, "Blur", 0, &Self::blurClick);
    makeModeButton(btnPixcel, lblPixcel, "Mosaic", 1, &Self::pixcelClick);
    makeModeButton(btnEraser, lblEraser, "Eraser", 2, &Self::eraseClick);
    makeModeButton(btnSize, lblSize, "Size", 3, &Self::sizeClick);
}

}  // namespace velta
