#pragma once
// The invitation sheet ("Extra", "InviteFriendViewController"): the
// signed-in account's referral code (a tap copies it) and three ways to
// invite: a WhatsApp message, a Facebook link post and the share sheet.
// Once an invitation went out the delegate hears of it and the sheet
// closes; a tap beside the buttons closes it without telling anyone.
//
// With no account stored there is no referral code: the code button shows
// nothing, copying does nothing, and the shared text leaves the code
// sentence out.

#include <memory>
#include <optional>
#include <string>

#include "account/InviteFriendDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class InviteFriendViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kWhatsAppText =
        "I am using Velta !! A Great Photo - Video Editor. Have a try this !!\n";
    static constexpr const char* kShareIntro = "I am using VELTA !! A Great Photo & Video Editor. Have a try this !!";
    const char* className() const override { return "InviteFriendViewController"; }

    std::shared_ptr<ui::View> viewButton;
    std::shared_ptr<ui::Button> btnShare, btnCode, btnWhatsApp, btnMessage, btnFacebook;
    std::shared_ptr<ui::Label> lblTitle, lblSubTitle;
    std::weak_ptr<InviteFriendDelegate> delegate;

    // The stored account's referral code; nothing when signed out or empty.
    static std::optional<std::string> referralCode();
    // The share sheet's text, the invitation link at its end.
    static std::string shareText(const std::optional<std::string>& code);

    void dismissSheet();
    void btn1();  // WhatsApp
    void btn2() {}
    void btn3();  // Facebook
    void btnCodeCopy();
    void btnShareClick();

    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::weak_ptr<InviteFriendViewController> weakSelf();
    // Tells the delegate and closes the sheet.
    void invitationSent();
};

}  // namespace velta
