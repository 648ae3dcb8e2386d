/*
 * Supplies the account screens with their page, fields, submit button, input checks and busy
 * state. A screen builds its page with makePage, addField and addSubmitButton, sets it as its view
 * and then calls wireCommon, which relies on btnBack, btn and the fields being in place. The
 * checks run before a request, and setBusy brackets it.
 */
#include "account/AccountScreen.h"

#include "kit/PageBar.h"
#include "model/NSString_Extended.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

constexpr double kMargin = 24, kFieldHeight = 44;

}  // namespace

void AccountScreen::dismiss() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void AccountScreen::returnToRoot() {
    if (auto* navigation = navigationController()) navigation->popToRootViewController(true);
}

// Climbs from the touched view through its parents, so a touch on a label inside a button counts
// as the button's. A touch with no control on the way up goes to the keyboard closer.
bool AccountScreen::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    for (ui::View* v = touch.view().get(); v; v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return false;
    return true;
}

std::shared_ptr<ui::View> AccountScreen::makePage(const std::string& title) {
    auto size = ui::Window::defaultScreenSize();
    auto page = makeWhitePage();
    btnBack = addTextBackButton(*page, {8, 50, 70, 44});
    auto heading = std::make_shared<ui::Label>(foundation::Rect{kMargin, 100, size.width - 2 * kMargin, 40});
    heading->setText(title);
    heading->setFont(graphics::Font("CircularStd-Bold", 24));
    page->addSubview(heading);
    return page;
}

std::shared_ptr<ui::TextField> AccountScreen::addField(ui::View& page, double y, const std::string& placeholder,
                                                       bool secure) {
    // The width comes from the page, which must already have its size: 390 points give a field of
    // 390 - 48 = 342.
    auto field = std::make_shared<ui::TextField>(
        foundation::Rect{kMargin, y, page.bounds().width() - 2 * kMargin, kFieldHeight});
    field->setPlaceholder(placeholder);
    field->setAccessibilityLabel(placeholder);
    field->setSecureTextEntry(secure);
    field->setBorderWidth(1);
    field->setBorderColor(graphics::Color::rgba(0.8, 0.8, 0.8));
    page.addSubview(field);
    return field;
}

void AccountScreen::addSubmitButton(ui::View& page, double y, const std::string& title) {
    btn = std::make_shared<ui::Button>(foundation::Rect{kMargin, y, page.bounds().width() - 2 * kMargin, 50});
    btn->setTitle(title);
    btn->setTitleColor(graphics::Color::whiteColor());
    btn->setBackgroundColor(graphics::Color::black());
    btn->setCornerRadius(25);
    page.addSubview(btn);
}

void AccountScreen::wireCommon(std::function<void()> submit) {
    // The screen owns its buttons and their handlers, so a strong pointer in them would keep it
    // alive for good. shared_from_this needs a screen already held by a shared_ptr, which rules
    // out a call from a constructor.
    std::weak_ptr<AccountScreen> weak = std::static_pointer_cast<AccountScreen>(shared_from_this());
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismiss();
    });
    // btn holds `submit` as long as it holds its handlers, so the caller's function must not own
    // the screen either.
    btn->addTarget(ui::TouchUpInside, [submit = std::move(submit)](ui::Control&, ui::ControlEvent) { submit(); });
    auto closer = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureRecognized) return;
        if (auto s = weak.lock()) ui::Keyboard::endEditing(*s->view());
    });
    closer->setCancelsTouchesInView(false);
    closer->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(
        std::static_pointer_cast<AccountScreen>(shared_from_this())));
    view()->addGestureRecognizer(closer);
    // Looks at the direct children of the view only: a field nested deeper, or added after this
    // call, gets no delegate here.
    for (const auto& sub : view()->subviews())
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(sub))
            field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
                std::static_pointer_cast<AccountScreen>(shared_from_this())));
}

bool AccountScreen::checkEmail(ui::TextField& email) {
    // Empty text just moves the focus; the toast is for text that was typed and failed the check.
    if (!email.text().empty() && NSString_Extended::isValidEmail(email.text())) return true;
    if (!email.text().empty()) ui::Toast::show(kInvalidEmail);
    email.becomeFirstResponder();
    return false;
}

bool AccountScreen::checkPassword(ui::TextField& password) {
    if (!password.text().empty() && NSString_Extended::isValidPassword(password.text())) return true;
    if (!password.text().empty()) ui::Toast::show(kInvalidPassword);
    password.becomeFirstResponder();
    return false;
}

void AccountScreen::setBusy(bool busy) {
    // Needs btn, so addSubmitButton comes first. Going busy shows no progress indicator from here,
    // but the end of a request dismisses one.
    btn->setHidden(busy);
    view()->setUserInteractionEnabled(!busy);
    if (!busy) ui::ProgressHUD::dismiss();
}

}  // namespace velta
