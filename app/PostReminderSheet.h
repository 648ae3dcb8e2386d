#pragma once
// The sheet a scheduled-post reminder brings up: "It's time to post on
// Instagram" with "View Post" and "Dismiss", over the screen dimmed to
// black at 0.6. An action's block runs once the sheet has closed.

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace velta {

class PostReminderSheet : public ui::ViewController {
public:
    static constexpr const char* kTitle = "It's time to post on Instagram";

    // Presents the sheet from `presenter`; `viewPost` runs after "View Post".
    static std::shared_ptr<PostReminderSheet> show(ui::ViewController& presenter, std::function<void()> viewPost);

    const char* className() const override { return "PostReminderSheet"; }

protected:
    void loadView() override;

private:
    void close(std::function<void()> then);
    std::function<void()> viewPost_;
};

}  // namespace velta
