#pragma once
// A tabbed home shell: a bar of five tabs (Projects, Design, Home, Store,
// Profile) under a content area that shows one tab's screen at a time, a
// raised round Home button in the middle of the bar, a label shown while
// the internet cannot be reached, a dot on Design and Store while new
// content is flagged, and the what's-new pager on the first launch after an
// update. It always opens on Home.
//
// The five screens are made once, by their storyboard names, when the
// container loads and live as long as it; a name nothing is registered
// under gets a plain placeholder screen. They are the container's children,
// so they reach its navigation stack, but only the shown one appears.
//
// Defaults: "IsSomthingNewInStore" and "IsSomthingNewInTemplate" (the dots,
// cleared when their tab opens), "TotalSticker", "TotalFilter", "TotalBg",
// "TotalFont", "TotalOverlay" and "TotalDesignCategory" (catalogue counts
// last seen), "isFirstTime" (set 0.5 s after the first load).

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "model/EditFeatures.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class CustomTabViewController : public ui::ViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
public:
    static constexpr const char* kStoryboard = "Main";
    static constexpr const char* kIdentifier = "CustomTabViewController";
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();
    static constexpr size_t kTabCount = 5;
    enum Tab : size_t { Projects = 0, Design = 1, Home = 2, Store = 3, Profile = 4 };
    static constexpr int kCloseHomeTag = 25687;
    static constexpr double kFirstTimeDelay = 0.5, kBadgeDelay = 0.5, kBadgeShown = 7, kBadgeGrow = 0.2;
    static constexpr const char* kNoInternetText = "No Internet Connection";

    CustomTabViewController();
    ~CustomTabViewController() override;
    const char* className() const override { return "CustomTabViewController"; }

    // The five tabs (title and icon) and their second titles, in bar order.
    std::vector<std::shared_ptr<EditFeatures>> arrayItems;
    static const std::array<const char*, kTabCount>& secondTitles();

    // The five screens.
    std::shared_ptr<ui::ViewController> projectsViewController, templateViewController, homeViewController,
        storeViewController, settingsViewController;
    std::shared_ptr<ui::ViewController> screenForTab(size_t index) const;

    size_t selectedTab = kNone;
    bool isFirstTime = true;
    bool isInternetAvailable = true;

    // Outlets.
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::Button> btnHome;
    std::shared_ptr<ui::View> btnHomeBgView;
    std::shared_ptr<ui::Label> lblNoInternetConnection;

    // Shows a tab; an index outside the five tabs does nothing.
    void setSelectedIndex(size_t index);
    void homeTap();
    void reloadCurrentTab();
    void showNewInStoreWithNumber(int64_t count);
    void showNewInDesignWithNumber(int64_t count);
    void manageWhatsNew();
    void checkReachbility();
    // A monitor reported `status`.
    void reachabilityChanged(net::ReachabilityStatus status);

    // The bar.
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    std::vector<std::shared_ptr<ui::ViewController>> appearanceChildren() const override;

private:
    std::shared_ptr<CustomTabViewController> self();
    void makeScreens();
    void closeHomeOverlays();
    void showScreen(size_t index);
    void rememberCounts(size_t index);
    void flagNewContent(const char* key, size_t tab, int64_t count);
    void animateCount(size_t tab, int64_t count);

    void presentWhatsNew(const foundation::PropertyList::Array& pages);

    foundation::PropertyList::Array pendingWhatsNew_;
    std::shared_ptr<net::Reachability> hostReachability_, internetReachability_;
    int hostToken_ = 0, internetToken_ = 0;
};

}  // namespace velta
