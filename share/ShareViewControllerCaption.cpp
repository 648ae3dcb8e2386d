// The share screen's caption, hashtag strip, info links, rating card and
// the animated gradient of its two round buttons.

#include "app/AppDelegate.h"
#include "platform/foundation/Random.h"
#include "platform/system/Application.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "share/HashTagCell.h"
#include "share/ShareColors.h"
#include "share/ShareLinks.h"
#include "share/ShareViewControllerState.h"

namespace velta {

// ---- Hashtags

void ShareViewController::reloadHashTags() {
    // Item 0 of the strip is the hashtag manager, so group g of this list is shown as item g + 1.
    // selectHashTag relies on that offset, and the strip is reloaded right after the list changes
    // so that a tapped item still matches its group.
    arrayHashTag = ShareCaption::loadGroups();
    if (collectionHashTag) collectionHashTag->reloadData();
}

// With three groups the valid items are 0 to 3: item 0 opens the manager, item 3 takes
// arrayHashTag[2], and item 4 is ignored. The upper bound is therefore inclusive.
void ShareViewController::selectHashTag(int item) {
    if (item == 0) {
        HastManagerTag();
        return;
    }
    if (item < 1 || item > static_cast<int>(arrayHashTag.size())) return;
    txtCaption->setText(ShareCaption::appendingTags(txtCaption->text(), arrayHashTag[static_cast<size_t>(item - 1)].tags));
}

void ShareViewController::HastManagerTag() {
    dismissKeyboard();
    AppDelegate::shared()->logEvent("HastManager");
    auto screen = ui::ScreenFactory::instantiate("Comman", "NewHashTagViewController");
    if (auto* nav = navigation(); screen && nav) nav->pushViewController(screen, true);
}

// Puts the credit line on the pasteboard, not the text the user typed in the caption.
void ShareViewController::copyHastTag() {
    AppDelegate::shared()->logEvent("Hashtag copied for Sharing");
    sys::Pasteboard::general().setString(ShareCaption::creditLine());
    ui::Toast::show("Text Copied to Clipboard! You can paste while sharing.");
}

// Gives an empty string both before the text view exists and when ShareCaption counts its text as
// no caption, so callers need not test for either case.
std::string ShareViewController::captionText() const {
    if (!txtCaption) return "";
    const auto& text = txtCaption->text();
    return ShareCaption::isEmptyCaption(text) ? std::string() : text;
}

// ---- Caption editing

void ShareViewController::setCaptionEditing(bool editing) {
    // Stored before the animation starts, because the completion below compares it with the value
    // it was started for.
    state_->captionEditing = editing;
    state_->previewMultiplier = editing ? 1.0 : 0.3;
    // The completion of an earlier switch to editing hid the preview. It has to be visible again
    // before its alpha is raised, or the fade would not be seen.
    if (!editing) viewPreviewContainer->setHidden(false);
    lblTitle->setText(editing ? "Caption" : "Share");
    // Both buttons are shown for the length of the cross-fade, and the completion then hides the
    // one that faded out.
    btnDismiss->setHidden(false);
    btnBack->setHidden(false);
    auto weak = weakSelf();
    ui::animateSpring(
        0.4, 0, 0.9, 0.6, ui::AnimationNone,
        [this, editing] {
            btnBack->setAlpha(editing ? 0.01 : 1);
            btnHome->setAlpha(editing ? 0.01 : 1);
            for (const auto& button : {btnGrid, btnSchedule}) {
                button->setAlpha(editing ? 0 : 1);
                button->setUserInteractionEnabled(!editing);
            }
            btnDismiss->setAlpha(editing ? 1 : 0.01);
            viewPreviewContainer->setAlpha(editing ? 0.01 : 1);
            // Laying out inside the animation block makes the frame changes move with the spring
            // instead of jumping.
            view()->setNeedsLayout();
            view()->layoutIfNeeded();
        },
        [weak, editing](bool) {
            auto self = weak.lock();
            // A switch back can come before this animation ends. The late completion then finds
            // the other state and leaves the views alone; otherwise it would hide the preview
            // after editing had already finished.
            if (!self || self->state_->captionEditing != editing) return;
            self->viewPreviewContainer->setHidden(editing);
            self->btnBack->setHidden(editing);
            self->btnDismiss->setHidden(!editing);
        });
}

void ShareViewController::textViewDidBeginEditing(ui::TextView& view) {
    if (&view != txtCaption.get()) return;
    setCaptionEditing(true);
    if (view.text() == kCaptionPlaceholder) view.setText("");
}

// An empty caption gets the placeholder back here, and textViewDidBeginEditing takes it out again,
// so the placeholder is real text in the view and has to be told apart by comparing with
// kCaptionPlaceholder.
void ShareViewController::textViewDidEndEditing(ui::TextView& view) {
    if (&view != txtCaption.get()) return;
    if (view.text().empty()) view.setText(kCaptionPlaceholder);
    setCaptionEditing(false);
}

bool ShareViewController::shouldChangeTextInRange(ui::TextView& view, graphics::TextRange, const std::string& text) {
    // Only a lone newline, as the return key sends it, ends editing. Pasted text that merely
    // contains line breaks does not match.
    if (text == "\n") {
        view.resignFirstResponder();  // ending editing restores the placeholder when empty
        return false;
    }
    if (view.text() == kCaptionPlaceholder) view.setText("");
    return !text.empty();
}

// The links in the info text carry private schemes that merely name a target: "tag1" becomes the
// hashtag address and "tag2" the account address. Other schemes are ignored, as is a tap before
// the export result is ready.
bool ShareViewController::shouldInteractWithURL(ui::TextView&, const std::string& url, graphics::TextRange) {
    if (!isResultReady()) return false;
    auto scheme = sys::Application::schemeOf(url);
    std::string address;
    if (scheme == "tag1") address = ShareLinks::instagramHashTag();
    else if (scheme == "tag2") address = ShareLinks::instagramAccount();
    else return false;
    auto& app = sys::Application::shared();
    if (app.canOpenURL(address)) app.openURL(address);
    else ui::Toast::show("Instagram not installed.");
    return false;  // the text view never opens links itself
}

// ---- Info text: "#velta" opens the product's hashtag page in Instagram,
// the account name its account page ("tag1:" and "tag2:" links).

void ShareViewController::buildInfoText(ui::View& root) {
    txtInfo = std::make_shared<ui::TextView>();
    // The top edge moves with the height of the root view: at a height of 800 it lies at 800 * 0.3
    // + 494 = 734.
    txtInfo->setFrameRule([](foundation::Size s) { return foundation::Rect{20, s.height * 0.3 + 494, s.width - 40, 44}; });
    txtInfo->setEditable(false);
    std::string tag = "#velta", account = "@" + ShareCaption::accountName();
    std::string text = "Tag " + tag + " or " + account + " on Instagram to be featured.";
    graphics::TextAttributes attributes;
    attributes.font = graphics::Font("CircularStd-Book", 12);
    attributes.color = graphics::Color::white(0.4);
    graphics::AttributedString info(text, attributes);
    // The ranges are searched in the finished sentence, so they follow the length of the account
    // name. Here "#velta" starts at 4 with length 6, and the account at 14.
    info.setLink({text.find(tag), tag.size()}, "tag1:velta");
    info.setLink({text.find(account), account.size()}, "tag2:" + ShareCaption::accountName());
    txtInfo->setAttributedText(info);
    txtInfo->setTextAlignment(graphics::TextAlignment::Center);
    txtInfo->setAccessibilityLabel("Info");
    root.addSubview(txtInfo);
}

// ---- Rating card

void ShareViewController::buildRatingCard(ui::View& root) {
    viewRating = std::make_shared<ui::View>();
    // The card hangs from the bottom edge: 62 up with a height of 48 leaves 14 points below it.
    viewRating->setFrameRule([](foundation::Size s) { return foundation::Rect{60, s.height - 62, s.width - 120, 48}; });
    viewRating->setBackgroundColor(graphics::Color::whiteColor());
    viewRating->setCornerRadius(16);
    viewRating->setShadow({graphics::Color::rgba(176 / 255.0, 199 / 255.0, 226 / 255.0), 0.9, {0, 0}, 7});
    root.addSubview(viewRating);
    state_->rating = std::make_shared<ui::StarRatingView>();
    state_->rating->setFrameRule([](foundation::Size s) { return foundation::Rect{16, 8, s.width - 32, s.height - 16}; });
    state_->rating->setMaximumValue(5);
    state_->rating->setAccessibilityLabel("Rate Velta");
    // The chosen number of stars is not read; a change of value simply opens the review page.
    state_->rating->addTarget(ui::ValueChanged, [](ui::Control&, ui::ControlEvent) {
        sys::Application::shared().openURL(ShareLinks::reviewPage());
    });
    viewRating->addSubview(state_->rating);
}

// ---- Animated gradient of the round buttons

void ShareViewController::addAnimatedGradientBackgroundToView(const std::shared_ptr<ui::View>& view) {
    // The gradient becomes a sibling of the view, so the view must already have been added to its
    // parent. Without one the call does nothing.
    auto* parent = view->superview();
    if (!parent) return;
    // Behind the view, at its frame and with its corners, so its title shows on top.
    auto gradient = std::make_shared<ui::GradientView>();
    std::weak_ptr<ui::View> weakView = view;
    // The size passed in is ignored. The rule reads the view's current frame at each layout, so
    // the gradient follows the button, and it collapses to an empty rectangle once the view is
    // gone.
    gradient->setFrameRule([weakView](foundation::Size) {
        auto shown = weakView.lock();
        return shown ? shown->frame() : foundation::Rect{};
    });
    gradient->setColors({ShareColors::colorWithHexString(ShareColors::kGradientStart.first),
                         ShareColors::colorWithHexString(ShareColors::kGradientStart.second)});
    gradient->setLocations({0, 1});
    gradient->setStartPoint({0, 0});
    gradient->setEndPoint({1, 1});
    // Copied once, unlike the frame: a corner radius set on the view later does not reach the
    // gradient.
    gradient->setCornerRadius(view->cornerRadius());
    gradient->setClipsToBounds(true);
    gradient->setUserInteractionEnabled(false);
    parent->insertSubviewBelow(gradient, view.get());
    parent->setNeedsLayout();
    state_->gradients[view.get()] = gradient;
    animateGradientLayer(gradient);
}

void ShareViewController::animateGradientLayer(const std::shared_ptr<ui::View>& view) {
    // The cast is unchecked, so callers must pass a GradientView.
    auto gradient = std::static_pointer_cast<ui::GradientView>(view);
    auto [from, to] = ShareColors::gradientPair(foundation::Random::shared().next());
    // The colour change lasts as long as the delay before the next step, so one change begins as
    // the previous one ends.
    gradient->setColors({from, to}, ShareColors::kGradientStepSeconds);
    // The cycle holds the screen and the gradient weakly: it ends with them.
    auto weak = weakSelf();
    std::weak_ptr<ui::GradientView> weakGradient = gradient;
    foundation::RunLoop::main().after(ShareColors::kGradientStepSeconds, [weak, weakGradient] {
        auto self = weak.lock();
        auto next = weakGradient.lock();
        if (self && next) self->animateGradientLayer(next);
    });
}

}  // namespace velta
