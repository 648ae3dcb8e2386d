#pragma once
// The bottom panels of an editor screen (tool options that take the place
// of the tool strip). A panel sits on its host's bottom edge, above the
// safe area, while its bottom offset is 0; parked, the offset is -(bottom
// safe inset + its height): below the screen, invisible, found by nobody.
//
// show() puts the panel in place at once and plays the two-phase swap over
// what it replaces (that shrinks to 0.8 and fades out in the first phase,
// the panel grows from 0.8 and fades in during the second); hide() plays
// the swap back and parks the panel when it ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace velta {

class OptionPanels {
public:
    OptionPanels() = default;
    OptionPanels(const OptionPanels&) = delete;
    OptionPanels& operator=(const OptionPanels&) = delete;
    // `host` is the screen's root view; panels are added to it.
    void setHost(const ui::ViewPtr& host) { host_ = host; }
    ui::ViewPtr host() const { return host_.lock(); }

    // Adds `panel` (already a subview of the host, or added here), parked.
    void add(const ui::ViewPtr& panel, double height);
    // A new dark panel as wide as the host, named `title`, with a Done
    // button at its top right that runs `done`; added parked.
    ui::ViewPtr addDonePanel(double height, const std::string& title, std::function<void()> done);
    bool contains(const ui::ViewPtr& panel) const { return find(panel) != nullptr; }
    bool isShown(const ui::ViewPtr& panel) const;
    double height(const ui::ViewPtr& panel) const;

    // At once, without animation.
    void park(const ui::ViewPtr& panel);
    void showAtOnce(const ui::ViewPtr& panel);
    // Parks every panel on screen; returns those it parked, in order.
    std::vector<ui::ViewPtr> parkAll();

    void show(const ui::ViewPtr& panel, const ui::ViewPtr& over, double phaseSeconds);
    void hide(const ui::ViewPtr& returning, const ui::ViewPtr& panel, double phaseSeconds,
              std::function<void()> done = {});

    // A new height: a parked panel stays parked, a shown one slides to it.
    void setHeight(const ui::ViewPtr& panel, double height, double seconds);
    // Places every panel again (after the host's layout changed).
    void layout();

private:
    struct Slot {
        ui::ViewPtr view;
        double height = 0;
        double bottom = 0;
    };
    Slot* find(const ui::ViewPtr& panel);
    const Slot* find(const ui::ViewPtr& panel) const;
    double parkedBottom(const Slot& slot) const;
    void place(const Slot& slot) const;

    std::weak_ptr<ui::View> host_;
    std::vector<Slot> slots_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // gone with this list
};

}  // namespace velta
