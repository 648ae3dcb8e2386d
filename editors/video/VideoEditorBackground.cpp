// The video editor's background panel: what fills the canvas around the
// clip. A plain colour, a tiled pattern of a background pack (Documents/
// BORDER/<pack>/Thumb/<k>.png shown, Main/<k>.png laid, k from 1), or a
// blurred copy of the playing clip covering the canvas behind it, run
// through the same adjustments and lookup as the clip.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/video/BlurredClipChain.h"
#include "editors/video/VideoEditorViewController.h"
#include "kit/BackgroundCategories.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackCategoryCells.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/VideoEditor.h"
#include "share/export/ClipCompositions.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/MovieSource.h"
#include "platform/ui/FlowLayout.h"

namespace velta {

using foundation::Rect;
using graphics::Color;

namespace {

// Puts a colour, a tiled pattern or a blurred copy of the playing clip around that clip. A choice
// made in the two strips, or read back from a draft, ends either in viewMain's own background or
// in a second video view with its own filter chain. patternImage and isBlurBackgroundSelected hold
// which of these is active, and choosing one kind clears the others. selectedBackgroundCategory
// and the section of indexPathSelectedBackground are both positions in arrayBackgroundCategory, so
// whoever replaces that list has to move both. viewBackgroundSetup must come first, because it
// creates the views the other methods use.
constexpr const char* kBorderFolder = BackgroundCategories::kFolder;
constexpr const char* kBlur = BackgroundCategories::kBlur;
constexpr const char* kColor = BackgroundCategories::kColor;
// Position of the plain colours in the category list. It has to agree with the order {kBlur,
// kColor} given to BackgroundCategories below; the draft restore relies in the same way on blur
// being at 0.
constexpr size_t kColorCategory = 1;

// Built on the first call and then shared, so all the strip methods work from one object.
const BackgroundCategories& categories() {
    static const BackgroundCategories list({kBlur, kColor});
    return list;
}

std::shared_ptr<ui::CollectionView> backgroundStrip(Rect frame) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(8);
    auto strip = std::make_shared<ui::CollectionView>(frame, layout);
    strip->setBackgroundColor(Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    return strip;
}

std::shared_ptr<ui::ValueTrackingSlider> slider(Rect frame, const std::string& label, double min, double max, double value) {
    auto s = std::make_shared<ui::ValueTrackingSlider>(frame);
    s->setAccessibilityLabel(label);
    s->setContinuous(true);
    s->setMinimumValue(min);
    s->setMaximumValue(max);
    s->setValue(value);
    s->setDefaultValue(min);
    return s;
}

// The colour sheet's answer for the canvas (usedFor 0).
class CanvasColourAnswer : public ColorPickerDelegate {
public:
    // Holds the editor weakly, so a colour sheet left open does not keep the editor alive; an
    // answer that comes after the editor is gone is dropped.
    explicit CanvasColourAnswer(std::weak_ptr<VideoEditorViewController> editor) : editor_(std::move(editor)) {}
    void colorPicked(const Color& colour, ColorPickerViewController& sheet) override {
        if (auto me = editor_.lock(); me && sheet.usedFor == 0) me->canvasColourPicked(colour);
    }

private:
    std::weak_ptr<VideoEditorViewController> editor_;
};

std::string categoryName(const PackCategoryStrip::List& list, size_t at) { return PackCategoryStrip::nameAt(list, at); }

// Builds a new list from the app's two lists on each call, so a later call picks up what changed
// in them. An unset arrBorders counts as an empty list.
PackCategoryStrip::List freshCategories() {
    auto app = AppDelegate::shared();
    return categories().build(app->arrayDefaultBorder, app->arrBorders.value_or(PackCategoryStrip::List{}));
}

}  // namespace

// ---- Building

void VideoEditorViewController::buildBackgroundPanel() {
    double width = view()->bounds().width();
    viewBackground = makePanel(kFilterPanelHeight, "Background", &VideoEditorViewController::doneBackgroundClick);
    collectionVwBackgroundCategory = backgroundStrip({0, 44, width, 50});
    collectionVwBackgroundCategory->registerCellClass<FilterCollectionViewCell>("backgroundCategoryCell");
    collectionVwBackgrounds = backgroundStrip({0, 104, width, 70});
    collectionVwBackgrounds->registerCellClass<FilterCollectionViewCell>("filterCell");
    // Overlaps the pattern strip (y 104 to 174) on purpose: selectBackgroundCategory hides one
    // whenever it shows the other.
    sliderBackgroundBlur = slider({30, 120, width - 60, 40}, "Background Blur", kBlurMinimum, kBlurMaximum, kBlurStart);
    viewBackgroundSize = std::make_shared<ui::View>(Rect{0, 176, width, 40});
    sliderBackgroundSize = slider({30, 0, width - 60, 40}, "Pattern Size", kSizeMinimum, kSizeMaximum, kSizeStart);
    viewBackgroundSize->addSubview(sliderBackgroundSize);
    // Spans y 94 to 216, which covers both the item strip and the size row (176 to 216), so a pack
    // still to be downloaded shows only its download view there.
    btnBackgroundDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, 122});
    btnBackgroundDownload->useCompactLayout();
    btnBackgroundDownload->setHidden(true);
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwBackgroundCategory), ui::ViewPtr(collectionVwBackgrounds),
                                 ui::ViewPtr(sliderBackgroundBlur), viewBackgroundSize, ui::ViewPtr(btnBackgroundDownload)})
        viewBackground->addSubview(v);
    // The editor holds the sliders and the sliders hold these closures; a strong capture would be
    // a cycle that keeps the editor from being released.
    std::weak_ptr<VideoEditorViewController> weak = self();
    sliderBackgroundBlur->onValueChange = [weak](double, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderBlurValueChanged(phase);
    };
    sliderBackgroundSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBackgroundSizeChanged();
    };
}

void VideoEditorViewController::viewBackgroundSetup() {
    buildBackgroundPanel();
    auto me = self();
    btnBackgroundDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(me));
    for (const auto& strip : {collectionVwBackgroundCategory, collectionVwBackgrounds}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    }
    for (const auto& s : {sliderBackgroundBlur, sliderBackgroundSize})
        s->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(me));
    arrayBackgroundCategory = freshCategories();
    selectedBackgroundCategory = kColorCategory;
    // Section is the category and item the place inside it, so {1, 0} is the first cell of the
    // colours, the one that opens the colour sheet.
    indexPathSelectedBackground = ui::IndexPath{int(kColorCategory), 0};
    sliderBackgroundBlur->setHidden(true);
    viewBackgroundSize->setHidden(true);
    // Last, because it looks packs up in arrayBackgroundCategory, sets the sliders and replaces
    // the default selection made above.
    restoreBackgroundFromDraft();
}

// Type 2 is the blurred copy and type 1 a pattern; other types are read as a plain colour if one
// was saved. A draft without videos leaves the defaults of viewBackgroundSetup in place.
void VideoEditorViewController::restoreBackgroundFromDraft() {
    if (!draft || !draft->draftVideo || draft->draftVideo->arrayVideos.empty()) return;
    const auto& record = *draft->draftVideo;
    if (record.backgroundType == 2) {
        selectedBackgroundCategory = 0;
        // Set before the category is selected, since selecting it may start the blur chain, which
        // takes its radius from this slider.
        if (std::isfinite(record.backgroundIntensity)) sliderBackgroundBlur->setValue(record.backgroundIntensity);
        selectBackgroundCategory(0);
    } else if (record.backgroundType == 1) {
        if (std::isfinite(record.backgroundIntensity) && record.backgroundIntensity > 0)
            sliderBackgroundSize->setValue(record.backgroundIntensity);
        // The saved path is used twice: its pack and number find the cell to highlight, its file
        // gives the picture. A pattern whose pack has left the list can therefore still be laid on
        // the canvas, only without a highlighted cell.
        auto item = record.strPatternImagePath ? PackCategoryStrip::parseDraftPath(*record.strPatternImagePath) : std::nullopt;
        auto file = record.strPatternImagePath ? PackCategoryStrip::draftFile(kBorderFolder, *record.strPatternImagePath)
                                               : std::nullopt;
        patternImage = PackCategoryCells::decoded(file);
        auto category = item ? PackCategoryStrip::position(arrayBackgroundCategory, item->pack) : std::nullopt;
        if (category && item->number > 0) {
            selectedBackgroundCategory = *category;
            // Pattern files count from 1 and cells from 0, so number 3 highlights item 2.
            indexPathSelectedBackground = ui::IndexPath{int(*category), int(item->number - 1)};
        } else {
            indexPathSelectedBackground.reset();
        }
        showPattern();
    } else if (record.backgroundColor) {
        viewMain->setBackgroundColor(*record.backgroundColor);
        auto palette = AppDelegate::shared()->getAllColor();
        auto at = std::find(palette.begin(), palette.end(), *record.backgroundColor);
        // Item 0 is the colour sheet's cell, so palette colour 4 is item 5. A colour not found in
        // the palette keeps the default selection, which is that first cell.
        if (at != palette.end()) indexPathSelectedBackground = ui::IndexPath{int(kColorCategory), int(at - palette.begin()) + 1};
    }
    viewBackgroundSize->setHidden(!patternImage);
}

void VideoEditorViewController::showBackgroundOption() {
    auto fresh = freshCategories();
    // The chosen category is remembered by name before the list is replaced, because its old
    // position may belong to another pack afterwards.
    std::string chosen = indexPathSelectedBackground
                             ? categoryName(arrayBackgroundCategory, size_t(indexPathSelectedBackground->section))
                             : std::string();
    auto places = PackCategoryStrip::replace(arrayBackgroundCategory, std::move(fresh), selectedBackgroundCategory,
                                             selectedBackgroundCategory, kColorCategory);
    selectedBackgroundCategory = places.shown;
    if (indexPathSelectedBackground) {
        // Only the section moves; the item inside the pack stays. If the pack is gone the
        // highlight is dropped, while the canvas keeps what it shows.
        auto again = PackCategoryStrip::position(arrayBackgroundCategory, chosen);
        if (again) indexPathSelectedBackground->section = int(*again);
        else indexPathSelectedBackground.reset();
    }
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
    // Needs the new list and the moved position. It also brings the visibility of the slider, the
    // item strip and the download view in line with the category.
    selectBackgroundCategory(selectedBackgroundCategory);
    showOptionViewWithAnimation(viewBackground, viewBottom);
}

void VideoEditorViewController::doneBackgroundClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewBackground);
}

// ---- Choosing

void VideoEditorViewController::selectBackgroundCategory(size_t row) {
    if (row >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[row]) return;
    btnBackgroundDownload->setHidden(true);
    const std::string name = categoryName(arrayBackgroundCategory, row);
    // The store entry opens the store and is never made the selected category, so the return comes
    // before selectedBackgroundCategory changes.
    if (name == PackCategoryStrip::kStore) return goToStoreBorder();
    selectedBackgroundCategory = row;
    const bool blur = name == kBlur;
    collectionVwBackgrounds->setHidden(blur);
    sliderBackgroundBlur->setHidden(!blur);
    if (blur) {
        // Blur has no items to pick, so tapping the category itself changes the canvas. For the
        // other categories the canvas changes only when an item is chosen.
        patternImage = nullptr;
        showPattern();
        indexPathSelectedBackground = ui::IndexPath{int(row), 0};
        // A repeated tap, or reopening the panel, leaves a running copy alone. The flag is set
        // before the call because setUpBlurPlayerLayer returns at once while it is false.
        if (!isBlurBackgroundSelected) {
            isBlurBackgroundSelected = true;
            if (currentPlayingIndex < arrayVideoURLs.size())
                setUpBlurPlayerLayer(arrayVideoURLs[currentPlayingIndex], sliderFilterIntensity->value());
        }
    } else if (arrayBackgroundCategory[row]->progress < 1) {
        // A pack whose progress is below 1 is still selected, but offers its download in place of
        // its patterns.
        btnBackgroundDownload->setSticker(arrayBackgroundCategory[row]);
        btnBackgroundDownload->setHidden(false);
    }
    collectionVwBackgrounds->setContentOffset({0, 0});
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(!patternImage);
}

void VideoEditorViewController::selectBackgroundItem(size_t row) {
    const std::string name = categoryName(arrayBackgroundCategory, selectedBackgroundCategory);
    // Checks the row against the same count the strip was filled from, so a tap that no longer
    // matches the list is ignored.
    auto count = backgroundStripCount(*collectionVwBackgrounds);
    if (!count || row >= size_t(*count)) return;
    indexPathSelectedBackground = ui::IndexPath{int(selectedBackgroundCategory), int(row)};
    if (name == kColor) {
        // Item 0 only opens the sheet; the canvas changes when CanvasColourAnswer reports a
        // colour. The other items are shifted by one: item 3 is palette[2].
        if (row == 0) {
            ColorPickerViewController::showColorPicker(std::make_shared<CanvasColourAnswer>(self()), 0);
        } else {
            auto palette = AppDelegate::shared()->getAllColor();
            if (row - 1 < palette.size()) canvasColourPicked(palette[row - 1]);
        }
    } else if (categories().isPack(*arrayBackgroundCategory[selectedBackgroundCategory])) {
        removeBlurBackground();
        // When the file cannot be decoded patternImage becomes null, so showPattern lays no tile
        // and the size row is hidden below.
        patternImage = PackCategoryCells::decoded(categories().patternFile(*arrayBackgroundCategory[selectedBackgroundCategory], row));
        if (!patternImage) foundation::logLine("video editor: the pattern " + name + " " + std::to_string(row + 1) + " is missing");
        showPattern();
    }
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(!patternImage);
}

// Reached both from the palette and from the colour sheet. patternImage is emptied before
// showPattern, which reads it, so neither a pattern nor the blurred copy is left over the colour.
void VideoEditorViewController::canvasColourPicked(const Color& colour) {
    patternImage = nullptr;
    showPattern();
    removeBlurBackground();
    viewMain->setBackgroundColor(colour);
    viewBackgroundSize->setHidden(true);
}

// Scales a copy, so patternImage keeps its own scale and each move of the slider starts again from
// the same picture. Returns null when no pattern is chosen, which showPattern passes on to clear
// the canvas.
graphics::ImagePtr VideoEditorViewController::patternTile() const {
    if (!patternImage) return nullptr;
    auto tile = patternImage->copy();
    tile->setScale(sliderBackgroundSize->value());
    return tile;
}

void VideoEditorViewController::showPattern() { viewMain->setBackgroundPattern(patternTile()); }

void VideoEditorViewController::sliderBackgroundSizeChanged() {
    removeBlurBackground();
    showPattern();
}

void VideoEditorViewController::sliderBlurValueChanged(ui::TouchPhase phase) {
    // Without a running chain nothing needs doing: the slider keeps its value and
    // setUpBlurPlayerLayer reads it when it next builds one. The closure holds its own reference
    // to the filter, so the filter outlives a chain taken down in the meantime.
    auto blur = blurFilter_;
    if (!blur) return;
    double radius = sliderBackgroundBlur->value();
    if (blurSource_) blurSource_->changeChain([blur, radius] { blur->setClipRadius(radius); });
    // Letting go of the slider restarts a source that is not processing, so the new radius can
    // reach the picture.
    if (phase == ui::TouchPhase::Ended && blurSource_ && !blurSource_->isProcessing()) blurSource_->startProcessing();
}

// ---- The blurred copy

void VideoEditorViewController::endBlurChain() {
    // The source is stopped and cut from its targets before the filters and the view are released.
    // isBlurBackgroundSelected is left as it is, because setUpBlurPlayerLayer also uses this to
    // replace one chain with the next.
    if (blurSource_) {
        blurSource_->endProcessing();
        blurSource_->removeAllTargets();
    }
    blurSource_.reset();
    blurAdjusters_.clear();
    blurLookup_.reset();
    blurFilter_.reset();
    if (blurPlayerLayer) blurPlayerLayer->removeFromSuperview();
    blurPlayerLayer.reset();
}

// Rebuilds the whole chain for one clip. It does nothing unless blur is the chosen background;
// without a clip or a player item the old copy is removed and the canvas stays white.
void VideoEditorViewController::setUpBlurPlayerLayer(const std::shared_ptr<VideoObject>& clip, double intensity) {
    if (!isBlurBackgroundSelected) return;
    viewMain->setBackgroundColor(Color::whiteColor());
    // The new copy shows the old one's picture until its own first frame.
    const auto outgoing = blurPlayerLayer;
    // Resets blurPlayerLayer, so the local outgoing is what keeps the old view alive until its
    // picture has been handed over.
    endBlurChain();
    if (!clip || !videoPlayer || !videoPlayer->currentItem()) return;
    blurPlayerLayer = std::make_shared<ui::LiveVideoView>(Rect{{0, 0}, viewMain->bounds().size});
    if (outgoing) blurPlayerLayer->holdPictureOf(*outgoing);
    blurPlayerLayer->setVideoGravity(media::VideoGravity::ResizeAspectFill);
    blurPlayerLayer->setAccessibilityLabel("Blurred background");
    blurPlayerLayer->setUserInteractionEnabled(false);
    // The copy has to lie under the clip. If the clip's view is not on the canvas, the copy goes
    // to the very bottom.
    if (videoPlayerLayer && videoPlayerLayer->superview() == viewMain.get())
        viewMain->insertSubviewBelow(blurPlayerLayer, videoPlayerLayer.get());
    else
        viewMain->insertSubview(blurPlayerLayer, 0);
    // Reads the player item the clip itself plays from, so the copy follows the same playback. The
    // lookup image is passed only while a filter is applied, and a size that cannot be parsed
    // becomes an empty one.
    auto chain = BlurredClipChain::link(imaging::MovieSource::createWithPlayerItem(videoPlayer->currentItem()), adjustValues,
                                        isFilterApplied ? lutImageForFilter : nullptr, intensity,
                                        sliderBackgroundBlur->value(),
                                        ClipCompositions::parseSize(clip->originalVideoSize).value_or(foundation::Size{}),
                                        *blurPlayerLayer);
    blurSource_ = chain.source;
    blurAdjusters_ = std::move(chain.adjusters);
    blurLookup_ = chain.lookup;
    blurFilter_ = chain.blur;
    // A failed start is only logged. The chain stays in place, and sliderBlurValueChanged tries to
    // start it again when the slider is released.
    if (!blurSource_->startProcessing()) foundation::logLine("video editor: the blurred copy did not start: " + blurSource_->error());
}

// Returns at once when no blur is chosen, so the colour and pattern paths can call it without
// checking.
void VideoEditorViewController::removeBlurBackground() {
    if (!isBlurBackgroundSelected) return;
    isBlurBackgroundSelected = false;
    endBlurChain();
}

void VideoEditorViewController::downloadBackground() {
    btnBackgroundDownload->setHidden(true);
    if (selectedBackgroundCategory < arrayBackgroundCategory.size())
        manageDownloadOption(arrayBackgroundCategory[selectedBackgroundCategory]);
}

// ---- Strips

std::optional<int> VideoEditorViewController::backgroundStripCount(ui::CollectionView& view) {
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    // The three strip methods answer for this panel's two strips only. For another view they
    // return nullopt, nullptr or false, which tells the caller that the strip is not theirs.
    if (&view != collectionVwBackgrounds.get()) return std::nullopt;
    return int(categories().shownItemCount(arrayBackgroundCategory, selectedBackgroundCategory,
                                           AppDelegate::shared()->getAllColor().size()));
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::backgroundStripCell(ui::CollectionView& view,
                                                                                      ui::IndexPath path) {
    if (&view == collectionVwBackgroundCategory.get())
        return categories().categoryCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory);
    if (&view != collectionVwBackgrounds.get()) return nullptr;
    return categories().itemCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory,
                                 indexPathSelectedBackground, AppDelegate::shared()->getAllColor());
}

bool VideoEditorViewController::backgroundStripSelect(ui::CollectionView& view, size_t item) {
    if (&view == collectionVwBackgroundCategory.get()) selectBackgroundCategory(item);
    else if (&view == collectionVwBackgrounds.get()) selectBackgroundItem(item);
    else return false;
    // Says that the strip belongs to this panel, even if the tap itself was ignored.
    return true;
}

}  // namespace velta
