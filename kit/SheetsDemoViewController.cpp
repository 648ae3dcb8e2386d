/*
 * Shows a screen of three buttons that open sheets, and writes what comes back into one label and
 * a colour swatch. The view is built first and the buttons are wired once it has loaded. Each tap
 * then opens a sheet, whose answer returns through an action block or, for colours, through the
 * delegate call. Handlers hold the screen weakly, so an answer that arrives after it has gone is
 * dropped.
 */
#include "kit/SheetsDemoViewController.h"

#include "kit/BottomAlertViewController.h"
#include "kit/ColorHexText.h"
#include "kit/ColorPickerViewController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

// The two strings repeat kStoryboard and kIdentifier in the class, so change them together.
VELTA_REGISTER_SCREEN("Kit", "SheetsDemo", SheetsDemoViewController);

namespace {

// Gives the buttons of both screens the same look; the caller adds the tap handler.
std::shared_ptr<ui::Button> sheetDemoButton(const std::string& title, foundation::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(graphics::Color::whiteColor());
    button->setBackgroundColor(graphics::Color::white(0.2));
    button->setCornerRadius(10);
    return button;
}

// A plain screen to cover the demo with; "Back" takes it away.
class CoverScreen : public ui::ViewController {
public:
    const char* className() const override { return "SheetsDemoCover"; }

protected:
    void loadView() override {
        auto size = ui::Window::defaultScreenSize();
        auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
        root->setBackgroundColor(graphics::Color::rgba(0.1, 0.2, 0.35, 1));
        auto back = sheetDemoButton("Back", {20, 60, 100, 44});
        // The screen owns its view, which owns this button, so a strong pointer in the handler
        // would form a cycle and keep the screen alive.
        std::weak_ptr<ui::ViewController> weak = shared_from_this();
        back->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) self->dismiss(true);
        });
        root->addSubview(back);
        setView(root);
    }
};

}  // namespace

// Creates every control that viewDidLoad and the result methods use without a null test, so none
// may be left out. Positions come from the default screen size: at 390 wide the buttons are 350
// wide and the swatch starts at x 165.
void SheetsDemoViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());
    double width = size.width - 40;
    btnSheet = sheetDemoButton("Open Sheet", {20, 140, width, 50});
    btnSheetOver = sheetDemoButton("Sheet Over A Screen", {20, 210, width, 50});
    btnColor = sheetDemoButton("Open Colour Picker", {20, 280, width, 50});
    lblResult = std::make_shared<ui::Label>(foundation::Rect{20, 360, width, 30});
    lblResult->setTextColor(graphics::Color::whiteColor());
    lblResult->setTextAlignment(graphics::TextAlignment::Center);
    lblResult->setText("Nothing chosen yet");
    viewSwatch = std::make_shared<ui::View>(foundation::Rect{(size.width - 60) / 2, 400, 60, 60});
    viewSwatch->setCornerRadius(30);
    viewSwatch->setBorderWidth(1);
    viewSwatch->setBorderColor(graphics::Color::white(0.6));
    // The list's type is spelled out because the members are pointers to different classes and no
    // common type could be deduced. They are added in this order, back to front.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{btnSheet, btnSheetOver, btnColor, lblResult, viewSwatch})
        root->addSubview(v);
    setView(root);
}

void SheetsDemoViewController::viewDidLoad() {
    setTitle("Sheets");
    // shared_from_this returns a pointer to the base controller, so it is cast down to reach this
    // class's own methods.
    std::weak_ptr<SheetsDemoViewController> weak =
        std::static_pointer_cast<SheetsDemoViewController>(shared_from_this());
    // Makes a tap handler from a member function. Each handler carries its own weak pointer, and
    // the locked one keeps the screen alive until the action returns.
    auto on = [weak](void (SheetsDemoViewController::*action)()) {
        return [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    btnSheet->addTarget(ui::TouchUpInside, on(&SheetsDemoViewController::openSheet));
    btnSheetOver->addTarget(ui::TouchUpInside, on(&SheetsDemoViewController::openSheetOverAnotherScreen));
    btnColor->addTarget(ui::TouchUpInside, on(&SheetsDemoViewController::openColorPicker));
}

// Writes to the label directly, so the view must have been loaded before a choice arrives.
void SheetsDemoViewController::showChoice(const std::string& title) { lblResult->setText("Chosen: " + title); }

void SheetsDemoViewController::openSheet() {
    std::weak_ptr<SheetsDemoViewController> weak =
        std::static_pointer_cast<SheetsDemoViewController>(shared_from_this());
    // Both actions get a copy of this one block; the title passed in tells which was chosen.
    auto block = [weak](const std::string& title) {
        if (auto self = weak.lock()) self->showChoice(title);
    };
    auto save = std::make_shared<BottomAction>(), discard = std::make_shared<BottomAction>();
    save->strTitle = "Save Project";
    save->myBlock = block;
    discard->strTitle = "Discard";
    discard->myBlock = block;
    BottomAlertViewController::showAlertWithButtons({save, discard}, "If you go back now, your edits will be discarded.",
                                                    "Click on save project to continue later.", shared_from_this());
}

void SheetsDemoViewController::openSheetOverAnotherScreen() {
    // The cover goes up first and without animation, so it is already presented when the sheet is
    // requested below.
    present(std::make_shared<CoverScreen>(), false);
    std::weak_ptr<SheetsDemoViewController> weak =
        std::static_pointer_cast<SheetsDemoViewController>(shared_from_this());
    auto yes = std::make_shared<BottomAction>(), no = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [weak](const std::string& title) {
        // The answer goes to this screen's label, which stays behind the cover until "Back" is
        // tapped.
        if (auto self = weak.lock()) self->showChoice(title);
    };
    no->strTitle = "No";
    // An empty lambda rather than an unset block, since calling an unset std::function throws.
    no->myBlock = [](const std::string&) {};
    // Asked of this screen, which now presents the cover: the sheet shows
    // over the cover.
    BottomAlertViewController::showAlertWithButtons({yes, no}, "Are you sure you want to end editing?", std::nullopt,
                                                    shared_from_this());
}

void SheetsDemoViewController::openColorPicker() {
    // The controller and the delegate are separate bases of this class, so the pointer is cast
    // down to the class and then up to the delegate. A static cast straight from one base to the
    // other would not compile. The result shares ownership with the screen.
    ColorPickerViewController::showColorPicker(
        std::static_pointer_cast<ColorPickerDelegate>(std::static_pointer_cast<SheetsDemoViewController>(shared_from_this())),
        0, shared_from_this());
}

// Called with the colour picked on the sheet. It writes to the same label as showChoice, so the
// latest result replaces the earlier one, while the swatch keeps its colour through later sheet
// choices.
void SheetsDemoViewController::colorPicked(const graphics::Color& color, ColorPickerViewController&) {
    lblResult->setText("Colour: " + hexStringForColor(color));
    viewSwatch->setBackgroundColor(color);
}

}  // namespace velta
