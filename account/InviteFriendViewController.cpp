/*
 * Shows a panel over a dimmed backdrop from which the user copies the referral code or sends an
 * invitation. viewDidLoad ties each button to a method, and the routes that send something meet in
 * invitationSent, which tells the delegate and then closes the sheet. A tap beside the panel goes
 * straight to dismissSheet, so the delegate hears nothing. Callbacks hold the controller weakly
 * because buttons, recognizer and share sheets may outlive it or be owned by it.
 */
#include "account/InviteFriendViewController.h"

#include "account/SocialLinks.h"
#include "app/AppDelegate.h"
#include "model/User.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "share/ShareLinks.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "InviteFriendViewController", InviteFriendViewController);

// Every handler and completion here captures this instead of a strong pointer or a bare this: once
// the sheet is gone, lock() gives null and the callback does nothing. The controller must already
// be owned by a shared_ptr, as shared_from_this requires.
std::weak_ptr<InviteFriendViewController> InviteFriendViewController::weakSelf() {
    return std::static_pointer_cast<InviteFriendViewController>(shared_from_this());
}

// No account, an account without a code and an empty code all come back as nothing, so callers
// need to test only the optional and never an empty string.
std::optional<std::string> InviteFriendViewController::referralCode() {
    auto user = AppDelegate::shared()->appUser();
    if (!user || !user->referralCode || user->referralCode->empty()) return std::nullopt;
    return user->referralCode;
}

// Without a code the text is just the intro, a blank line and the link.
std::string InviteFriendViewController::shareText(const std::optional<std::string>& code) {
    std::string text = std::string(kShareIntro) + "\n\n";
    if (code) text += "Use " + *code + " code while sigup.";
    return text + SocialLinks::invitationLink();
}

// ---- Layout and life cycle

void InviteFriendViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black().withAlpha(0.6));
    const double height = 420;
    viewButton = std::make_shared<ui::View>(foundation::Rect{20, (size.height - height) / 2, size.width - 40, height});
    viewButton->setBackgroundColor(graphics::Color::whiteColor());
    viewButton->setCornerRadius(20);
    // The width follows the screen while the height stays at 420, with the spare room shared
    // between the top and bottom margins. That keeps the panel in the middle: on a screen 844 high
    // it starts at 212.
    viewButton->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    root->addSubview(viewButton);
    const double w = viewButton->bounds().width();
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, 20, w - 40, 40});
    lblTitle->setText("Invite Friends");
    lblSubTitle = std::make_shared<ui::Label>(foundation::Rect{20, 64, w - 40, 44});
    lblSubTitle->setText("Share your code with friends. Tap the code to copy it.");
    lblSubTitle->setNumberOfLines(0);
    btnCode = std::make_shared<ui::Button>(foundation::Rect{20, 120, w - 40, 60});
    btnCode->setAccessibilityLabel("Referral Code");
    // The three buttons share the width inside the 20 point margins. On a screen 390 wide the
    // panel is 350, so each gets about 103.3 and they start at 20, 123.3 and 226.7, the last
    // ending at 330.
    const double third = (w - 40) / 3;
    btnWhatsApp = std::make_shared<ui::Button>(foundation::Rect{20, 200, third, 60});
    btnWhatsApp->setTitle("WhatsApp");
    btnMessage = std::make_shared<ui::Button>(foundation::Rect{20 + third, 200, third, 60});
    btnMessage->setTitle("Message");
    btnFacebook = std::make_shared<ui::Button>(foundation::Rect{20 + 2 * third, 200, third, 60});
    btnFacebook->setTitle("Facebook");
    btnShare = std::make_shared<ui::Button>(foundation::Rect{20, 290, w - 40, 56});
    btnShare->setTitle("Share");
    btnShare->setBackgroundColor(graphics::Color::black());
    for (const auto& button : {btnCode, btnWhatsApp, btnMessage, btnFacebook})
        button->setTitleColor(graphics::Color::black());
    for (const auto& label : {lblTitle, lblSubTitle}) viewButton->addSubview(label);
    for (const auto& button : {btnCode, btnWhatsApp, btnMessage, btnFacebook, btnShare}) viewButton->addSubview(button);
    setView(root);
}

void InviteFriendViewController::viewDidLoad() {
    auto weak = weakSelf();
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->dismissSheet();
    });
    // As the recognizer covers the whole view, taps on the panel would close the sheet too;
    // shouldReceiveTouch, asked through this delegate, keeps them out.
    tap->setDelegate(weak);
    view()->addGestureRecognizer(tap);
    btnCode->setTitle(referralCode().value_or(""));
    // Takes a pointer to a member function so that the buttons share one weakly held handler; an
    // action bound here must take no arguments and return nothing.
    auto bind = [weak](const std::shared_ptr<ui::Button>& button, void (InviteFriendViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        });
    };
    bind(btnCode, &InviteFriendViewController::btnCodeCopy);
    bind(btnWhatsApp, &InviteFriendViewController::btn1);
    bind(btnMessage, &InviteFriendViewController::btn2);
    bind(btnFacebook, &InviteFriendViewController::btn3);
    bind(btnShare, &InviteFriendViewController::btnShareClick);
}

void InviteFriendViewController::viewWillAppear(bool) {
    // Half the height gives fully rounded ends: the button is 56 high, so the radius is 28. It is
    // taken from the bounds, so a new height in loadView needs no change here.
    btnShare->setCornerRadius(btnShare->bounds().height() / 2);
    btnShare->setClipsToBounds(true);
    btnShare->setTitleFont(graphics::Font("CircularStd-Bold", 20));
    btnCode->setTitleFont(graphics::Font("CircularStd-Black", 30));
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 30));
    lblSubTitle->setFont(graphics::Font("CircularStd-Book", 14));
    lblTitle->setText(lblTitle->text());
    lblSubTitle->setText(lblSubTitle->text());
    viewButton->layoutIfNeeded();
    view()->layoutIfNeeded();
    // Light content stays readable on the dark backdrop; viewWillDisappear switches to dark
    // content again.
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::LightContent, true);
}

void InviteFriendViewController::viewWillDisappear(bool) {
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::DarkContent, true);
}

// Taps on the buttons' panel belong to the buttons; only a tap beside it
// closes the sheet.
bool InviteFriendViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // A touch that reports no view counts as beside the panel and closes the sheet.
    auto touched = touch.view();
    return !touched || !touched->isDescendantOf(viewButton.get());
}

// ---- Actions

void InviteFriendViewController::dismissSheet() { dismiss(true); }

// The delegate is held weakly and may be gone by now; the sheet then closes all the same. It is
// told before the dismissal starts, while this controller is still in place.
void InviteFriendViewController::invitationSent() {
    if (auto d = delegate.lock()) d->invitingFriendIsCompleted(true);
    dismissSheet();
}

void InviteFriendViewController::btn1() {
    auto& application = sys::Application::shared();
    // Two checks come before the message is opened. If WhatsApp's own address can't be opened, a
    // toast says so and the sheet stays; if only the finished message address is refused, the
    // method returns without a word.
    if (!application.canOpenURL(ShareLinks::appAddress(ShareLinks::whatsAppApp(), "app"))) {
        ui::Toast::show(SocialLinks::kWhatsAppMissing);
        return;
    }
    const std::string text = std::string(kWhatsAppText) + SocialLinks::invitationLink();
    const std::string address = ShareLinks::appAddress(ShareLinks::whatsAppApp(), "send", "text", text);
    if (!application.canOpenURL(address)) return;
    application.openURL(address);
    // No completion is awaited on this route, so the invitation counts as sent once the address
    // has been handed over. The Facebook dialog and the share sheet report a completed flag
    // instead.
    invitationSent();
}

void InviteFriendViewController::btn3() {
    sys::ShareItem item;
    item.url = SocialLinks::storePage();
    auto weak = weakSelf();
    sys::ShareSheet::shared().presentShareDialog(sys::ShareService::Facebook, {item},
                                                 [weak](const std::string&, bool completed) {
                                                     // The answer comes after the user is done with the
                                                     // dialog, when this sheet may be gone. A cancelled
                                                     // dialog leaves the sheet open and the delegate
                                                     // untold, so another way can be tried.
                                                     auto s = weak.lock();
                                                     if (s && completed) s->invitationSent();
                                                 });
}

void InviteFriendViewController::btnCodeCopy() {
    auto code = referralCode();
    // Without a code the pasteboard keeps what it holds and no toast claims a copy.
    if (!code) return;
    ui::Toast::show("Copied");
    sys::Pasteboard::general().setString(*code);
}

void InviteFriendViewController::btnShareClick() {
    sys::ShareItem item;
    item.text = shareText(referralCode());
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<sys::ShareItem>{item});
    auto weak = weakSelf();
    // Set before the sheet is presented, so that no result can arrive without a handler.
    sheet->completionWithItemsHandler = [weak](const std::string&, bool completed) {
        auto s = weak.lock();
        if (s && completed) s->invitationSent();
    };
    // On anything but a phone the sheet opens as a popover, which needs a place to point at. That
    // is a rectangle of no size in the middle of the bottom edge: x 512, y 1366 on a view of 1024
    // by 1366.
    if (foundation::Device::current().idiom != foundation::DeviceIdiom::Phone) {
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        if (auto* popover = sheet->popoverPresentation()) {
            popover->sourceView = view();
            popover->sourceRect = {view()->bounds().width() / 2, view()->bounds().height(), 0, 0};
            popover->permittedArrowDirections = ui::PopoverArrowAny;
        }
    }
    present(sheet, true);
}

}  // namespace velta
