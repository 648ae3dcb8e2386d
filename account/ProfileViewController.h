#pragma once
// The profile page ("Extra", "ProfileViewController"): a header with the
// title, the signed-in user's name and photo ("Welcome Guest!" and no
// photo while signed out), an account control and a settings control;
// under it the tabs "Project" and "Scheduled Post" over the embedded pager
// (drafts page, scheduled-post page). Scrolling a page slides the header
// up (not on a tablet); choosing a tab or swiping a page keeps the two in
// step. Tabs are the catalogue's category strip (TemplateCategoryStrip).
//
// The account control opens profile editing ("User",
// "UpdatProfileViewController") while a user is stored, else sign-up
// ("User", "SignUpViewController"); settings is "Extra",
// "NewSettingsViewController"; all pushed on the main navigation stack.

#include <memory>
#include <string>
#include <vector>

#include "account/ProfilePageDelegate.h"
#include "account/ProfilePageViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ProfileViewController : public ui::ViewController,
                              public ProfilePageDelegate,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
public:
    static constexpr const char* kGuestGreeting = "Welcome Guest!";
    static constexpr const char* kEmbedSegue = "EmbedSegue";
    const char* className() const override { return "ProfileViewController"; }

    std::shared_ptr<ui::Label> lblTitle, lblName;
    std::shared_ptr<ui::ImageView> imageViewProfile;
    std::shared_ptr<ui::View> viewHeader, viewHeaderSeperator, viewPages;
    std::shared_ptr<ui::LayoutConstant> conHeaderTop = std::make_shared<ui::LayoutConstant>(0);
    std::shared_ptr<ui::CollectionView> collectionViewType;
    std::shared_ptr<ui::Button> btnAccount, btnSettings;
    std::vector<std::string> arrayType;
    size_t indexSelected = 0;
    std::shared_ptr<ProfilePageViewController> pageViewController;

    void signUp();
    void settingsClick();
    // The embedding of the pager.
    void prepareForSegue(const std::string& identifier, const std::shared_ptr<ui::ViewController>& destination);
    void selectTab(size_t index);

    void pageChangedatIndex(size_t index) override;
    void topSapcingChanged(double constant) override;

    int numberOfItems(ui::CollectionView&, int) override { return int(arrayType.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override { selectTab(size_t(path.item)); }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void refreshHeader();
};

}  // namespace velta
