#pragma once
// The slideshow editor ("Slideshow", "SlideShowViewController"): one slide
// at a time in a slide area of the chosen format, stepped through with
// next / previous, deleted while more than two remain, played as a
// preview at the time of one slide each, and written into a movie by Save.
//
// Slides (SlideShowSlides.cpp): pictures are asked of the library lazily,
// for the slide shown and the one after it, at no more than the slide
// area's pixels. An answer fills its own slide's record and is placed only
// in a cell that still shows that slide.
//
// Save (SlideShowSaving.cpp) hands the slides to SlideshowMovieWriter:
// Documents/VIDEOS/final_slideshow.mp4 at the slide area's pixel size, and
// pushes the share screen in its slideshow mode only once the movie is
// complete. A write that stops (a slide whose picture never comes within
// the writer's bound, an encoder failure) leaves no movie, says "Error!"
// and gives the editor back.
//
// Music (SlideShowMusic.cpp) is the shared music panel: the song plays with
// the preview and goes to the share screen with the movie.
//
// Text (SlideShowTextLayers): the edit menu's "Text" puts a text on the
// shown slide; each slide keeps its own texts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/slideshow/Slideshow.h"
#include "kit/OptionPanels.h"
#include "kit/PackCategoryStrip.h"
#include "model/EditFeatures.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace velta {

class MusicPanel;
class ShareViewController;
class SlideCollectionViewCell;
class SlideShowMusicHost;
class SlideShowTextLayers;
class SlideshowMovieWriter;
class EditorPackDownload;
class StickerClass;
class StoreMatirialDownloadDelegate;
class StoreMatirialDownloadView;

class SlideShowViewController : public ui::ViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ui::ValueTrackingSliderDataSource {
public:
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kPreparationDelay = 0.5;
    static constexpr double kMaximumZoom = 3;
    static constexpr double kSlowestSlide = 10;
    static constexpr double kStartingSlideSeconds = 2;
    static constexpr const char* kMovieName = "final_slideshow.mp4";
    static constexpr const char* kErrorText = "Error!";
    static constexpr const char* kReady = "cellScrollView";
    static constexpr const char* kWho = "Slideshow";

    SlideShowViewController();
    ~SlideShowViewController() override;
    const char* className() const override { return "SlideShowViewController"; }

    // ---- Inputs
    std::vector<photos::AssetPtr> arrayImages;  // the editor's own copy, in slide order
    bool isAspectFit = false;
    uint64_t format = 0;

    // ---- State
    std::vector<SlideshowPtr> arraySlide;
    size_t currentSlideIndex = 0;
    std::shared_ptr<foundation::Timer> timerSlideShow;
    graphics::Color bgColor = graphics::Color::whiteColor();
    EditFeatures::List arrayOption, arrayEdit;
    bool isPrepared() const { return prepared_; }
    bool isWriting() const;
    double secondsPerSlide() const;

    // ---- Outlets
    ui::LabelPtr lblTitle, lblCurrentSlide, lblSpeedTitle;
    ui::ButtonPtr btnSave, btnBack, btnHelp, btnPlayStop, btnNextSlide, btnPreviousSlide, btnDeleteSlide;
    ui::ViewPtr viewSlideShow, viewProcessing, viewBottom, viewSpeed, viewEdit;
    std::shared_ptr<ui::CollectionView> cv, collectionVw, collectionVwEdit;
    std::shared_ptr<ui::ProgressView> pv;
    std::shared_ptr<ui::ValueTrackingSlider> sliderSpeed;

    // ---- Slides (SlideShowSlides.cpp)
    void createSlidershowArray();
    void downloadNextImageForIndex(size_t index);
    void manageScrollviewOfCell(SlideCollectionViewCell& cell, const ui::ViewPtr& imageView, const Slideshow& slide);
    std::shared_ptr<ui::ScrollView> getCurrentScrollView() const;
    // Asks the library for slide `index`'s picture; the answer fills the
    // record and, while it still shows that slide, its cell.
    void requestPicture(size_t index, bool placeInCell);

    // ---- Navigation and preview
    void nextSlide();
    void previousSlide();
    void deleteSlide();
    void manageSlideControls();
    void playSlideShowClick();
    void manageSlideshowPlay();
    void stopSlideShow();
    void gotoSlide(size_t index);
    void changeTitleTo(const std::string& title);
    double getTotalVideoDurationInSecond() const;

    // ---- Menus and panels
    void showOptionsForFeatureAtIndexPath(size_t row);
    void showOptionsForEditAtIndexPath(size_t row);
    void showSpeedOption();
    void sliderSpeedValueChanged();
    void doneSpeedClick();
    void showMusicOption();
    void showEditOption();
    void doneEditClick();
    void rotateImage();
    void showFilterOption();
    void doneFilterClick();
    void selectFilterCategory(size_t row);
    void selectFilter(size_t row);
    void sliderFilterIntenstyChanged();
    void addTextAndShowTextOption();
    void showBackgroundOption();
    void doneBackgroundClick();
    void selectBackgroundCategory(size_t row);
    void selectBackgroundItem(size_t row);
    void backgroundColourPicked(const graphics::Color& colour);
    void sliderBackgroundSizeChanged();
    void hideAllOption();
    bool isPanelShown(const ui::ViewPtr& panel) const { return panels_.isShown(panel); }
    void backClick();

    // ---- Colour filter of the shown slide (SlideShowFilter.cpp)
    static constexpr double kFilterIntensityStart = 0.75;
    PackCategoryStrip::List arrayFilterCategory;
    size_t selectedFilterCategory = 0;
    ui::IndexPath indexPathSelectedFilter{0, 0};  // section: pack position, item: row
    graphics::ImagePtr lutImageForFilter;
    ui::ViewPtr viewFilter;
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters;
    std::shared_ptr<ui::ValueTrackingSlider> sliderFilterIntensity;
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload;

    // ---- Background behind every fitted slide (SlideShowBackground.cpp)
    PackCategoryStrip::List arrayBackgroundCategory;
    size_t selectedBackgroundCategory = 0;
    std::optional<ui::IndexPath> indexPathSelectedBackground;  // none chosen at start
    graphics::ImagePtr patternImage;  // a pattern's picture; bgColor is used without one
    ui::ViewPtr viewBackground, viewBackgroundSize;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundSize;
    std::shared_ptr<StoreMatirialDownloadView> btnBackgroundDownload;
    // The tile the slides' scroll views repeat while a pattern is chosen.
    graphics::ImagePtr patternTile() const;

    // ---- Music (SlideShowMusic.cpp)
    std::shared_ptr<MusicPanel> music;
    void viewMusicSetup();
    void doneMusicClick();
    void playMusicAddedbyUser();
    void stopMusicAddedbyUser();
    // Drops the chosen song when its file is gone; true when it did.
    bool dropGoneSong();
    // The song, its start and its volume, or no music.
    void handMusicTo(ShareViewController& share);

    // ---- Pack downloads and store links (SlideShowPackDownloads.cpp)
    void manageDownloadOption(const std::shared_ptr<StickerClass>& pack);
    void goToStoreFilter();
    void goToStoreBorder();
    ui::ViewPtr processingView;
    std::shared_ptr<ui::CircularProgressView> circleProgress;

    // ---- Text (SlideShowText.cpp)
    std::unique_ptr<SlideShowTextLayers> textLayers;  // the text panel on the shown slide

    // ---- Save (SlideShowSaving.cpp)
    void saveClick();
    void exportImagesToVideoToPath(const std::filesystem::path& path);
    // The picture of slide `index` as its cell shows it, or nullptr while
    // that slide has no picture on screen.
    graphics::ImagePtr getImageforSlide(size_t index);

    // ---- Lists, scroll views, sliders
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scroll) override;
    void scrollViewDidEndZooming(ui::ScrollView& scroll, ui::View* view, double scale) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<SlideShowViewController> self();
    void buildTitleBar(ui::View& root);
    void buildSlideArea(ui::View& root);
    void buildControls(ui::View& root);
    void buildMenu(ui::View& root);
    void buildSpeedPanel();
    void buildEditPanel();
    void buildFilterPanel();
    void viewFilterSetup();
    void applyFilterToCurrentSlide();
    std::optional<int> filterStripCount(ui::CollectionView& view);
    std::shared_ptr<ui::CollectionViewCell> filterStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool filterStripSelect(ui::CollectionView& view, size_t row);
    void buildBackgroundPanel();
    void viewBackgroundSetup();
    void paintBackground(ui::ScrollView& scroll) const;
    void paintShownSlide();
    std::optional<int> backgroundStripCount(ui::CollectionView& view);
    std::shared_ptr<ui::CollectionViewCell> backgroundStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool backgroundStripSelect(ui::CollectionView& view, size_t row);
    void viewBottomSetup();
    void viewEditSetup();
    ui::ViewPtr buildPanel(double height, const std::string& title, void (SlideShowViewController::*close)());
    void adopt(const std::shared_ptr<ui::CollectionView>& list);
    void showTitleButtons(bool shown);
    void animateProgress();
    std::shared_ptr<ui::CollectionViewCell> slideCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> menuCell(ui::CollectionView& view, ui::IndexPath path,
                                                     const EditFeatures::List& items);
    void placePicture(SlideCollectionViewCell& cell, const Slideshow& slide);
    void writerFinished(bool ok, const graphics::ImagePtr& first);
    void pushShareScreen(const graphics::ImagePtr& thumb);

    OptionPanels panels_;
    foundation::Rect slideRoom_;  // where the slide area may lie
    bool prepared_ = false;
    std::shared_ptr<SlideshowMovieWriter> writer_;
    std::shared_ptr<StoreMatirialDownloadDelegate> filterDownloadAnswer_;
    std::shared_ptr<SlideShowMusicHost> musicHost_;
    std::shared_ptr<EditorPackDownload> packDownload_;
    void packDownloadEnded(const std::shared_ptr<StickerClass>& pack);
};

}  // namespace velta
