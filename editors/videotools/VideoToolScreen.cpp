/*
 * Supplies the common frame of the single-purpose video tools: title bar, movie preview, watermark
 * panel, export hand-off and leaving. A tool calls buildToolScreen from its loadView and then adds
 * its own controls. The bar's buttons lead to the virtual backClicked and saveClicked; a tool's
 * Save gets a prepared screen from shareScreenFor, adds its own values and passes it to
 * pushShareScreen. The preview is paused when the screen disappears and torn down when leave pops
 * it.
 */
#include "editors/videotools/VideoToolScreen.h"

#include "app/AppDelegate.h"
#include "kit/BottomAlertViewController.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// The title doubles as the accessibility label. The parent receives the button here, so callers
// just keep the pointer.
ui::ButtonPtr barButton(ui::View& parent, Rect frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    button->setTitleColor(Color::whiteColor());
    parent.addSubview(button);
    return button;
}

}  // namespace

std::shared_ptr<VideoToolScreen> VideoToolScreen::toolSelf() {
    // Needs the screen to be owned by a shared_ptr already, so it cannot be used in a constructor.
    return std::static_pointer_cast<VideoToolScreen>(shared_from_this());
}

void VideoToolScreen::buildToolScreen(const std::string& title, double previewBottom) {
    auto screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    double top = foundation::Device::current().safeAreaInsets.top;
    btnBack = barButton(*root, {8, top, 60, 44}, "Back");
    btnSave = barButton(*root, {screen.width - 68, top, 60, 44}, "Save");
    btnWatermark = barButton(*root, {screen.width - 168, top, 96, 44}, "Watermark");
    // On a screen 400 points wide the title spans 72 to 232, between Back, which ends at 68, and
    // Watermark, which starts at 232.
    lblTitle = std::make_shared<ui::Label>(Rect{72, top, screen.width - 240, 44});
    lblTitle->setText(title);
    lblTitle->setTextColor(Color::whiteColor());
    lblTitle->setFont(graphics::Font("CircularStd-Book", 19));
    root->addSubview(lblTitle);
    preview = VideoTrimPreview::create();
    double previewTop = top + 52;
    // With a top inset of 50 and previewBottom 400, the picture starts at 102, is 298 high, and
    // the strip begins at 408.
    preview->build(*root, {8, previewTop, screen.width - 16, previewBottom - previewTop}, previewBottom + 8);
    // The movie is handed to the preview here, so mainURL has to be set before the view loads. An
    // empty path leaves the preview without a source.
    if (!mainURL.empty()) preview->setSource(mainURL);
    // The screen owns these buttons; weak pointers in their handlers avoid an ownership cycle.
    std::weak_ptr<VideoToolScreen> weak = toolSelf();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->backClicked();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveClicked();
    });
    btnWatermark->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->watermarkClick();
    });
    // The panel has to exist before the set-up, and watermarkStyle must have its final values by
    // now.
    buildWatermarkPanel(*root);
    // Set up once here, as the screen loads, unless every appearance does.
    if (!watermarkStyle.setupOnEveryAppearance) viewWatermarkSetup();
}

// Before every appearance the status bar fades out.
void VideoToolScreen::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    sys::Application::shared().setStatusBarHidden(true, true);
}

void VideoToolScreen::viewDidAppear(bool) {
    // Tests the same flag as buildToolScreen with the opposite sense, so the set-up runs in one
    // place or the other.
    if (watermarkStyle.setupOnEveryAppearance) viewWatermarkSetup();
}

// Pauses without tearing down, because the screen also disappears beneath the share screen and is
// used again on return.
void VideoToolScreen::viewWillDisappear(bool) { preview->pauseVideo(); }

std::shared_ptr<ShareViewController> VideoToolScreen::shareScreenFor(const std::string& toolType) {
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    // Covers both a screen that could not be made and one of another type. Callers must check for
    // nullptr before they add their own values.
    if (!share) {
        ui::Toast::show("The share screen is not available.");
        return nullptr;
    }
    share->isTool = true;
    share->toolType = toolType;
    share->videoUrl = mainURL;
    // The watermark's place is relative to the picture of the movie.
    share->videoDisplaySize = preview->getVideoRectFromUrl(mainURL).size;
    share->watermarkImage = watermarkImage;
    share->watermarkFrame = watermarkFrameInVideo();
    return share;
}

void VideoToolScreen::pushShareScreen(const std::shared_ptr<ShareViewController>& share) {
    if (share)
        if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

void VideoToolScreen::leave(bool ask) {
    std::weak_ptr<VideoToolScreen> weak = toolSelf();
    // Holds the screen weakly because the alert's "Yes" action keeps a copy; if the screen is gone
    // by then, nothing happens.
    auto pop = [weak] {
        auto me = weak.lock();
        if (!me) return;
        // The preview is torn down while the screen is still on the stack, before the pop can
        // release it.
        me->preview->tearDown();
        if (auto* nav = me->navigationController()) nav->popViewController(true);
    };
    if (!ask) return pop();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [pop](const std::string&) { pop(); };
    auto no = std::make_shared<BottomAction>();
    // "No" gets no block, so choosing it leaves the screen and its preview as they are.
    no->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({yes, no}, kLeaveQuestion, std::nullopt, toolSelf());
}

}  // namespace velta
