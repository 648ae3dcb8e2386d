/*
 * Runs a form with a reference photo, instructions and an order button. Its layout hangs on
 * conImageTop: the photo's frame rule reads that value, and moveImage changes it in an animation
 * when the instructions field gains or loses focus. Photos come from the media picker, which has
 * this screen as its delegate, and each of its answers ends by closing the picker. The
 * instructions field holds its placeholder as real text, so the editing callbacks take it out and
 * put it back.
 */
#include "account/OrderRequirementViewController.h"

#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "OrderRequirementViewController", OrderRequirementViewController);

namespace {
// Shared by the photo's first frame, its frame rule and the offsets of the views below, so that
// they stay in agreement.
constexpr double kImageHeight = 260;
}

// Callbacks take this weak form, so that buttons and running animations do not keep the screen
// alive. It needs a shared_ptr owner, so it cannot be used during construction.
std::weak_ptr<OrderRequirementViewController> OrderRequirementViewController::weakSelf() {
    return std::static_pointer_cast<OrderRequirementViewController>(shared_from_this());
}

// ---- Layout and life cycle

void OrderRequirementViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();
    auto content = std::make_shared<ui::View>();
    fillBelow(*root, content, top + 44);
    imgView = std::make_shared<ui::ImageView>(foundation::Rect{20, kImageTop, size.width - 40, kImageHeight});
    imgView->setBackgroundColor(graphics::Color::white(0.93));
    imgView->setAccessibilityLabel("Reference Photo");
    // The rule captures the constraint itself rather than the screen, so the photo's view holds no
    // reference back to its controller.
    auto imageTop = conImageTop;
    imgView->setFrameRule([imageTop](foundation::Size s) {
        return foundation::Rect{20, imageTop->constant(), s.width - 40, kImageHeight};
    });
    // Ties the photo to the constraint; together with the rule above, a new constant becomes a new
    // frame at the next layout.
    conImageTop->affects(imgView);
    content->addSubview(imgView);
    // Offsets count from the photo's lower edge: the button takes 8 to 48, the field 56 to 216,
    // and the order button starts at 232. They use the resting position kImageTop and have no
    // frame rule here, so changing conImageTop moves the photo and not these views.
    btnSelect = std::make_shared<ui::Button>(foundation::Rect{20, kImageTop + kImageHeight + 8, 160, 40});
    btnSelect->setTitle("Select Photo");
    tv = std::make_shared<ui::TextView>(foundation::Rect{20, kImageTop + kImageHeight + 56, size.width - 40, 160});
    tv->setBackgroundColor(graphics::Color::white(0.96));
    tv->setAccessibilityLabel("Instructions");
    btnOrder = std::make_shared<ui::Button>(foundation::Rect{20, kImageTop + kImageHeight + 232, size.width - 40, 50});
    btnOrder->setTitle("Place Order");
    for (const auto& v : std::vector<ui::ViewPtr>{btnSelect, tv, btnOrder}) content->addSubview(v);
    btnBack = addTextBackButton(*root, {8, top, 60, 44});
    for (const auto& button : {btnSelect, btnOrder}) button->setTitleColor(graphics::Color::black());
    setView(root);
}

void OrderRequirementViewController::viewDidLoad() {
    auto weak = weakSelf();
    tv->setText(kPlaceholder);
    tv->setDelegate(weak);
    // Stores a member function pointer and calls it only if the screen still exists. The locked
    // pointer keeps the screen alive for the whole action, also when backClicked pops it.
    auto bind = [weak](const std::shared_ptr<ui::Button>& button, void (OrderRequirementViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        });
    };
    bind(btnBack, &OrderRequirementViewController::backClicked);
    bind(btnSelect, &OrderRequirementViewController::selectImage);
    bind(btnOrder, &OrderRequirementViewController::placeOrder);
}

void OrderRequirementViewController::viewWillAppear(bool) { sys::Application::shared().setStatusBarHidden(false, true); }

// ---- Actions

void OrderRequirementViewController::backClicked() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void OrderRequirementViewController::selectImage() {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The picker sits inside a navigation controller and has to be set up before that is
    // presented. If either is missing, the method ends without showing anything.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) return;
    picker->mediaType = 1;
    // The screen is the delegate itself, so the picker's answers arrive in the imageSelection
    // methods below.
    picker->setDeletage(std::static_pointer_cast<OrderRequirementViewController>(shared_from_this()));
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    // Prefers the navigation controller as presenter and falls back to this screen when it stands
    // alone.
    ui::ViewController* presenter = navigationController();
    if (!presenter) presenter = this;
    presenter->present(navigation, true);
}

void OrderRequirementViewController::fetchImageAndSetFromAsset(const photos::AssetPtr& asset) {
    if (!asset) return;
    // The view changes only when a picture was obtained; otherwise the former one stays.
    if (auto picture = PickedPhoto::maximumSized(*asset)) imgView->setImage(picture);
}

// ---- Picker answers

void OrderRequirementViewController::imageSelectionDidFinishWithImage(const PickedMedia& media,
                                                                      const Picker& controller) {
    // An answer without a library item changes nothing on the form, but the picker is closed all
    // the same.
    if (auto asset = pickedAsset(media)) {
        if (asset->isImage()) fetchImageAndSetFromAsset(asset);
        else if (asset->isVideo()) fetchVideoAndSetFromAsset(asset);
    }
    imageSelectionDidCancelByController(controller);
}

void OrderRequirementViewController::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image,
                                                                        const Picker& controller) {
    // Takes a bare image that has no library item behind it; a null one leaves the current photo
    // in place.
    if (image) imgView->setImage(image);
    imageSelectionDidCancelByController(controller);
}

// The common exit for each kind of answer, not just for a cancel. A picker inside a navigation
// controller is dismissed through it, since that is what selectImage presented; one without it
// dismisses itself.
void OrderRequirementViewController::imageSelectionDidCancelByController(const Picker& controller) {
    if (!controller) return;
    if (auto* navigation = controller->navigationController()) navigation->dismiss(true);
    else controller->dismiss(true);
}

// ---- Instructions field

void OrderRequirementViewController::moveImage(double top, std::function<void()> then) {
    // The constant is changed first, and the layout pass inside the animation block then moves the
    // frame, which is what makes the move glide. Without that pass the new position would come
    // with some later layout, outside the animation.
    conImageTop->setConstant(top);
    auto weak = weakSelf();
    ui::animate(
        kMove,
        [weak] {
            if (auto s = weak.lock()) s->view()->layoutIfNeeded();
        },
        [then = std::move(then)](bool) {
            // Runs whether or not the animation finished, since the flag is ignored; callers may
            // leave `then` empty.
            if (then) then();
        });
}

void OrderRequirementViewController::textViewDidBeginEditing(ui::TextView& textView) {
    // Clears the placeholder before the first key, then moves the photo to its editing position.
    if (textView.text() == kPlaceholder) textView.setText("");
    moveImage(kImageTopEditing);
}

void OrderRequirementViewController::textViewDidEndEditing(ui::TextView&) {
    auto weak = weakSelf();
    // The placeholder returns only after the photo has moved back. The text is read at that moment
    // and not when editing ended, so words entered meanwhile are kept.
    moveImage(kImageTop, [weak] {
        auto s = weak.lock();
        if (s && s->tv->text().empty()) s->tv->setText(kPlaceholder);
    });
}

bool OrderRequirementViewController::shouldChangeTextInRange(ui::TextView& textView, graphics::TextRange,
                                                             const std::string& text) {
    // Return ends the editing instead of adding a line. An empty field gets its placeholder at
    // once here, so the later check after the move finds text and does nothing.
    if (text == "\n") {
        if (textView.text().empty()) textView.setText(kPlaceholder);
        textView.resignFirstResponder();
        return false;
    }
    if (textView.text() == kPlaceholder) {
        textView.setText("");
        return !text.empty();
    }
    return true;
}

}  // namespace velta
