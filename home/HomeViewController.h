#pragma once
// The more-tools screen ("Home"/"HomeViewController"): four sections, each
// one row of tiles: "Photo Tools" (12), "Video Tools" (4), "Free Photos"
// (the latest photos of the free-photo service) and "Color Backgrounds"
// (the app palette).
//
// A tool tile logs its analytics event, shows its one-time "Let's try"
// sheet while its key is NO, and then runs its route (HomeToolRoute): a
// tile whose screen is not in this build logs and leaves the screen as it
// was. Screens are opened by dismissing the picker and then pushing onto
// the main navigation stack.
//
// Free photos: a tap on a downloaded photo opens the photo editor on it;
// on one not downloaded it downloads it into Documents/UNSPLASH/<id> with
// the tile's ring showing the progress, then opens it; a failure shows
// "Error" and returns the photo to not downloaded. A tap during a download
// does nothing. "See All" opens the free-photo search.
//
// Colour backgrounds (a tile, or "Picker" and the colour sheet) open the
// photo editor on a plain canvas of that colour: the free collage they
// lead to is not part of this build.
//
// At load the screen asks for the free-photo feed and the trending
// template categories (kept in `arrTemplate`, not shown here).
//
// Under the title bar a row of buttons runs the further actions
// (HomeToolRoutes::moreActions: the sticker camera, the collage layouts,
// the text card and the video editor) and opens the what's-new sheet
// ("Store", WhatsNewSheet). `isForEdit` starts NO; Square Fit sets it NO
// and Freestyle YES, and the video editor's picker takes it.

#include <memory>
#include <string>
#include <vector>

#include "home/HomeToolLauncher.h"
#include "kit/ColorPickerDelegate.h"
#include "kit/HomeHeaderFooterView.h"
#include "kit/HomeTableViewCell.h"
#include "model/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class HomeViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public HomeHeaderFooterViewDelegate,
                           public ColorPickerDelegate {
public:
    enum Section { PhotoTools, VideoTools, FreePhotos, ColorBackgrounds, kSectionCount };
    // Positions in HomeToolRoutes::moreActions().
    enum Action { StickerCamera, Layout, TextOnPhoto, VideoEditor };
    static constexpr int kStripTag = 100;
    static constexpr int kPlaceholders = 5;
    static constexpr const char* kError = "Error";
    static constexpr const char* kLetsTry = "Let's try";
    const char* className() const override { return "HomeViewController"; }

    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::View> viewActions;  // the button row
    std::vector<std::shared_ptr<ui::Button>> actionButtons;  // in HomeToolRoutes::moreActions() order
    std::shared_ptr<ui::Button> btnStore;
    bool isForEdit = false;
    std::vector<std::string> arraySection;
    std::vector<HomeToolRoute> arrayMain, arrayVideoTools;
    std::vector<std::shared_ptr<Template>> arrayFreePhotos, arrTemplate;
    std::vector<graphics::Color> arrayColors;

    // Tiles.
    void photoToolTapped(size_t row);
    void videoToolTapped(size_t row);
    void freePhotoTapped(size_t row);
    void colorTapped(size_t row);
    // Requests.
    void getFreePhotos();
    void getTrendingTemplate();
    // The launcher of the tool tiles (its picker answers).
    const std::shared_ptr<HomeToolLauncher>& launcher() const { return launcher_; }
    // The strip of a section.
    std::shared_ptr<ui::CollectionView> strip(Section section) const;
    // Further actions.
    void cameraClickWithSticker() { actionTapped(StickerCamera); }
    void layout() { actionTapped(Layout); }
    void TextOnPhotoClicked() { actionTapped(TextOnPhoto); }
    void videoEditorClick() { actionTapped(VideoEditor); }
    void actionTapped(Action action);
    void storeClick(ui::View& sender);
    void closeHome();

    // Header buttons and the colour sheet.
    void sectionHeaderView(HomeHeaderFooterView& header, long section) override;
    void colorPicked(const graphics::Color& color, ColorPickerViewController& picker) override;

    // ---- Table
    int numberOfSections(ui::TableView&) override { return kSectionCount; }
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 60; }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 15; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

    // ---- Strips
    int numberOfItems(ui::CollectionView& view, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    ui::NavigationController* mainNavigation();
    void addActionRow(ui::View& root, double top);
    void runTool(const HomeToolRoute& route, const std::string& eventPrefix);
    void openEditor(const graphics::ImagePtr& picture);
    void openColorCanvas(const graphics::Color& color);
    void updateFreePhotoTile(size_t row);
    std::shared_ptr<ui::CollectionViewCell> toolCell(ui::CollectionView& view, ui::IndexPath path, bool video);

    std::shared_ptr<HomeToolLauncher> launcher_;
    std::vector<std::shared_ptr<HomeTableViewCell>> rows_;
    std::vector<std::shared_ptr<HomeHeaderFooterView>> headers_;
};

}  // namespace velta
