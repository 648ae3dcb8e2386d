/*
 * Builds the views of a drawing screen group by group and returns them in small structs for the
 * caller to fill and wire up. Each add function puts its views on top of what the parent already
 * holds, so the order of calls is the stacking order: the size preview and the magnifier must be
 * added after the canvas to lie over it.
 */
#include "kit/DrawingScreenViews.h"

#include <algorithm>

#include "kit/DrawingScrollView.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Window.h"

namespace velta::drawingviews {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

Screen makeScreen() {
    const Size size = ui::Window::defaultScreenSize();
    Screen screen;
    screen.root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    screen.root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    screen.root->setBackgroundColor(Color::black());
    screen.content = std::make_shared<ui::View>(Rect{{0, 0}, size});
    screen.root->addSubview(screen.content);
    return screen;
}

TopBar addTopBar(ui::View& parent) {
    TopBar bar;
    bar.back = std::make_shared<ui::Button>();
    bar.back->setTitle("Back");
    bar.back->setTitleFont(graphics::Font("CircularStd-Book", 17));
    bar.back->setTitleColor(Color::whiteColor());
    bar.back->setFrameRule([](Size) { return Rect{8, 0, 64, kBarHeight}; });
    parent.addSubview(bar.back);
    bar.title = std::make_shared<ui::Label>();
    bar.title->setTextColor(Color::whiteColor());
    bar.title->setTextAlignment(graphics::TextAlignment::Center);
    bar.title->setFrameRule([](Size s) { return Rect{s.width / 2 - 80, 0, 160, kBarHeight}; });
    parent.addSubview(bar.title);
    bar.save = std::make_shared<ui::Button>();
    bar.save->setTitle("Save");
    bar.save->setTitleColor(Color::whiteColor());
    // The rule works from the size it is handed, which keeps Save 8 points from the right edge: at
    // a width of 375 it spans 303 to 367.
    bar.save->setFrameRule([](Size s) { return Rect{s.width - 72, 0, 64, kBarHeight}; });
    parent.addSubview(bar.save);
    return bar;
}

Canvas addCanvas(ui::View& parent, double bottomPanelHeight, const std::shared_ptr<ui::ImageView>& picture,
                 const ui::ViewPtr& drawing) {
    Canvas canvas;
    canvas.scroll = std::make_shared<DrawingScrollView>();
    canvas.scroll->setFrameRule([bottomPanelHeight](Size s) {
        // With a height of 812 and a panel of 150 this leaves 618. The floor of 1 keeps the height
        // positive when the parent is shorter than bar and panel together.
        return Rect{0, kBarHeight, s.width, std::max(1.0, s.height - kBarHeight - bottomPanelHeight)};
    });
    canvas.scroll->setBackgroundColor(Color::white(0.1));
    // Zoomed content can be larger than the scroll view and would otherwise paint over the bar and
    // the panel.
    canvas.scroll->setClipsToBounds(true);
    canvas.scroll->setShowsHorizontalScrollIndicator(false);
    canvas.scroll->setShowsVerticalScrollIndicator(false);
    parent.addSubview(canvas.scroll);
    canvas.content = std::make_shared<ui::View>();
    canvas.scroll->addSubview(canvas.content);
    picture->setContentMode(ui::ContentMode::ScaleToFill);
    canvas.content->addSubview(picture);
    drawing->setBackgroundColor(Color::clear());
    // Added after the picture so that strokes lie over it. The frames of the content, the picture
    // and the drawing are left to the caller.
    canvas.content->addSubview(drawing);
    return canvas;
}

SizePreview addSizePreview(ui::View& parent) {
    SizePreview preview;
    preview.blur = std::make_shared<ui::BlurView>(ui::BlurEffectStyle::Dark, Rect{0, 0, 160, 160});
    // Lets a finger that lands on the square reach the canvas under it.
    preview.blur->setUserInteractionEnabled(false);
    preview.dot = std::make_shared<ui::View>(Rect{0, 0, 10, 10});
    preview.dot->setBackgroundColor(Color::whiteColor());
    preview.blur->addSubview(preview.dot);
    parent.addSubview(preview.blur);
    return preview;
}

std::shared_ptr<ui::ImageView> addMagnifier(ui::View& parent) {
    auto magnifier = std::make_shared<ui::ImageView>(Rect{10, 100, 110, 110});
    magnifier->setBackgroundColor(Color::whiteColor());
    magnifier->setContentMode(ui::ContentMode::ScaleAspectFit);
    magnifier->setUserInteractionEnabled(false);
    magnifier->setHidden(true);
    parent.addSubview(magnifier);
    return magnifier;
}

Instruction makeInstruction(Rect bounds, const std::string& text, std::function<void()> dismiss) {
    Instruction instruction;
    instruction.overlay = std::make_shared<ui::View>(bounds);
    instruction.overlay->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    instruction.overlay->setBackgroundColor(Color::rgba(0, 0, 0, 0.75));
    // The reference names the struct's own field, so the settings below reach the label that is
    // returned. Its width is taken from the bounds once, here.
    auto& label = instruction.label = std::make_shared<ui::Label>(Rect{30, 120, bounds.width() - 60, 160});
    // 0 means no limit, so a long text wraps over as many lines as fit.
    label->setNumberOfLines(0);
    label->setTextAlignment(graphics::TextAlignment::Center);
    label->setTextColor(Color::whiteColor());
    label->setFont(graphics::Font("CircularStd-Book", 17));
    label->setText(text);
    instruction.overlay->addSubview(label);
    auto& button = instruction.button = std::make_shared<ui::Button>(Rect{bounds.width() / 2 - 90, 320, 180, 48});
    button->setTitleColor(Color::black());
    button->setBackgroundColor(Color::whiteColor());
    // Half the height of 48, which makes both ends half circles.
    button->setCornerRadius(24);
    // The handler keeps `dismiss` as long as the button lives, so `dismiss` should not hold the
    // overlay strongly: the overlay owns the button. It must not be empty, since a tap calls it
    // unchecked.
    button->addTarget(ui::TouchUpInside, [dismiss = std::move(dismiss)](ui::Control&, ui::ControlEvent) { dismiss(); });
    instruction.overlay->addSubview(button);
    return instruction;
}

}  // namespace velta::drawingviews
