#pragma once
// The full-screen drafts list ("Projects"/"ProjectsViewController"),
// pushed from home: a header with the signed-in user's name and picture
// ("Welcome to Velta!" when nobody is signed in), a back button, and the
// shared drafts grid (top inset 50, bottom 16; 8-point corners with a
// light grey border).

#include <memory>

#include "home/DraftsListViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class ProjectsViewController : public DraftsListViewController {
public:
    static constexpr const char* kWelcome = "Welcome to Velta!";
    const char* className() const override { return "ProjectsViewController"; }

    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::View> imageContainer;
    std::shared_ptr<ui::Button> backButton;

    void backAction();
    void openSetting() {}

protected:
    void loadView() override;
    void viewDidLoad() override;
    foundation::EdgeInsets gridInsets() const override { return {50, 0, 16, 0}; }
    void styleCell(StoreCollectionViewCell& cell) const override;
    void didReloadDrafts() override;
};

}  // namespace velta
