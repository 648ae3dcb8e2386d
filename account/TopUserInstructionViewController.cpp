/*
 * Slides a sheet with the leaderboard's rules up over a dimmed backdrop and lets the user drag or
 * close it. The sheet starts below the bottom edge, viewDidAppear springs it to openTop, and a
 * long enough drag or the close button springs it out again before the screen is dismissed.
 * Opening, dragging and closing all go through placeSheet, which records the top in conViewBgTop
 * so that a later layout pass puts the sheet back in the same place.
 */
#include "account/TopUserInstructionViewController.h"

#include <algorithm>

#include "account/SocialLinks.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "TopUserInstructionViewController", TopUserInstructionViewController);

namespace {

constexpr double kOpenSpring = 0.5, kDragSpring = 0.3, kTopUserDamping = 1.0, kTopUserVelocity = 0.2;

}  // namespace

std::weak_ptr<TopUserInstructionViewController> TopUserInstructionViewController::weakSelf() {
    return std::static_pointer_cast<TopUserInstructionViewController>(shared_from_this());
}

// ---- Geometry and text

double TopUserInstructionViewController::openTop() { return foundation::Device::current().safeAreaInsets.top + 150; }

// The sheet follows the finger down but not above its open place. With open at 197, a start of 197
// and a translation of 100 give 297, while -50 stays at 197.
double TopUserInstructionViewController::draggedTop(double startTop, double translation, double open) {
    return std::max(startTop + translation, open);
}

// Fades the backdrop with the part of the sheet still showing. In a view 844 high with a sheet of
// 647, a top of 197 gives the full kBackdrop, 520.5 gives half of it and 844 gives 0. A sheet
// without height gives 0 instead of a division by zero.
double TopUserInstructionViewController::backdropAlpha(double viewHeight, double top, double sheetHeight) {
    return sheetHeight > 0 ? (viewHeight - top) * kBackdrop / sheetHeight : 0;
}

bool TopUserInstructionViewController::closesOnRelease(double top, double sheetHeight) {
    // Compares the sheet's top with half its height, not the distance dragged. A sheet 647 high
    // that opens at 197 closes once its top reaches 323.5, a drag of 126.5 points; exactly half
    // counts as closing.
    return !(top < sheetHeight / 2);
}

graphics::AttributedString TopUserInstructionViewController::explanationText() {
    const std::string mention = SocialLinks::accountMention();
    const std::string follow = "\u2713 Follow us on Instagram " + mention + ".";
    const std::string post = "\u2713 Post your Photos & Video using #velta & Tag us on your Photos & Videos.";
    const std::string text = "Leaderboard\n\nLeaderboard users are users who are highly active in our app and decided "
                             "by our team. \n\nTo rank on Leaderboard.\n\n" +
                             follow + "\n" + post + "\n\nYou will have a chance to get rank on the leaderboard.";
    const graphics::Font book("CircularStd-Book", 16);
    graphics::AttributedString out(text, graphics::TextAttributes(book));
    // The ranges are searched for because the account name comes from a setting and its length can
    // vary. The two link addresses are only markers, told apart by their scheme in
    // shouldInteractWithURL.
    if (auto range = out.find(mention)) out.setLink(*range, "tag2://");
    if (auto range = out.find("#velta")) out.setLink(*range, "tag1://");
    // The first match is the heading at the start of the text, so the later uses of the word keep
    // the 16 point font.
    if (auto range = out.find("Leaderboard")) out.setFont(*range, graphics::Font("CircularStd-Black", 34));
    return out;
}

// ---- Layout and life cycle

void TopUserInstructionViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    // The dimming is the alpha of the background colour, not of the view, so the sheet inside
    // stays opaque.
    root->setBackgroundColor(graphics::Color::black().withAlpha(0));
    viewBg = std::make_shared<ui::View>(foundation::Rect{0, size.height, size.width, size.height - openTop()});
    viewBg->setBackgroundColor(graphics::Color::whiteColor());
    root->addSubview(viewBg);
    // The close area in the sheet's top right corner. shouldReceiveTouch keeps the drag out of it,
    // and the text starts below its 56 points.
    viewDismiss = std::make_shared<ui::View>(foundation::Rect{size.width - 64, 0, 64, 56});
    viewBg->addSubview(viewDismiss);
    btnClose = std::make_shared<ui::Button>(viewDismiss->bounds());
    btnClose->setTitle("Close");
    btnClose->setTitleColor(graphics::Color::black());
    viewDismiss->addSubview(btnClose);
    textView = std::make_shared<ui::TextView>(foundation::Rect{16, 56, size.width - 32, viewBg->bounds().height() - 56});
    textView->setEditable(false);
    textView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    viewBg->addSubview(textView);
    setView(root);
}

void TopUserInstructionViewController::viewDidLoad() {
    auto weak = weakSelf();
    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& recogniser) {
        auto sheet = weak.lock();
        auto* drag = dynamic_cast<ui::PanGestureRecognizer*>(&recogniser);
        if (!sheet || !drag) return;
        const auto state = drag->state();
        // A cancelled or failed drag counts as a release too; otherwise the sheet could be left
        // standing halfway.
        const bool ended = state == ui::GestureState::Ended || state == ui::GestureState::Cancelled ||
                           state == ui::GestureState::Failed;
        auto holder = drag->view();
        // The translation is measured in the superview, which stays still while the sheet itself
        // moves with the finger.
        sheet->handlePan(state == ui::GestureState::Began, ended, drag->locationIn(holder.get()),
                         drag->translationIn(holder ? holder->superview() : nullptr).y);
    });
    pan->setDelegate(weak);
    viewBg->addGestureRecognizer(pan);
    view()->layoutIfNeeded();
    // Needs the bounds settled by the layout above, and has to be set before placeSheet, which
    // uses it for the frame.
    conViewBgHeight = view()->bounds().height() - openTop();
    // A top equal to the view's height puts the whole sheet below the bottom edge, with a clear
    // backdrop, ready to rise.
    placeSheet(view()->bounds().height(), 0);
    textView->setAttributedText(explanationText());
    textView->setLinkTextColor(graphics::Color::black());
    textView->setDelegate(weak);
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismissClicked();
    });
}

void TopUserInstructionViewController::viewWillAppear(bool) {
    view()->setBackgroundColor(graphics::Color::black().withAlpha(0));
    viewBg->setClipsToBounds(true);
    roundTopCorners();
}

// A sheet rising from the bottom edge: only its top corners are round.
void TopUserInstructionViewController::roundTopCorners() {
    // The mask is made for the current bounds, so it has to be built again whenever the sheet
    // changes size, as viewWillLayoutSubviews does.
    viewBg->setMask(ui::ViewMask::roundedRect({{0, 0}, viewBg->bounds().size}, kCornerRadius,
                                              ui::CornerTopLeft | ui::CornerTopRight));
}

void TopUserInstructionViewController::viewWillLayoutSubviews() {
    // Only the height and width follow the new bounds. The top is kept, so a layout pass during a
    // drag does not throw the sheet back.
    conViewBgHeight = view()->bounds().height() - openTop();
    viewBg->setFrame({0, conViewBgTop, view()->bounds().width(), conViewBgHeight});
    roundTopCorners();
}

void TopUserInstructionViewController::viewDidAppear(bool) {
    springTo(kOpenSpring, openTop(), kBackdrop, false);
}

void TopUserInstructionViewController::placeSheet(double top, double alpha) {
    conViewBgTop = top;
    viewBg->setFrame({0, top, view()->bounds().width(), conViewBgHeight});
    view()->setBackgroundColor(graphics::Color::black().withAlpha(alpha));
}

// Moves sheet and backdrop together to the given end values. The closures hold the screen weakly,
// so a running animation does not keep it alive.
void TopUserInstructionViewController::springTo(double duration, double top, double alpha, bool thenDismiss) {
    auto weak = weakSelf();
    ui::animateSpring(
        duration, 0, kTopUserDamping, kTopUserVelocity, 0,
        [weak, top, alpha] {
            if (auto sheet = weak.lock()) sheet->placeSheet(top, alpha);
        },
        [weak, thenDismiss](bool) {
            // Dismisses without animation, since the sheet has already slid out. This happens
            // whether or not the spring reports that it finished.
            if (auto sheet = weak.lock(); sheet && thenDismiss) sheet->dismiss(false);
        });
}

// ---- Actions

void TopUserInstructionViewController::dismissClicked() {
    // Height plus open top is the view's full height (647 + 197 = 844), so the sheet ends just
    // below the bottom edge.
    springTo(kOpenSpring, conViewBgHeight + openTop(), 0, true);
}

void TopUserInstructionViewController::handlePan(bool began, bool ended, foundation::Point location,
                                                 double translation) {
    if (began) {
        initialTouchPoint = location;
        // The translation counts from the start of the drag, so each step is added to this fixed
        // top and not to the last one, which would add up the movement twice.
        initialConViewBgTop = conViewBgTop;
        return;
    }
    if (!ended) {
        const double top = draggedTop(initialConViewBgTop, translation, openTop());
        placeSheet(top, backdropAlpha(view()->bounds().height(), top, conViewBgHeight));
        view()->layoutIfNeeded();
        return;
    }
    // Decides by the top of the last drag step; the translation passed along with the release is
    // not used.
    if (closesOnRelease(conViewBgTop, conViewBgHeight))
        springTo(kDragSpring, conViewBgHeight + openTop(), 0, true);
    else
        springTo(kDragSpring, openTop(), kBackdrop, false);
}

bool TopUserInstructionViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto touched = touch.view();
    // Touches in the close area are refused so that a tap there goes to the button and does not
    // start a drag. A touch without a view is accepted.
    return !touched || !touched->isDescendantOf(viewDismiss.get());
}

bool TopUserInstructionViewController::shouldInteractWithURL(ui::TextView&, const std::string& url,
                                                             graphics::TextRange) {
    const std::string scheme = sys::Application::schemeOf(url);
    if (scheme == "tag2") SocialLinks::openOrTell(SocialLinks::instagramAccount(), SocialLinks::kInstagramMissing);
    else if (scheme == "tag1") SocialLinks::openOrTell(SocialLinks::instagramHashTag(), SocialLinks::kInstagramMissing);
    // False for each address, so the text view does not try to open the marker schemes itself.
    return false;
}

}  // namespace velta
