/*
 * Holds the user at a gate until the photo library may be read, then runs the migrations and leads
 * on to the next screen. Access can turn out to be granted in three ways: it already was when the
 * screen appeared, the request is answered with yes, or the app returns to the foreground after a
 * change in the settings. All three end in manageApplicationIfNeededAndDismiss, and movingOn_
 * makes sure that just one of them schedules the move. Until then the screen shows either the
 * settings button or the processing label with its spinner.
 */
#include "app/PhotoAccessViewController.h"

#include "app/AppDelegate.h"
#include "app/AppMigrations.h"
#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Authorization.h"
#include "platform/system/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Main", "PhotoAccessViewController", PhotoAccessViewController);

namespace {

constexpr const char* kSettingsText =
    "Open Settings\n\nAccess to photos is needed to provide the main feature of application.";

// Asks for the status afresh on each call, since the user can change it in the settings while this
// screen is open.
bool authorised() { return photos::Authorization::status() == photos::AuthorizationStatus::Authorized; }

}  // namespace

void PhotoAccessViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());

    double logoSide = 140;
    imgLogo = std::make_shared<ui::ImageView>(
        foundation::Rect{(size.width - logoSide) / 2, size.height * 0.22, logoSide, logoSide});
    imgLogo->setImage(AppPictures::named("logo", {logoSide, logoSide}, foundation::Device::current().scale));
    root->addSubview(imgLogo);

    // The button shares its area with the label and spinner below. At a height of 800 it spans 440
    // to 590, the label starts at 464 and the spinner is centred at 554, so showProcessing must
    // show one group and hide the other.
    btn = std::make_shared<ui::Button>(foundation::Rect{30, size.height * 0.55, size.width - 60, 150});
    root->addSubview(btn);

    lblProcessing = std::make_shared<ui::Label>(foundation::Rect{20, size.height * 0.58, size.width - 40, 50});
    root->addSubview(lblProcessing);

    activity = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    activity->setCenter({size.width / 2, size.height * 0.58 + 90});
    activity->color = graphics::Color::whiteColor();
    root->addSubview(activity);
    setView(root);
}

void PhotoAccessViewController::viewDidLoad() {
    lblProcessing->setText("Processing");
    lblProcessing->setFont(graphics::Font("CircularStd-Book", 32));
    lblProcessing->setTextColor(graphics::Color::whiteColor());
    lblProcessing->setTextAlignment(graphics::TextAlignment::Center);

    graphics::ParagraphStyle centred;
    centred.alignment = graphics::TextAlignment::Center;
    graphics::AttributedString title(
        kSettingsText, graphics::TextAttributes(graphics::Font("CircularStd-Book", 16), graphics::Color::white(0.67)),
        centred);
    // Restyles the first 13 characters as a heading. The literal has to match the start of
    // kSettingsText, or the large font ends at the wrong place.
    title.setAttributes({0, std::string("Open Settings").size()},
                        graphics::TextAttributes(graphics::Font("CircularStd-Bold", 32), graphics::Color::whiteColor()));
    btn->setAttributedTitle(title);
    btn->setTitleNumberOfLines(0);
    btn->setTitleTextAlignment(graphics::TextAlignment::Center);
    std::weak_ptr<PhotoAccessViewController> weak =
        std::static_pointer_cast<PhotoAccessViewController>(shared_from_this());
    btn->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->Settings();
    });

    imgLogo->setCornerRadius(36);
    imgLogo->setClipsToBounds(true);

    // Everything but the logo stays hidden until viewDidAppear knows the access status, so neither
    // state flashes up by mistake.
    btn->setHidden(true);
    lblProcessing->setHidden(true);
    activity->setHidden(true);
}

void PhotoAccessViewController::viewWillAppear(bool) {
    std::weak_ptr<PhotoAccessViewController> weak =
        std::static_pointer_cast<PhotoAccessViewController>(shared_from_this());
    // The screen listens just while it is on show: the token is kept so that viewWillDisappear can
    // end the observation. The weak pointer keeps the notification centre from holding the screen.
    foregroundObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::notifications::kApplicationWillEnterForeground, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->appDidBecomeActive();
        });
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::LightContent, true);
}

void PhotoAccessViewController::viewWillDisappear(bool) {
    foregroundObserver_.remove();
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::LightContent, true);
}

void PhotoAccessViewController::viewDidAppear(bool) {
    if (authorised()) {
        showProcessing(true);
        manageApplicationIfNeededAndDismiss();
        return;
    }
    // The settings button is put up before the question is asked. A refusal therefore needs no
    // work in the callback, which simply returns and leaves the button there.
    showProcessing(false);
    std::weak_ptr<PhotoAccessViewController> weak =
        std::static_pointer_cast<PhotoAccessViewController>(shared_from_this());
    photos::Authorization::requestAuthorization([weak](photos::AuthorizationStatus status) {
        if (status != photos::AuthorizationStatus::Authorized) return;
        // The answer comes on the library's queue; the migrations change the
        // defaults, Documents and the catalogue, so they run on the main one.
        foundation::dispatchMain([weak] {
            if (auto self = weak.lock()) self->manageApplicationIfNeededAndDismiss();
        });
    });
}

void PhotoAccessViewController::Settings() { sys::Application::shared().openSettingsPage(); }

// Runs when the app comes back to the foreground, typically from the settings page opened by
// Settings. If access is still refused, the button stays as it is.
void PhotoAccessViewController::appDidBecomeActive() {
    if (!authorised()) return;
    showProcessing(true);
    manageApplicationIfNeededAndDismiss();
}

// Swaps the two groups that share the middle of the screen, and runs the spinner only while it can
// be seen.
void PhotoAccessViewController::showProcessing(bool processing) {
    btn->setHidden(processing);
    lblProcessing->setHidden(!processing);
    activity->setHidden(!processing);
    if (processing) activity->startAnimating();
    else activity->stopAnimating();
}

void PhotoAccessViewController::manageApplicationIfNeededAndDismiss() {
    // The migrations have to come first, because checkConditionAndDismiss refuses to move on while
    // one is still pending.
    AppMigrations::runPending();
    checkConditionAndDismiss();
}

void PhotoAccessViewController::checkConditionAndDismiss() {
    // A second grant (the foreground check racing the request's answer)
    // must not move on twice.
    if (AppMigrations::anyPending() || movingOn_) return;
    // Set before the delay starts, so a second call within the 0.5 s already finds it. It isn't
    // cleared again: one instance moves on once.
    movingOn_ = true;
    std::weak_ptr<PhotoAccessViewController> weak =
        std::static_pointer_cast<PhotoAccessViewController>(shared_from_this());
    foundation::RunLoop::main().after(kMoveOnDelay, [weak] {
        if (auto self = weak.lock()) self->moveOn();
    });
}

void PhotoAccessViewController::moveOn() {
    if (!navigationController()) return;
    auto navigation = std::static_pointer_cast<ui::NavigationController>(navigationController()->shared_from_this());
    // The flag reads the other way round from its name: false, which is also what a missing key
    // gives, leads to onboarding, and true leads to home.
    if (!foundation::UserDefaults::standard().boolForKey("isFirstTime")) {
        if (auto onboarding = ui::ScreenFactory::instantiate("Main", "OnboardingViewController"))
            navigation->pushViewController(onboarding, true);
        return;
    }
    auto app = AppDelegate::shared();
    app->tabBarController = ui::ScreenFactory::instantiate("Home", "HomeSelectionViewController");
    auto home = app->tabBarController;
    if (!home) return;
    std::weak_ptr<ui::NavigationController> weakNavigation = navigation;
    // The stack is reduced to home after the animated push is over, so the gate remains in place
    // during the transition and can't be returned to afterwards.
    navigation->pushViewController(home, true, [weakNavigation, home] {
        if (auto stack = weakNavigation.lock()) stack->setViewControllers({home}, false);
    });
}

}  // namespace velta
