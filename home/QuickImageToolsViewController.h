#pragma once
// The tools sheet ("Extra"/"QuickImageToolsViewController"), opened by the
// second home's "More" tile: a bottom sheet titled "More Tools" with a grid
// of photo tools (7) and video tools (4). A tile runs its route
// (HomeToolRoute); a tile whose screen is not in this build logs and
// leaves the sheet open and usable. The sheet presents the picker from its
// own navigation controller, and hands every made screen to its delegate:
// after a picker, once the picker is dismissed, the sheet starts to close
// and the delegate gets the screen; without a picker the delegate gets it
// first and the sheet closes. Without a delegate the sheet just closes.
//
// Geometry, for the view height H: open, the sheet's top is at 0.23 H on a
// black backdrop at alpha 0.8; closed, it is one sheet height lower and
// the backdrop is clear.
//
// The "Scheduler" tile's count shows how many scheduled posts are still to
// come (dated later than now); none, or no list, shows no count. The grid
// reloads at every appearance, so the count is fresh. A drag moves it down (never above the open
// position); released with its top below half the sheet's height it
// closes, otherwise it springs back.

#include <memory>
#include <string>
#include <vector>

#include "home/HomeToolLauncher.h"
#include "home/QuickImageToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class QuickImageToolsViewController : public ui::ViewController,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegate,
                                      public ui::GestureRecognizerDelegate {
public:
    static constexpr double kOpenTop = 0.23;
    static constexpr const char* kCell = "cell2";
    static constexpr const char* kSchedulerScreen = "InstagramSchedularViewController";
    const char* className() const override { return "QuickImageToolsViewController"; }

    std::shared_ptr<QuickImageToolsDelegate> delegate;

    std::shared_ptr<ui::View> viewBg, viewDismiss;
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack;
    std::vector<std::string> arrayCategoryName;
    std::vector<HomeToolRoute> arrayImageTools, arrayVideoTools;
    double conViewBgTop = 0, conViewBgHeight = 0;

    // Runs the tile at `path` (section 0 photo tools, 1 video tools).
    void tileTapped(ui::IndexPath path);
    void dismissClicked();
    // Buttons of the layout, outside the grid.
    void hashManagerClick();
    void TextOnPhotoClicked();
    // The drag: `dy` the vertical translation since it began; `ended` on release.
    void handlePan(double dy, bool began, bool ended);
    const std::shared_ptr<HomeToolLauncher>& launcher() const { return launcher_; }

    // The stored scheduled posts dated later than now.
    static size_t upcomingPostCount();
    // The sheet's top when open and when closed.
    double openTop();
    double closedTop();

    int numberOfSections(ui::CollectionView&) override { return 2; }
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                           const std::string& kind,
                                                                           ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    std::optional<foundation::Size> referenceSizeForHeader(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           int) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void placeSheet(double top);
    size_t upcomingPosts_ = 0;  // upcomingPostCount() at the last appearance
    void handOver(const std::shared_ptr<ui::ViewController>& picker, const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<HomeToolLauncher> launcher_;
    double dragStartTop_ = 0;
};

}  // namespace velta
