#pragma once
// The open animation transaction (if any) that property changes join, and
// the bookkeeping that ends animations and calls completions on the run
// loop's clock. Screens use the functions in Animation.h.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/PropertyAnimation.h"

namespace ui {

class View;

class Animator {
public:
    struct Transaction {
        double begin = 0;      // run loop time the changes start
        double duration = 0;
        TimingCurve curve;
        std::shared_ptr<AnimationGroup> group;
        std::vector<std::weak_ptr<View>> views;  // views that got animations
    };

    // The transaction property changes join now (nullptr: changes are immediate).
    static Transaction* current();
    // Runs `changes` inside a transaction, returns the views it animated.
    static std::vector<std::weak_ptr<View>> record(Transaction transaction, const std::function<void()>& changes);
    // Runs `changes` with no transaction open (even inside one).
    static void withoutAnimation(const std::function<void()>& changes);
};

}  // namespace ui
