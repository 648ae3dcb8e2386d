// The batch editor's background and filter panels: their category and item
// lists, the choices (kept by category name), the sliders' pop-up text and
// the look the tiles and the export are drawn with.

#include <cmath>
#include <cstdio>

#include "app/AppPictures.h"
#include "kit/BackgroundCategories.h"
#include "kit/FilterPackFiles.h"
#include "kit/PhotoEffects.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ImageView.h"
#include "store/StoreListViewController.h"
#include "tools/gridsplit/MultiCutViewController.h"

namespace velta {

namespace {

// The effect thumbnails are all drawn from one sample photo fetched at this size, so a larger
// value makes opening the filter panel slower.
constexpr double kThumbSide = 96;  // pixels

// Built on the first call and shared by every later one; the three names are the categories this
// editor provides itself.
const BackgroundCategories& backgrounds() {
    static const BackgroundCategories categories({MultiCutViewController::kBlur, MultiCutViewController::kPolka,
                                                  MultiCutViewController::kColor});
    return categories;
}

// `fixed`, then the catalogue's names in table order (each once), then "STORE".
PackCategoryStrip::List categoryList(const std::vector<std::string>& fixed, const std::vector<std::string>& names,
                                     uint64_t itemType) {
    PackCategoryStrip::List list;
    // Empty names, repeats and a catalogue entry named like the store are skipped. With fixed
    // names A and catalogue names B, A, B the list becomes A, B and then the store.
    auto add = [&](const std::string& name) {
        if (!name.empty() && name != PackCategoryStrip::kStore && !PackCategoryStrip::position(list, name))
            list.push_back(PackCategoryStrip::named(name, itemType));
    };
    for (const auto& name : fixed) add(name);
    for (const auto& name : names) add(name);
    // The store entry is appended directly because add refuses its name; this keeps it single and
    // last.
    list.push_back(PackCategoryStrip::named(PackCategoryStrip::kStore, itemType));
    return list;
}

// A category title's first letter in upper case followed by the row.
std::string itemTitle(const std::string& category, size_t row) {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold. Category "polka" with row 3 gives "P3", and an empty category gives just "3".
    std::string first = category.empty() ? "" : std::string(1, char(std::toupper((unsigned char)category[0])));
    return first + std::to_string(row);
}

// A path that is absent and a file that cannot be decoded both give null, so callers have one
// failure to handle.
graphics::ImagePtr pictureFile(const std::optional<std::filesystem::path>& file) {
    if (!file) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(*file);
    return decoded ? decoded.image : nullptr;
}

graphics::ImagePtr appPicture(const std::string& name) {
    return AppPictures::named(name, foundation::Device::current().scale);
}

}  // namespace

// ---- Background panel

void MultiCutViewController::showBackgroundOption() {
    // The open category is remembered by name, because rebuilding the list can move it to another
    // row. With no earlier name, or one that has left the list, the colour category opens; it is
    // row 2 after blur and polka.
    const std::string shown = PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory);
    arrayBackgroundCategory = categoryList({kBlur, kPolka, kColor}, DBController::getCategoryBorders(),
                                           BackgroundCategories::kItemType);
    selectedBackgroundCategory = PackCategoryStrip::position(arrayBackgroundCategory, shown.empty() ? kColor : shown)
                                     .value_or(2);
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
    applyBackgroundVisibility();
    // Selecting the store row would push the store screen, so that row is left out when the panel
    // merely opens.
    if (PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory) != PackCategoryStrip::kStore)
        selectBackgroundCategory(selectedBackgroundCategory);
    showPanel(viewBackground);
}

// Blur and polka have a slider in place of an item list. These controls follow the category being
// browsed, but the size slider follows the pattern in use, so this has to run after a change to
// either.
void MultiCutViewController::applyBackgroundVisibility() {
    const std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory);
    collectionVwBackgrounds->setHidden(name == kBlur || name == kPolka);
    sliderBackgroundBlur->setHidden(name != kBlur);
    sliderPolka->setHidden(name != kPolka);
    viewBackgroundSize->setHidden(!patternImage);
}

void MultiCutViewController::selectBackgroundCategory(size_t row) {
    const std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, row);
    if (name.empty()) return;
    // Leaving before the selection is stored keeps the previous category open behind the store
    // screen.
    if (name == PackCategoryStrip::kStore) return openStore(BackgroundCategories::kItemType);
    selectedBackgroundCategory = row;
    // Blur and polka have no items, so choosing the category already changes the background. Other
    // categories just open their list, and the look stays until an item is picked.
    if (name == kBlur || name == kPolka) {
        patternImage = nullptr;
        patternPreview = patternExport = nullptr;
        chosenBackgroundCategory = name;
        chosenBackgroundRow = 0;
        refreshPreview();
    }
    applyBackgroundVisibility();
    // The new list starts at its first item instead of at the offset where the previous one was
    // left.
    collectionVwBackgrounds->setContentOffset({0, 0});
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
}

void MultiCutViewController::selectBackgroundItem(size_t row) {
    // The count is zero for a category past the end, so this one check covers both the category
    // lookup below and, for colours, the palette index.
    if (row >= backgroundItemCount(selectedBackgroundCategory)) return;
    const auto& category = arrayBackgroundCategory[selectedBackgroundCategory];
    const std::string name = category->strName.value_or("");
    if (name == kColor) {
        // currentLook passes the pattern along with the colour, so a leftover pattern would go
        // with the newly chosen colour.
        patternImage = nullptr;
        patternPreview = patternExport = nullptr;
        colorBG = palette[row];
    } else {
        // A pattern that cannot be read leaves the background as it was.
        auto picture = pictureFile(backgrounds().patternFile(*category, row));
        if (!picture) return;
        patternImage = picture;
        rebuildPattern();
    }
    // The choice is set after the pattern has loaded, so a failed load also leaves the mark on the
    // old item. It is kept by name because category rows can move.
    chosenBackgroundCategory = name;
    chosenBackgroundRow = int(row);
    collectionVwBackgrounds->reloadData();
    applyBackgroundVisibility();
    refreshPreview();
}

// The pattern at the size slider's picture scale for the tiles, and at an
// eleventh of it for the export (tiles eleven times larger in points).
void MultiCutViewController::rebuildPattern() {
    if (!patternImage) return;
    // The lower limit keeps the scale above zero. A picture 220 pixels wide at slider value 2
    // gives preview tiles of 110 points, and at an eleventh of that scale export tiles of 1210
    // points.
    const double scale = std::max(0.01, sliderBackgroundSize->value());
    // Each use gets its own copy because setScale changes the image it is called on; patternImage
    // stays as loaded, so the next slider change starts from it again.
    patternPreview = patternImage->copy();
    patternPreview->setScale(scale);
    patternExport = patternImage->copy();
    patternExport->setScale(scale / kPatternExportShrink);
}

void MultiCutViewController::sliderBackgroundSizeChanged() {
    rebuildPattern();
    refreshPreview();
}

size_t MultiCutViewController::backgroundItemCount(size_t category) const {
    if (category >= arrayBackgroundCategory.size()) return 0;
    const std::string name = arrayBackgroundCategory[category]->strName.value_or("");
    if (name == kColor) return palette.size();
    if (name == kFav) return 0;
    return backgrounds().itemCount(*arrayBackgroundCategory[category], palette.size());
}

std::shared_ptr<ui::CollectionViewCell> MultiCutViewController::backgroundCell(ui::CollectionView& view,
                                                                               ui::IndexPath path, bool category) {
    // Serves both lists of the panel, told apart by `category`. A negative item is raised to 0
    // first, since converting it to size_t would give a huge row.
    const size_t row = size_t(std::max(0, path.item));
    if (category) {
        const std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, row);
        auto cell = itemCell(view, path, name, row == selectedBackgroundCategory);
        auto picture = tilePicture(cell);
        if (!picture) return cell;
        graphics::ImagePtr shown;
        if (name == PackCategoryStrip::kStore) shown = appPicture("StoreThumb");
        else if (name == kBlur) shown = appPicture("BlurBackground");
        else if (name == kPolka) shown = appPicture("PolkaBackground");
        else if (name == kColor) shown = appPicture("ColorBackground");
        else shown = pictureFile(PackCategoryStrip::packFile(BackgroundCategories::kFolder, name, name + ".png"));
        // A category whose picture is absent or unreadable shows the general thumbnail instead of
        // an empty tile.
        picture->setImage(shown ? shown : appPicture("defaultFilterThumb"));
        return cell;
    }
    const std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory);
    // Name and row both have to match; otherwise choosing row 2 in one category would also mark
    // row 2 in the others.
    const bool marked = chosenBackgroundCategory == name && size_t(chosenBackgroundRow) == row;
    auto cell = itemCell(view, path, itemTitle(name, row), marked);
    auto picture = tilePicture(cell);
    if (!picture || selectedBackgroundCategory >= arrayBackgroundCategory.size()) return cell;
    if (name == kColor && row < palette.size()) picture->setBackgroundColor(palette[row]);
    else picture->setImage(pictureFile(backgrounds().thumbnailFile(*arrayBackgroundCategory[selectedBackgroundCategory], row)));
    return cell;
}

void MultiCutViewController::doneBackgroundClick() { hidePanel(viewBackground); }

// ---- Filter panel

void MultiCutViewController::showFilterOption() {
    const std::string shown = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    // The effects stand first under their own name, then the installed packs.
    arrayFilterCategory =
        categoryList({PhotoEffects::kCategory}, DBController::getCategoryFilter(), FilterPackFiles::kItemType);
    // A category that is no longer listed falls back to row 0, the effects.
    selectedFilterCategory = PackCategoryStrip::position(arrayFilterCategory, shown).value_or(0);
    // One slot more than there are effects lets the row serve as the index; slot 0 stays null
    // because row 0 means no filter. The slots are refilled on each opening, since the first photo
    // or the intensity may have changed.
    effectThumbnails.assign(PhotoEffects::kFilterEffectCount + 1, nullptr);
    // With no photos, or when the fetch gives nothing, the slots stay null and filterCell shows
    // the app's own effect pictures.
    if (auto sample = arrayImages.empty() ? nullptr
                                          : BatchExport::libraryServices().fetch(arrayImages.front(), {kThumbSide, kThumbSide}))
        for (int effect = 1; effect <= PhotoEffects::kFilterEffectCount; ++effect)
            effectThumbnails[size_t(effect)] =
                PhotoEffects::filterEffect(PhotoEffects::kCategory, effect, sliderFilterIntensity->value(), sample);
    viewFilterIntensity->setHidden(chosenFilterRow == 0);
    // This comes after the thumbnails are drawn because it reloads the lists that show them.
    selectFilterCategory(selectedFilterCategory);
    showPanel(viewFilter);
}

// Changes only which list is open. The filter in use stays until selectFilterItem is called, and
// the store row leaves the open category as it was.
void MultiCutViewController::selectFilterCategory(size_t row) {
    const std::string name = PackCategoryStrip::nameAt(arrayFilterCategory, row);
    if (name.empty()) return;
    if (name == PackCategoryStrip::kStore) return openStore(FilterPackFiles::kItemType);
    selectedFilterCategory = row;
    collectionVwFilters->setContentOffset({0, 0});
    collectionVwFilterCategory->reloadData();
    collectionVwFilters->reloadData();
}

void MultiCutViewController::selectFilterItem(size_t row) {
    if (row >= filterItemCount(selectedFilterCategory)) return;
    const std::string name = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    // This pack starts at full intensity. The slider has to be set before refreshPreview below, as
    // currentLook reads the intensity from it.
    if (name == FilterPackFiles::kBlackAndWhite) sliderFilterIntensity->setValue(1.0);
    chosenFilterCategory = name;
    chosenFilterRow = int(row);
    // Row 0 means no filter, so there is no intensity to adjust.
    viewFilterIntensity->setHidden(row == 0);
    // Effects have no lookup; an unreadable lookup leaves the photos unfiltered.
    lutImageForFilter = name == PhotoEffects::kCategory ? nullptr : FilterPackFiles::lookupPicture(name, row);
    collectionVwFilters->reloadData();
    refreshPreview();
}

size_t MultiCutViewController::filterItemCount(size_t category) const {
    const std::string name = PackCategoryStrip::nameAt(arrayFilterCategory, category);
    if (name.empty() || name == kFav || name == PackCategoryStrip::kStore) return 0;
    // The extra row is the "None" entry at row 0, so effect numbers run from 1 and equal their
    // rows.
    if (name == PhotoEffects::kCategory) return PhotoEffects::kFilterEffectCount + 1;
    return FilterPackFiles::filterCount(name);
}

std::shared_ptr<ui::CollectionViewCell> MultiCutViewController::filterCell(ui::CollectionView& view, ui::IndexPath path,
                                                                           bool category) {
    const size_t row = size_t(std::max(0, path.item));
    if (category) {
        const std::string name = PackCategoryStrip::nameAt(arrayFilterCategory, row);
        auto cell = itemCell(view, path, name, row == selectedFilterCategory);
        auto picture = tilePicture(cell);
        if (!picture) return cell;
        graphics::ImagePtr shown;
        if (name == PackCategoryStrip::kStore) shown = appPicture("StoreThumb");
        else if (name == PhotoEffects::kCategory) shown = appPicture("EffectFilter");
        else shown = FilterPackFiles::packPicture(name);
        picture->setImage(shown ? shown : appPicture("defaultFilterThumb"));
        return cell;
    }
    const std::string name = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    const bool chosen = chosenFilterCategory == name && size_t(chosenFilterRow) == row;
    // Row 0 is "None" in each category, so while no filter is in use it is marked in whichever
    // list is open, not just in the one where it was chosen.
    auto cell = itemCell(view, path, itemTitle(name, row), chosen || (row == 0 && chosenFilterRow == 0));
    auto picture = tilePicture(cell);
    if (!picture) return cell;
    if (row == 0) picture->setImage(appPicture("None"));
    else if (name == PhotoEffects::kCategory)
        picture->setImage(row < effectThumbnails.size() && effectThumbnails[row]
                              ? effectThumbnails[row]
                              : appPicture("FilterEffect" + std::to_string(row)));
    else {
        // The grey stays visible when the thumbnail file is absent or cannot be decoded.
        picture->setBackgroundColor(graphics::Color::white(0.2));
        picture->setImage(pictureFile(FilterPackFiles::thumbnailFile(name, row)));
    }
    return cell;
}

void MultiCutViewController::doneFilterClick() { hidePanel(viewFilter); }

// Both panels come here from their store row; the section type decides which kind of pack the
// store opens with.
void MultiCutViewController::openStore(uint64_t sectionType) {
    StoreListViewController::pushSection(navigationController(), int64_t(sectionType));
}

// ---- Sliders and the look

std::optional<std::string> MultiCutViewController::sliderStringForValue(ui::ValueTrackingSlider& slider, double v) {
    // The text is the distance from the default as a share of the way to the end on that side,
    // without a sign. For a range of 0 to 1 with default 0.5, both 0.25 and 0.75 read "50"; with
    // no default set, the minimum takes its place.
    const double d = slider.defaultValue().value_or(slider.minimumValue());
    const double e = v < d ? slider.minimumValue() : slider.maximumValue();
    // When the default lies at the very end of the range there is no distance to divide by, and
    // the text is "0".
    const double percent = e - d == 0 ? 0 : std::fabs((v - d) / (e - d)) * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", percent);
    return std::string(text);
}

// Collects the choices and the sliders' present values into one look. The tiles and the export
// differ only in the pattern copy they get, so other settings added here reach both.
BatchLook MultiCutViewController::currentLook(bool forExport) const {
    BatchLook look;
    look.colour = colorBG;
    if (chosenBackgroundCategory == kBlur) look.backdrop = BatchLook::Backdrop::Blur;
    if (chosenBackgroundCategory == kPolka) look.backdrop = BatchLook::Backdrop::Polka;
    // A pattern is passed only with the colour backdrop; blur and polka go without one.
    if (look.backdrop == BatchLook::Backdrop::Colour) look.pattern = forExport ? patternExport : patternPreview;
    look.blurRadius = sliderBackgroundBlur->value();
    look.polkaWidth = sliderPolka->value();
    look.lookup = lutImageForFilter;
    look.intensity = sliderFilterIntensity->value();
    look.filterCategory = chosenFilterCategory;
    look.filterRow = chosenFilterRow;
    return look;
}

}  // namespace velta
