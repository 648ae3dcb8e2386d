/*
 * Shows a sheet sliding up from the bottom edge, with an optional picture, title and subtitle and
 * up to two action buttons. setUp stores the contents and must run before the view loads, because
 * viewDidLoad reads them once. The panel is then laid out, hidden below the edge in viewWillAppear
 * and sprung into place in viewDidAppear. A chosen action slides it out again, and its block runs
 * only after the dismissal. Hidden views double as the layout's input: layoutPanel leaves out
 * whatever viewDidLoad kept hidden.
 */
#include "kit/BottomAlertViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/PresentFromTop.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "BottomAlertViewController", BottomAlertViewController);

namespace {

constexpr double kMargin = 24, kGap = 12, kButtonHeight = 50, kPictureHeight = 140;

std::shared_ptr<ui::Button> sheetButton(graphics::Color background, graphics::Color text) {
    auto button = std::make_shared<ui::Button>();
    button->setTitleColor(text);
    button->setTitleFont(graphics::Font("CircularStd-Bold", 17));
    button->setBackgroundColor(background);
    // Half the height gives fully round ends, which holds as long as layoutPanel places the
    // buttons at kButtonHeight.
    button->setCornerRadius(kButtonHeight / 2);
    return button;
}

}  // namespace

// ---- Showing

std::shared_ptr<BottomAlertViewController> BottomAlertViewController::make() {
    // Null when the factory yields nothing or a screen of another class; both callers then show
    // nothing.
    return std::dynamic_pointer_cast<BottomAlertViewController>(ui::ScreenFactory::instantiate(kStoryboard, kIdentifier));
}

void BottomAlertViewController::setUp(const std::vector<BottomActionPtr>& actions,
                                      const std::optional<std::string>& title,
                                      const std::optional<std::string>& subTitle) {
    strTitle = title;
    strSubTitle = subTitle;
    arrayAction = actions;
    // Keeps the presenting screen visible behind the sheet, which the dimming relies on. It must
    // be set before presenting.
    setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
}

void BottomAlertViewController::showWithButtons(const std::vector<BottomActionPtr>& actions,
                                                const std::optional<std::string>& title,
                                                const std::optional<std::string>& subTitle,
                                                const std::shared_ptr<ui::ViewController>& from) {
    setUp(actions, title, subTitle);
    presentFromTop(from, shared_from_this(), false);
}

void BottomAlertViewController::showAlertWithButtons(const std::vector<BottomActionPtr>& actions,
                                                     const std::optional<std::string>& title,
                                                     const std::optional<std::string>& subTitle,
                                                     const std::shared_ptr<ui::ViewController>& controller) {
    if (auto sheet = make()) sheet->showWithButtons(actions, title, subTitle, controller);
}

void BottomAlertViewController::showAlertWithButtons(const std::vector<BottomActionPtr>& actions,
                                                     const std::optional<std::string>& title,
                                                     const std::optional<std::string>& subTitle,
                                                     const std::shared_ptr<ui::ViewController>& controller,
                                                     graphics::ImagePtr image) {
    auto sheet = make();
    if (!sheet) return;
    sheet->setUp(actions, title, subTitle);
    // Set before presenting, since viewDidLoad is where the picture is taken up.
    sheet->image = std::move(image);
    // The tab bar controller is preferred as the presenter; the caller's controller serves only
    // when there is none.
    const auto& home = AppDelegate::shared()->tabBarController;
    presentFromTop(home ? home : controller, sheet, false);
}

// ---- Life cycle

void BottomAlertViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    // The views get no frames here; layoutPanel places them once it is known which are shown.
    viewBottom = std::make_shared<ui::View>();
    viewBottom->setBackgroundColor(graphics::Color::whiteColor());
    viewBottom->setCornerRadius(20);
    root->addSubview(viewBottom);

    imageView = std::make_shared<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 20));
    lblTitle->setTextColor(graphics::Color::black());
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setNumberOfLines(0);
    lblSubTitle = std::make_shared<ui::Label>();
    lblSubTitle->setFont(graphics::Font("CircularStd-Book", 15));
    lblSubTitle->setTextColor(graphics::Color::white(0.45));
    lblSubTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblSubTitle->setNumberOfLines(0);
    btnDraft = sheetButton(graphics::Color::black(), graphics::Color::whiteColor());
    btnDiscard = sheetButton(graphics::Color::white(0.92), graphics::Color::black());
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{imageView, lblTitle, lblSubTitle, btnDraft, btnDiscard})
        viewBottom->addSubview(v);
    setView(root);
}

void BottomAlertViewController::viewDidLoad() {
    // The recognizers and buttons belong to this screen's own views, so a strong pointer in their
    // handlers would form a cycle and keep the sheet alive for good.
    std::weak_ptr<BottomAlertViewController> weak =
        std::static_pointer_cast<BottomAlertViewController>(shared_from_this());
    auto close = [weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureRecognized) return;
        if (auto self = weak.lock()) self->dismiss();
    };
    auto tap = std::make_shared<ui::TapGestureRecognizer>(close);
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>(close);
    swipe->setDirection(ui::SwipeUp | ui::SwipeDown);
    for (const std::shared_ptr<ui::GestureRecognizer>& g : {std::shared_ptr<ui::GestureRecognizer>(tap),
                                                           std::shared_ptr<ui::GestureRecognizer>(swipe)}) {
        // As delegate, shouldReceiveTouch keeps touches on the buttons away from both recognizers,
        // so pressing one does not also close the sheet as a background tap.
        g->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(
            std::static_pointer_cast<BottomAlertViewController>(shared_from_this())));
        view()->addGestureRecognizer(g);
    }

    // The buttons' titles and the choice of action both work from this copy, so replacing
    // arrayAction later changes neither.
    array = arrayAction;

    lblTitle->setHidden(true);
    // Tests whether a title was given, not whether it has text: an empty string still shows the
    // label and takes up its gap.
    if (strTitle) {
        lblTitle->setText(*strTitle);
        lblTitle->setHidden(false);
    }
    lblSubTitle->setHidden(true);
    if (strSubTitle) {
        lblSubTitle->setText(*strSubTitle);
        lblSubTitle->setHidden(false);
    }

    btnDraft->setHidden(true);
    // The first action goes to btnDraft and the second to btnDiscard; further ones get no button.
    // A null entry hides its button without shifting the other, so with a null first action the
    // second still answers as index 1.
    if (!array.empty() && array[0]) {
        btnDraft->setTitle(array[0]->strTitle);
        btnDraft->setHidden(false);
    }
    btnDiscard->setHidden(true);
    if (array.size() > 1 && array[1]) {
        btnDiscard->setTitle(array[1]->strTitle);
        btnDiscard->setHidden(false);
    }
    btnDraft->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->draftClicked();
    });
    btnDiscard->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->discardClicked();
    });

    imageView->setHidden(true);
    if (image) {
        imageView->setImage(image);
        imageView->setHidden(false);
    }
    layoutPanel();
}

// The panel's contents stacked from the top, the panel as tall as they
// are (plus the bottom safe area) and sitting on the bottom edge.
void BottomAlertViewController::layoutPanel() {
    // On a 390-point wide screen with a 26-point title, no picture or subtitle, two buttons and a
    // bottom inset of 34, y goes 24, 62 after the title, 74 with the extra gap, 136 and 198 after
    // the buttons. The height is 198 - 12 + 24 + 34 = 244.
    auto size = view()->bounds().size;
    double width = size.width - 2 * kMargin;
    double y = kMargin;
    auto place = [&](const ui::ViewPtr& v, double height) {
        // A hidden view takes neither height nor gap, so the rest close up.
        if (v->isHidden()) return;
        v->setFrame({kMargin, y, width, height});
        y += height + kGap;
    };
    // The huge height leaves the label bounded by width alone, so it reports the height of all its
    // wrapped lines.
    auto textHeight = [&](const ui::Label& label) { return label.sizeThatFits({width, 1e6}).height; };
    place(imageView, kPictureHeight);
    place(lblTitle, textHeight(*lblTitle));
    place(lblSubTitle, textHeight(*lblSubTitle));
    // One more gap sets the buttons apart from the texts, added once however many buttons show.
    if (!btnDraft->isHidden() || !btnDiscard->isHidden()) y += kGap;
    place(btnDraft, kButtonHeight);
    place(btnDiscard, kButtonHeight);
    // Takes back the gap left after the last item and puts the bottom margin in its place.
    double height = y - kGap + kMargin + foundation::Device::current().safeAreaInsets.bottom;
    ui::performWithoutAnimation([&] {
        // Bounds and centre are set instead of the frame because the panel may carry hidePanel's
        // translation, which a frame would mix into the position. Doing it without animation keeps
        // a layout pass during the slide from animating the size.
        viewBottom->setBounds({0, 0, size.width, height});
        viewBottom->setCenter({size.width / 2, size.height - height / 2});
    });
}

void BottomAlertViewController::viewWillLayoutSubviews() { layoutPanel(); }

void BottomAlertViewController::viewWillAppear(bool) {
    // Has to precede hidePanel, which takes its distance from the panel's height; with an unsized
    // panel it would move too little.
    layoutPanel();
    ui::performWithoutAnimation([&] {
        view()->setBackgroundColor(graphics::Color::clear());
        hidePanel();
    });
}

void BottomAlertViewController::viewDidAppear(bool) {
    auto self = std::static_pointer_cast<BottomAlertViewController>(shared_from_this());
    // Animates the dimming and the slide together, from the clear, hidden state that
    // viewWillAppear set. Holding self keeps the sheet alive until the animation lets go of the
    // block.
    ui::animateSpring(kShowDuration, 0, kShowDamping, kShowVelocity, ui::AnimationNone, [self] {
        self->view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, kDimAlpha));
        self->viewBottom->setTransform(foundation::AffineTransform::identity());
    });
}

void BottomAlertViewController::hidePanel() {
    // Moves the panel down by its own height plus kHiddenExtra. Only the transform changes, so the
    // resting place from layoutPanel stays and the identity transform brings the panel back to it.
    viewBottom->setTransform(
        foundation::AffineTransform::translation(0, viewBottom->bounds().height() + kHiddenExtra));
}

// ---- Actions

void BottomAlertViewController::draftClicked() { chooseAction(0); }

void BottomAlertViewController::discardClicked() { chooseAction(1); }

void BottomAlertViewController::chooseAction(size_t index) {
    std::weak_ptr<BottomAlertViewController> weak =
        std::static_pointer_cast<BottomAlertViewController>(shared_from_this());
    // The action is looked up after the sheet has closed, so its block can present another screen
    // without this one in the way. The bounds and null checks cover an index with no action behind
    // it: the sheet then just closes.
    dismissWithCompletion([weak, index] {
        auto self = weak.lock();
        if (!self || index >= self->array.size() || !self->array[index]) return;
        const auto& action = self->array[index];
        if (action->myBlock) action->myBlock(action->strTitle);
    });
}

void BottomAlertViewController::dismissWithCompletion(std::function<void()> completion) {
    // The first close wins. Another during the slide is dropped along with its completion, so a
    // quick double tap runs one action, not two.
    if (closing_) return;
    closing_ = true;
    auto self = std::static_pointer_cast<BottomAlertViewController>(shared_from_this());
    ui::animateSpring(
        kHideDuration, 0, kHideDamping, kHideVelocity, ui::AnimationNone,
        [self] {
            self->view()->setBackgroundColor(graphics::Color::clear());
            self->hidePanel();
        },
        [self, completion = std::move(completion)](bool) { self->ViewController::dismiss(false, completion); });
}

bool BottomAlertViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto hit = touch.view();
    // Climbs from the touched view through its superviews, because a touch may land on a view
    // inside a button. Anything outside a control lets the gesture through, the panel's own white
    // area included, as does a touch without a view.
    for (ui::View* v = hit.get(); v; v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return false;
    return true;
}

}  // namespace velta
