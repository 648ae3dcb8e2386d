// The photo editor's background panel: the canvas's own colour or pattern,
// or a blurred or polka-dotted backdrop (a picture view under the photo,
// filling the canvas). Neither goes through the edit pipeline; both are
// drawn with the canvas when it is rendered.
//
// Choices are kept by pack name: the list is rebuilt each time the panel
// opens, and the shown and chosen categories are found again by name.

#include <algorithm>
#include <functional>

#include "app/AppDelegate.h"
#include "editors/photo/BackdropSourceAnswers.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoBackdrop.h"
#include "editors/photo/PhotoBackgroundCategories.h"
#include "kit/PackCategoryCells.h"
#include "editors/photo/PhotoReplacementAnswers.h"
#include "input/SearchUnSplashViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/ImageEditor.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/imaging/FastGaussianBlurFilter.h"
#include "platform/imaging/PolkaDotFilter.h"
#include "platform/imaging/StillFilter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

using foundation::Rect;
using graphics::Color;
using Categories = PhotoBackgroundCategories;

constexpr double kBackgroundPanelHeight = 216;
// The draft stores this bare name; the folder is supplied separately on saving and on restoring.
constexpr const char* kBackgroundImageFile = "backgroundImage.jpg";
// Slider ranges: blur radius in source pixels (sigma = 3 x radius), the
// polka cell as a fraction of the picture's width, the pattern's scale.
constexpr double kBlurMax = 60, kBlurStart = 10;
constexpr double kPolkaMin = 0.01, kPolkaMax = 0.1, kPolkaStart = 0.05;
constexpr double kSizeMin = 1, kSizeMax = 6, kSizeStart = 3;

graphics::ImagePtr picture(const std::string& name) { return PackCategoryCells::picture(name); }
graphics::ImagePtr decoded(const std::optional<fs::path>& file) { return PackCategoryCells::decoded(file); }

// The colour sheet's answer for the canvas colour (usedFor 0).
class CanvasColorAnswer : public ColorPickerDelegate {
public:
    explicit CanvasColorAnswer(std::function<void(const Color&)> apply) : apply_(std::move(apply)) {}
    void colorPicked(const Color& color, ColorPickerViewController& sheet) override {
        // The sheet hands over its use number with the colour, and an answer for a use other than
        // 0 is ignored here.
        if (sheet.usedFor == 0 && apply_) apply_(color);
    }

private:
    std::function<void(const Color&)> apply_;
};

}  // namespace

// ---- Building

void ImageEditorViewController::buildBackgroundPanel() {
    double width = view()->bounds().width();
    // The tuple is unpacked by position: panel, cancel button, done button, category strip, item
    // strip. A change to the order in makePackPanel must be matched here.
    std::tie(viewBackground, btnCancelBackground, btnDoneBackground, collectionVwBackgroundCategory,
             collectionVwBackgrounds) = makePackPanel(kBackgroundPanelHeight, "backgroundCategoryCell", 104);
    btnBlurImage = std::make_shared<ui::Button>(Rect{16, 106, 60, 60});
    btnBlurImage->setAccessibilityLabel("Backdrop Picture");
    btnBlurImage->setCornerRadius(4);
    btnBlurImage->setClipsToBounds(true);
    // The blur and polka sliders share one frame beside the picture button.
    // updateBackgroundControls shows at most one of them, by the category on show.
    sliderBackgroundBlur = rangeSlider({92, 116, width - 112, 40}, "Background Blur", 0, kBlurMax);
    sliderBackgroundBlur->setValue(kBlurStart);
    sliderPolka = rangeSlider({92, 116, width - 112, 40}, "Polka Size", kPolkaMin, kPolkaMax);
    sliderPolka->setValue(kPolkaStart);
    viewBackgroundSize = std::make_shared<ui::View>(Rect{0, 176, width, 40});
    sliderBackgroundSize = rangeSlider({30, 0, width - 60, 40}, "Pattern Size", kSizeMin, kSizeMax);
    sliderBackgroundSize->setValue(kSizeStart);
    viewBackgroundSize->addSubview(sliderBackgroundSize);
    // Covers the panel from 94 points down to its bottom edge, 122 points in all. It is added
    // after the other controls so that it lies over them when it is shown.
    btnBackgroundDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, kBackgroundPanelHeight - 94});
    btnBackgroundDownload->setHidden(true);
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnBlurImage), ui::ViewPtr(sliderBackgroundBlur), ui::ViewPtr(sliderPolka),
                                 viewBackgroundSize, ui::ViewPtr(btnBackgroundDownload)})
        viewBackground->addSubview(v);
    view()->addSubview(viewBackground);
    panels_.add(viewBackground, kBackgroundPanelHeight);

    // Both buttons run the same handler, which closes the panel. Choices reach the canvas as they
    // are made, so there is nothing left to apply at this point.
    for (const auto& button : {btnCancelBackground, btnDoneBackground})
        onTap(button, &ImageEditorViewController::doneBackgroundClick);
    onTap(btnBlurImage, &ImageEditorViewController::selectBlurImage);
    // The sliders belong to this controller, so their callbacks hold it weakly; a strong pointer
    // would form a cycle and keep the screen alive after it is left.
    std::weak_ptr<ImageEditorViewController> weak = self();
    sliderBackgroundBlur->onValueChange = [weak](double, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderBlurValueChanged(phase);
    };
    sliderPolka->onValueChange = [weak](double, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderPolkaValueChanged(phase);
    };
    sliderBackgroundSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBackgroundSizeChanged();
    };
}

void ImageEditorViewController::viewBackgroundSetup() {
    // The delegate and data source links need self(), and are made here, apart from the building
    // of the views.
    btnBackgroundDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(self()));
    // The photo itself is the first backdrop source, so blur and polka have something to draw
    // before another picture is picked.
    btnBlurImage->setImage(image);
    auto app = AppDelegate::shared();
    arrayBackgroundCategory = Categories::build(app->arrayDefaultBorder, app->arrBorders.value_or(Categories::List{}));
    selectedBackgroundCategory = Categories::kStartCategory;
    indexPathSelectedBackground = {int(Categories::kStartCategory), int(Categories::kStartRow)};
    panels_.park(viewBackground);
    btnDoneBackground->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnCancelBackground->setTitleFont(graphics::Font("CircularStd-Book", 17));
    auto source = std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    sliderBackgroundBlur->setDataSource(source);
    // Blur and pattern size take the low end of their range as default, while polka takes the high
    // end. These defaults are separate from the start values set when the panel was built.
    sliderBackgroundBlur->setDefaultValue(sliderBackgroundBlur->minimumValue());
    sliderPolka->setDataSource(source);
    sliderPolka->setDefaultValue(sliderPolka->maximumValue());
    sliderBackgroundSize->setDataSource(source);
    sliderBackgroundSize->setDefaultValue(sliderBackgroundSize->minimumValue());
    // The backgroundColor input: a solid colour, then the photo picker
    // (the picker comes with the photo replacement).
    if (backgroundColor) {
        selectedBackgroundCategory = Categories::kStartCategory;
        // The pattern is dropped before showPattern runs, since showPattern with no pattern
        // picture is what takes the tiles off the canvas. The same order is used wherever a plain
        // colour is chosen.
        patternImage = nullptr;
        removeBackdrop();
        showPattern();
        viewMain->setBackgroundColor(*backgroundColor);
    }
}

// ---- Panel

void ImageEditorViewController::showBackgroundOption() {
    auto app = AppDelegate::shared();
    // Two places are carried over to the new list: the category whose items are on show, and the
    // one the canvas background was chosen from. They can differ, because a user may browse one
    // pack while another pack's pattern is in use.
    auto places = PackCategoryStrip::replace(
        arrayBackgroundCategory, Categories::build(app->arrayDefaultBorder, app->arrBorders.value_or(Categories::List{})),
        selectedBackgroundCategory, size_t(std::max(0, indexPathSelectedBackground.section)), Categories::kStartCategory);
    if (places.chosen) {
        indexPathSelectedBackground.section = int(*places.chosen);
    } else {
        // The chosen pack left the lists: the canvas keeps what it shows,
        // and the panel marks the start colour's place.
        indexPathSelectedBackground = {int(Categories::kStartCategory), -1};
    }
    selectedBackgroundCategory = places.shown;
    // The strips are handled after the new list and both places are stored, because the cell
    // methods read those members.
    adoptStrips({collectionVwBackgroundCategory, collectionVwBackgrounds}, true);
    updateBackgroundControls();
    selectBackgroundCategory(selectedBackgroundCategory);
    showOptionViewWithAnimation(viewBackground, viewBottom);
}

void ImageEditorViewController::updateBackgroundControls() {
    // Blur and polka have no items to pick from, so the picture button and a slider take the place
    // of the item strip. The size slider depends on patternImage instead of the category, so it
    // stays available while another category is browsed.
    std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory);
    bool blur = name == Categories::kBlur, polka = name == Categories::kPolka;
    collectionVwBackgrounds->setHidden(blur || polka);
    sliderBackgroundBlur->setHidden(!blur);
    sliderPolka->setHidden(!polka);
    btnBlurImage->setHidden(!(blur || polka));
    viewBackgroundSize->setHidden(patternImage == nullptr);
}

void ImageEditorViewController::selectBackgroundCategory(size_t category) {
    // Entering blur or polka is itself the choice: the place is marked with row 0 and the backdrop
    // is built at once. Other categories change nothing on the canvas until an item is tapped.
    auto entered = [this](const StickerClass& entry) {
        const std::string name = entry.strName.value_or("");
        const bool blur = name == Categories::kBlur, polka = name == Categories::kPolka;
        if (blur || polka) {
            // Cleared before updateBackgroundControls below, which hides the size slider when
            // there is no pattern picture.
            patternImage = nullptr;
            indexPathSelectedBackground = {int(selectedBackgroundCategory), 0};
            rebuildBackdrop(polka);
        }
        updateBackgroundControls();
    };
    // The shared rules decide what a tap on a category leads to. They are given the list, the
    // current place, the download view and both strips, plus two callbacks, one for going to the
    // store and one for a category being entered.
    Categories::rules().selectCategory(arrayBackgroundCategory, category, selectedBackgroundCategory,
                                       *btnBackgroundDownload, *collectionVwBackgroundCategory,
                                       *collectionVwBackgrounds, [this] { goToStoreBorder(); }, entered);
}

void ImageEditorViewController::selectBackgroundItem(size_t row) {
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return;
    const auto& entry = *arrayBackgroundCategory[selectedBackgroundCategory];
    std::string name = entry.strName.value_or("");
    // The choice is recorded before the item's picture is loaded, so the mark and the draft follow
    // the tapped row.
    indexPathSelectedBackground = {int(selectedBackgroundCategory), int(row)};
    if (name == Categories::kColor) {
        auto palette = AppDelegate::shared()->getAllColor();
        // Row 0 opens the colour sheet and the palette follows from row 1, so row 3 takes
        // palette[2]. Testing row 0 first also keeps the unsigned row - 1 from wrapping round.
        if (row == 0) {
            std::weak_ptr<ImageEditorViewController> weak = self();
            // The sheet answers later, so the callback holds the controller weakly and does
            // nothing if the screen has gone. The old background stays in place until a colour
            // arrives.
            auto answer = std::make_shared<CanvasColorAnswer>([weak](const Color& color) {
                auto me = weak.lock();
                if (!me) return;
                me->patternImage = nullptr;
                me->removeBackdrop();
                me->showPattern();
                me->viewMain->setBackgroundColor(color);
            });
            ColorPickerViewController::showColorPicker(answer, 0);
        } else if (row - 1 < palette.size()) {
            patternImage = nullptr;
            removeBackdrop();
            showPattern();
            viewMain->setBackgroundColor(palette[row - 1]);
        }
    } else if (name == Categories::kUnsplash) {
        // Row 0 opens the search screen; row n shows the bundled picture PhotoBg followed by n, so
        // row 4 is PhotoBg4. If that picture is not found, the canvas keeps its present backdrop.
        if (row == 0) {
            gotoSeachUnsplash();
        } else if (auto stock = picture("PhotoBg" + std::to_string(row))) {
            btnBlurImage->setImage(stock);
            // The slider goes to 0 to agree with the unfiltered picture shown next;
            // saveBackgroundsToDraft stores this value as the blur strength.
            sliderBackgroundBlur->setValue(0);
            rebuildBackdrop(false, false);
        }
    } else if (Categories::isPack(entry)) {
        // The backdrop goes first, because it is a view filling the canvas and would hide the
        // tiles drawn as the canvas background.
        removeBackdrop();
        patternImage = decoded(Categories::patternFile(entry, row));
        // The log counts items from 1, so row 0 is reported as 1. With no picture, showPattern
        // clears the tiles and the size slider is hidden below.
        if (!patternImage) foundation::logLine("photo editor: the pattern " + name + " " + std::to_string(row + 1) + " is missing");
        showPattern();
    }
    // Reloaded so that the chosen mark moves from the old cell to the new one.
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(patternImage == nullptr);
}

void ImageEditorViewController::doneBackgroundClick() { closePanel(viewBackground); }

// ---- Sliders

void ImageEditorViewController::sliderBlurValueChanged(ui::TouchPhase phase) {
    // The picture is filtered again while the thumb moves; the other phases add no work. Without a
    // backdrop there is no view to put the result in.
    if (phase != ui::TouchPhase::Moved || !mainBlurImageView) return;
    boxBlurFilter = std::make_shared<imaging::FastGaussianBlurFilter>(sliderBackgroundBlur->value(), PhotoBackdrop::kTexelSpacing);
    // Filtering starts from the button's untouched picture, not from the one on show, so moving
    // the slider back and forth does not pile blur upon blur.
    mainBlurImageView->setImage(imaging::filterStill(boxBlurFilter, btnBlurImage->imageForState(ui::StateNormal)));
}

void ImageEditorViewController::sliderPolkaValueChanged(ui::TouchPhase phase) {
    if (phase != ui::TouchPhase::Moved || !mainBlurImageView) return;
    polkaFilter = std::make_shared<imaging::PolkaDotFilter>(sliderPolka->value());
    // As with blur, the source is the button's picture, so dots are never drawn over an earlier
    // set of dots.
    mainBlurImageView->setImage(imaging::filterStill(polkaFilter, btnBlurImage->imageForState(ui::StateNormal)));
}

void ImageEditorViewController::sliderBackgroundSizeChanged() {
    removeBackdrop();
    showPattern();
}

// The app's picker, photos only, over the full screen; its answer becomes
// the backdrop's source picture.
void ImageEditorViewController::selectBlurImage() {
    std::weak_ptr<ImageEditorViewController> weak = self();
    presentPhotoPicker([weak](TavorinMediaPickerController& picker) {
        // Both answers hold the controller weakly, since the picker may outlive it. The first
        // takes the picked picture, the second takes the picker off the screen.
        picker.setDeletage(std::make_shared<BackdropSourceAnswers>(
            [weak](const graphics::ImagePtr& picture) {
                if (auto me = weak.lock()) me->setBackdropSource(picture);
            },
            [weak] {
                auto me = weak.lock();
                if (!me) return;
                // The navigation controller does the dismissing when there is one, and this screen
                // does it otherwise.
                ui::ViewController* context = me->navigationController();
                (context ? context : me.get())->dismiss(true, {});
            }));
    });
}

void ImageEditorViewController::setBackdropSource(const graphics::ImagePtr& source) {
    if (!source) return;
    // The picture is kept on the button whatever category is on show. The canvas changes now under
    // blur or polka; under another category the picture waits until a backdrop is next built.
    btnBlurImage->setImage(source);
    std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory);
    if (name == Categories::kBlur) rebuildBackdrop(false);
    else if (name == Categories::kPolka) rebuildBackdrop(true);
}

// ---- Canvas

// The pattern picture tiled over the canvas at the size slider's scale; a
// missing pattern leaves the canvas its plain colour.
void ImageEditorViewController::showPattern() {
    if (!patternImage) {
        viewMain->setBackgroundPattern(nullptr);
        return;
    }
    // The scale is set on a copy, so patternImage stays as decoded and each change of the slider
    // starts from the same picture.
    auto tile = patternImage->copy();
    tile->setScale(sliderBackgroundSize->value());
    viewMain->setBackgroundPattern(tile);
}

void ImageEditorViewController::removeBackdrop() {
    // Does nothing when there is no backdrop. The source picture stays on the button, so a
    // backdrop can be built again later.
    if (mainBlurImageView) mainBlurImageView->removeFromSuperview();
    mainBlurImageView = nullptr;
}

void ImageEditorViewController::gotoSeachUnsplash() {
    // Made on first use and then kept in a member, so repeated searches share one answer object.
    if (!replacementAnswers_) replacementAnswers_ = std::make_shared<PhotoReplacementAnswers>(self());
    SearchUnSplashViewController::pushOnMainStack(*this, replacementAnswers_, "photo editor");
}

void ImageEditorViewController::useFreePhotoBackdrop(const graphics::ImagePtr& picture) {
    if (!picture) return;
    btnBlurImage->setImage(picture);
    sliderBackgroundBlur->setValue(0);
    // Entering category 0, the place restoreBackgroundsFromDraft uses for blur, can build a
    // backdrop of its own through the entered callback. The choice and the unfiltered rebuild
    // therefore come after it and have the last word.
    selectBackgroundCategory(0);
    indexPathSelectedBackground = {0, 0};
    rebuildBackdrop(false, false);
}

void ImageEditorViewController::rebuildBackdrop(bool polka, bool filtered) {
    // The old backdrop and the tiles are removed before the source is checked, so without a source
    // picture the canvas is left with its plain colour. patternImage itself is not cleared here;
    // callers that give up the pattern do that.
    if (mainBlurImageView) mainBlurImageView->removeFromSuperview();
    mainBlurImageView = nullptr;
    viewMain->setBackgroundPattern(nullptr);
    auto source = btnBlurImage->imageForState(ui::StateNormal);
    if (!source) return;
    graphics::ImagePtr shown = source;
    if (polka) {
        polkaFilter = std::make_shared<imaging::PolkaDotFilter>(sliderPolka->value());
        // The filter is made from the slider's value in either case, but with filtered false the
        // source is shown as it is.
        if (filtered) shown = imaging::filterStill(polkaFilter, source);
    } else {
        boxBlurFilter = std::make_shared<imaging::FastGaussianBlurFilter>(sliderBackgroundBlur->value(), PhotoBackdrop::kTexelSpacing);
        if (filtered) shown = imaging::filterStill(boxBlurFilter, source);
    }
    showBackdrop(shown);
}

void ImageEditorViewController::showBackdrop(const graphics::ImagePtr& shown) {
    // The 1 by 1 frame is a placeholder; resizeBackdropToCanvas at the end gives the view its real
    // frame, and needs the picture to be set by then.
    mainBlurImageView = std::make_shared<ui::ImageView>(Rect{0, 0, 1, 1});
    mainBlurImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    mainBlurImageView->setClipsToBounds(true);
    // Keeps the backdrop from taking touches meant for the canvas.
    mainBlurImageView->setUserInteractionEnabled(false);
    mainBlurImageView->setAccessibilityLabel("Backdrop");
    mainBlurImageView->setImage(shown);
    // Index 0 puts the view under the canvas's other subviews, so the photo stays in front.
    viewMain->insertSubview(mainBlurImageView, 0);
    resizeBackdropToCanvas();
}

void ImageEditorViewController::resizeBackdropToCanvas() {
    if (!mainBlurImageView) return;
    auto bounds = viewMain->bounds();
    auto shown = mainBlurImageView->image();
    // With no picture to measure, the canvas size stands in for the picture's. The view is then
    // centred, so what reaches past the canvas is shared equally between opposite sides.
    auto size = PhotoBackdrop::fillSize(bounds.size, shown ? shown->size() : bounds.size);
    mainBlurImageView->setFrame({0, 0, size.width, size.height});
    mainBlurImageView->setCenter({bounds.midX(), bounds.midY()});
}

// ---- Cells

int ImageEditorViewController::backgroundItemCount() const {
    // A place past the end of the list, or an empty entry in it, counts as no items.
    // backgroundCell makes the same test.
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return 0;
    // The palette's size is passed along because the length of the colour category depends on it.
    return int(Categories::itemCount(*arrayBackgroundCategory[selectedBackgroundCategory],
                                     AppDelegate::shared()->getAllColor().size()));
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::backgroundCategoryCell(ui::CollectionView& view,
                                                                                          ui::IndexPath path) {
    return Categories::rules().categoryCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory);
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::backgroundCell(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return cell;
    const auto& entry = *arrayBackgroundCategory[selectedBackgroundCategory];
    std::string name = entry.strName.value_or("");
    size_t row = size_t(path.item);
    bool search = name == Categories::kUnsplash && row == 0;
    std::string title = search ? "Search" : PackCategoryCells::itemTitle(name, row);
    PackCategoryCells::showItem(*cell, title);
    // Cells are reused, so colour, tile and mark are reset before the new item is drawn; otherwise
    // a cell that last showed a colour could carry it into a pattern's cell.
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    cell->imageVw->setBackgroundColor(Color::clear());
    cell->imageVw->setBackgroundPattern(nullptr);
    cell->viewImageSelected->setHidden(true);
    graphics::ImagePtr thumb;
    if (name == Categories::kColor) {
        auto palette = AppDelegate::shared()->getAllColor();
        // The picker's picture is drawn as the image view's background, like the colours beside
        // it, and thumb stays null for this whole category.
        if (row == 0) cell->imageVw->setBackgroundPattern(picture("ColorPicker"));
        else if (row - 1 < palette.size()) cell->imageVw->setBackgroundColor(palette[row - 1]);
    } else if (name == Categories::kUnsplash) {
        if (search) {
            thumb = picture("Search");
            cell->imageVw->setBackgroundColor(Color::white(0.2));
        } else {
            thumb = picture("PhotoBg" + std::to_string(row));
        }
    } else {
        thumb = decoded(Categories::thumbnailFile(entry, row));
    }
    // Set even when thumb is null, which clears the picture left by the cell's last use.
    cell->imageVw->setImage(thumb);
    // Section and row must both match, so row 2 of one pack is not marked while the choice is row
    // 2 of another.
    PackCategoryCells::showChosen(*cell, indexPathSelectedBackground == ui::IndexPath{int(selectedBackgroundCategory), int(row)});
    cell->setAccessibilityLabel(title);
    return cell;
}

// ---- Drafts

bool ImageEditorViewController::saveBackgroundsToDraft(const fs::path& folder, ImageEditor& editor) {
    // The category is taken from the chosen place, not from the one on show, so browsing another
    // pack before saving does not change the draft. A negative section is read as 0.
    std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, size_t(std::max(0, indexPathSelectedBackground.section)));
    editor.backgroundColor = viewMain->backgroundColor();
    // The type decides how the other fields are read back: 0 is a plain colour, 1 a tiled pattern,
    // 2 a blurred picture, 3 a polka-dotted one. The colour is stored with all of them, and type 0
    // stands unless a branch below replaces it.
    editor.backgroundType = 0;
    bool backdrop = name == Categories::kBlur || name == Categories::kPolka || name == Categories::kUnsplash;
    if (backdrop) {
        auto source = btnBlurImage->imageForState(ui::StateNormal);
        std::string why;
        // The unfiltered source is written, and the filter is applied again on restoring. A
        // missing source or a failed write returns false before the path and strength are set.
        if (!source || !graphics::ImageCodec::writePNG(*source, folder / kBackgroundImageFile, &why)) {
            foundation::logLine("photo editor: cannot write the backdrop picture: " + why);
            return false;
        }
        editor.strBackgroundImagePath = kBackgroundImageFile;
        // A free photo is stored as type 2, so it comes back under the blur category with the blur
        // slider's value.
        editor.backgroundType = name == Categories::kPolka ? 3 : 2;
        // The strength's unit follows the type: polka at 0.05 stores a cell of a twentieth of the
        // width, blur at 10 a radius, and a pattern its tile scale.
        editor.backgroundIntensity = name == Categories::kPolka ? sliderPolka->value() : sliderBackgroundBlur->value();
    } else if (name != Categories::kColor && !name.empty() && indexPathSelectedBackground.item >= 0) {
        editor.backgroundType = 1;
        editor.backgroundIntensity = sliderBackgroundSize->value();
        editor.strPatternImagePath = Categories::draftPath(name, size_t(indexPathSelectedBackground.item));
    }
    return true;
}

void ImageEditorViewController::restoreBackgroundsFromDraft(const ImageEditor& editor) {
    switch (editor.backgroundType) {
        case 0:
            selectedBackgroundCategory = Categories::kStartCategory;
            patternImage = nullptr;
            removeBackdrop();
            showPattern();
            if (editor.backgroundColor) viewMain->setBackgroundColor(*editor.backgroundColor);
            break;
        case 1: {
            // Set first as the place to show if one of the checks below breaks off; a path that
            // resolves replaces it.
            selectedBackgroundCategory = Categories::kDraftFallbackCategory;
            // The slider must be set before showPattern, which takes the tile scale from it.
            sliderBackgroundSize->setValue(editor.backgroundIntensity);
            if (editor.backgroundColor) viewMain->setBackgroundColor(*editor.backgroundColor);
            if (!editor.strPatternImagePath) break;
            // A path that leaves the background folder, or names no item:
            // a plain background.
            auto file = PackCategoryStrip::draftFile(Categories::kFolder, *editor.strPatternImagePath);
            auto choice = Categories::choiceForDraftPath(arrayBackgroundCategory, *editor.strPatternImagePath);
            if (!file || !choice) break;
            selectedBackgroundCategory = choice->category;
            indexPathSelectedBackground = {int(choice->category), int(choice->row)};
            removeBackdrop();
            // If the file cannot be decoded this is null, and showPattern leaves the canvas with
            // the colour set above.
            patternImage = decoded(file);
            showPattern();
            break;
        }
        case 2:
        case 3: {
            bool polka = editor.backgroundType == 3;
            // Without a draft the name passed is empty. If no folder comes back, or no picture can
            // be read from it, source stays null and the backdrop is built from the picture
            // already on the button.
            auto folder = StoragePaths::draftFolder(draft ? draft->draftName.value_or("") : "");
            graphics::ImagePtr source;
            if (folder && editor.strBackgroundImagePath)
                source = decoded(StoragePaths::relativePathInside(*folder, *editor.strBackgroundImagePath));
            if (source) btnBlurImage->setImage(source);
            // Blur is expected at place 0 and polka at place 1 of the list, so Categories::build
            // must keep them there.
            size_t category = polka ? 1 : 0;
            selectedBackgroundCategory = category;
            (polka ? sliderPolka : sliderBackgroundBlur)->setValue(editor.backgroundIntensity);
            indexPathSelectedBackground = {int(category), 0};
            if (editor.backgroundColor) viewMain->setBackgroundColor(*editor.backgroundColor);
            // Comes last because it reads both the button's picture and the slider, which have
            // just been set from the draft.
            rebuildBackdrop(polka);
            break;
        }
        // An unknown type leaves the canvas and the panel as they are.
        default:
            break;
    }
}

}  // namespace velta
