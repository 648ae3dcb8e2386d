#pragma once
// A small sheet that slides up from the bottom and switches the app's icon
// between the three alternate icons "AppIcon1" to "AppIcon3". The panel's
// bottom offset is `constrain`: -300 hidden below the screen, 8 shown; it
// slides in (0.3 s, ease-out) while the background dims to black at 0.54,
// and out the same way before an unanimated dismissal.
//
// Choosing an icon asks the system to set it; only when the system agrees
// is "AppIconImageName" written and the sheet closed. A refusal changes
// nothing and leaves the sheet open.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SelectAppIconViewController : public ui::ViewController {
public:
    static constexpr double kHiddenOffset = -300;
    static constexpr double kShownOffset = 8;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kDimAlpha = 0.54;
    static constexpr const char* kDefaultsKey = "AppIconImageName";

    const char* className() const override { return "SelectAppIconViewController"; }

    std::shared_ptr<ui::LayoutConstant> constrain = std::make_shared<ui::LayoutConstant>(kHiddenOffset);

    // Outlets.
    std::shared_ptr<ui::View> viewPanel;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnAppIcon1, btnAppIcon2, btnAppIcon3;
    std::shared_ptr<ui::Button> btnCancel;

    void appIcon1Clicked() { chooseIcon(1); }
    void appIcon2Clicked() { chooseIcon(2); }
    void appIcon3Clicked() { chooseIcon(3); }
    void cancelClicked();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void chooseIcon(int number);
    bool closing_ = false;
};

}  // namespace velta
