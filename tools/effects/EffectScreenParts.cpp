/*
 * Small helpers that hold no state of their own: callers pass in the screen, picture or action,
 * and the navigation stack is reached through the screen.
 */
#include "tools/effects/EffectScreenParts.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/BottomAction.h"
#include "kit/BottomAlertViewController.h"
#include "kit/PageBar.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "share/ShareViewController.h"

namespace velta {

ui::ButtonPtr EffectScreenParts::titleButton(const std::string& title, foundation::Rect frame,
                                             std::function<void()> action) {
    auto button = makeBarTitleButton(title, frame);
    // The button owns the action; an empty one makes a tap do nothing.
    button->addTarget(ui::TouchUpInside, [action = std::move(action)](ui::Control&, ui::ControlEvent) {
        if (action) action();
    });
    return button;
}

bool EffectScreenParts::pushShare(ui::ViewController& from, const graphics::ImagePtr& picture) {
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    auto* nav = from.navigationController();
    if (!share || !nav || !picture) {
        foundation::logLine(std::string(from.className()) + ": the share screen is not available");
        return false;
    }
    // Filled in before the push, so the share screen already has its picture when it appears.
    share->videoThumbImage = picture;
    share->isImage = true;
    nav->pushViewController(share, true);
    return true;
}

void EffectScreenParts::confirmLeaving(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;
    // The sheet's action must not keep the screen alive; if the screen is gone or has no
    // navigation stack, "Yes" does nothing.
    std::weak_ptr<ui::ViewController> weak = screen;
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [weak](const std::string&) {
        if (auto me = weak.lock())
            if (auto* nav = me->navigationController()) nav->popViewController(true);
    };
    auto no = std::make_shared<BottomAction>();
    // Gets no block, so choosing it leaves the screen as it is.
    no->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({yes, no}, std::string(kLeaveQuestion), std::nullopt, screen);
}

double EffectScreenParts::qualityScale(foundation::Size size) {
    const double longSide = std::max(size.width, size.height);
    if (!(longSide > 0)) return 1;
    int64_t quality = AppDelegate::shared()->imageQuality();
    if (quality < 1 || quality > 3) quality = 2;
    // For 2000 x 1000 at quality 2 this is 2048 / 2000 = 1.024, which renders 2048 x 1024. Small
    // sizes are scaled up in the same way.
    return double(quality) * 1024 / longSide;
}

}  // namespace velta
