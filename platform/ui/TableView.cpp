/*
 * Presents a table as a collection view: the private Adapter is the collection view's data source
 * and delegate, and turns each of its calls into the table's own terms. The app's data source and
 * delegate are held weakly and locked on each use, so every path copes with either being absent.
 * Heights are worked out here from the delegate, the stored defaults or a measured cell. Row and
 * section changes pass through one queue, which runs them at once or holds them until the
 * outermost endUpdates. Editing goes from a control tap or swipe, through a confirmation for
 * deletes, to the data source's commitEditingStyle.
 */
#include "platform/ui/TableView.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableHeaderFooterView.h"
#include "platform/ui/TableLayout.h"

namespace ui {

using foundation::Point;

namespace {
// One identifier serves headers and footers alike; the kind passed beside it keeps the two
// registrations apart.
constexpr const char* headerIdentifier = "TableHeaderFooterView";
}

// Speaks the collection view's protocols for the table, in the table's terms.
class TableView::Adapter : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // Holds a plain reference, since the table owns the adapter through adapter_. The table is
    // still being constructed at this point, so nothing may be called on it here.
    explicit Adapter(TableView& table) : t_(table) {}

    // With no data source the table has zero sections, so it shows as empty.
    int numberOfSections(CollectionView&) override {
        auto ds = t_.dataSource();
        return ds ? ds->numberOfSections(t_) : 0;
    }
    int numberOfItems(CollectionView&, int section) override {
        auto ds = t_.dataSource();
        return ds ? ds->numberOfRows(t_, section) : 0;
    }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath path) override {
        auto ds = t_.dataSource();
        return ds ? ds->cellForRow(t_, path) : nullptr;
    }
    // Asks the delegate for a custom view and the data source for a title, then puts both into one
    // reusable container. The static cast relies on the constructor having registered
    // TableHeaderFooterView for both kinds under this identifier.
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&, const std::string& kind,
                                                                        IndexPath path) override {
        bool header = kind == elementKindSectionHeader;
        auto ds = t_.dataSource();
        auto d = t_.delegate();
        ViewPtr custom = d ? (header ? d->viewForHeader(t_, path.section) : d->viewForFooter(t_, path.section)) : nullptr;
        std::string title = ds ? (header ? ds->titleForHeader(t_, path.section) : ds->titleForFooter(t_, path.section)) : "";
        auto view = std::static_pointer_cast<TableHeaderFooterView>(t_.dequeueReusableSupplementaryView(kind, headerIdentifier, path));
        // Both values are set every time, even when empty or null, because a reused container may
        // still carry those of another section.
        view->setTitle(title);
        view->setContent(custom);
        return view;
    }
    bool canMoveItem(CollectionView&, IndexPath path) override {
        auto ds = t_.dataSource();
        return ds && ds->canMoveRow(t_, path);
    }
    void moveItem(CollectionView&, IndexPath from, IndexPath to) override {
        if (auto ds = t_.dataSource()) ds->moveRow(t_, from, to);
    }

    void didSelectItem(CollectionView&, IndexPath p) override { if (auto d = t_.delegate()) d->didSelectRow(t_, p); }
    void didDeselectItem(CollectionView&, IndexPath p) override { if (auto d = t_.delegate()) d->didDeselectRow(t_, p); }
    // The editing controls are set up before the delegate is told, so the delegate sees the row as
    // it will appear and can still adjust it. Cells that are not table cells are skipped.
    void willDisplayCell(CollectionView&, CollectionViewCell& cell, IndexPath p) override {
        auto* row = dynamic_cast<TableViewCell*>(&cell);
        if (!row) return;
        t_.configureEditing(*row, p);
        if (auto d = t_.delegate()) d->willDisplayCell(t_, *row, p);
    }
    // The delegate may redirect a drag to another path; without one the proposed path stands.
    IndexPath targetIndexPathForMove(CollectionView&, IndexPath from, IndexPath proposed) override {
        auto d = t_.delegate();
        return d ? d->targetIndexPathForMove(t_, from, proposed) : proposed;
    }

    // The scroll view's calls go on to the table's delegate.
    void scrollViewDidScroll(ScrollView& s) override { if (auto d = t_.delegate()) d->scrollViewDidScroll(s); }
    void scrollViewWillBeginDragging(ScrollView& s) override { if (auto d = t_.delegate()) d->scrollViewWillBeginDragging(s); }
    // The target is passed on by reference, so a change the delegate makes to it reaches the
    // scroll view.
    void scrollViewWillEndDragging(ScrollView& s, Point v, Point& target) override {
        if (auto d = t_.delegate()) d->scrollViewWillEndDragging(s, v, target);
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        if (auto d = t_.delegate()) d->scrollViewDidEndDragging(s, decelerate);
    }
    void scrollViewWillBeginDecelerating(ScrollView& s) override {
        if (auto d = t_.delegate()) d->scrollViewWillBeginDecelerating(s);
    }
    void scrollViewDidEndDecelerating(ScrollView& s) override { if (auto d = t_.delegate()) d->scrollViewDidEndDecelerating(s); }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override {
        if (auto d = t_.delegate()) d->scrollViewDidEndScrollingAnimation(s);
    }

private:
    TableView& t_;
};

TableView::TableView(foundation::Rect frame, TableViewStyle style)
    : CollectionView(frame, std::make_shared<TableLayout>()), style_(style) {
    // Made before the base class is given it below, and kept in adapter_ for the life of the
    // table.
    adapter_ = std::make_shared<Adapter>(*this);
    for (const char* kind : {elementKindSectionHeader, elementKindSectionFooter})
        registerSupplementaryView(kind, headerIdentifier, [] { return std::make_shared<TableHeaderFooterView>(); });
    // The calls are qualified because the table's own setDataSource and setDelegate take the
    // table's protocols and hide the base versions.
    CollectionView::setDataSource(adapter_);
    CollectionView::setDelegate(adapter_);
    setAlwaysBounceVertical(true);
    // Only the end of the gesture counts, and its location is taken in the table's coordinates,
    // which handleSwipe needs to find the row.
    auto swipe = std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer& r) {
        if (r.state() == GestureState::Ended) handleSwipe(r.locationIn(this));
    });
    swipe->setDirection(SwipeLeft);
    swipe->setCancelsTouchesInView(false);
    swipe_ = swipe;
}

TableView::~TableView() = default;

// Attaches the swipe recogniser here and not in the constructor, where no shared_ptr owns the
// table yet and weak_from_this() is still expired. If that is so even now, the flag stays false
// and the next move tries again; once attached, it is not added a second time.
void TableView::didMoveToSuperview() {
    CollectionView::didMoveToSuperview();
    if (swipeAttached_ || weak_from_this().expired()) return;
    swipeAttached_ = true;
    addGestureRecognizer(swipe_);
}

// The old header is removed only if it is a different view that still sits in this table, so one
// that has since moved to another parent is left alone. Setting the same view again just measures
// it afresh.
void TableView::setTableHeaderView(ViewPtr view) {
    if (tableHeader_ && tableHeader_ != view && tableHeader_->superview() == this) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(view);
    if (tableHeader_) {
        if (tableHeader_->superview() != this) insertSubview(tableHeader_, 0);
        foundation::Rect f = tableHeader_->frame();
        // The header's origin and width are overridden and only its height is kept: a frame of
        // {10, 20, 100, 60} in a table 320 wide becomes {0, 0, 320, 60}.
        tableHeader_->setFrame({0, 0, bounds().width(), f.height()});
        // Recording the size now keeps the next layoutSubviews from invalidating the layout again
        // for the same header.
        laidOutHeader_ = tableHeader_->frame().size;
    } else {
        laidOutHeader_ = {};
    }
    collectionViewLayout()->invalidateLayout();
    setNeedsLayout();
}

// Fits the header to the current width, then compares its size with the one last laid out. The
// invalidation must come before the base call, so that the rows are placed below the new header
// height in this same pass.
void TableView::layoutSubviews() {
    if (tableHeader_) {
        foundation::Rect f = tableHeader_->frame();
        if (f.origin.x != 0 || f.origin.y != 0 || f.width() != bounds().width())
            tableHeader_->setFrame({0, 0, bounds().width(), f.height()});
        if (tableHeader_->frame().size != laidOutHeader_) {
            laidOutHeader_ = tableHeader_->frame().size;
            collectionViewLayout()->invalidateLayout();
        }
    }
    CollectionView::layoutSubviews();
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> source) {
    tableDataSource_ = std::move(source);
    reloadData();
}

// Heights may come from the delegate, so the layout is invalidated, but unlike setDataSource this
// does not reload the data.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    tableDelegate_ = std::move(delegate);
    collectionViewLayout()->invalidateLayout();
}

// ---- Geometry

double TableView::heightForRow(IndexPath path) {
    // The delegate's answer replaces rowHeight_, and either may be automaticDimension. A negative,
    // NaN or infinite height falls through to measuring: with rowHeight_ 44 and a delegate answer
    // of -1, a cell that fits 60 gives 60, and one that fits 0 gives 44.
    double h = rowHeight_;
    if (auto d = delegate())
        if (auto asked = d->heightForRow(*this, path)) h = *asked;
    if (h >= 0 && std::isfinite(h)) return h;
    // Automatic: as high as the cell wants for the table's width.
    auto ds = dataSource();
    // Measuring asks the data source for a real cell, so its cellForRow also runs for rows that
    // are not about to be displayed.
    auto cell = ds ? ds->cellForRow(*this, path) : nullptr;
    if (!cell) return 44;
    double fitted = cell->sizeThatFits({bounds().size.width, 0}).height;
    // The cell was needed only for its size, so it is handed back for reuse.
    enqueueReusableView(cell);
    return fitted > 0 && std::isfinite(fitted) ? fitted : 44;
}

// A height from the delegate wins outright, with negatives raised to 0. Otherwise a title or
// custom view earns headerHeight_ (28 unless set), and an empty header gets 18 in a grouped table
// and 0 in a plain one.
double TableView::headerHeight(int section) {
    if (auto d = delegate())
        if (auto h = d->heightForHeader(*this, section)) return std::max(0.0, *h);
    auto ds = dataSource();
    auto d = delegate();
    // The view is fetched only to learn whether there is one, and only when the title is empty.
    // The adapter asks again when it fills the header, so the delegate must expect repeated calls
    // for a section.
    bool content = (ds && !ds->titleForHeader(*this, section).empty()) || (d && d->viewForHeader(*this, section));
    if (content) return headerHeight_;
    return style_ == TableViewStyle::Grouped ? 18 : 0;
}

// Follows the same order as headerHeight, with the footer's title, view and default height.
double TableView::footerHeight(int section) {
    if (auto d = delegate())
        if (auto h = d->heightForFooter(*this, section)) return std::max(0.0, *h);
    auto ds = dataSource();
    auto d = delegate();
    bool content = (ds && !ds->titleForFooter(*this, section).empty()) || (d && d->viewForFooter(*this, section));
    if (content) return footerHeight_;
    return style_ == TableViewStyle::Grouped ? 18 : 0;
}

// ---- Cells

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    // A cell of another class is logged and not returned, so callers get a table cell or nullptr.
    auto cell = takeReusableCell(identifier);
    auto row = std::dynamic_pointer_cast<TableViewCell>(cell);
    if (cell && !row) foundation::logf("TableView: the cell registered as \"%s\" is not a table cell", identifier.c_str());
    return row;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    if (auto row = dequeueReusableCell(identifier)) return row;
    foundation::logf("TableView: no table cell registered for the reuse identifier \"%s\"", identifier.c_str());
    // Registering a plain cell lets the second try succeed for an unknown identifier, and later
    // calls find that registration.
    registerCellClass<TableViewCell>(identifier);
    return dequeueReusableCell(identifier);
}

// Gives nullptr both when there is no cell at the path and when the cell is not a table cell.
std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath path) const {
    return std::dynamic_pointer_cast<TableViewCell>(cellForItem(path));
}

std::shared_ptr<View> TableView::headerView(int section) const {
    return supplementaryView(elementKindSectionHeader, {section, 0});
}

std::shared_ptr<View> TableView::footerView(int section) const {
    return supplementaryView(elementKindSectionFooter, {section, 0});
}

// ---- Changes

void TableView::beginUpdates() { ++updatesDepth_; }

// Only the outermost call applies the changes: after two beginUpdates the first endUpdates takes
// the depth from 2 to 1 and returns, the second reaches 0 and runs the batch. A call with no
// matching beginUpdates does nothing.
void TableView::endUpdates() {
    if (updatesDepth_ == 0 || --updatesDepth_ > 0) return;
    // The list is taken out of the member first, so changes queued by callbacks during the batch
    // cannot alter the vector being looped over.
    auto changes = std::move(pending_);
    pending_.clear();
    performBatchUpdates([&] {
        for (auto& c : changes) c();
    });
}

// Held changes run later in the order they were made; outside an update block a change runs before
// this returns.
void TableView::queue(std::function<void()> change) {
    if (updatesDepth_ > 0) pending_.push_back(std::move(change));
    else change();
}

// The lambdas copy their paths and sections, since the caller's vectors may be gone by the time
// endUpdates runs them.
void TableView::insertRows(const std::vector<IndexPath>& p) { queue([this, p] { insertItems(p); }); }
void TableView::deleteRows(const std::vector<IndexPath>& p) { queue([this, p] { deleteItems(p); }); }
void TableView::reloadRows(const std::vector<IndexPath>& p) { queue([this, p] { reloadItems(p); }); }
void TableView::moveRow(IndexPath from, IndexPath to) { queue([this, from, to] { moveItem(from, to); }); }
void TableView::insertTableSections(const std::vector<int>& s) { queue([this, s] { insertSections(s); }); }
void TableView::deleteTableSections(const std::vector<int>& s) { queue([this, s] { deleteSections(s); }); }

// ---- Editing

TableViewCellEditingStyle TableView::editingStyleFor(IndexPath path) {
    // The data source decides first whether the row can be edited at all; only then is the
    // delegate asked for a style, and no answer means Delete.
    auto ds = dataSource();
    if (!ds || !ds->canEditRow(*this, path)) return TableViewCellEditingStyle::None;
    auto d = delegate();
    auto style = d ? d->editingStyleForRow(*this, path) : std::nullopt;
    return style.value_or(TableViewCellEditingStyle::Delete);
}

void TableView::setEditing(bool editing, bool) {
    editing_ = editing;
    setAllowsSelection(!editing);
    // Only visible cells are updated here; others get their controls from the adapter's
    // willDisplayCell as they appear.
    for (auto& path : indexPathsForVisibleItems())
        if (auto cell = cellForRow(path)) configureEditing(*cell, path);
}

// Rebuilds a cell's controls from the current editing state, closing an open confirmation. It runs
// for each cell about to show, so a reused cell loses the controls of its former row.
void TableView::configureEditing(TableViewCell& cell, IndexPath path) {
    cell.hideDeleteConfirmation();
    auto ds = dataSource();
    // The cell owns its controls and they own these callbacks, so a strong pointer here would form
    // a cycle and the cell would never be freed.
    std::weak_ptr<View> weakCell = cell.weak_from_this();
    auto style = editing_ ? editingStyleFor(path) : TableViewCellEditingStyle::None;
    cell.setEditingControl(style, [this, weakCell] {
        if (auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock())) editingControlTapped(*c);
    });
    bool movable = editing_ && ds && ds->canMoveRow(*this, path);
    cell.setReorderControl(movable, [this, weakCell](ViewPtr control) {
        control->addGestureRecognizer(std::make_shared<PanGestureRecognizer>([this, weakCell](GestureRecognizer& r) {
            auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock());
            if (!c) return;
            Point p = r.locationIn(this);
            switch (r.state()) {
                case GestureState::Began:
                    // The path is looked up when the drag starts, because the row may have moved
                    // since the control was made.
                    if (auto at = indexPathForCell(*c)) beginInteractiveMovementForItem(*at);
                    break;
                // Holding x at the cell's centre lets the row follow the finger only up and down.
                case GestureState::Changed: updateInteractiveMovementTargetPosition({c->center().x, p.y}); break;
                case GestureState::Ended: endInteractiveMovement(); break;
                default: cancelInteractiveMovement(); break;
            }
        }));
    });
}

// An insert is committed at once, while a delete first shows the confirmation button.
void TableView::editingControlTapped(TableViewCell& cell) {
    auto path = indexPathForCell(cell);
    if (!path) return;
    if (cell.editingStyle() == TableViewCellEditingStyle::Insert) commit(TableViewCellEditingStyle::Insert, cell);
    else if (cell.editingStyle() == TableViewCellEditingStyle::Delete) offerDelete(cell, *path);
}

// The path serves only to ask for the title; commit finds the row again when the button is tapped.
void TableView::offerDelete(TableViewCell& cell, IndexPath path) {
    auto d = delegate();
    auto title = d ? d->titleForDeleteConfirmation(*this, path) : std::nullopt;
    std::weak_ptr<View> weakCell = cell.weak_from_this();
    cell.showDeleteConfirmation(title.value_or("Delete"), [this, weakCell] {
        if (auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock())) commit(TableViewCellEditingStyle::Delete, *c);
    });
}

void TableView::commit(TableViewCellEditingStyle style, TableViewCell& cell) {
    // Keeps the table alive through the call below, as the data source may drop the last other
    // reference to it.
    auto keep = shared_from_this();
    // Rows may have shifted since the button appeared, so the path is taken from the cell now. The
    // table does not remove the row itself: the data source changes its data and then calls
    // deleteRows or insertRows.
    auto path = indexPathForCell(cell);
    cell.hideDeleteConfirmation();
    auto ds = dataSource();
    if (path && ds) ds->commitEditingStyle(*this, style, *path);
}

// Does nothing while editing, when the row's own controls do this job. Rows whose style is None or
// Insert ignore the swipe.
void TableView::handleSwipe(Point point) {
    if (editing_) return;
    auto path = indexPathForItemAtPoint(point);
    if (!path) return;
    auto cell = cellForRow(*path);
    if (cell && editingStyleFor(*path) == TableViewCellEditingStyle::Delete) offerDelete(*cell, *path);
}

}  // namespace ui
