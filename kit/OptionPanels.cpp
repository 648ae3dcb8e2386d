/*
 * Keeps the bottom panels of one screen as a list of slots, each with a view, a height and a
 * bottom offset, and turns these into frames. A call finds the slot by its view, changes the
 * offset or height, and lets place() write the frame; an unknown panel is ignored. The host comes
 * first: without one, place() does nothing and a new Done panel is 0 wide. The list holds the host
 * weakly but owns its panels.
 */
#include "kit/OptionPanels.h"

#include "kit/PageBar.h"
#include "kit/PanelSwap.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"

namespace velta {

// The pointer leads into slots_, so it holds only until add() grows the vector.
OptionPanels::Slot* OptionPanels::find(const ui::ViewPtr& panel) {
    for (auto& slot : slots_)
        if (slot.view == panel) return &slot;
    return nullptr;
}

const OptionPanels::Slot* OptionPanels::find(const ui::ViewPtr& panel) const {
    for (const auto& slot : slots_)
        if (slot.view == panel) return &slot;
    return nullptr;
}

// With an inset of 34 and a height of 200 this is -234. In a host 800 high, place() then gives y =
// 766 - 200 + 234 = 800, just under the bottom edge; offset 0 gives y = 566.
double OptionPanels::parkedBottom(const Slot& slot) const {
    return -(foundation::Device::current().safeAreaInsets.bottom + slot.height);
}

void OptionPanels::place(const Slot& slot) const {
    auto host = host_.lock();
    if (!host) return;
    double safeBottom = host->bounds().height() - foundation::Device::current().safeAreaInsets.bottom;
    slot.view->setFrame({0, safeBottom - slot.height - slot.bottom, host->bounds().width(), slot.height});
    // Alpha is only lowered here. Whoever sets the offset to 0 has to bring it back: showAtOnce()
    // does so itself, show() leaves it to the swap.
    if (slot.bottom != 0) slot.view->setAlpha(0);  // out of sight: nothing finds or draws it
}

ui::ViewPtr OptionPanels::addDonePanel(double height, const std::string& title, std::function<void()> done) {
    auto root = host();
    const double width = root ? root->bounds().width() : 0;
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, width, height});
    panel->setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.09, 1));
    panel->setAccessibilityLabel(title);
    // For a width of 390 the button spans 302 to 382, which leaves 8 at the right.
    auto button = makeBarTitleButton("Done", {width - 88, 0, 80, 40});
    // `done` is called without a test, so it must hold a function.
    button->addTarget(ui::TouchUpInside, [done = std::move(done)](ui::Control&, ui::ControlEvent) { done(); });
    panel->addSubview(button);
    if (root) root->addSubview(panel);
    add(panel, height);
    return panel;
}

void OptionPanels::add(const ui::ViewPtr& panel, double height) {
    if (!panel || contains(panel)) return;
    if (auto host = host_.lock(); host && panel->superview() != host.get()) host->addSubview(panel);
    slots_.push_back({panel, height, 0});
    // The offset depends on the slot's height, so it is worked out once the slot exists and before
    // place() puts the panel anywhere.
    slots_.back().bottom = parkedBottom(slots_.back());
    place(slots_.back());
}

// A panel being hidden still counts as shown until its swap ends, because hide() changes the
// offset only then, through park().
bool OptionPanels::isShown(const ui::ViewPtr& panel) const {
    auto* slot = find(panel);
    return slot && slot->bottom == 0;
}

double OptionPanels::height(const ui::ViewPtr& panel) const {
    auto* slot = find(panel);
    return slot ? slot->height : 0;
}

void OptionPanels::park(const ui::ViewPtr& panel) {
    if (auto* slot = find(panel)) {
        slot->bottom = parkedBottom(*slot);
        place(*slot);
    }
}

void OptionPanels::showAtOnce(const ui::ViewPtr& panel) {
    if (auto* slot = find(panel)) {
        slot->bottom = 0;
        place(*slot);
        // place() leaves alpha alone at offset 0, so a panel that was parked would stay invisible
        // without this.
        panel->setAlpha(1);
        if (auto host = host_.lock()) host->bringSubviewToFront(panel.get());
    }
}

std::vector<ui::ViewPtr> OptionPanels::parkAll() {
    std::vector<ui::ViewPtr> parked;
    for (auto& slot : slots_) {
        double hidden = parkedBottom(slot);
        if (slot.bottom == hidden) continue;
        slot.bottom = hidden;
        place(slot);
        parked.push_back(slot.view);
    }
    return parked;
}

void OptionPanels::show(const ui::ViewPtr& panel, const ui::ViewPtr& over, double phaseSeconds) {
    auto* slot = find(panel);
    if (!slot) return;
    // The frame is final before the swap starts; the swap then animates the panel where it stands.
    slot->bottom = 0;
    place(*slot);
    swapPanelViews(over, panel, phaseSeconds);
}

void OptionPanels::hide(const ui::ViewPtr& returning, const ui::ViewPtr& panel, double phaseSeconds,
                        std::function<void()> done) {
    // The swap may end after the screen (and this list) went away.
    std::weak_ptr<ui::View> weakPanel = panel;
    // The callback holds a bare `this`, so it tests this token before touching the list. Once the
    // list is gone, neither park() nor `done` runs; otherwise `done` runs after the panel is
    // parked.
    std::weak_ptr<int> alive = alive_;
    swapPanelViews(panel, returning, phaseSeconds, [this, weakPanel, alive, done = std::move(done)] {
        if (alive.expired()) return;
        if (auto view = weakPanel.lock()) park(view);
        if (done) done();
    });
}

void OptionPanels::setHeight(const ui::ViewPtr& panel, double height, double seconds) {
    auto* slot = find(panel);
    if (!slot || slot->height == height) return;
    bool shown = slot->bottom == 0;
    slot->height = height;
    if (!shown) {
        // The parked offset includes the height. Growing from 200 to 260 with the old -234 would
        // give y = 766 - 260 + 234 = 740 and let 60 points show.
        slot->bottom = parkedBottom(*slot);
        place(*slot);
        return;
    }
    // The block gets its own copy, since a pointer into slots_ may not outlive a later add().
    Slot copy = *slot;
    ui::animate(seconds, [this, copy] { place(copy); });
}

void OptionPanels::layout() {
    for (const auto& slot : slots_) place(slot);
}

}  // namespace velta
