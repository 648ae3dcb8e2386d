// The free collage's background panel: the canvas's own colour, a tiled
// pattern of a background pack (Documents/BORDER/<pack>/Thumb/<n>.png
// shown, Main/<n>.png laid), or a photo behind everything, blurred by the
// blur slider and covering the canvas. The photo comes from the collage's
// first photo, the library, the stock photos or the free-photo search.
//
// Choosing a colour or a pattern takes the blurred view off the canvas;
// the blur button keeps its picture, so "BLUR" brings the same photo back.
// Selecting a category only shows its items; nothing on the canvas
// changes until an item (or "BLUR") is tapped.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/collage/FreeCollageBackgroundRules.h"
#include "editors/collage/FreeCollageViewController.h"
#include "editors/photo/BackdropSourceAnswers.h"
#include "editors/photo/PhotoBackdrop.h"
#include "input/SearchUnSplashViewController.h"
#include "input/SearchUnsplashDelegate.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/LayerTools.h"
#include "kit/PackCategoryCells.h"
#include "kit/StoreMatirialDownloadView.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;
using Rules = FreeCollageBackgroundRules;
using Categories = BackgroundCategories;

// Tall enough for the pattern size row, which starts at 176 and is 40 high: 176 + 40 = 216.
constexpr double kBackgroundPanelHeight = 216;
// Blur radius in source pixels (texel spacing 3); the pattern's scale.
constexpr double kBlurMax = 60, kBlurStart = 10;
constexpr double kSizeMin = 1, kSizeMax = 6, kSizeStart = 3;
// Packs the strips dress apart: "FAV" shows no category picture and its
// items are only marked; "POLKA" items show their titles alone.
constexpr const char* kFavourites = "FAV";
constexpr const char* kTitlesOnly = "POLKA";

// The colour sheet's answer for the canvas (usedFor 0).
class CanvasColourAnswer : public ColorPickerDelegate {
public:
    explicit CanvasColourAnswer(std::weak_ptr<FreeCollageViewController> editor) : editor_(std::move(editor)) {}
    void colorPicked(const Color& colour, ColorPickerViewController& sheet) override {
        // A sheet opened for another use leaves the canvas alone, as does one that answers after
        // the editor is gone.
        if (auto me = editor_.lock(); me && sheet.usedFor == 0) me->canvasColourPicked(colour);
    }

private:
    std::weak_ptr<FreeCollageViewController> editor_;
};

// The free-photo search pops itself back to the editor either way.
class SearchAnswer : public SearchUnsplashDelegate {
public:
    explicit SearchAnswer(std::weak_ptr<FreeCollageViewController> editor) : editor_(std::move(editor)) {}
    void searchingDidCompleteWithImage(const graphics::ImagePtr& image, SearchUnSplashViewController& search) override {
        // The photo is handed over while the search screen is still in place; the pop follows even
        // when the editor no longer exists, so the person is not left on the search screen.
        if (auto me = editor_.lock()) me->searchPhotoPicked(image);
        if (auto* nav = search.navigationController()) nav->popViewController(true);
    }
    void searchingDidCancelWithController(SearchUnSplashViewController& search) override {
        if (auto* nav = search.navigationController()) nav->popViewController(true);
    }

private:
    std::weak_ptr<FreeCollageViewController> editor_;
};

// Built anew from the app's lists on each call, so a pack installed since the last call can
// appear. While arrBorders holds no value an empty list stands in for it.
Rules::List freshCategories() {
    auto app = AppDelegate::shared();
    return Rules::build(app->arrayDefaultBorder, app->arrBorders.value_or(Rules::List{}));
}

}  // namespace

// ---- Building

void FreeCollageViewController::buildBackgroundPanel() {
    // The closures below are stored in views that the editor owns, so they hold the editor weakly.
    // A strong capture would make a cycle and the editor would not be freed.
    std::weak_ptr<FreeCollageViewController> weak = self();
    auto close = [weak] {
        if (auto me = weak.lock()) me->doneBackgroundClick();
    };
    viewBackground = buildPanel(kBackgroundPanelHeight, btnCancelBackground, btnDoneBackground, close);
    double width = view()->bounds().width();
    collectionVwBackgroundCategory = makeStrip({0, 44, width, 50}, {90, 50});
    collectionVwBackgroundCategory->registerCellClass<FilterCollectionViewCell>("backgroundCategoryCell");
    collectionVwBackgrounds = makeStrip({0, 104, width, 70}, {50, 70});
    collectionVwBackgrounds->registerCellClass<FilterCollectionViewCell>("filterCell");
    // The blur button and slider share the area of the item strip (104 to 174), so the two sets
    // must not show together; updateBackgroundControls switches between them.
    btnBlurImage = std::make_shared<ui::Button>(Rect{16, 106, 60, 60});
    btnBlurImage->setAccessibilityLabel("Blur Picture");
    btnBlurImage->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->selectBlurImage();
    });
    // Starts 16 points right of the button's edge (16 + 60 + 16 = 92) and leaves 20 at the right:
    // in a view 375 wide it is 263 wide and ends at 355.
    sliderBackgroundBlur = layertools::rangeSlider({92, 116, width - 112, 40}, "Background Blur", 0, kBlurMax);
    sliderBackgroundBlur->setValue(kBlurStart);
    viewBackgroundSize = std::make_shared<ui::View>(Rect{0, 176, width, 40});
    sliderBackgroundSize = layertools::rangeSlider({30, 0, width - 60, 40}, "Pattern Size", kSizeMin, kSizeMax);
    sliderBackgroundSize->setValue(kSizeStart);
    viewBackgroundSize->addSubview(sliderBackgroundSize);
    btnBackgroundDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, kBackgroundPanelHeight - 94});
    btnBackgroundDownload->setHidden(true);
    // The download view is added last so that it lies above the item strip, the blur controls and
    // the size row, whose area it covers from 94 down to the panel's end.
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwBackgroundCategory), ui::ViewPtr(collectionVwBackgrounds),
                                 ui::ViewPtr(btnBlurImage), ui::ViewPtr(sliderBackgroundBlur), viewBackgroundSize,
                                 ui::ViewPtr(btnBackgroundDownload)})
        viewBackground->addSubview(v);
    sliderBackgroundBlur->onValueChange = [weak](double, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderBlurValueChanged(phase);
    };
    sliderBackgroundSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBackgroundSizeChanged();
    };
}

// Gives the panel its starting state and needs the views from buildBackgroundPanel. The order
// matters: the categories are loaded before a draft is restored, because the draft's pattern is
// looked up among them, and the controls are updated last, because they read the category and
// pattern that the restore and the starting colour may change.
void FreeCollageViewController::viewBackgroundSetup() {
    auto me = self();
    btnBackgroundDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(me));
    btnBlurImage->setCornerRadius(4);
    btnBlurImage->setClipsToBounds(true);
    // With no photo in the collage the button stays empty, which enterBlurCategory takes as the
    // sign to ask for one.
    btnBlurImage->setImage(images.empty() ? nullptr : images.front());
    arrayBackgroundCategory = freshCategories();
    selectedBackgroundCategory = Rules::kColorCategory;
    indexPathSelectedBackground = Rules::nothingChosen();
    for (const auto& button : {btnDoneBackground, btnCancelBackground})
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    for (const auto& slider : {sliderBackgroundBlur, sliderBackgroundSize}) {
        slider->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(me));
        // The default is the low end of each range, 0 for the blur and 1 for the size, and differs
        // from the starting values 10 and 3 set when the panel was built.
        slider->setDefaultValue(slider->minimumValue());
    }
    std::weak_ptr<FreeCollageViewController> weak = me;
    // An installed pack shows its items at once.
    reselectBackgroundCategory = [weak] {
        // Passing false marks this as no tap, so the reselection opens neither the store nor the
        // photo picker.
        if (auto editor = weak.lock()) editor->selectBackgroundCategory(editor->selectedBackgroundCategory, false);
    };
    if (restoredBackground_) restoreBackground(*restoredBackground_);
    // Let go once applied, so a second run of this setup cannot lay the draft's background over
    // later changes.
    restoredBackground_.reset();
    // A starting colour (the "Color Backgrounds" entry) wins over everything.
    if (backgroundColor) {
        selectedBackgroundCategory = Rules::kColorCategory;
        canvasColourPicked(*backgroundColor);
    }
    updateBackgroundControls();
}

// ---- Panel

void FreeCollageViewController::showBackgroundOption() {
    // The clamp keeps a negative section from turning into a huge unsigned position.
    const size_t chosen = size_t(std::max(0, indexPathSelectedBackground.section));
    auto places = PackCategoryStrip::replace(arrayBackgroundCategory, freshCategories(), selectedBackgroundCategory,
                                             chosen, Rules::kColorCategory);
    selectedBackgroundCategory = places.shown;
    // A chosen pack that left the lists: the canvas keeps what it shows.
    if (places.chosen) indexPathSelectedBackground.section = int(*places.chosen);
    else indexPathSelectedBackground = Rules::nothingChosen();
    adoptStrips({collectionVwBackgroundCategory, collectionVwBackgrounds}, true);
    selectBackgroundCategory(selectedBackgroundCategory, false);
    showOptionViewWithAnimation(viewBackground, viewBottom);
}

// Choices reach the canvas as they are made, so closing has nothing left to apply.
void FreeCollageViewController::doneBackgroundClick() { closePanel(viewBackground, viewBottom); }

// The strip and the blur controls follow the category on show, while the size row follows the
// canvas: it stays up as long as a pattern is laid, even when the person is browsing the colours.
void FreeCollageViewController::updateBackgroundControls() {
    const bool blur = PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory) == Categories::kBlur;
    collectionVwBackgrounds->setHidden(blur);
    sliderBackgroundBlur->setHidden(!blur);
    btnBlurImage->setHidden(!blur);
    viewBackgroundSize->setHidden(patternImage == nullptr);
}

// ---- Choosing

void FreeCollageViewController::selectBackgroundCategory(size_t category, bool tapped) {
    // The store opens for a tap alone; a category reselected by code, for instance when the panel
    // opens, must not push another screen.
    auto openStore = [this, tapped] {
        if (tapped) goToStoreBorder();
    };
    Rules::categories().selectCategory(
        arrayBackgroundCategory, category, selectedBackgroundCategory, *btnBackgroundDownload,
        *collectionVwBackgroundCategory, *collectionVwBackgrounds, openStore, [this, tapped](const StickerClass& entry) {
            // Entering "BLUR" comes before the update because it may take the pattern away, and
            // the size row's visibility is read from that pattern.
            if (entry.strName.value_or("") == Categories::kBlur) enterBlurCategory(tapped);
            updateBackgroundControls();
        });
}

// "BLUR" shows the blur button's photo behind the cells, or asks for one.
void FreeCollageViewController::enterBlurCategory(bool tapped) {
    auto source = btnBlurImage->imageForState(ui::StateNormal);
    // Without a photo the canvas keeps what it shows. Only a real tap goes on to the picker, so
    // merely reopening the panel on "BLUR" does not bring it up.
    if (!source) {
        if (tapped) selectBlurImage();
        return;
    }
    // The pattern and its draft path are dropped together, so that a draft cannot name a pattern
    // the canvas no longer has; showPattern then clears the tile.
    patternImage = nullptr;
    patternPath_.reset();
    showPattern();
    indexPathSelectedBackground = {int(selectedBackgroundCategory), 0};
    // A photo view already on the canvas is kept, which avoids a second view on top of it and a
    // needless new blur.
    if (!mainBlurImageView || mainBlurImageView->superview() != viewMain.get())
        showBlurPhoto(PhotoBackdrop::blurred(source, sliderBackgroundBlur->value()));
}

void FreeCollageViewController::selectBackgroundItem(size_t row) {
    auto count = backgroundStripCount(*collectionVwBackgrounds);
    // The count is 0 for a category that is out of range or null, so passing this test is what
    // makes the lookup and the dereference below valid.
    if (!count || row >= size_t(*count)) return;
    const auto entry = arrayBackgroundCategory[selectedBackgroundCategory];
    const std::string name = entry->strName.value_or("");
    // The mark is set before the kind of item is known, so it also lands on row 0 of the colours
    // and of the stock photos, which open another screen.
    indexPathSelectedBackground = {int(selectedBackgroundCategory), int(row)};
    if (name == kFavourites) {
        // The favourites only mark their item.
    } else if (name == Categories::kColor) {
        auto palette = AppDelegate::shared()->getAllColor();
        // Row 0 is the colour sheet, so the palette is shifted by one: row 3 lays palette[2], and
        // the last valid row equals the palette's size.
        if (row == 0) ColorPickerViewController::showColorPicker(std::make_shared<CanvasColourAnswer>(self()), 0);
        else if (row - 1 < palette.size()) canvasColourPicked(palette[row - 1]);
    } else if (name == Categories::kUnsplash) {
        if (row == 0) {
            gotoSeachUnsplash();
        } else if (auto stock = PackCategoryCells::picture("PhotoBg" + std::to_string(row))) {
            btnBlurImage->setImage(stock);
            // A stock photo is laid as it is, so the slider goes to 0 to agree with the canvas;
            // backgroundForDraft reads the blur from the slider.
            sliderBackgroundBlur->setValue(0);
            patternImage = nullptr;
            patternPath_.reset();
            showPattern();
            // showBlurPhoto adds a new view at the back and does not remove an old one, which
            // would stay in front and hide the new photo.
            removeBlurView();
            showBlurPhoto(stock);
        }
    } else if (Rules::categories().isPack(*entry)) {
        removeBlurView();
        patternImage = PackCategoryCells::decoded(Rules::categories().patternFile(*entry, row));
        // The path is set again only when the picture was decoded. After a failure both stay
        // empty, and showPattern leaves the plain colour.
        patternPath_.reset();
        if (patternImage) patternPath_ = Categories::draftPath(name, row);
        else foundation::logLine("free collage: the pattern " + name + " " + std::to_string(row + 1) + " cannot be read");
        showPattern();
    }
    // Redraws the strip so that the mark moves from the old cell to the tapped one.
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(patternImage == nullptr);
}

// Takes the pattern and the photo away first, since either would cover the colour. The chosen cell
// is left to the caller, because a colour can also come from the sheet or from the starting
// colour, where no palette cell was tapped.
void FreeCollageViewController::canvasColourPicked(const Color& colour) {
    patternImage = nullptr;
    patternPath_.reset();
    showPattern();
    removeBlurView();
    viewMain->setBackgroundColor(colour);
    viewBackgroundSize->setHidden(true);
}

// ---- Photo sources

void FreeCollageViewController::selectBlurImage() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    presentPicker([weak](TavorinMediaPickerController& picker) {
        picker.isForEdit = true;
        // The picker keeps this answer object, so it is not stored here; its callbacks hold the
        // editor weakly.
        picker.setDeletage(std::make_shared<BackdropSourceAnswers>(
            [weak](const graphics::ImagePtr& picture) {
                if (auto me = weak.lock()) me->blurPhotoPicked(picture);
            },
            [weak] {
                if (auto me = weak.lock()) me->dismissPresented();
            }));
    });
}

// A picked photo is blurred at the slider's radius; it becomes the chosen
// background, so the draft keeps what the canvas shows.
void FreeCollageViewController::blurPhotoPicked(const graphics::ImagePtr& picture) {
    if (!picture) return;
    btnBlurImage->setImage(picture);
    auto shown = PhotoBackdrop::blurred(picture, sliderBackgroundBlur->value());
    // A view on the canvas just takes the new picture: it already covers the canvas, and its
    // aspect-fill mode copes with a picture of another shape.
    if (mainBlurImageView && mainBlurImageView->superview() == viewMain.get()) {
        mainBlurImageView->setImage(shown);
    } else {
        removeBlurView();
        showBlurPhoto(shown);
    }
    patternImage = nullptr;
    patternPath_.reset();
    showPattern();
    // The place of "BLUR" is looked up by name; if the list has none, the earlier choice stands.
    if (auto blur = PackCategoryStrip::position(arrayBackgroundCategory, Categories::kBlur))
        indexPathSelectedBackground = {int(*blur), 0};
    updateBackgroundControls();
}

void FreeCollageViewController::gotoSeachUnsplash() {
    // Made once and held by the editor, so the answer object outlives this call and serves later
    // searches too.
    if (!searchAnswer_) searchAnswer_ = std::make_shared<SearchAnswer>(self());
    SearchUnSplashViewController::pushOnMainStack(*this, searchAnswer_, "free collage");
}

void FreeCollageViewController::searchPhotoPicked(const graphics::ImagePtr& picture) {
    if (!picture) return;
    // The button and the slider are set before the category is selected, because entering "BLUR"
    // reads both of them.
    btnBlurImage->setImage(picture);
    sliderBackgroundBlur->setValue(0);
    auto blur = PackCategoryStrip::position(arrayBackgroundCategory, Categories::kBlur).value_or(Rules::kBlurCategory);
    selectBackgroundCategory(blur);
    indexPathSelectedBackground = {int(blur), 0};
    // Entering "BLUR" keeps a view that is already on the canvas, and that one may show an earlier
    // photo. It is therefore replaced, and the found picture is laid without blur.
    removeBlurView();
    showBlurPhoto(picture);
}

// ---- Sliders

void FreeCollageViewController::sliderBlurValueChanged(ui::TouchPhase phase) {
    if (phase != ui::TouchPhase::Moved || !mainBlurImageView) return;
    // Each step blurs the button's untouched photo, not the blurred one on show, so the effect
    // does not pile up: sliding to 40 and back to 10 gives a radius of 10.
    mainBlurImageView->setImage(
        PhotoBackdrop::blurred(btnBlurImage->imageForState(ui::StateNormal), sliderBackgroundBlur->value()));
}

void FreeCollageViewController::sliderBackgroundSizeChanged() {
    // The photo view covers the canvas and would hide the pattern being resized.
    removeBlurView();
    showPattern();
}

// ---- Canvas

// The pattern tiled at the size slider's scale; without one, the canvas's
// plain colour.
void FreeCollageViewController::showPattern() {
    if (!patternImage) return viewMain->setBackgroundPattern(nullptr);
    // The scale is set on a copy, so the decoded pattern stays as loaded and each slider step
    // starts from it.
    auto tile = patternImage->copy();
    tile->setScale(sliderBackgroundSize->value());
    viewMain->setBackgroundPattern(tile);
}

void FreeCollageViewController::removeBlurView() {
    if (mainBlurImageView) mainBlurImageView->removeFromSuperview();
    // The pointer is cleared along with the view because sliderBlurValueChanged and
    // enterBlurCategory test it to learn whether a photo is laid.
    mainBlurImageView = nullptr;
}

// A new blurred view covering the canvas, centred, at its back; nothing
// for a picture that could not be made.
void FreeCollageViewController::showBlurPhoto(const graphics::ImagePtr& shown) {
    // A null or zero-width picture returns before anything changes. Replacing a photo takes a
    // removeBlurView call first, as this method only adds.
    if (!shown || shown->pixelWidth() == 0) return;
    auto bounds = viewMain->bounds();
    auto size = PhotoBackdrop::fillSize(bounds.size, shown->size());
    mainBlurImageView = std::make_shared<ui::ImageView>(Rect{0, 0, size.width, size.height});
    mainBlurImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    mainBlurImageView->setClipsToBounds(true);
    // Touches must pass through to the canvas and not stop at the photo.
    mainBlurImageView->setUserInteractionEnabled(false);
    mainBlurImageView->setAccessibilityLabel("Blurred background");
    mainBlurImageView->setImage(shown);
    // The view is sized to cover the canvas and may reach past its edges; centring it shares the
    // overhang equally between opposite sides.
    mainBlurImageView->setCenter({bounds.midX(), bounds.midY()});
    viewMain->insertSubview(mainBlurImageView, 0);
}

// ---- Drafts

CollageBackgroundState FreeCollageViewController::backgroundForDraft() const {
    Rules::Canvas canvas;
    canvas.colour = viewMain->backgroundColor();
    canvas.photo = btnBlurImage->imageForState(ui::StateNormal);
    canvas.blur = sliderBackgroundBlur->value();
    canvas.size = sliderBackgroundSize->value();
    // The path goes along only while a pattern is really laid.
    if (patternImage) canvas.patternPath = patternPath_;
    return Rules::forDraft(arrayBackgroundCategory, indexPathSelectedBackground, canvas);
}

// Only what is stored is shown: a pattern or photo that cannot be read
// leaves the canvas its stored colour and the panel on "COLOR".
void FreeCollageViewController::restoreBackground(const CollageBackgroundState& stored) {
    selectedBackgroundCategory = Rules::kColorCategory;
    patternImage = nullptr;
    patternPath_.reset();
    removeBlurView();
    // Set for each type, so that the colour is there beneath a pattern or photo that fails to
    // load.
    if (stored.backgroundColor) viewMain->setBackgroundColor(*stored.backgroundColor);
    if (stored.backgroundType == 1 && stored.strPatternImagePath) {
        // An intensity that is infinite or not a number is skipped and the slider keeps its value,
        // 3 when the panel has just been built.
        if (std::isfinite(stored.backgroundIntensity)) sliderBackgroundSize->setValue(stored.backgroundIntensity);
        const std::string& path = *stored.strPatternImagePath;
        auto place = Rules::patternPlace(arrayBackgroundCategory, path);
        selectedBackgroundCategory = place.category;
        indexPathSelectedBackground = Rules::chosenCell(place);
        patternImage = PackCategoryCells::decoded(PackCategoryStrip::draftFile(Categories::kFolder, path));
        if (patternImage) patternPath_ = path;
        else foundation::logLine("free collage: the draft's pattern " + path + " cannot be read");
    } else if (stored.backgroundType == 2 && stored.backgroundImage) {
        btnBlurImage->setImage(stored.backgroundImage);
        if (std::isfinite(stored.backgroundIntensity)) sliderBackgroundBlur->setValue(stored.backgroundIntensity);
        selectedBackgroundCategory = Rules::kBlurCategory;
        indexPathSelectedBackground = {int(Rules::kBlurCategory), 0};
        showBlurPhoto(PhotoBackdrop::blurred(stored.backgroundImage, sliderBackgroundBlur->value()));
    } else if (stored.backgroundType == 2) {
        foundation::logLine("free collage: the draft's background photo cannot be read");
        btnBlurImage->setImage(nullptr);
    }
    // Comes last because it uses both the size slider and the pattern set above; with no pattern
    // it clears the tile.
    showPattern();
}

// ---- Strips

std::optional<int> FreeCollageViewController::backgroundStripCount(ui::CollectionView& view) {
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    if (&view != collectionVwBackgrounds.get()) return std::nullopt;
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return 0;
    return int(Rules::categories().itemCount(*arrayBackgroundCategory[selectedBackgroundCategory],
                                             AppDelegate::shared()->getAllColor().size()));
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::backgroundStripCell(ui::CollectionView& view,
                                                                                     ui::IndexPath path) {
    const size_t row = size_t(std::max(0, path.item));
    if (&view == collectionVwBackgroundCategory.get()) {
        auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("backgroundCategoryCell", path));
        if (row >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[row]) return cell;
        const std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, row);
        std::string fixed = Rules::categories().fixedPicture(name);
        graphics::ImagePtr thumb;
        // The favourites keep a null picture; other categories without a fixed picture use the
        // file in their pack folder that bears the pack's name.
        if (!fixed.empty()) thumb = PackCategoryCells::picture(fixed);
        else if (name != kFavourites) thumb = PackCategoryCells::decoded(PackCategoryStrip::packFile(Categories::kFolder, name, name + ".png"));
        PackCategoryCells::showCategory(*cell, *arrayBackgroundCategory[row], row == selectedBackgroundCategory, thumb);
        return cell;
    }
    if (&view != collectionVwBackgrounds.get()) return nullptr;
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return cell;
    const auto& entry = *arrayBackgroundCategory[selectedBackgroundCategory];
    const std::string name = entry.strName.value_or("");
    const bool search = name == Categories::kUnsplash && row == 0;
    const std::string title = search ? "Search" : PackCategoryCells::itemTitle(name, row);
    PackCategoryCells::showItem(*cell, title);
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    // Cells are reused, so the colour, pattern and mark of the item shown before are cleared
    // first. Otherwise a palette colour could stay behind a photo thumbnail.
    cell->imageVw->setBackgroundColor(Color::clear());
    cell->imageVw->setBackgroundPattern(nullptr);
    cell->viewImageSelected->setHidden(true);
    graphics::ImagePtr thumb;
    if (name == Categories::kColor) {
        auto palette = AppDelegate::shared()->getAllColor();
        if (row == 0) cell->imageVw->setBackgroundPattern(PackCategoryCells::picture("ColorPicker"));
        else if (row - 1 < palette.size()) cell->imageVw->setBackgroundColor(palette[row - 1]);
    } else if (search) {
        thumb = PackCategoryCells::picture("Search");
        cell->imageVw->setBackgroundColor(Color::white(0.2));
    } else if (name == Categories::kUnsplash) {
        thumb = PackCategoryCells::picture("PhotoBg" + std::to_string(row));
    } else if (name != kTitlesOnly) {
        thumb = PackCategoryCells::decoded(Rules::categories().thumbnailFile(entry, row));
    }
    // Set even when null, as for colours and title-only items, to remove the picture a reused cell
    // may still hold.
    cell->imageVw->setImage(thumb);
    // Category and row must both match: with {3, 2} chosen, row 2 is marked while category 3 is
    // shown and stays unmarked in category 4.
    PackCategoryCells::showChosen(*cell, indexPathSelectedBackground == ui::IndexPath{int(selectedBackgroundCategory), int(row)});
    cell->setAccessibilityLabel(title);
    return cell;
}

// Answers false for a strip of another panel, leaving the tap to the caller.
bool FreeCollageViewController::backgroundStripSelect(ui::CollectionView& view, size_t row) {
    if (&view == collectionVwBackgroundCategory.get()) selectBackgroundCategory(row);
    else if (&view == collectionVwBackgrounds.get()) selectBackgroundItem(row);
    else return false;
    return true;
}

}  // namespace velta
