/*
 * Builds a dimmed full-screen overlay with a white panel of two buttons at its foot. The static
 * entry point creates the sheet, stores the caller's callback and presents it, and loadView then
 * builds the views in code. Both buttons end in close, which dismisses first and hands on the
 * block to run afterwards. The sheet must be owned by a shared_ptr, because loadView calls
 * shared_from_this.
 */
#include "app/PostReminderSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

constexpr double kPanelHeight = 220;

ui::ButtonPtr actionButton(const std::string& title, foundation::Rect frame, graphics::Color background,
                           graphics::Color text) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(text);
    button->setTitleFont(graphics::Font("CircularStd-Bold", 17));
    button->setBackgroundColor(background);
    // Half the height gives fully rounded ends: 25 for the 50-point buttons below.
    button->setCornerRadius(frame.size.height / 2);
    return button;
}

}  // namespace

std::shared_ptr<PostReminderSheet> PostReminderSheet::show(ui::ViewController& presenter,
                                                           std::function<void()> viewPost) {
    auto sheet = std::make_shared<PostReminderSheet>();
    sheet->viewPost_ = std::move(viewPost);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    sheet->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    presenter.present(sheet, true);
    return sheet;
}

void PostReminderSheet::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.6));

    auto panel = std::make_shared<ui::View>(foundation::Rect{0, size.height - kPanelHeight, size.width, kPanelHeight});
    panel->setBackgroundColor(graphics::Color::whiteColor());
    panel->setCornerRadius(20);
    root->addSubview(panel);

    auto title = std::make_shared<ui::Label>(foundation::Rect{20, 24, size.width - 40, 50});
    title->setText(kTitle);
    title->setFont(graphics::Font("CircularStd-Bold", 20));
    title->setTextAlignment(graphics::TextAlignment::Center);
    title->setNumberOfLines(0);
    panel->addSubview(title);

    // Two equal buttons share the row with three 20-point gaps. On a 375-point screen each is
    // 157.5 wide, and the second starts at 197.5 and ends at 355.
    double width = (size.width - 60) / 2;
    auto view = actionButton("View Post", {20, 100, width, 50}, graphics::Color::black(), graphics::Color::whiteColor());
    auto dismiss = actionButton("Dismiss", {40 + width, 100, width, 50}, graphics::Color::white(0.9),
                                graphics::Color::black());
    // The sheet owns its view tree and the tree owns these handlers, so a strong capture would
    // form a cycle and keep the sheet alive.
    std::weak_ptr<PostReminderSheet> weak = std::static_pointer_cast<PostReminderSheet>(shared_from_this());
    view->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->close(self->viewPost_);
    });
    dismiss->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->close(nullptr);
    });
    panel->addSubview(view);
    panel->addSubview(dismiss);
    setView(root);
}

void PostReminderSheet::close(std::function<void()> then) {
    dismiss(true, [then] {
        // Dismiss passes nullptr, and calling an empty std::function throws, hence the test.
        if (then) then();
    });
}

}  // namespace velta
