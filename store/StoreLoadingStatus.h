#pragma once
// What a store screen shows over its list while the list has nothing to
// show: a spinner while the list is being fetched, and a message when it
// could not be loaded (no answer in time, a failing back end, an answer that
// was refused). It takes no touches, so the screen's buttons stay usable.

#include <memory>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace velta {

class StoreLoadingStatus : public ui::View {
public:
    static constexpr const char* kFailureText = "The store could not be loaded. Please try again later.";

    StoreLoadingStatus();
    const char* className() const override { return "StoreLoadingStatus"; }

    // The spinner, no message.
    void showFetching();
    // The message, no spinner.
    void showFailure();
    // Neither (the list has something to show).
    void clear();

    bool isFetching() const { return spinner_->isAnimating(); }
    // The message shown; empty when none.
    std::string message() const { return label_->isHidden() ? std::string() : label_->text(); }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::Label> label_;
};

}  // namespace velta
