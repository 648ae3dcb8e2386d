/*
 * Runs the colour sheet's content: a wheel, a brightness slider, a hexadecimal field and a row of
 * recent colours around one shared value, coloSelected. Views are built in loadView, wired and
 * filled in viewDidLoad, and placed by layoutContent. wheelChanged carries the wheel's colour to
 * the other controls, and applyTypedColor carries typed text to the wheel. Select and the recent
 * buttons store the colour in PickedColors, hand it to the enclosing ColorPickerViewController and
 * then close that sheet; Close only closes it.
 */
#include "kit/ColorPickerViewCointainerController.h"

#include <algorithm>

#include "kit/ColorHexText.h"
#include "kit/ColorPickerViewController.h"
#include "kit/PickedColors.h"
#include "platform/foundation/Device.h"
#include "platform/ui/HSBColor.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

constexpr double kSide = 20;  // side margins
const graphics::Color kPanelText = graphics::Color::whiteColor();

}  // namespace

double ColorPickerViewCointainerController::wheelHeightFor(double height) {
    auto insets = foundation::Device::current().safeAreaInsets;
    // Whatever the fixed rows do not use goes to the wheel: 100 + 25 + 40 = 165 points come off,
    // plus both insets and the top gap. The lower bound of 0 keeps a short sheet from giving a
    // negative height.
    return std::max(0.0, height - insets.bottom - 100 - 25 - (insets.top + ColorPickerViewController::kTopGap) - 40);
}

ColorPickerViewController* ColorPickerViewCointainerController::sheet() const {
    // Null when this controller has no parent or sits in another kind of parent, so callers test
    // the result before using it.
    return dynamic_cast<ColorPickerViewController*>(parent());
}

// ---- Life cycle

void ColorPickerViewCointainerController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});

    auto handle = std::make_shared<ui::View>(foundation::Rect{(size.width - 40) / 2, 8, 40, 5});
    handle->setBackgroundColor(graphics::Color::white(0.5));
    handle->setCornerRadius(2.5);
    handle->setFrameRule([](foundation::Size s) { return foundation::Rect{(s.width - 40) / 2, 8, 40, 5}; });
    root->addSubview(handle);
    btnClose = std::make_shared<ui::Button>();
    btnClose->setTitle("Close");
    btnClose->setTitleColor(kPanelText);
    root->addSubview(btnClose);

    colorPickerView = std::make_shared<ui::View>();
    root->addSubview(colorPickerView);
    brightnessSlider = std::make_shared<ui::Slider>();
    root->addSubview(brightnessSlider);

    hexView = std::make_shared<ui::View>();
    hexView->setBackgroundColor(graphics::Color::white(0.25));
    hexView->setCornerRadius(8);
    auto hash = std::make_shared<ui::Label>(foundation::Rect{10, 0, 16, 40});
    hash->setText("#");
    hash->setTextColor(kPanelText);
    hexView->addSubview(hash);
    tfHex = std::make_shared<ui::TextField>();
    tfHex->setTextColor(kPanelText);
    tfHex->setPlaceholder("FFFFFF");
    tfHex->setReturnKeyType(ui::ReturnKeyType::Done);
    tfHex->setAccessibilityLabel("Hex colour");
    // The "#" label ends at 26, so the field starts at 28; a width of s.width - 34 leaves 6 points
    // free on the right.
    tfHex->setFrameRule([](foundation::Size s) { return foundation::Rect{28, 0, s.width - 34, s.height}; });
    hexView->addSubview(tfHex);
    root->addSubview(hexView);

    btnSelect = std::make_shared<ui::Button>();
    btnSelect->setTitle("Select");
    btnSelect->setTitleColor(graphics::Color::black());
    btnSelect->setBackgroundColor(graphics::Color::whiteColor());
    btnSelect->setCornerRadius(8);
    btnSelect->setBorderWidth(0.5);
    btnSelect->setBorderColor(graphics::Color::white(0.6));
    root->addSubview(btnSelect);

    viewRecent = std::make_shared<ui::View>();
    // Looping over the members' addresses lets each new button be stored in its own outlet. These
    // five are the views displayRecentColor finds as viewRecent's subviews.
    for (auto* b : {&btn1, &btn2, &btn3, &btn4, &btn5}) {
        *b = std::make_shared<ui::Button>();
        viewRecent->addSubview(*b);
    }
    root->addSubview(viewRecent);
    setView(root);
}

void ColorPickerViewCointainerController::viewDidLoad() {
    // The handlers below are kept by controls this controller owns, so a strong pointer in them
    // would form a cycle and keep the screen alive. shared_from_this also requires that a
    // shared_ptr already owns the controller.
    std::weak_ptr<ColorPickerViewCointainerController> weak =
        std::static_pointer_cast<ColorPickerViewCointainerController>(shared_from_this());
    auto size = view()->bounds().size;
    colorPicker = std::make_shared<ui::ColorWheelView>(foundation::Rect{0, 0, size.width, wheelHeightFor(size.height)});
    colorPicker->onColorChange = [weak](graphics::Color color) {
        if (auto self = weak.lock()) self->wheelChanged(color);
    };
    colorPickerView->addSubview(colorPicker);

    // White stands in until a colour has been stored.
    coloSelected = PickedColors::colorPicked().value_or(graphics::Color::whiteColor());
    colorPicker->setColor(coloSelected);

    // Read after setColor, so the slider starts at the brightness of the colour just given to the
    // wheel.
    brightnessSlider->setValue(colorPicker->brightness());
    brightnessSlider->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        // Passes the value to the wheel and sets nothing else itself; the button, hex text and
        // coloSelected are updated in wheelChanged.
        if (auto self = weak.lock()) self->colorPicker->setBrightness(self->brightnessSlider->value());
    });

    tfHex->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<ColorPickerViewCointainerController>(shared_from_this())));
    tfHex->addTarget(ui::EditingChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->textDidChange();
    });
    btnSelect->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->doneClicked();
    });
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->backClicked();
    });
    for (const auto& b : recentButtons()) {
        // One handler serves all five buttons, and the sender tells which was tapped. The cast to
        // Button holds because the handler is added only to recentButtons().
        b->addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
            if (auto self = weak.lock()) self->recentClickedClicked(static_cast<ui::Button&>(sender));
        });
    }
    displayRecentColor();
    layoutContent();
}

void ColorPickerViewCointainerController::viewWillLayoutSubviews() { layoutContent(); }

// Header, wheel, brightness, the hex row and the recent row, top to bottom.
void ColorPickerViewCointainerController::layoutContent() {
    auto size = view()->bounds().size;
    double width = size.width - 2 * kSide;
    btnClose->setFrame({size.width - kSide - 60, 4, 60, 32});
    double wheel = wheelHeightFor(size.height);
    colorPickerView->setFrame({0, kHeaderHeight, size.width, wheel});
    // The wheel is created in viewDidLoad, later than the other views, so a layout pass before
    // that finds it null.
    if (colorPicker) colorPicker->setFrame({0, 0, size.width, wheel});
    double y = kHeaderHeight + wheel;
    brightnessSlider->setFrame({kSide, y, width, kSliderHeight});
    y += kSliderHeight;
    // The field takes 60% of the width and the button 35%, leaving 5% between them. On a 390-point
    // screen the width is 350: the field spans 20 to 230 and the button 247.5 to 370.
    hexView->setFrame({kSide, y + 5, width * 0.6, kHexRowHeight - 10});
    btnSelect->setFrame({kSide + width * 0.65, y + 5, width * 0.35, kHexRowHeight - 10});
    y += kHexRowHeight;
    viewRecent->setFrame({kSide, y, width, kRecentRowHeight});
    // Five buttons have four gaps between them, so the first and last sit flush with the row's
    // ends. If the buttons were 40 wide in a 350-point row, each gap would be (350 - 200) / 4 =
    // 37.5.
    double gap = (width - 5 * kRecentSide) / 4;
    double x = 0;
    for (const auto& b : recentButtons()) {
        b->setFrame({x, (kRecentRowHeight - kRecentSide) / 2, kRecentSide, kRecentSide});
        x += kRecentSide + gap;
    }
}

// ---- The wheel and the hexadecimal field

void ColorPickerViewCointainerController::wheelChanged(const graphics::Color& color) {
    btnSelect->setEnabled(true);
    coloSelected = color;
    btnSelect->setBackgroundColor(color);
    // The text is rewritten only on this path, where the colour comes from the wheel.
    tfHex->setText(hexStringForColor(color));
    brightnessSlider->setValue(colorPicker->brightness());
}

void ColorPickerViewCointainerController::applyTypedColor(const graphics::Color& color) {
    coloSelected = color;
    // The hex field is left alone here, so the person's text and its letter case are not replaced
    // while they type.
    colorPicker->setColor(color);
    brightnessSlider->setValue(colorPicker->brightness());
    btnSelect->setBackgroundColor(color);
}

void ColorPickerViewCointainerController::textDidChange() {
    auto digits = withoutHashes(tfHex->text());
    // Waits for six characters, so half-typed values do not change the colour. "#ff8000" counts as
    // six once its "#" is gone.
    if (digits.size() == 6) applyTypedColor(colorFromHexText(digits));
}

bool ColorPickerViewCointainerController::textFieldShouldReturn(ui::TextField& field) {
    // Return applies text of any length, with missing digits counted as leading zeros: "fff" is
    // 0x000FFF, so red 0, green 15, blue 255, and empty text gives black.
    applyTypedColor(colorFromHexText(withoutHashes(field.text())));
    field.resignFirstResponder();
    return true;
}

std::string ColorPickerViewCointainerController::hexStringForColor(const graphics::Color& color) {
    // The velta:: prefix is needed: the bare name would find this member again and recurse without
    // end.
    return velta::hexStringForColor(color);
}

// ---- Choosing

void ColorPickerViewCointainerController::deliverAndClose(const graphics::Color& color) {
    auto* parentSheet = sheet();
    // Stored before delivery, so code run by deliver already reads the new colour from
    // PickedColors. Closing is left to the callers, which do it as their last step.
    PickedColors::setColorPicked(color);
    if (parentSheet) parentSheet->deliver(color);
}

void ColorPickerViewCointainerController::doneClicked() {
    auto* parentSheet = sheet();
    // A tap that arrives while the sheet is closing must not deliver a second colour.
    if (parentSheet && parentSheet->isClosing()) return;
    deliverAndClose(coloSelected);
    addColorToRecent(coloSelected);
    if (parentSheet) parentSheet->close();
}

void ColorPickerViewCointainerController::recentClickedClicked(ui::Button& sender) {
    auto* parentSheet = sheet();
    if (parentSheet && parentSheet->isClosing()) return;
    // A button without a background colour has nothing to choose, so the sheet stays open.
    if (!sender.backgroundColor()) return;
    coloSelected = *sender.backgroundColor();
    // The colour comes from the recent row, so unlike doneClicked this does not add it to the list
    // again.
    deliverAndClose(coloSelected);
    if (parentSheet) parentSheet->close();
}

void ColorPickerViewCointainerController::backClicked() {
    if (auto* parentSheet = sheet()) parentSheet->close();
}

// ---- Recent colours

void ColorPickerViewCointainerController::addColorToRecent(const graphics::Color& color) {
    PickedColors::addColorToRecent(color);
}

void ColorPickerViewCointainerController::displayRecentColor() {
    for (const auto& v : viewRecent->subviews()) {
        v->setCornerRadius(kRecentCornerRadius);
        v->setClipsToBounds(true);
        v->setBorderColor(graphics::Color::white(0.83));
        v->setBorderWidth(0.5);
        // All buttons start out untappable, and the loop at the end turns on only those that
        // receive a colour.
        v->setUserInteractionEnabled(false);
    }
    auto colors = PickedColors::recentColors();
    if (colors.empty()) {
        for (const auto& v : viewRecent->subviews()) v->setBackgroundColor(graphics::Color::clear());
        return;
    }
    auto buttons = recentButtons();
    // Stops at the shorter list: with three stored colours btn4 and btn5 stay disabled, and
    // colours beyond the number of buttons are not shown.
    for (size_t i = 0; i < buttons.size() && i < colors.size(); ++i) {
        buttons[i]->setBackgroundColor(colors[i]);
        buttons[i]->setUserInteractionEnabled(true);
    }
}

}  // namespace velta
