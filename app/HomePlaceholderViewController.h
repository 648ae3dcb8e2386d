#pragma once
// Stands in for the home screen until it is built: the app's name on a
// plain screen, registered under the home screen's storyboard name and
// identifier. Like the home screen it marks "isFirstTime" before it shows,
// so onboarding is shown only until the home screen was reached once. Its
// "STORE" button pushes the shared store list (on the sticker packs when no
// editor chose a section for it yet).

#include "platform/ui/ViewController.h"

namespace velta {

class HomePlaceholderViewController : public ui::ViewController {
public:
    const char* className() const override { return "HomePlaceholderViewController"; }

    // Pushes AppDelegate's shared store list, making it first when missing.
    void openStore();

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace velta
