/*
 * Builds a white view of the default screen size with one centred label showing the text given at
 * construction.
 */
#include "app/TabPlaceholderViewController.h"

#include "platform/ui/Window.h"

namespace velta {

void TabPlaceholderViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // Centred on the screen with margins of 24: 390 x 844 gives {24, 362, 342, 120}.
    lblText = std::make_shared<ui::Label>(foundation::Rect{24, size.height / 2 - 60, size.width - 48, 120});
    lblText->setText(text_);
    lblText->setFont(graphics::Font("CircularStd-Book", 17));
    lblText->setTextColor(graphics::Color::white(0.3));
    lblText->setTextAlignment(graphics::TextAlignment::Center);
    lblText->setNumberOfLines(0);
    root->addSubview(lblText);
    setView(root);
}

}  // namespace velta
