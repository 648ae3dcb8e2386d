#pragma once
// One button of an alert or action sheet: a title, a style, a handler run
// after the alert has gone, and whether it can be tapped (set directly, or
// worked out from the alert's text fields by enabledWhen after every edit).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };

class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;
    // Gets the texts of the alert's fields, in order.
    using EnabledRule = std::function<bool(const std::vector<std::string>& texts)>;

    static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style = AlertActionStyle::Default,
                                             Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        if (onEnabledChange) onEnabledChange();
    }
    EnabledRule enabledWhen;

    // Run by the alert.
    void perform() {
        if (handler_) handler_(*this);
    }
    // The alert's hook to follow setEnabled().
    std::function<void()> onEnabledChange;

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

using AlertActionPtr = std::shared_ptr<AlertAction>;

}  // namespace ui
