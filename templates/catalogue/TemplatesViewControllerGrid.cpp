// The Design tab's table of categories and the preview strip of each row.

#include <algorithm>

#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/HomeTableViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/FlowLayout.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateGridCell.h"
#include "templates/catalogue/TemplatesViewController.h"

namespace velta {

using foundation::Size;

namespace {

// kStripShare is how many previews a strip fits across its width, so a little over three show and
// the cut one hints at more. kEmptyAspect gives the row height, as a share of the base width, when
// there is nothing to measure.
constexpr double kInset = 15, kGap = 10, kStripShare = 3.2, kEmptyAspect = 0.5625;
const graphics::Color kDarkGrey = graphics::Color::white(0.33);
const graphics::Color kGridLightGrey = graphics::Color::white(0.67);

// Guards the divisions in previewSize: a zero or negative side must not reach them.
bool hasShape(const Template& t) { return t.size.width > 0 && t.size.height > 0; }

}  // namespace

// ---- Sizes

double TemplatesViewController::baseWidth(double width) {
    // Takes off the two side insets and the 2.2 gaps between 3.2 previews, then shares out the
    // rest: a width of 375 gives (375 - 30 - 22) / 3.2, about 100.9. Widths under 52 would turn
    // negative, hence the floor of 0.
    return std::max(0.0, (width - kInset - kInset - (kStripShare - 1) * kGap) / kStripShare);
}

// A row is as high as the tallest preview it shows, the first template's
// included, so that a taller or a wide preview (a wide one is the base
// width high) is not cut off.
double TemplatesViewController::rowHeight(double tableWidth, const TemplateCategory* category) {
    // The order of the tests matters: front() may only be called once the category is known to
    // exist and to hold something.
    if (!category || category->templates.empty() || !category->templates.front() ||
        !hasShape(*category->templates.front()))
        return baseWidth(tableWidth) * kEmptyAspect;
    double height = 0;
    // Uses the same cap as numberOfItems, so a tall template beyond the shown ones does not
    // stretch the row.
    const auto shown = std::min(category->templates.size(), size_t(kMaximumPreviews));
    for (size_t i = 0; i < shown; ++i)
        if (const auto& t = category->templates[i]) height = std::max(height, previewSize(tableWidth, *t).height);
    return height;
}

// Fits a template to the base width. rowHeight calls this with the table's width and sizeForItem
// with the strip's, so the row height matches its previews only while those two widths are equal.
Size TemplatesViewController::previewSize(double gridWidth, const Template& t) {
    double w = baseWidth(gridWidth);
    if (!hasShape(t)) return {w, w};  // no usable shape: a square preview
    // The shorter side gets the base width and the longer one follows the proportions. With a base
    // of 100, a 1080 by 1920 template becomes 100 by about 177.8, and a 1920 by 1080 one about
    // 177.8 by 100. Equal sides fall through to the next line and give a square.
    if (t.size.height > t.size.width) return {w, w * t.size.height / t.size.width};
    return {w * t.size.width / t.size.height, w};
}

// ---- Lookups

std::shared_ptr<TemplateCategory> TemplatesViewController::categoryOfGrid(const ui::CollectionView& grid) const {
    const auto& categories = TemplateCatalogue::arrTemplate();
    // Reverses the tag set in cellForRow, which is the section plus kGridTagBase. The range check
    // covers a grid with another tag, or a catalogue that has become shorter since the tag was
    // set.
    int index = grid.tag() - kGridTagBase;
    if (index < 0 || size_t(index) >= categories.size()) return nullptr;
    return categories[size_t(index)];
}

// The one lookup behind sizes, cells, taps and rings, for the search grid and the strips alike.
// The search grid is told apart by its address. The result is null for an item out of range, so
// callers must test it.
std::shared_ptr<Template> TemplatesViewController::templateAt(const ui::CollectionView& grid, int item) const {
    if (&grid == cvSearch.get())
        return item >= 0 && size_t(item) < arraySearch.size() ? arraySearch[size_t(item)] : nullptr;
    auto category = categoryOfGrid(grid);
    // Items past kMaximumPreviews are refused even when the category holds them, in line with the
    // count numberOfItems gives.
    if (!category || item < 0 || item >= kMaximumPreviews || size_t(item) >= category->templates.size())
        return nullptr;
    return category->templates[size_t(item)];
}

// ---- Table

int TemplatesViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(TemplateCatalogue::arrTemplate().size());
}

std::shared_ptr<ui::View> TemplatesViewController::viewForHeader(ui::TableView& table, int section) {
    const auto& categories = TemplateCatalogue::arrTemplate();
    if (section < 0 || size_t(section) >= categories.size()) return nullptr;
    auto header = std::make_shared<HomeHeaderFooterView>(foundation::Rect{0, 0, table.bounds().width(), 45});
    // The section number and the delegate are how a tap on "See All" gets back to
    // sectionHeaderView. shared_from_this yields a base pointer, so it is cast down to this class
    // before it is cast to the delegate interface.
    header->section = section;
    header->delegate = std::static_pointer_cast<HomeHeaderFooterViewDelegate>(
        std::static_pointer_cast<TemplatesViewController>(shared_from_this()));
    header->seperatorLine->setHidden(false);
    header->lblTitle->setText(foundation::capitalized(categories[size_t(section)]->name));
    header->lblTitle->setFont(graphics::Font("CircularStd-Black", isPad() ? 20 : 15));
    header->lblTitle->setTextColor(kDarkGrey);
    header->btnSettings->setTitle("See All");
    header->btnSettings->setTitleFont(graphics::Font("CircularStd-Book", isPad() ? 22 : 14));
    header->btnSettings->setTitleColor(graphics::Color::white(HomeHeaderFooterView::kMoreTitleGrey));
    header->btnSettings->setBackgroundColor(graphics::Color::clear());
    // Makes each button distinct by its section: the first one reads "SeeAll0".
    header->btnSettings->setAccessibilityValue("SeeAll" + std::to_string(section));
    header->setBackgroundColor(graphics::Color::whiteColor());
    return header;
}

std::shared_ptr<ui::TableViewCell> TemplatesViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<HomeTableViewCell>(table.dequeueReusableCell("cell", path));
    // A cell of another type, or none, is answered with a blank cell rather than null.
    if (!cell) return std::make_shared<ui::TableViewCell>();
    cell->setBackgroundColor(graphics::Color::whiteColor());
    // With no margins the strip can take the row's full width, which the row height was worked out
    // from.
    for (const auto& margin : {cell->conMarginTop, cell->conMarginBottom, cell->conMarginLeft, cell->conMarginRight})
        margin->setConstant(0);
    auto self = std::static_pointer_cast<TemplatesViewController>(shared_from_this());
    // The tag must be in place before reloadData, because the data source finds the category
    // through it. A reused cell still carries the tag of the section it showed before.
    cell->cvSub->setTag(path.section + kGridTagBase);
    cell->cvSub->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cell->cvSub->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    cell->cvSub->registerCellClass<StoreCollectionViewCell>("cellStore");
    if (auto layout = std::dynamic_pointer_cast<ui::FlowLayout>(cell->cvSub->collectionViewLayout())) {
        // These side insets and the line spacing are the amounts baseWidth subtracts; changing
        // them here alone would put the preview sizes out of step.
        layout->setSectionInset({0, kInset, 0, kInset});
        layout->setMinimumLineSpacing(kGap);
        layout->setMinimumInteritemSpacing(0);
    }
    // Settles the strip's frame before the reload, since sizeForItem reads the grid's current
    // width.
    cell->layoutIfNeeded();
    cell->cvSub->reloadData();
    return cell;
}

std::optional<double> TemplatesViewController::heightForRow(ui::TableView& table, ui::IndexPath path) {
    const auto& categories = TemplateCatalogue::arrTemplate();
    // A section out of range becomes a null category, for which rowHeight has its own answer. The
    // raw pointer owns nothing and is used only within this call.
    const TemplateCategory* category =
        path.section >= 0 && size_t(path.section) < categories.size() ? categories[size_t(path.section)].get() : nullptr;
    return rowHeight(table.bounds().width(), category);
}

void TemplatesViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) {
    // Rewinds the strip, which in a reused row would otherwise keep the scroll position left by
    // another category.
    if (auto* row = dynamic_cast<HomeTableViewCell*>(&cell)) row->cvSub->setContentOffset({0, 0});
}

// ---- Grids

int TemplatesViewController::numberOfItems(ui::CollectionView& grid, int) {
    if (&grid == cvSearch.get()) return static_cast<int>(arraySearch.size());
    auto category = categoryOfGrid(grid);
    // A strip shows at most kMaximumPreviews, while the search grid above counts all its results.
    return category ? std::min(kMaximumPreviews, static_cast<int>(category->templates.size())) : 0;
}

std::optional<Size> TemplatesViewController::sizeForItem(ui::CollectionView& grid, ui::CollectionViewLayout&,
                                                         ui::IndexPath path) {
    auto t = templateAt(grid, path.item);
    // A search item without a template keeps its column width at height 0. A strip item without
    // one gets no size at all.
    if (&grid == cvSearch.get())
        return Size{searchItemWidth(), t ? TemplateGridCell::itemHeight(searchItemWidth(), t.get()) : 0};
    if (!t) return std::nullopt;
    return previewSize(grid.bounds().width(), *t);
}

std::shared_ptr<ui::CollectionViewCell> TemplatesViewController::cellForItem(ui::CollectionView& grid,
                                                                             ui::IndexPath path) {
    // Both kinds of grid register this reuse name, the strips in cellForRow and the search grid in
    // buildSearch.
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(grid.dequeueReusableCell("cellStore", path));
    auto t = templateAt(grid, path.item);
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    if (!t) return cell;
    // The search results are dressed as the one-category grids are; the
    // tab's previews have a rounder cell, a rounded picture and a shadow.
    TemplateGridCell::dress(*cell, *t);
    if (&grid == cvSearch.get()) return cell;
    // Applied after dress, so these values win for the tab's previews.
    cell->setCornerRadius(10);
    cell->imgViewMain->setCornerRadius(4);
    // The picture has to clip for its rounded corners to show, whereas the background must not
    // clip, or its shadow would be cut off at the edge.
    cell->imgViewMain->setClipsToBounds(true);
    cell->imgBackground->setShadow({kGridLightGrey, 0.5, {0, 0}, 3});
    cell->imgBackground->setClipsToBounds(false);
    cell->btnGet->setTitleFont(graphics::Font("CircularStd-Bold", 8));
    return cell;
}

void TemplatesViewController::configureRing(StoreCollectionViewCell& cell, const Template& t) {
    TemplateGridCell::configureRing(cell, t);
}

// Updates the ring wherever the template is on screen, in the search results and in the strips.
// Templates are compared by address, so a copy with the same content, such as templeteSelected,
// matches no cell.
void TemplatesViewController::refreshRing(const Template& t) {
    if (cvSearch)
        for (const auto& item : cvSearch->indexPathsForVisibleItems()) {
            // The grid's visible paths can lag behind arraySearch, so the index is checked before
            // it is used.
            if (item.item < 0 || size_t(item.item) >= arraySearch.size() || arraySearch[size_t(item.item)].get() != &t)
                continue;
            if (auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(cvSearch->cellForItem(item)))
                configureRing(*cell, t);
        }
    if (!tblView) return;
    for (const auto& path : tblView->indexPathsForVisibleRows()) {
        auto row = std::dynamic_pointer_cast<HomeTableViewCell>(tblView->cellForRow(path));
        if (!row) continue;
        // The loops go on after a match, because the same template can be visible in more than one
        // category. A stale path makes templateAt return null, which never equals the address of
        // t.
        for (const auto& item : row->cvSub->indexPathsForVisibleItems()) {
            if (templateAt(*row->cvSub, item.item).get() != &t) continue;
            if (auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(row->cvSub->cellForItem(item)))
                configureRing(*cell, t);
        }
    }
}

void TemplatesViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Measures how far the visible area, less the bottom inset, reaches past the content. With
    // offset 0, a height of 800, no inset and 700 of content the excess is 100, over the limit of
    // 20, so more is fetched.
    float reach = static_cast<float>(scrollView.contentOffset().y + scrollView.bounds().height() -
                                     scrollView.contentInset().bottom);
    bool nearEnd = reach - static_cast<float>(scrollView.contentSize().height) > 20.0f;
    // The search sets these same two flags, so no catalogue page is asked for while a search page
    // is on its way.
    if (isRecordAvailable && nearEnd && !isFetchingTransaction) getData();
}

}  // namespace velta
