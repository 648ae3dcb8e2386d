/*
 * Shows one pack in a sheet that slides up over the presenting screen, with its texts, its preview
 * and either a download button, a progress ring or an installed label. The sheet does not
 * download: a tap is passed to the delegate, and a repeating timer reads the shared pack's
 * progress to choose which of the three to show. Position and height of the sheet are two layout
 * constants, moved by the opening and closing animations and by the drag. Closing, by button or by
 * drag, first slides the sheet away and then dismisses the navigation controller around it.
 */
#include "store/StoreDetailViewController.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/AppPictures.h"
#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewMask.h"
#include "platform/ui/Window.h"

namespace velta {

// presentFrom looks the screen up by these same two strings, so they must change together.
VELTA_REGISTER_SCREEN("Store", "StoreDetailViewController", StoreDetailViewController);

namespace {

// Seconds between two looks at the pack's progress.
constexpr double kPollInterval = 0.01;
constexpr double kOpenSeconds = 0.5, kSettleSeconds = 0.3;
// Spring values shared by opening, settling and closing.
constexpr double kDamping = 1.0, kVelocity = 0.2;
constexpr double kDismissHeight = 44;
constexpr double kDetailButtonHeight = 56, kButtonBottom = 60;
constexpr double kDetailRingSide = 64;
const graphics::Color kPink = graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0);

// False when the pack's name or type gives no folder. The error code keeps an unreadable path from
// throwing, so it counts as not installed.
bool packFolderExists(const StickerClass& pack) {
    auto folder = PackKind::packFolder(pack);
    std::error_code ec;
    return folder && std::filesystem::is_directory(*folder, ec);
}

}  // namespace

// The run loop's timer repeats until invalidated, so it must not outlast the controller.
StoreDetailViewController::~StoreDetailViewController() { stopPolling(); }

// The pack is shared, not copied: the sheet follows a download by reading progress from the same
// object the downloader writes. The delegate is held weakly, so the sheet does not keep the
// presenting screen alive. Returns null, with nothing presented, when there is no pack or the
// screen cannot be created.
std::shared_ptr<StoreDetailViewController> StoreDetailViewController::presentFrom(
    ui::ViewController& presenter, std::shared_ptr<StickerClass> pack, std::weak_ptr<StoreDetailDelegate> delegate) {
    if (!pack) return nullptr;
    auto detail = std::dynamic_pointer_cast<StoreDetailViewController>(
        ui::ScreenFactory::instantiate("Store", "StoreDetailViewController"));
    if (!detail) return nullptr;
    detail->sticker = std::move(pack);
    detail->delegate = std::move(delegate);
    auto navigation = std::make_shared<ui::NavigationController>(detail);
    // A clear background and the over-context style below leave the presenting screen visible
    // behind the sheet.
    navigation->view()->setBackgroundColor(graphics::Color::black().withAlpha(0));
    navigation->setNavigationBarHidden(true);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    // Presented without animation because viewDidAppear slides the sheet in itself.
    presenter.present(navigation, false);
    return detail;
}

// ---- Layout

void StoreDetailViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black().withAlpha(0));
    using foundation::Rect;
    using foundation::Size;

    // Both constants start from the default screen size; viewDidLoad sets them from the view's
    // real bounds.
    conViewBgTop = std::make_shared<ui::LayoutConstant>(size.height);
    conViewBgHeight = std::make_shared<ui::LayoutConstant>(size.height);
    viewBg = std::make_shared<ui::View>();
    auto top = conViewBgTop, height = conViewBgHeight;
    // The rule captures the two constants and not the controller. Their links to viewBg below let
    // a changed constant move the sheet.
    viewBg->setFrameRule([top, height](Size s) { return Rect{0, top->constant(), s.width, height->constant()}; });
    top->affects(viewBg);
    height->affects(viewBg);
    viewBg->setBackgroundColor(graphics::Color::whiteColor());
    viewBg->setClipsToBounds(true);
    root->addSubview(viewBg);

    viewDismiss = std::make_shared<ui::Button>();
    viewDismiss->setFrameRule([](Size s) { return Rect{0, 0, s.width, kDismissHeight}; });
    viewDismiss->setImage(AppPictures::named("close", foundation::Device::current().scale));
    viewDismiss->setAccessibilityValue("StoreDetailDismiss");
    viewDismiss->setAccessibilityLabel("Close");
    viewBg->addSubview(viewDismiss);

    sv = std::make_shared<ui::ScrollView>();
    // The scroll view takes the rest of the sheet under the close button; max keeps the height
    // from going negative in a very low sheet.
    sv->setFrameRule([](Size s) { return Rect{0, kDismissHeight, s.width, std::max(0.0, s.height - kDismissHeight)}; });
    viewBg->addSubview(sv);

    // Not added to the scroll view yet: placePreview does that once a picture with a usable size
    // is there.
    imageView = std::make_shared<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);

    pv = std::make_shared<ui::ProgressView>();
    pv->setFrameRule([](Size s) { return Rect{30, s.height - kButtonBottom - 4, s.width - 60, 2}; });
    pv->setHidden(true);
    viewBg->addSubview(pv);

    viewButton = std::make_shared<ui::View>();
    viewButton->setFrameRule([](Size s) {
        // In a sheet 700 high the button runs from 700 - 60 - 56 = 584 to 640, leaving 60 points
        // below it.
        return Rect{30, s.height - kButtonBottom - kDetailButtonHeight, s.width - 60, kDetailButtonHeight};
    });
    viewButton->setBackgroundColor(kPink);
    viewBg->addSubview(viewButton);

    btnDownload = std::make_shared<ui::Button>();
    btnDownload->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    btnDownload->setTitleColor(graphics::Color::whiteColor());
    viewButton->addSubview(btnDownload);

    // In the button's place once the pack is installed.
    lblInstalled = std::make_shared<ui::Label>();
    // The same frame as viewButton; manageProgress shows one of the two at a time.
    lblInstalled->setFrameRule([](Size s) {
        return Rect{30, s.height - kButtonBottom - kDetailButtonHeight, s.width - 60, kDetailButtonHeight};
    });
    lblInstalled->setText(kInstalledText);
    lblInstalled->setTextAlignment(graphics::TextAlignment::Center);
    lblInstalled->setTextColor(kPink);
    lblInstalled->setHidden(true);
    viewBg->addSubview(lblInstalled);

    circleProgressView = std::make_shared<ui::View>();
    circleProgressView->setFrameRule([](Size s) {
        // Shares the button's bottom edge but is 64 high, so in a sheet 700 high it starts at 576.
        return Rect{(s.width - kDetailRingSide) / 2, s.height - kButtonBottom - kDetailRingSide, kDetailRingSide, kDetailRingSide};
    });
    circleProgressView->setBackgroundColor(graphics::Color::whiteColor());
    circleProgressView->setHidden(true);
    viewBg->addSubview(circleProgressView);

    circleProgress = std::make_shared<ui::CircularProgressView>();
    circleProgress->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    circleProgressView->addSubview(circleProgress);
    setView(root);
}

void StoreDetailViewController::viewDidLoad() {
    // The controller owns the recognizer and the buttons, which keep these closures. A strong
    // reference in them would form a cycle and the controller would never be freed.
    std::weak_ptr<StoreDetailViewController> weak =
        std::static_pointer_cast<StoreDetailViewController>(shared_from_this());
    pan_ = std::make_shared<ui::PanGestureRecognizer>();
    pan_->addTarget([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handlePan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    pan_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(
        std::static_pointer_cast<StoreDetailViewController>(shared_from_this())));
    viewBg->addGestureRecognizer(pan_);
    viewDismiss->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->dismissClicked();
    });
    btnDownload->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->startDownload();
    });

    // The sheet is as high as the screen less the top inset and 30 points
    // and starts just below the screen.
    double sheet = view()->bounds().height() - shownTop();
    conViewBgHeight->setConstant(sheet);
    conViewBgTop->setConstant(sheet);
    // The bottom inset lets the preview scroll clear of the button. The picture ends 85 points
    // below the content size that placePreview sets, so at the end of the scroll 210 - 85 = 125
    // points remain under it, and the button's top edge is 116 above the bottom.
    sv->setContentInset({0, 0, 210, 0});

    circleProgress->startRotation = 0;
    circleProgress->progressColor = kPink;
    circleProgress->lineWidth = 6;
    circleProgress->trackColor = graphics::Color::white(0.5);
    circleProgress->trackLineWidth = 6;
    // The ring shows its value as text, which is why manageProgress gives it a value up to 100.
    circleProgress->showsText = true;
    circleProgress->textColor = graphics::Color::black();
    circleProgressView->setCornerRadius(16);
    circleProgressView->setClipsToBounds(true);
    // Gives the scroll view its real width now; viewWillAppear measures the labels and the preview
    // against it.
    view()->layoutIfNeeded();
}

// ---- Life cycle

void StoreDetailViewController::viewWillAppear(bool) {
    // Lets a sheet that was closed before be closed again after another showing.
    closing_ = false;
    view()->setBackgroundColor(graphics::Color::black().withAlpha(0));
    // Must run before loadPreview, which places the picture below the description using the height
    // measured here.
    addLabels();
    loadPreview();

    btnDownload->setTitle("FREE");
    btnDownload->setTitleFont(graphics::Font("CircularStd-Black", 24));
    lblInstalled->setFont(graphics::Font("CircularStd-Black", 20));
    btnDownload->setCornerRadius(kDetailButtonHeight / 2);
    viewButton->setCornerRadius(kDetailButtonHeight / 2);
    // The mask is made for the height set in viewDidLoad and does not follow later changes, so a
    // new sheet height needs a new mask. Only the top corners are rounded.
    auto sheet = foundation::Rect{0, 0, view()->bounds().width(), conViewBgHeight->constant()};
    viewBg->setMask(ui::ViewMask::roundedRect(sheet, 10, ui::CornerTopLeft | ui::CornerTopRight));
    // Also on a plain opening the first poll decides between button, ring and installed label, so
    // a download already under way is picked up.
    manageProgressForDownLoad();
}

void StoreDetailViewController::viewDidAppear(bool) { animateSheet(kOpenSeconds, true); }

// Nothing needs updating off screen; viewWillAppear starts the polling again.
void StoreDetailViewController::viewWillDisappear(bool) { stopPolling(); }

double StoreDetailViewController::topInset() const { return foundation::Device::current().safeAreaInsets.top; }

// The kind word, the name and the description, replacing those of an
// earlier showing.
void StoreDetailViewController::addLabels() {
    for (auto& label : addedLabels_) label->removeFromSuperview();
    addedLabels_.clear();
    // Reset before the early return, so without a pack no height of an earlier showing is left
    // over.
    descriptionHeight_ = 0;
    if (!sticker) return;
    double width = sv->bounds().width();

    auto kind = std::make_shared<ui::Label>(foundation::Rect{15, 15, width, 20});
    const auto* packKind = PackKind::forItemType(sticker->itemType);
    // A type PackKind does not know gives an empty kind line instead of a null access.
    kind->setText(foundation::uppercased(packKind ? packKind->word : ""));
    kind->setFont(graphics::Font("CircularStd-Book", 14));
    kind->setTextColor(graphics::Color::white(0.5));

    auto name = std::make_shared<ui::Label>(foundation::Rect{15, 35, width, 40});
    name->setText(foundation::capitalized(sticker->strDisplayName.value_or("")));
    name->setFont(graphics::Font("CircularStd-Black", 30));
    name->setTextColor(graphics::Color::black());

    // Created with height 0, then measured at its wrapping width and given the height its text
    // needs, so a long description pushes the preview down.
    auto description = std::make_shared<ui::Label>(foundation::Rect{15, 70, width - 30, 0});
    description->setText(sticker->strDescription.value_or(""));
    description->setNumberOfLines(0);
    description->setFont(graphics::Font("CircularStd-Book", 12));
    description->setTextColor(graphics::Color::white(0.33));
    auto fits = description->sizeThatFits({width - 30, 10000});
    description->setFrame({15, 70, width - 30, fits.height});
    descriptionHeight_ = fits.height;

    for (auto& label : {kind, name, description}) {
        sv->addSubview(label);
        addedLabels_.push_back(label);
    }
}

// The preview comes through the picture cache (which caps its size); an
// animated GIF plays, other pictures show "TavorinThumb" until they arrive.
void StoreDetailViewController::loadPreview() {
    // Detached first, so the picture of an earlier showing is not seen while the new one loads, or
    // when the pack has no preview at all.
    imageView->removeFromSuperview();
    if (!sticker || !sticker->strThumbImageUrl) return;
    auto url = foundation::percentEncodeQuery(*sticker->strThumbImageUrl);
    bool gif = sticker->strIsGif.value_or("") == "1";
    graphics::ImagePtr placeholder =
        gif ? nullptr : AppPictures::named("TavorinThumb", foundation::Device::current().scale);
    // Passing the placeholder to the load is not enough, since the view has no frame or superview
    // until placePreview has run.
    if (placeholder) placePreview(placeholder);
    std::weak_ptr<StoreDetailViewController> weak =
        std::static_pointer_cast<StoreDetailViewController>(shared_from_this());
    imageView->setImageWithURL(url, placeholder, [weak](const graphics::ImagePtr& image, const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        // After a failed load the placeholder, if there was one, stays in view.
        if (!image) {
            foundation::logf("Preview not loaded: %s", error.c_str());
            return;
        }
        self->placePreview(image);
    });
}

// Used for the placeholder and again for the loaded picture, so the frame and content size follow
// whichever is shown.
void StoreDetailViewController::placePreview(const graphics::ImagePtr& image) {
    auto size = image->size();
    // A zero width would divide by zero below.
    if (size.width <= 0 || size.height <= 0) return;
    double width = sv->bounds().width();
    // Fills the width and keeps the proportions: a 600 by 400 picture in a width of 390 becomes
    // 260 high. With a description 40 high it starts at y = 125.
    double height = width * size.height / size.width;
    imageView->setImage(image);
    imageView->setFrame({0, descriptionHeight_ + 85, width, height});
    if (!imageView->superview()) sv->addSubview(imageView);
    sv->setContentSize({width, height + descriptionHeight_});
}

// ---- Actions

void StoreDetailViewController::startDownload() {
    // The delegate goes first because the polling relies on its effect. If progress is still 0 at
    // the first tick, manageProgress stops the timer and puts the button back, so a download must
    // set it above 0 at once to be followed.
    if (auto d = delegate.lock()) d->storeDetailDownloadClick(true);
    manageProgressForDownLoad();
}

// Shows only the ring until the first tick, which then picks the right view.
void StoreDetailViewController::manageProgressForDownLoad() {
    pv->setHidden(true);
    viewButton->setHidden(true);
    lblInstalled->setHidden(true);
    circleProgressView->setHidden(false);
    // Ends a timer from an earlier call, so that one at most is running.
    stopPolling();
    std::weak_ptr<StoreDetailViewController> weak =
        std::static_pointer_cast<StoreDetailViewController>(shared_from_this());
    timer_ = foundation::RunLoop::main().schedule(kPollInterval, true, [weak](foundation::Timer& timer) {
        auto self = weak.lock();
        if (!self) {
            // The closure holds the controller weakly, so the timer can fire after it is gone and
            // then ends itself.
            timer.invalidate();
            return;
        }
        self->manageProgress();
    });
}

// Runs on each tick. A progress strictly between 0 and 1 keeps the polling going; any other value
// ends it and settles on button or label.
void StoreDetailViewController::manageProgress() {
    float p = sticker ? sticker->progress : 0;
    if (p > 0 && p < 1) {
        pv->setProgress(p);
        // The ring counts to 100 while progress counts to 1: 0.25 is shown as 25.
        circleProgress->setValue(p * 100);
        circleProgressView->setHidden(false);
        viewButton->setHidden(true);
        return;
    }
    stopPolling();
    circleProgressView->setHidden(true);
    // A pack read from the catalogue starts at progress 0 even when it was installed earlier, so
    // the folder on disk is checked as well.
    bool installed = p >= 1 || (sticker && packFolderExists(*sticker));
    viewButton->setHidden(installed);
    lblInstalled->setHidden(!installed);
}

void StoreDetailViewController::stopPolling() {
    if (timer_) timer_->invalidate();
    // The timer is dropped after being invalidated, so calling this again does nothing.
    timer_.reset();
}

void StoreDetailViewController::dismissClicked() { closeSheet(kOpenSeconds); }

// ---- Dragging

void StoreDetailViewController::handlePan(ui::PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case ui::GestureState::Began:
            // The translation read below counts from the start of the drag, so the sheet's
            // starting position is kept to add it to.
            initialConViewBgTop_ = conViewBgTop->constant();
            break;
        case ui::GestureState::Changed: {
            // Measured in the sheet's parent, which stays put while the sheet itself moves.
            auto* reference = pan.view() ? pan.view()->superview() : nullptr;
            // An upward drag stops at the open position.
            double top = std::max(initialConViewBgTop_ + pan.translationIn(reference).y, shownTop());
            conViewBgTop->setConstant(top);
            // The dimming fades as the sheet goes down: with a sheet 720 high, top 360 gives (1 -
            // 0.5) x 0.5 = 0.25, and top 720 gives 0.
            double alpha = (1 - top / conViewBgHeight->constant()) * 0.5;
            foundation::logf("%f", alpha);
            view()->setBackgroundColor(graphics::Color::black().withAlpha(alpha));
            view()->layoutIfNeeded();
            break;
        }
        case ui::GestureState::Ended:
        case ui::GestureState::Cancelled:
        case ui::GestureState::Failed:
            // Position alone decides, not the speed of the drag: with a height of 720 a top of 359
            // slides back open and 360 closes. Cancelled and failed drags settle the same way, so
            // the sheet does not stay halfway.
            if (conViewBgTop->constant() < conViewBgHeight->constant() / 2) animateSheet(kSettleSeconds, true);
            else closeSheet(kSettleSeconds);
            break;
        default:
            break;
    }
}

// Keeps the drag off the close button, so touches there go to the button alone. The point is
// converted to the button's own coordinates before the test.
bool StoreDetailViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto point = touch.locationIn(viewDismiss.get());
    return !viewDismiss->pointInside(point);
}

// ---- Opening and closing

void StoreDetailViewController::animateSheet(double duration, bool open, std::function<void()> completion) {
    // The height was set to the view's height less shownTop, so adding shownTop again gives the
    // lower edge of the screen: 720 + 80 = 800.
    double top = open ? shownTop() : conViewBgHeight->constant() + shownTop();
    double alpha = open ? 0.5 : 0;
    auto root = view();
    auto constant = conViewBgTop;
    ui::animateSpring(
        duration, 0, kDamping, kVelocity, ui::AnimationNone,
        [root, constant, top, alpha] {
            constant->setConstant(top);
            root->setBackgroundColor(graphics::Color::black().withAlpha(alpha));
            root->layoutIfNeeded();
        },
        [completion](bool) {
            // The finished flag is ignored, so the completion also runs after an interrupted
            // animation and a closing sheet is still dismissed.
            if (completion) completion();
        });
}

void StoreDetailViewController::closeSheet(double duration) {
    // A second tap, or a drag released while the sheet is already closing, must not start another
    // dismissal.
    if (closing_) return;
    closing_ = true;
    stopPolling();
    std::weak_ptr<StoreDetailViewController> weak =
        std::static_pointer_cast<StoreDetailViewController>(shared_from_this());
    animateSheet(duration, false, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // presentFrom presents the navigation controller, so that is what has to go; without one
        // the controller dismisses itself. No animation, as the sheet has already slid away.
        if (auto* nav = self->navigationController()) nav->dismiss(false);
        else self->dismiss(false);
    });
}

}  // namespace velta
