#pragma once
// The system's settings page for the app, shown in the app's own window:
// a "Photos" section with the access choice ("None" or "All Photos") and a
// "Back" button. A choice is stored at once as the photo library's
// authorisation; leaving the page (Back) brings the app back to the
// foreground, so the default centre hears will-enter-foreground once the
// page is gone, as it would on returning from the settings app.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace ui {

class SettingsPageViewController : public ViewController {
public:
    static constexpr const char* kPhotosTitle = "Photos";
    static constexpr const char* kNoneTitle = "None";
    static constexpr const char* kAllPhotosTitle = "All Photos";
    static constexpr const char* kBackTitle = "Back";

    const char* className() const override { return "SettingsPageViewController"; }

    // Presents a new page over the key window's top controller (nothing
    // without a key window). Installed as the application's settings page
    // opener when a window becomes key.
    static void presentInKeyWindow();

    std::shared_ptr<Button> backButton;
    std::shared_ptr<Label> photosLabel;
    std::shared_ptr<Button> noneButton;
    std::shared_ptr<Button> allPhotosButton;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<Button> makeChoice(double y, const char* title, bool allow);
    void choose(bool allow);
    void showChoice();
    void leave();
};

}  // namespace ui
