/*
 * Builds the account form, fills it from the stored user and sends the edited name and phone back.
 * loadView creates the fields that viewDidLoad writes into, so it has to run first. The account is
 * read from the app delegate at load and again at submit, with no copy kept here.
 */
#include "account/UpdatProfileViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "model/User.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("User", "UpdatProfileViewController", UpdatProfileViewController);

namespace {

const graphics::Color kProfilePhotoBorder = graphics::Color::rgba(243 / 255.0, 243 / 255.0, 243 / 255.0);

}  // namespace

void UpdatProfileViewController::loadView() {
    double y = 0;
    // The field members are handed over by address and are null until this call has filled them
    // in.
    auto page =
        makeFormPage("Your Profile", kProfilePhotoBorder, {{&tfName, "Name"}, {&tfEmail, "Email"}, {&tfPhone, "Phone"}}, y);
    // The address is shown only: this screen never sends or stores it.
    tfEmail->setEnabled(false);
    addSubmitButton(*page, y + 12, "Save");
    setView(page);
}

void UpdatProfileViewController::viewDidLoad() {
    // Weak, so the submit handler does not keep the screen alive; once the screen is gone it does
    // nothing.
    std::weak_ptr<UpdatProfileViewController> weak =
        std::static_pointer_cast<UpdatProfileViewController>(shared_from_this());
    wireForm([weak] {
        if (auto s = weak.lock()) s->Submit();
    });
    auto user = AppDelegate::shared()->appUser();
    auto placeholder = AppPictures::named("UserThumb", foundation::Device::current().scale);
    if (!user) {
        imgProfilePicture->setImage(placeholder);
        return;
    }
    tfName->setText(user->name.value_or(""));
    tfEmail->setText(user->email.value_or(""));
    tfPhone->setText(user->phone.value_or(""));
    imgProfilePicture->setImageWithURL(user->profilePicture.value_or(""), placeholder);
}

void UpdatProfileViewController::Submit() {
    // The name is the one required field: an empty phone is sent as it is.
    if (tfName->text().empty()) {
        tfName->becomeFirstResponder();
        return;
    }
    auto user = AppDelegate::shared()->appUser();
    sendForm("updateProfile",
             {{"userName", tfName->text()},
              {"userPhone", tfPhone->text()},
              {"userID", user ? user->userId.value_or("") : std::string()}},
             kRequestName);
}

double UpdatProfileViewController::photoTargetSide() const {
    auto size = imgProfilePicture->bounds().size;
    // A photo view of 120 x 100 gives 3 x 120 = 360.
    return 3 * std::max(size.width, size.height);
}

bool UpdatProfileViewController::textFieldShouldReturn(ui::TextField&) {
    ui::Keyboard::endEditing(*view());
    return true;
}

}  // namespace velta
