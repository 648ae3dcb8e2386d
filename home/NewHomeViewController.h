#pragma once
// The second home ("Home"/"NewHomeViewController"): five sections of one
// strip each: "Main" (Edit Photo, Edit Video, Collage), "Sub" (Selfie Cam,
// Background Eraser, Slide Show, More), "Story Template" (the trending
// template categories, or four placeholders), "Free Photos" (five
// placeholders; "See All" opens the free-photo search) and "Color
// Backgrounds" (the palette; "Picker" opens the colour sheet).
//
// Tiles run their routes (HomeToolRoute); a tile whose screen is not in
// this build logs and changes nothing. This screen pushes a screen first
// and then dismisses the picker. "More" presents the tools sheet, whose
// screens it pushes (QuickImageToolsDelegate). A colour opens the photo
// editor on a plain canvas of that colour.
//
// Row and item heights of "Story Template" follow the templates' own
// ratios; a template whose size has no width or height counts as 16:9.
// The trending list is asked for at load when the network monitors report
// a connection; the no-connection label shows while they report none.

#include <memory>
#include <string>
#include <vector>

#include "home/HomeToolLauncher.h"
#include "home/QuickImageToolsDelegate.h"
#include "kit/ColorPickerDelegate.h"
#include "kit/HomeHeaderFooterView.h"
#include "kit/HomeTableViewCell.h"
#include "model/Template.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class NewHomeViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate,
                              public HomeHeaderFooterViewDelegate,
                              public QuickImageToolsDelegate,
                              public ColorPickerDelegate {
public:
    enum Section { Main, Sub, StoryTemplate, FreePhotos, ColorBackgrounds, kSectionCount };
    static constexpr int kStripTag = 100;
    static constexpr int kTemplatePlaceholders = 4, kFreePhotoPlaceholders = 5;
    const char* className() const override { return "NewHomeViewController"; }
    ~NewHomeViewController() override;

    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<ui::Label> lblTitle, lblNoInternetConnection;
    std::shared_ptr<ui::Button> btnSetting, btnNotification, btnStore;
    std::vector<std::string> arraySection;
    std::vector<HomeToolRoute> arrayMain, arraySub;
    std::vector<std::shared_ptr<Template>> arrTemplate;
    std::vector<graphics::Color> arrayColors;
    bool isInternetAvailable = false;

    void tileTapped(Section section, size_t item);
    void quickImageTools();
    // The what's-new sheet (WhatsNewSheet): the sender's tag under
    // "UpdateNo", its badge removed, then the sheet.
    void notificationClick(ui::View& sender);
    void storeClick(ui::View& sender);
    void getTrendingTemplate();
    void checkReachbility();
    void reachabilityChanged(net::ReachabilityStatus status);
    std::shared_ptr<ui::CollectionView> strip(Section section) const;
    const std::shared_ptr<HomeToolLauncher>& launcher() const { return launcher_; }
    // Height over width of the template strip's item `item` (16:9 for a
    // placeholder or a size without width).
    double templateRatio(size_t item) const;

    void pushToViewController(const std::shared_ptr<ui::ViewController>& controller) override;
    void sectionHeaderView(HomeHeaderFooterView& header, long section) override;
    void colorPicked(const graphics::Color& color, ColorPickerViewController& picker) override;

    // The row collections' overload of the same name stays callable.
    using ui::CollectionViewDataSource::numberOfSections;
    int numberOfSections(ui::TableView&) override { return kSectionCount; }
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

    int numberOfItems(ui::CollectionView& view, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    ui::NavigationController* mainNavigation();
    void openColorCanvas(const graphics::Color& color);
    std::shared_ptr<ui::CollectionViewCell> tileCell(ui::CollectionView& view, ui::IndexPath path, bool sub);

    std::shared_ptr<HomeToolLauncher> launcher_;
    std::vector<std::shared_ptr<HomeTableViewCell>> rows_;
    std::vector<std::shared_ptr<HomeHeaderFooterView>> headers_;
    std::shared_ptr<net::Reachability> hostReachability_, internetReachability_;
    int hostToken_ = 0, internetToken_ = 0;
};

}  // namespace velta
