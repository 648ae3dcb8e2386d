#pragma once
// The video collage's background panel and its cell filter panel. Each
// owns its panel, strips and slider (it is their data source and
// delegate) and works on the screen it was built for, held weakly.
//
// Background: "COLOR" (the colour sheet, then the shared palette), the
// background packs and "STORE". A pattern is tiled over the canvas at the
// size slider's scale (a larger value, smaller tiles) and handed to the
// export; a colour clears it. Drafts keep the pattern as
// "/<pack>/Main/<n>.png" under Documents/BORDER with the slider's value,
// or the canvas colour. A draft whose pattern cannot be read (its pack
// was removed, or the path leaves BORDER) keeps its stored colour, with
// "COLOR" shown and nothing chosen.
//
// Filter: per cell, a lookup of a filter pack with the one intensity
// slider; on a photo cell also the "EFFECT" rows (kit/PhotoEffects). A
// clip plays through its lookup live; a photo shows its picture through
// it. A cell keeps the absolute path of its lookup (inside
// Documents/FILTER) and the intensity; an unreadable lookup leaves the
// cell's picture as it was. The panel's category and chosen filter are
// kept by name, so packs installed meanwhile do not shift them.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/BackgroundCategories.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackCategoryStrip.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "model/CollageObject.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/MovieSource.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/View.h"

namespace velta {

class Collage;
class StoreMatirialDownloadView;
class VideoCollageViewController;

// Names a panel's Done button apart from the other panels' ("Filter Done").
void labelDoneButton(ui::View& panel, const std::string& label);

// The slider pop-up both panels show: the percentage of the way from the
// slider's minimum to its maximum.
class PercentSliderText : public ui::ValueTrackingSliderDataSource {
public:
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;
};

class VideoCollageBackground : public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate,
                               public StoreMatirialDownloadDelegate,
                               public PercentSliderText,
                               public std::enable_shared_from_this<VideoCollageBackground> {
public:
    static constexpr size_t kColorCategory = 0;
    static constexpr size_t kFirstPackCategory = 1;
    static constexpr double kSizeMin = 1, kSizeMax = 6, kSizeStart = 3;

    // Builds the panel on `screen` (parked) and sets it up; restores the
    // background of `stored` when given.
    static std::shared_ptr<VideoCollageBackground> setupBackground(VideoCollageViewController& screen);
    static const BackgroundCategories& categories();

    void showBackground();
    void hideBackground();
    void getDataBackground();
    void selectCategory(size_t row, bool tapped = true);
    void selectItem(size_t row);
    void colorPicked(const graphics::Color& colour);
    void sliderBackgroundSizeChanged();
    void downloadBackground();
    // The draft's background comes back (see above).
    void restore(const Collage& stored);
    // The background into the draft's record.
    void store(Collage& record) const;
    // The tiled picture the canvas shows, for the export; nullptr for a colour.
    graphics::ImagePtr patternTile() const;

    PackCategoryStrip::List arrayBackgroundCategory;
    size_t selectedBackgroundCategory = kColorCategory;
    ui::IndexPath indexPathSelectedBackground{0, -1};  // (section = category, item = row); -1: nothing chosen
    graphics::ImagePtr patternImage;
    std::optional<std::string> patternPath;  // "/<pack>/Main/<n>.png" of patternImage
    ui::ViewPtr viewBackground, viewBackgroundSize;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundSize;
    std::shared_ptr<StoreMatirialDownloadView> btnBackgroundDownload;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;

    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override;

private:
    void build();
    void showPattern();
    std::shared_ptr<VideoCollageViewController> screen() const { return screen_.lock(); }
    std::weak_ptr<VideoCollageViewController> screen_;
};

class VideoCollageFilter : public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public StoreMatirialDownloadDelegate,
                           public PercentSliderText,
                           public std::enable_shared_from_this<VideoCollageFilter> {
public:
    static constexpr const char* kEffect = "EFFECT";
    static constexpr double kIntensityStart = 0.75;

    static std::shared_ptr<VideoCollageFilter> setupFilter(VideoCollageViewController& screen);

    void getDataFilter();
    void showFilter();
    void hideFilter();
    // The open panel follows the newly selected cell: the lists for its
    // kind, its lookup read again, row 0 chosen when it has none.
    void switchToSelectedCell();
    void selectCategory(size_t row);
    void selectFilter(size_t row);
    void sliderFilterIntenstyChanged();
    void downloadFilter();
    // Builds clip cell `index`'s preview chain: its lookup (when readable)
    // between the player and the cell's live view, else the player alone.
    void applyEffectsToVideoPlayer(size_t index, double intensity);
    // A reopened draft's cell lookups: each path checked (inside
    // Documents/FILTER, readable); a photo shows its picture through it.
    void restoreCells();
    // The stored draft's last filter choice comes back in the panel.
    void restore(const Collage& stored);
    void store(Collage& record) const;
    double intensity() const;
    graphics::ImagePtr getImageWithEffect(const graphics::ImagePtr& picture) const;

    PackCategoryStrip::List arrayFilterCategory;
    size_t selectedFilterCategory = 0;
    ui::IndexPath indexPathSelectedFilter{0, 0};
    graphics::ImagePtr lutImageForFilter;
    ui::ViewPtr viewFilter, viewFilterIntensity;
    std::shared_ptr<ui::ValueTrackingSlider> sliderFilterIntensity;
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload;
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters;

    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override;

    // A lookup picture of a cell's stored path: inside Documents/FILTER and
    // usable as a table; nullptr otherwise.
    static graphics::ImagePtr cellLookupPicture(const std::string& path);
    // A cell's lookup path as a draft keeps it, "/<pack>/LUT/<n>.png"
    // relative to Documents/FILTER; "" for none or a path outside it.
    static std::string draftPath(const std::string& path);

private:
    struct ClipChain {
        imaging::MovieSourcePtr source;
        std::shared_ptr<LookupIntensityFilter> lookup;
    };
    void build();
    // The lists rebuilt for the selected cell and shown (STORE never the
    // shown category), the intensity row while a filter is chosen.
    void reloadForSelectedCell();
    bool selectedIsPhoto() const;
    void applyToPhoto(CollageObject& cell, size_t index, const graphics::ImagePtr& lookup, bool animated);
    void showPhoto(size_t index, const graphics::ImagePtr& picture, bool animated);
    void endChain(const CollageObject* cell);
    // Ends the chains of records no longer in the collage.
    void pruneChains();
    std::shared_ptr<VideoCollageViewController> screen() const { return screen_.lock(); }
    std::weak_ptr<VideoCollageViewController> screen_;
    std::map<const CollageObject*, ClipChain> chains_;  // per clip record: it moves with its cell
    std::string shownName_;               // the category on show, by name
    std::string chosenName_;              // the chosen filter's category, by name
};

}  // namespace velta
