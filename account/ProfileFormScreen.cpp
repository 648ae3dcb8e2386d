/*
 * Builds the photo-and-fields form, lets the chooser replace the photo and uploads everything as
 * one request. A finished crop sets the picture and the changed flag together, and sendForm reads
 * both to decide whether a photo part goes along. The busy state begins just before the upload and
 * ends in whichever of the two answers arrives. The page has to be built before wireForm, which
 * attaches to the photo button.
 */
#include "account/ProfileFormScreen.h"

#include "account/AccountAnswer.h"
#include "model/BackEndRequest.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

constexpr double kPhotoSide = 110, kBorderWidth = 5, kFullQuality = 1.0;
constexpr double kPhotoTop = 150, kFieldsTop = 280, kFieldStep = 56;

}  // namespace

std::shared_ptr<ui::View> ProfileFormScreen::makeFormPage(const std::string& title, graphics::Color border,
                                                          std::initializer_list<FormField> fields, double& below) {
    auto page = makePage(title);
    addPhotoView(*page, kPhotoTop, border);
    // The first field sits at 280 and each one moves `below` down by 56, so three fields stand at
    // 280, 336 and 392 and the caller gets 448.
    below = kFieldsTop;
    for (const auto& row : fields) {
        *row.field = addField(*page, below, row.placeholder, row.secure);
        below += kFieldStep;
    }
    return page;
}

void ProfileFormScreen::addPhotoView(ui::View& page, double y, graphics::Color border) {
    foundation::Rect frame{(page.bounds().width() - kPhotoSide) / 2, y, kPhotoSide, kPhotoSide};
    imgProfilePicture = std::make_shared<ui::ImageView>(frame);
    imgProfilePicture->setCornerRadius(kPhotoSide / 2);
    imgProfilePicture->setClipsToBounds(true);
    imgProfilePicture->setBorderWidth(kBorderWidth);
    imgProfilePicture->setBorderColor(border);
    imgProfilePicture->setContentMode(ui::ContentMode::ScaleAspectFill);
    page.addSubview(imgProfilePicture);
    // The button shares the picture's frame and is added after it, so it lies on top and takes the
    // taps.
    btnPhoto = std::make_shared<ui::Button>(frame);
    btnPhoto->setAccessibilityLabel("Add Photo");
    page.addSubview(btnPhoto);
}

void ProfileFormScreen::wireForm(std::function<void()> submit) {
    wireCommon(std::move(submit));
    // The screen owns the chooser, so the callbacks hold the screen weakly; a strong pointer here
    // would keep both alive for good.
    std::weak_ptr<ProfileFormScreen> weak = std::static_pointer_cast<ProfileFormScreen>(shared_from_this());
    chooser_ = ProfilePhotoChooser::create(
        weak, [weak] { auto s = weak.lock(); return s ? s->photoTargetSide() : 500.0; },
        [weak](const graphics::ImagePtr& square) {
            if (auto s = weak.lock()) s->photoCropped(square);
        });
    btnPhoto->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->addPhoto();
    });
}

void ProfileFormScreen::addPhoto() { chooser_->open(); }

void ProfileFormScreen::photoCropped(const graphics::ImagePtr& square) {
    if (!square) return;
    imgProfilePicture->setImage(square);
    isProfilePictureChanged = true;
}

void ProfileFormScreen::sendForm(const std::string& endpoint, const WebNetworking::FormFields& fields,
                                 const std::string& requestName) {
    std::optional<std::string> photo;
    if (isProfilePictureChanged && imgProfilePicture->image()) {
        auto jpeg = graphics::ImageCodec::encodeJPEG(*imgProfilePicture->image(), kFullQuality);
        // Encoding comes before setBusy, so leaving here sends nothing and the form is not left
        // busy.
        if (!jpeg) {
            ui::Toast::show("The photo could not be prepared.");
            return;
        }
        photo = std::string(jpeg.bytes.begin(), jpeg.bytes.end());
    }
    setBusy(true);
    // The cast first goes down to this class because the screen's base and the delegate interface
    // are unrelated types.
    std::weak_ptr<WebNetworkingDelegate> delegate =
        std::static_pointer_cast<WebNetworkingDelegate>(std::static_pointer_cast<ProfileFormScreen>(shared_from_this()));
    WebNetworking::create()->uploadImageWithUrl(BackEndRequest::address(endpoint), fields, photo, kPhotoPart, delegate,
                                                requestName);
}

void ProfileFormScreen::webNetworkingSessionDidCompleteWithResultForRequest(
    const std::optional<foundation::Json>& result, const std::string&) {
    if (auto user = AccountAnswer::accountOf(result)) {
        // The stack returns to its root only when keepOrSay reports success; otherwise the form
        // stays up. In every branch the busy state ends below.
        if (AccountAnswer::keepOrSay(user, fillsWatermark())) returnToRoot();
    } else {
        ui::Toast::show(AccountAnswer::message(result));
    }
    setBusy(false);
}

void ProfileFormScreen::webNetworkingSessionDidFailWithErrorForRequest(const net::HttpResponse& error,
                                                                       const std::string&) {
    ui::Toast::show(error.errorText);
    setBusy(false);
}

}  // namespace velta
