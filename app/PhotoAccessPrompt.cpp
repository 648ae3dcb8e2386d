/*
 * Answers the photo layer's access question with a dialog of its own. installFor registers a
 * handler that presents a new prompt over the window's top screen and gives it the requester's
 * callback; a tap on either button then passes a status to answer, which closes the dialog and
 * reports back.
 */
#include "app/PhotoAccessPrompt.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace velta {

void PhotoAccessPrompt::installFor(const std::shared_ptr<ui::Window>& window) {
    // The handler stays registered with the photo layer, so it holds the window weakly and doesn't
    // prolong its life.
    std::weak_ptr<ui::Window> weakWindow = window;
    photos::Authorization::setPrompter([weakWindow](photos::Authorization::Callback answer) {
        auto window = weakWindow.lock();
        auto top = window ? window->topViewController() : nullptr;
        // With no screen to present on, the request is refused at once, so the requester still
        // gets an answer.
        if (!top) {
            answer(photos::AuthorizationStatus::Denied);
            return;
        }
        auto prompt = std::make_shared<PhotoAccessPrompt>();
        prompt->callback_ = std::move(answer);
        prompt->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
        prompt->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
        top->present(prompt, true);
    });
}

void PhotoAccessPrompt::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.4));
    // The buttons take the bottom 50 of 190, from 140 down, each half of the 270 width. The detail
    // text ends at 74 + 56 = 130, which leaves 10 between them.
    double width = 270, height = 190;
    auto box = std::make_shared<ui::View>(foundation::Rect{(size.width - width) / 2, (size.height - height) / 2, width, height});
    box->setBackgroundColor(graphics::Color::white(0.95));
    box->setCornerRadius(14);
    root->addSubview(box);

    auto message = std::make_shared<ui::Label>(foundation::Rect{16, 16, width - 32, 56});
    message->setText(kMessage);
    message->setNumberOfLines(0);
    message->setFont(graphics::Font("CircularStd-Bold", 17));
    message->setTextAlignment(graphics::TextAlignment::Center);
    box->addSubview(message);

    auto detail = std::make_shared<ui::Label>(foundation::Rect{16, 74, width - 32, 56});
    detail->setText(kDetail);
    detail->setNumberOfLines(0);
    detail->setFont(graphics::Font("CircularStd-Book", 13));
    detail->setTextColor(graphics::Color::white(0.2));
    detail->setTextAlignment(graphics::TextAlignment::Center);
    box->addSubview(detail);

    // The prompt owns its view and, through it, the buttons, so a strong pointer in their handlers
    // would be a cycle.
    std::weak_ptr<PhotoAccessPrompt> weak = std::static_pointer_cast<PhotoAccessPrompt>(shared_from_this());
    auto addChoice = [&](const char* title, double x, photos::AuthorizationStatus status) {
        auto button = std::make_shared<ui::Button>(foundation::Rect{x, height - 50, width / 2, 50});
        button->setTitle(title);
        button->setTitleColor(graphics::Color::rgba(0, 0.48, 1, 1));
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
        button->addTarget(ui::TouchUpInside, [weak, status](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) self->answer(status);
        });
        box->addSubview(button);
    };
    addChoice("Don\u2019t Allow", 0, photos::AuthorizationStatus::Denied);
    addChoice("OK", width / 2, photos::AuthorizationStatus::Authorized);
    setView(root);
}

// Taking the callback out and clearing the field means a second tap during the fade finds nothing
// to call, so the requester hears one answer. It hears it after the dismissal has finished, when
// the dialog no longer covers the screen that asked.
void PhotoAccessPrompt::answer(photos::AuthorizationStatus status) {
    auto callback = std::move(callback_);
    callback_ = nullptr;
    dismiss(true, [callback, status] {
        if (callback) callback(status);
    });
}

}  // namespace velta
