#pragma once
// The colour sheet's picking controller, filling its panel: a header with
// a grab handle and "Close", the colour wheel with a brightness slider,
// the hexadecimal field with the select button, and the row of the five
// most recent colours (oldest on the left).
//
// The wheel's height: the view's height less the bottom safe-area inset,
// 100 + 25 points, the top safe-area inset + 30, and 40.
//
// Select archives the colour as "ColorPicked", hands it to the sheet's
// delegate, adds it to the recent colours and closes the sheet; a recent
// colour is archived and handed over the same way but leaves the row as
// it is; Close hands nothing over and stores nothing.

#include <array>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ColorWheelView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ColorPickerViewController;

class ColorPickerViewCointainerController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static constexpr double kHeaderHeight = 40, kSliderHeight = 25, kHexRowHeight = 50, kRecentRowHeight = 50;
    static constexpr double kRecentSide = 30, kRecentCornerRadius = 15;

    const char* className() const override { return "ColorPickerViewCointainerController"; }

    // The wheel's height in a view `height` points tall.
    static double wheelHeightFor(double height);

    graphics::Color coloSelected = graphics::Color::whiteColor();

    // Outlets.
    std::shared_ptr<ui::ColorWheelView> colorPicker;
    std::shared_ptr<ui::View> colorPickerView;
    std::shared_ptr<ui::Slider> brightnessSlider;
    std::shared_ptr<ui::TextField> tfHex;
    std::shared_ptr<ui::View> hexView;
    std::shared_ptr<ui::Button> btnSelect;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::View> viewRecent;
    std::shared_ptr<ui::Button> btn1, btn2, btn3, btn4, btn5;
    std::array<std::shared_ptr<ui::Button>, 5> recentButtons() const { return {btn1, btn2, btn3, btn4, btn5}; }

    // Actions.
    void doneClicked();
    void recentClickedClicked(ui::Button& sender);
    void backClicked();
    void textDidChange();
    bool textFieldShouldReturn(ui::TextField& field) override;
    static std::string hexStringForColor(const graphics::Color& color);
    void addColorToRecent(const graphics::Color& color);
    void displayRecentColor();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    ColorPickerViewController* sheet() const;
    // The wheel changed: the colour becomes current and shows everywhere.
    void wheelChanged(const graphics::Color& color);
    // A typed colour becomes current (the select button's state stays).
    void applyTypedColor(const graphics::Color& color);
    // Archives the colour, hands it to the delegate and closes the sheet.
    void deliverAndClose(const graphics::Color& color);
    void layoutContent();
};

}  // namespace velta
