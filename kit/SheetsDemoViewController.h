#pragma once
// A small screen for trying the bottom sheet and the colour sheet by hand
// (and by walk script): buttons open them and a label shows what was
// chosen ("Chosen: <title>", "Colour: RRGGBB"). "Sheet Over A Screen"
// first covers this screen with another one, so the sheet has to show
// over that.

#include <memory>

#include "kit/ColorPickerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SheetsDemoViewController : public ui::ViewController, public ColorPickerDelegate {
public:
    static constexpr const char* kStoryboard = "Kit";
    static constexpr const char* kIdentifier = "SheetsDemo";

    const char* className() const override { return "SheetsDemoViewController"; }

    std::shared_ptr<ui::Button> btnSheet, btnSheetOver, btnColor;
    std::shared_ptr<ui::Label> lblResult;
    std::shared_ptr<ui::View> viewSwatch;

    void openSheet();
    void openSheetOverAnotherScreen();
    void openColorPicker();
    void colorPicked(const graphics::Color& color, ColorPickerViewController& sheet) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showChoice(const std::string& title);
};

}  // namespace velta
