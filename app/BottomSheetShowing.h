#pragma once
// What the app shell asks of the kit's bottom sheet, which it makes through
// the screen factory ("Tools", "BottomAlertViewController") so that the
// shell needs none of the kit's code: show these actions with a title and
// an optional subtitle over `from` (the top-most screen above it). The
// chosen action's block runs once the sheet has closed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BottomAction.h"
#include "platform/ui/ViewController.h"

namespace velta {

class BottomSheetShowing {
public:
    virtual ~BottomSheetShowing() = default;
    virtual void showWithButtons(const std::vector<BottomActionPtr>& actions, const std::optional<std::string>& title,
                                 const std::optional<std::string>& subTitle,
                                 const std::shared_ptr<ui::ViewController>& from) = 0;
};

}  // namespace velta
