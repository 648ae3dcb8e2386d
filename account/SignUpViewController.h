#pragma once
// The sign-up screen ("User", "SignUpViewController"): name, e-mail, phone,
// password, an optional referral code and a square profile photo, sent as
// the "Signup" form ("userName", "userEmail", "userPhone", "userPassword",
// "timeZone" "+05:30", "app_version" "1.0", "deviceType" "ios",
// "refral_code", then the photo part when a crop has finished). An
// accepted answer is stored as sign-in stores it and the stack returns to
// its root.

#include <memory>

#include "account/ProfileFormScreen.h"

namespace velta {

class SignUpViewController : public ProfileFormScreen {
public:
    static constexpr const char* kRequestName = "UploadProfileImage";
    static constexpr const char* kTimeZone = "+05:30";
    static constexpr const char* kAppVersion = "1.0";
    static constexpr const char* kDeviceType = "ios";
    static constexpr double kPhotoTargetSide = 500;

    const char* className() const override { return "SignUpViewController"; }

    std::shared_ptr<ui::TextField> tfName, tfEmail, tfPhone, tfPassword, tfReferalCode;
    std::shared_ptr<ui::Button> btnPrivacyPolicy;

    // The submit button: checks the fields, then signup().
    void Submit();
    void signup();
    void privacyPolicy();
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    double photoTargetSide() const override { return kPhotoTargetSide; }
    bool fillsWatermark() const override { return true; }
};

}  // namespace velta
