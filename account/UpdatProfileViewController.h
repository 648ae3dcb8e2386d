#pragma once
// The profile-editing screen ("User", "UpdatProfileViewController"): the
// stored account's name, phone and photo, sent as the "updateProfile" form
// ("userName", "userPhone", "userID" = the stored account's id, then the
// photo part only when a crop has finished here). The e-mail is shown and
// never sent. An accepted answer replaces the stored account (the
// watermark text is left alone) and the stack returns to its root.

#include <memory>

#include "account/ProfileFormScreen.h"

namespace velta {

class UpdatProfileViewController : public ProfileFormScreen {
public:
    static constexpr const char* kRequestName = "updateProfile";

    const char* className() const override { return "UpdatProfileViewController"; }

    std::shared_ptr<ui::TextField> tfName, tfEmail, tfPhone;

    // The submit button: an empty name takes the focus; otherwise the form.
    void Submit();
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // Three times the photo view's longer side.
    double photoTargetSide() const override;
    bool fillsWatermark() const override { return false; }
};

}  // namespace velta
