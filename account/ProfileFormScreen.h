#pragma once
// What the sign-up and profile-editing screens share: the round profile
// photo with its photo control (picker, then a square crop), and the
// multipart form sent through WebNetworking whose answer, when accepted,
// becomes the stored account before the stack returns to its root.
//
// The photo part ("userProfilePhoto", JPEG at full quality) is sent only
// once a crop has finished on this screen (`isProfilePictureChanged`): the
// placeholder or the photo loaded from the account is never sent back.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "account/AccountScreen.h"
#include "account/ProfilePhotoChooser.h"
#include "model/WebNetworking.h"
#include "model/WebNetworkingDelegate.h"
#include "platform/ui/ImageView.h"

namespace velta {

class ProfileFormScreen : public AccountScreen, public WebNetworkingDelegate {
public:
    static constexpr const char* kPhotoPart = "userProfilePhoto";

    std::shared_ptr<ui::ImageView> imgProfilePicture;
    std::shared_ptr<ui::Button> btnPhoto;
    bool isProfilePictureChanged = false;

    // The photo control: the media picker, then the square crop.
    void addPhoto();
    // A finished crop: shown, and sent with the form.
    void photoCropped(const graphics::ImagePtr& square);
    const std::shared_ptr<ProfilePhotoChooser>& photoChooser() const { return chooser_; }

    void webNetworkingSessionDidCompleteWithResultForRequest(const std::optional<foundation::Json>& result,
                                                             const std::string& requestName) override;
    void webNetworkingSessionDidFailWithErrorForRequest(const net::HttpResponse& error,
                                                        const std::string& requestName) override;

protected:
    struct FormField {
        std::shared_ptr<ui::TextField>* field;
        const char* placeholder;
        bool secure = false;
    };
    // The page headed `title`: the round photo bordered in `border`, then
    // `fields` one under another; `below` gets the y under the last one.
    std::shared_ptr<ui::View> makeFormPage(const std::string& title, graphics::Color border,
                                           std::initializer_list<FormField> fields, double& below);
    // The round photo view at `y`, bordered in `border`, with its control.
    void addPhotoView(ui::View& page, double y, graphics::Color border);
    // Wires the shared controls; `submit` runs on `btn`.
    void wireForm(std::function<void()> submit);
    // Sends `fields` (and the photo when changed) to `endpoint`.
    void sendForm(const std::string& endpoint, const WebNetworking::FormFields& fields, const std::string& requestName);
    // The side of the square a library photo is read at.
    virtual double photoTargetSide() const = 0;
    // Whether an accepted account also fills an absent watermark text.
    virtual bool fillsWatermark() const = 0;

private:
    std::shared_ptr<ProfilePhotoChooser> chooser_;
};

}  // namespace velta
