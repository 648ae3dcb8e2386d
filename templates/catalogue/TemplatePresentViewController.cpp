/*
 * Shows one category's template grid in a panel that slides up over the tab bar controller and can
 * be dragged down to close. The category must be set before the view loads, because loadView hands
 * it to the grid; the appearance methods then park the panel below the screen and slide it up. Two
 * layout constants, the panel's top and height, are the shared state: opening, dragging and
 * closing change the top and dim the background to match. Closing animates first and dismisses in
 * the completion.
 */
#include "templates/catalogue/TemplatePresentViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "templates/catalogue/TemplateCatalogue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewMask.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Template", "TemplatePresentViewController", TemplatePresentViewController);

using foundation::Rect;
using foundation::Size;

bool TemplatePresentViewController::presentForCategoryWithId(int64_t categoryId) {
    const auto& categories = TemplateCatalogue::arrTemplate();
    auto it = std::find_if(categories.begin(), categories.end(),
                           [&](const auto& c) { return c && c->categoryId == categoryId; });
    if (it == categories.end()) return false;
    auto category = *it;
    // The result says only whether the category was found; a sheet that cannot be made is just
    // logged. The block holds the category itself, so it does not depend on the catalogue list
    // staying as it is.
    foundation::dispatchMain([category] {
        auto app = AppDelegate::shared();
        auto sheet = ui::ScreenFactory::instantiate("Template", "TemplatePresentViewController");
        auto taking = std::dynamic_pointer_cast<TemplateCategoryTaking>(sheet);
        if (!taking || !app->tabBarController) {
            foundation::logLine("Template screens: the category sheet is not available");
            return;
        }
        taking->setCategory(category);
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        app->tabBarController->present(sheet, true);
    });
    return true;
}

// ---- Rules

double TemplatePresentViewController::dragTop(double initialTop, double translation, double safeTop) {
    // The panel cannot be dragged above its rest position. With a rest top of 60, a drag from 60
    // by 100 gives 160, and one by -30 stays at 60.
    return std::max(restTop(safeTop), initialTop + translation);
}

double TemplatePresentViewController::backgroundAlpha(double height, double top, double panelHeight) {
    if (panelHeight <= 0) return 0;
    // The dimming follows the visible part of the panel. For a view 800 high and a panel of 740,
    // top 60 gives the full kRestAlpha, top 430 gives half of it, and top 800 gives 0.
    return std::clamp((height - top) * kRestAlpha / panelHeight, 0.0, kRestAlpha);
}

double TemplatePresentViewController::safeTop() const { return foundation::Device::current().safeAreaInsets.top; }

// ---- Layout and life cycle

void TemplatePresentViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black().withAlpha(0));
    conViewBgTop = std::make_shared<ui::LayoutConstant>(size.height);
    conViewBgHeight = std::make_shared<ui::LayoutConstant>(size.height - restTop(safeTop()));
    auto top = conViewBgTop, tall = conViewBgHeight;

    viewBg = std::make_shared<ui::View>();
    // The rule holds the shared constants, not their values, so each run of it reads the current
    // top and height.
    viewBg->setFrameRule([top, tall](Size s) { return Rect{0, top->constant(), s.width, tall->constant()}; });
    viewBg->setFrame({0, top->constant(), size.width, tall->constant()});
    viewBg->setBackgroundColor(graphics::Color::whiteColor());
    viewBg->setAccessibilityValue("TemplateSheetPanel");
    top->affects(viewBg);
    tall->affects(viewBg);
    root->addSubview(viewBg);

    // The handle bar at the top of the panel: a touch on it closes nothing
    // and never begins a pan; the close control sits on it.
    viewDismiss = std::make_shared<ui::View>();
    viewDismiss->setFrameRule([](Size s) { return Rect{0, 0, s.width, 50}; });
    viewDismiss->setAccessibilityValue("TemplateSheetBar");
    viewBg->addSubview(viewDismiss);
    btnClose = std::make_shared<ui::Button>();
    btnClose->setFrameRule([](Size s) { return Rect{s.width - 52, 3, 44, 44}; });
    btnClose->setTitle("\u00d7");
    btnClose->setTitleFont(graphics::Font("CircularStd-Bold", 28));
    btnClose->setTitleColor(graphics::Color::black());
    btnClose->setAccessibilityValue("TemplateSheetClose");
    viewDismiss->addSubview(btnClose);

    auto container = std::make_shared<ui::View>();
    container->setFrameRule([](Size s) { return Rect{0, 50, s.width, std::max(0.0, s.height - 50)}; });
    container->setFrame({0, 50, size.width, std::max(0.0, tall->constant() - 50)});
    viewBg->addSubview(container);
    setView(root);

    // The embedding: the grid lists the sheet's category.
    grid = std::make_shared<TemplatePresentCointenerViewController>();
    grid->setCategorySelected(category);
    embed(grid, container.get());
}

void TemplatePresentViewController::viewDidLoad() {
    std::weak_ptr<TemplatePresentViewController> weak =
        std::static_pointer_cast<TemplatePresentViewController>(shared_from_this());
    // The screen owns the recognizer and the recognizer its block, so a strong capture would keep
    // the screen alive for good.
    pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock()) s->handlePan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    pan->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(weak.lock()));
    viewBg->addGestureRecognizer(pan);
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismissClicked();
    });
    view()->layoutIfNeeded();
}

void TemplatePresentViewController::viewWillAppear(bool) {
    view()->setBackgroundColor(graphics::Color::black().withAlpha(0));
    auto bounds = viewBg->bounds();
    viewBg->setMask(ui::ViewMask::fromPath(ui::roundedRectPath(bounds, 10, ui::CornerTopLeft | ui::CornerTopRight)));
    viewBg->setClipsToBounds(true);
    // Parks the panel below the view and lays it out at once, so that the slide in viewDidAppear
    // starts from there.
    conViewBgTop->setConstant(view()->bounds().height());
    view()->layoutIfNeeded();
}

void TemplatePresentViewController::viewWillLayoutSubviews() {
    // The panel reaches from its rest position to the bottom edge: a view 800 high with a rest top
    // of 60 gives 740.
    conViewBgHeight->setConstant(view()->bounds().height() - restTop(safeTop()));
}

void TemplatePresentViewController::viewDidAppear(bool) {
    moveTo(kOpenDuration, restTop(safeTop()), kRestAlpha, false);
}

// ---- Closing and dragging

void TemplatePresentViewController::moveTo(double duration, double top, double alpha, bool thenDismiss) {
    std::weak_ptr<TemplatePresentViewController> weak =
        std::static_pointer_cast<TemplatePresentViewController>(shared_from_this());
    auto root = view();
    ui::animateSpring(duration, 0, 1.0, 0.2, 0,
                      [this, root, top, alpha] {
                          conViewBgTop->setConstant(top);
                          root->setBackgroundColor(graphics::Color::black().withAlpha(alpha));
                          // The frame follows the constant through a layout pass, so that pass
                          // runs inside the animated block for the move to be animated.
                          root->layoutIfNeeded();
                      },
                      [weak, thenDismiss](bool) {
                          // The panel has already left the screen, so the dismissal itself needs
                          // no animation.
                          if (auto s = weak.lock(); s && thenDismiss) s->dismiss(false);
                      });
}

void TemplatePresentViewController::dismissClicked() {
    // Height plus rest top is the full view height, for example 740 + 60 = 800, which puts the
    // panel just past the bottom edge.
    moveTo(kOpenDuration, conViewBgHeight->constant() + restTop(safeTop()), 0, true);
}

bool TemplatePresentViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // Only a touch whose view is the bar itself is refused; the close button on the bar is another
    // view and passes.
    return touch.view() != viewDismiss;
}

void TemplatePresentViewController::handlePan(ui::PanGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        // Translations count from the start of the pan, so each is added to this saved top: from
        // 60, readings of 100 and then 120 give 160 and 180, not 280.
        case ui::GestureState::Began: initialConViewBgTop = conViewBgTop->constant(); return;
        case ui::GestureState::Ended:
        case ui::GestureState::Cancelled:
        case ui::GestureState::Failed:
            // A cancelled or failed pan settles like an ended one; otherwise the panel would stay
            // halfway.
            if (closesAt(conViewBgTop->constant(), conViewBgHeight->constant()))
                moveTo(kPanDuration, conViewBgHeight->constant() + restTop(safeTop()), 0, true);
            else
                moveTo(kPanDuration, restTop(safeTop()), kRestAlpha, false);
            return;
        default: break;
    }
    double top = dragTop(initialConViewBgTop, recognizer.translationIn(viewBg->superview()).y, safeTop());
    conViewBgTop->setConstant(top);
    view()->setBackgroundColor(
        graphics::Color::black().withAlpha(backgroundAlpha(view()->bounds().height(), top, conViewBgHeight->constant())));
    view()->layoutIfNeeded();
}

}  // namespace velta
