#pragma once
// The sticker picker: a sheet that rises over an editor with a strip of
// sticker categories ("RECENT", "CUSTOM", the built-in packs and every
// sticker pack of the store) and, for the chosen category, a grid of its
// stickers. The user picks several stickers and confirms with the count
// button (or, in single-selection mode, taps one); the picked stickers go
// to `deletage` as StickerClass items whose `strUrl` is the absolute path
// of an existing picture file. A store pack that is not installed shows
// its preview and the store's download panel; downloading installs it
// through the one pack installer without leaving the sheet.
//
// Callers make it from the storyboard "Sticker" with the identifier
// "NewStickerViewController", set `deletage` and the options, put it in a
// navigation controller of its own and present that over the current
// context without animation. The sheet holds its delegate until it ends.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/StickerPickerFiles.h"
#include "kit/StickerViewControllerDelegate.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class StickerClass;
class StickerGridCell;
class StoreMatirialDownloadView;

class NewStickerViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public ui::GestureRecognizerDelegate,
                                 public StoreMatirialDownloadDelegate {
public:
    const char* className() const override { return "NewStickerViewController"; }

    // ---- Set by the caller.
    std::shared_ptr<StickerViewControllerDelegate> deletage;  // held until the sheet ends
    bool isSingleSelection = false;
    bool isGifSupported = false;
    void setDeletage(std::shared_ptr<StickerViewControllerDelegate> d) { deletage = std::move(d); }

    // ---- State.
    std::vector<std::shared_ptr<StickerClass>> arrayCategoryName;
    uint64_t selectedCategoryIndex = 0;
    // The selection by category, categories in the order first picked,
    // each category's rows in the order tapped.
    std::vector<std::pair<std::string, std::vector<ui::IndexPath>>> dictSelectedStickerIndex;
    foundation::Point initialTouchPoint;
    double initialConViewBgTop = 0;

    // ---- Outlets.
    std::shared_ptr<ui::View> viewBg;  // the panel
    double conViewBgTop = 0;           // the panel's top offset in the sheet
    double conViewBgHeight = 0;        // the panel's height
    std::shared_ptr<ui::Button> viewDismiss;  // "Close"; its touches never drag the panel
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnStore;
    std::shared_ptr<ui::CollectionView> collectionViewCategoryName;  // the strip
    std::shared_ptr<ui::CollectionView> collectionViewCategory;      // the pager
    std::shared_ptr<ui::ScrollView> tblView;                          // a pack's preview
    std::shared_ptr<ui::ImageView> imageThumb;
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload;
    std::shared_ptr<ui::View> processingView;
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    std::shared_ptr<ui::Button> btnStopDownload;  // "Cancel" under the ring
    std::shared_ptr<ui::Button> btnSelectedStickerCount;
    double conBtnSelectedStickerCountBottom = -200;

    // ---- Operations.
    void manageLook(const std::shared_ptr<StickerClass>& item);
    void chooseCategory(uint64_t row);
    void storeClick();
    void finishStickerSelection();
    void updateCount();
    void dismissClicked();
    void handlePan(ui::PanGestureRecognizer& recognizer);
    // The total number of stickers picked now.
    size_t selectedCount() const;

    // ---- Pack download (through the store's one installer).
    std::shared_ptr<StickerClass> downloadTask;  // the pack being installed from here
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& sticker) override;
    void manageDownloadOption(const std::shared_ptr<StickerClass>& sticker);
    void stopDownload();
    void showProgreeViewForDownloading();
    void hideProgressView();

    // ---- Collection views (the strip, the pager and every page's grid).
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& view) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    static constexpr double kPanelGap = 30;
    static constexpr double kHiddenCountBottom = -200;
    static constexpr double kReselectDelay = 0.1;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<NewStickerViewController> self();
    void buildLayout(foundation::Size size);
    void setPanelTop(double top, double backgroundAlpha);
    void reloadCategories();
    const std::shared_ptr<StickerClass>* categoryAt(int row) const;
    std::string categoryName(int row) const;
    int gridItemCount(int row) const;
    void configureStripCell(const std::shared_ptr<ui::CollectionViewCell>& cell, int row);
    void configureGridCell(const std::shared_ptr<StickerGridCell>& cell, int row, int item);
    void tapSticker(int row, int item);
    void toggleSelection(const std::string& category, ui::IndexPath path);
    bool isSelected(const std::string& category, ui::IndexPath path) const;
    std::shared_ptr<StickerClass> stickerToDeliver(const std::string& category, int item, bool single);
    void finishSingle(int row, int item);
    void openMediaPicker();
    void endSheet();
    double topInset() const;
    // The download panel (see NewStickerPackDownload.cpp).
    void setUpDownloadPanel();
    void bindDownloadPanel(const std::shared_ptr<StickerClass>& item);
    void showDownloadOffer(bool offered);
    void packInstalled(const std::shared_ptr<StickerClass>& pack, bool installed);

    std::vector<RecentSticker> recentShown_;   // the recent list as shown while selecting
    std::vector<std::string> customShown_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    bool ended_ = false;
    bool answered_ = false;  // an answer went to deletage
};

}  // namespace velta
