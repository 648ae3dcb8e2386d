#pragma once
// The share sheet as a screen: presented like any controller, it hands its
// items to the system's activity sheet (sys::ShareSheet), shows a panel
// listing them with a Cancel button meanwhile, and when the sheet is
// answered it dismisses itself and then calls completionWithItemsHandler
// with the chosen activity type ("" when cancelled).

#include <functional>
#include <string>
#include <vector>

#include "platform/system/ShareSheet.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ActivityViewController : public ViewController {
public:
    using CompletionHandler = std::function<void(const std::string& activityType, bool completed)>;

    explicit ActivityViewController(std::vector<sys::ShareItem> items);
    const char* className() const override { return "ActivityViewController"; }

    const std::vector<sys::ShareItem>& activityItems() const { return items_; }
    std::vector<std::string> excludedActivityTypes;
    CompletionHandler completionWithItemsHandler;
    // The system sheet's id once presented (0 before).
    int sheetId() const { return sheetId_; }

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void finish(const std::string& activityType, bool completed);

    std::vector<sys::ShareItem> items_;
    int sheetId_ = 0;
    bool finished_ = false;
};

}  // namespace ui
