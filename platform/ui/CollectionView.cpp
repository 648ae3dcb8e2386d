/*
 * Shows a layout's elements with as few views as possible. Scrolling, layout passes, layout
 * changes, data updates and item moves all lead to tile(), which has prepareLayout() bring the
 * counts and the layout up to date, asks the data source for views newly in sight and sends the
 * others to a pool that dequeues draw from. Updates first give the shown views their new index
 * paths, so that tile() finds them again and animates them to their new frames. An interactive
 * move uses the same route but changes only the shown order; the data source keeps the old one
 * until the move ends.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Control.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Cells and supplementary views share one pool map. The prefix keeps them apart even under equal
// identifiers, and takeWaiting() relies on that when it casts a pooled view to a cell without
// checking.
std::string cellPoolKey(const std::string& identifier) { return "cell\n" + identifier; }

std::string supplementaryPoolKey(const std::string& kind, const std::string& identifier) {
    return "supplementary\n" + kind + "\n" + identifier;
}

// Where `path` lands when the item at `from` moves to `to`.
IndexPath afterMove(IndexPath path, IndexPath from, IndexPath to) {
    // The item is taken out first and put in second, so `to` counts places with the item already
    // gone. Moving item 1 to 3 within a section turns 2 into 1, turns 3 into 2, and leaves 4 at 4
    // (down to 3, then up again).
    if (path == from) return to;
    if (path.section == from.section && path.item > from.item) --path.item;
    if (path.section == to.section && path.item >= to.item) ++path.item;
    return path;
}

}  // namespace

// Taps select items unless they land in something that handles its own
// touches inside a cell (a view with recognisers, a scroll view, or an
// enabled control such as a cell's button).
class CollectionView::TouchFilter : public GestureRecognizerDelegate {
public:
    explicit TouchFilter(CollectionView& owner) : owner_(owner) {}
    bool shouldReceiveTouch(GestureRecognizer&, const Touch& touch) override {
        auto hit = touch.view();
        // The walk stops below the collection view, which is itself a scroll view with a
        // recogniser and would otherwise refuse every touch. A touch without a view is accepted.
        for (View* v = hit.get(); v && v != &owner_; v = v->superview()) {
            if (!v->gestureRecognizers().empty() || dynamic_cast<ScrollView*>(v)) return false;
            // A disabled control does not end the walk, so a tap on it can still select the item
            // around it.
            if (auto* control = dynamic_cast<Control*>(v); control && control->isEnabled()) return false;
        }
        return true;
    }

private:
    CollectionView& owner_;
};

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewLayout> layout) : ScrollView(frame) {
    // A null layout gives a FlowLayout here and setCollectionViewLayout() ignores null, so the
    // other methods use layout_ without a check.
    layout_ = layout ? std::move(layout) : std::make_shared<FlowLayout>();
    layout_->attach(this);
    touchFilter_ = std::make_shared<TouchFilter>(*this);
    tap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& r) {
        if (r.state() == GestureState::Ended) handleTap(r.locationIn(this));
    });
    tap_->setCancelsTouchesInView(false);
    tap_->setDelegate(touchFilter_);
}

CollectionView::~CollectionView() {
    // A layout shared with another collection view may be attached there by now; detaching it then
    // would cut off its new owner.
    if (layout_ && layout_->collectionView() == this) layout_->attach(nullptr);
}

void CollectionView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    // The recogniser is added once, and not before a shared_ptr owns the view, which cannot be the
    // case yet in the constructor.
    if (tapAttached_ || weak_from_this().expired()) return;
    tapAttached_ = true;
    addGestureRecognizer(tap_);
}

// ---- Data source, delegate, layout

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> source) {
    dataSource_ = std::move(source);
    // Nothing from the old source may stay on screen, so the shown views, the counts and the
    // selection all go.
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    layout_->invalidateLayout();
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated) {
    if (!layout || layout == layout_) return;
    if (layout_->collectionView() == this) layout_->attach(nullptr);
    layout_ = std::move(layout);
    layout_->attach(this);
    // The flag lives only for this tile(): place() reads it to move views already shown to their
    // new frames with an animation, while views new in sight appear in place.
    animateChanges_ = animated;
    tile();
    animateChanges_ = false;
}

// ---- Reuse

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
    // Registering an identifier again affects cells made from then on; cells already waiting under
    // it are still handed out first.
    cellFactories_[identifier] = std::move(factory);
}

void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                               SupplementaryFactory factory) {
    supplementaryFactories_[{kind, identifier}] = std::move(factory);
}

namespace {

template <class T>
std::shared_ptr<T> takeWaiting(std::vector<std::shared_ptr<CollectionReusableView>>& list) {
    // Views are taken from the back, so the one put away last is used first.
    if (list.empty()) return nullptr;
    auto view = std::static_pointer_cast<T>(list.back());
    list.pop_back();
    // A cell that was faded out comes here with alpha 0, so its look is reset before reuse,
    // without animation even if the caller is inside an animation block. prepareForReuse() comes
    // after this and so has the last word.
    performWithoutAnimation([&] {
        view->removeAllAnimations();
        view->setAlpha(1);
        view->setHidden(false);
    });
    view->prepareForReuse();
    return view;
}

}  // namespace

std::shared_ptr<CollectionViewCell> CollectionView::takeReusableCell(const std::string& identifier) {
    std::string key = cellPoolKey(identifier);
    // Waiting cells come before new ones. Only a reused cell gets prepareForReuse(); a new one
    // comes straight from its factory.
    if (auto cell = takeWaiting<CollectionViewCell>(pool_[key])) return cell;
    std::shared_ptr<CollectionViewCell> cell;
    if (auto f = cellFactories_.find(identifier); f != cellFactories_.end() && f->second) cell = f->second();
    if (!cell) return nullptr;
    cell->reuseIdentifier_ = identifier;
    // The pool key is what brings the cell back here after use; a view without one is let go
    // instead of kept.
    cell->poolKey_ = key;
    return cell;
}

void CollectionView::enqueueReusableView(const std::shared_ptr<CollectionReusableView>& view) {
    // Meant for views that are not on show: cells_ and supplementary_ are left as they are, so a
    // view still listed there must not be passed in.
    if (!view || view->poolKey_.empty()) return;
    view->removeFromSuperview();
    pool_[view->poolKey_].push_back(view);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath path) {
    auto cell = takeReusableCell(identifier);
    if (!cell) {
        foundation::logf("CollectionView: no cell registered for the reuse identifier \"%s\"", identifier.c_str());
        cell = std::make_shared<CollectionViewCell>();
        cell->reuseIdentifier_ = identifier;
        // The plain cell gets a pool key as well, so later dequeues of the identifier can reuse it
        // instead of logging and making another.
        cell->poolKey_ = cellPoolKey(identifier);
    }
    // The data source fills the cell at its item's size: a corner radius
    // of half the width is a circle from the first showing on.
    if (auto a = layoutAttributesForItem(path)) performWithoutAnimation([&] { cell->setFrame(a->frame); });
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         IndexPath) {
    std::string key = supplementaryPoolKey(kind, identifier);
    // Only a view from the pool returns here; a new one gets its identifier and key below, so that
    // it can come back.
    if (auto view = takeWaiting<CollectionReusableView>(pool_[key])) return view;
    std::shared_ptr<CollectionReusableView> view;
    auto f = supplementaryFactories_.find({kind, identifier});
    if (f != supplementaryFactories_.end() && f->second) view = f->second();
    if (!view) {
        foundation::logf("CollectionView: no \"%s\" view registered for the reuse identifier \"%s\"", kind.c_str(),
                         identifier.c_str());
        view = std::make_shared<CollectionReusableView>();
    }
    view->reuseIdentifier_ = identifier;
    view->poolKey_ = key;
    return view;
}

// Cells still fading out are not counted, since they join the pool when their animation ends.
size_t CollectionView::reusableViewCount() const {
    size_t n = 0;
    for (auto& [key, list] : pool_) n += list.size();
    return n;
}

// ---- Data

void CollectionView::loadCounts() const {
    if (!needsCounts_) return;
    // Cleared before the source is asked, so a source that reads numberOfItems() from inside its
    // answer does not start the loading again; it sees the counts gathered so far.
    needsCounts_ = false;
    counts_.clear();
    auto ds = dataSource();
    if (!ds) return;
    auto& self = const_cast<CollectionView&>(*this);
    // Negative answers count as 0, here and for the items below. Without a data source there are
    // no sections.
    int sections = std::max(0, ds->numberOfSections(self));
    for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, ds->numberOfItems(self, s)));
}

int CollectionView::numberOfSections() const {
    loadCounts();
    return int(counts_.size());
}

int CollectionView::numberOfItems(int section) const {
    loadCounts();
    // An unknown section has 0 items, so callers can test an index path with `item >=
    // numberOfItems(section)` alone and need not check the section first.
    return section >= 0 && size_t(section) < counts_.size() ? counts_[size_t(section)] : 0;
}

void CollectionView::reloadData() {
    // An interactive move is dropped here without a moveItem call to the data source.
    movement_.reset();
    // The map is emptied before the cells are recycled, because recycling calls the delegate,
    // which should not find cells listed that are already gone.
    auto cells = std::move(cells_);
    cells_.clear();
    for (auto& [path, cell] : cells) recycleCell(path, cell);
    auto views = std::move(supplementary_);
    supplementary_.clear();
    for (auto& [key, view] : views) recycleSupplementary(key, view);
    selected_.clear();
    // The source is not asked again here; the counts and cells are read when the next layout pass
    // reaches tile(), or earlier if someone asks for a count.
    needsCounts_ = true;
    layout_->invalidateLayout();
    setNeedsLayout();
}

void CollectionView::record(const std::function<void(BatchUpdate&)>& change) {
    // Inside performBatchUpdates() the change joins the open batch. A lone call opens a batch of
    // its own, and batch_ is set by the time the lambda runs.
    if (batch_) change(*batch_);
    else performBatchUpdates([&] { change(*batch_); });
}

void CollectionView::reloadItems(const std::vector<IndexPath>& p) { record([&](BatchUpdate& b) { b.reloadItems(p); }); }
void CollectionView::reloadSections(const std::vector<int>& s) { record([&](BatchUpdate& b) { b.reloadSections(s); }); }
void CollectionView::insertItems(const std::vector<IndexPath>& p) { record([&](BatchUpdate& b) { b.insertItems(p); }); }
void CollectionView::deleteItems(const std::vector<IndexPath>& p) { record([&](BatchUpdate& b) { b.deleteItems(p); }); }
void CollectionView::moveItem(IndexPath from, IndexPath to) { record([&](BatchUpdate& b) { b.moveItem(from, to); }); }
void CollectionView::insertSections(const std::vector<int>& s) { record([&](BatchUpdate& b) { b.insertSections(s); }); }
void CollectionView::deleteSections(const std::vector<int>& s) { record([&](BatchUpdate& b) { b.deleteSections(s); }); }
void CollectionView::moveSection(int from, int to) { record([&](BatchUpdate& b) { b.moveSection(from, to); }); }

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    auto& loop = foundation::RunLoop::main();
    if (batch_) {  // nested: joins the open batch
        if (updates) updates();
        if (completion) loop.after(updateAnimationDuration, [completion] { completion(true); });
        return;
    }
    auto keep = shared_from_this();
    // Comes before the counts are taken: a move across sections has shifted counts_ away from the
    // data source's numbers, and cancelling shifts them back.
    cancelInteractiveMovement();
    // Counts already loaded are kept, not read again, so they still describe the data before the
    // change even when the source has changed by now.
    loadCounts();
    std::vector<int> oldCounts = counts_;
    batch_ = std::make_unique<BatchUpdate>();
    if (updates) updates();
    // batch_ is empty from here on, so a change made by the data source or delegate while the
    // update is applied opens a new batch instead of joining this one.
    std::unique_ptr<BatchUpdate> update = std::move(batch_);
    needsCounts_ = true;
    loadCounts();
    std::string error;
    // The recorded changes must lead from the old counts to the new ones: 5 items with two
    // inserted and one deleted must now be 6.
    bool ok = update->resolve(oldCounts, counts_, &error);
    if (ok) {
        applyUpdate(*update, true);
    } else {
        foundation::logf("CollectionView: refused a batch of updates (%s); reloading all data", error.c_str());
        reloadData();
    }
    // The completion is timed on the run loop by the animation's length, not tied to the
    // animations themselves. A refused batch animates nothing and so waits 0 seconds.
    if (completion) loop.after(ok ? updateAnimationDuration : 0, [completion, ok] { completion(ok); });
}

void CollectionView::applyUpdate(const BatchUpdate& update, bool animated) {
    auto oldCells = std::move(cells_);
    cells_.clear();
    for (auto& [path, cell] : oldCells) {
        // A surviving cell changes its key but keeps its old frame, so tile() can animate it: with
        // item 0 deleted, the cell at 2 is listed at 1. A deleted cell fades out if animated. A
        // reloaded cell is recycled, which makes tile() ask the data source for it again.
        auto next = update.newIndexPath(path);
        bool reloaded = update.isReloaded(path);
        if (next && !reloaded) cells_[*next] = cell;
        else if (!next && !reloaded && animated) fadeOut(path, cell);
        else recycleCell(path, cell);
    }
    auto oldViews = std::move(supplementary_);
    supplementary_.clear();
    for (auto& [key, view] : oldViews) {
        // A supplementary view follows its section and keeps its item number: when section 0 is
        // deleted, a header of section 2 is listed under section 1. Views of deleted or reloaded
        // sections go without a fade.
        auto section = update.newSection(key.second.section);
        if (section && !update.isReloaded({key.second.section, -1})) supplementary_[{key.first, {*section, key.second.item}}] = view;
        else recycleSupplementary(key, view);
    }
    std::set<IndexPath> selected;
    // The selection follows the items to their new index paths; deleted items drop out of it.
    for (auto& path : selected_)
        if (auto next = update.newIndexPath(path)) selected.insert(*next);
    selected_ = std::move(selected);

    layout_->invalidateLayout();
    animateChanges_ = animated;
    // Lets showCell() and showSupplementary() tell inserted elements, which fade in, from ones
    // that merely come into sight. The pointer is valid only during this call, so it is cleared
    // below.
    animating_ = &update;
    // Prepared ahead of tile() because the offset limit read next depends on the new content size.
    prepareLayout();
    Point limit = maximumContentOffset(), off = contentOffset();
    // Shrunken content can leave the view scrolled past its end: at offset 500 with a new limit of
    // 200 it goes back to 200. This comes before tile() so that the right elements are shown.
    if (off.x > limit.x || off.y > limit.y) setContentOffset({std::min(off.x, limit.x), std::min(off.y, limit.y)});
    tile();
    animating_ = nullptr;
    animateChanges_ = false;
}

// ---- Tiling

void CollectionView::prepareLayout() {
    loadCounts();
    Rect b = bounds();
    // Only a change of size puts the question to the layout. The origin of the bounds is the
    // scroll position, so plain scrolling keeps the prepared layout.
    if (layout_->isValid() && !(laidOutBounds_.size == b.size) &&
        layout_->shouldInvalidateLayoutForBoundsChange(laidOutBounds_, b))
        layout_->invalidateLayout();
    laidOutBounds_ = b;
    if (layout_->isValid()) return;
    layout_->prepare();
    // Marked valid before the content size is set, so that a call coming back here from
    // setContentSize() does not prepare the layout a second time.
    layout_->markValid();
    setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tile();
}

void CollectionView::contentOffsetDidChange() { tile(); }

void CollectionView::tile() {
    // Data source and delegate calls below may scroll or ask for layout; a nested run would change
    // the maps while they are being walked, so it is turned away. Without an owning shared_ptr,
    // shared_from_this() would throw.
    if (tiling_ || weak_from_this().expired()) return;
    tiling_ = true;
    auto keep = shared_from_this();
    prepareLayout();
    Rect visible = bounds();
    std::set<IndexPath> wantedCells;
    std::set<SupplementaryKey> wantedViews;
    for (const auto& a : layout_->layoutAttributesForElements(visible)) {
        // The layout may return more than was asked for, so each element is checked against the
        // visible rectangle again.
        if (a.hidden || !rectsIntersect(a.frame, visible)) continue;
        if (a.category == ElementCategory::Cell) {
            // Keeps the data source from being asked for an item beyond the current counts.
            if (a.indexPath.item >= numberOfItems(a.indexPath.section)) continue;
            wantedCells.insert(a.indexPath);
            showCell(a);
        } else {
            wantedViews.insert({a.kind, a.indexPath});
            showSupplementary(a);
        }
    }
    for (auto it = cells_.begin(); it != cells_.end();) {
        // The cell being moved stays even when its place is out of sight, since it follows the
        // caller's point and not the layout.
        bool moving = movement_ && it->second == movement_->cell;
        if (wantedCells.count(it->first) || moving) {
            ++it;
            continue;
        }
        // Copied before the erase, which destroys the entry. Erasing first also means the delegate
        // no longer finds the cell listed when recycleCell() calls it.
        auto path = it->first;
        auto cell = it->second;
        it = cells_.erase(it);
        recycleCell(path, cell);
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (wantedViews.count(it->first)) {
            ++it;
            continue;
        }
        auto key = it->first;
        auto view = it->second;
        it = supplementary_.erase(it);
        recycleSupplementary(key, view);
    }
    // Supplementary views added in this run lie on top, so the moving cell is raised above them
    // again.
    if (movement_) bringSubviewToFront(movement_->cell.get());
    tiling_ = false;
}

void CollectionView::showCell(const LayoutAttributes& a) {
    if (auto it = cells_.find(a.indexPath); it != cells_.end()) {
        // A cell already shown is placed again because its frame may have changed. The moving cell
        // is left where the caller's point put it.
        if (!(movement_ && it->second == movement_->cell)) place(*it->second, a, false, false);
        return;
    }
    auto ds = dataSource();
    if (!ds) return;
    // During a move the data source still has the old order, so it is asked by its own index path,
    // while the cell is listed under the shown one.
    auto cell = ds->cellForItem(*this, dataIndexPath(a.indexPath));
    if (!cell) {
        foundation::logf("CollectionView: the data source gave no cell for item %d of section %d", a.indexPath.item,
                         a.indexPath.section);
        return;
    }
    // A view can be in only one place; taking it for a second item would pull it away from the
    // first.
    for (auto& [path, shown] : cells_)
        if (shown == cell) {
            foundation::logf("CollectionView: the data source gave one cell for two items; item %d of section %d "
                             "is left empty", a.indexPath.item, a.indexPath.section);
            return;
        }
    cells_[a.indexPath] = cell;
    // selected_ holds the truth and the cell only mirrors it, so an item selected out of sight
    // shows as selected once its cell is made.
    cell->setSelected(selected_.count(a.indexPath) > 0);
    place(*cell, a, true, animating_ && animating_->isInserted(a.indexPath));
    // Cells go in at the bottom and supplementary views on top, so headers stay above the cells.
    if (cell->superview() != this) insertSubview(cell, 0);
    if (auto d = delegate()) d->willDisplayCell(*this, *cell, a.indexPath);
}

void CollectionView::showSupplementary(const LayoutAttributes& a) {
    SupplementaryKey key{a.kind, a.indexPath};
    if (auto it = supplementary_.find(key); it != supplementary_.end()) {
        place(*it->second, a, false, false);
        return;
    }
    auto ds = dataSource();
    auto view = ds ? ds->viewForSupplementaryElement(*this, a.kind, a.indexPath) : nullptr;
    // Without a view nothing is listed, so the data source is asked again at the next tile().
    if (!view) return;
    supplementary_[key] = view;
    place(*view, a, true, animating_ && animating_->isInserted({a.indexPath.section, 0}));
    if (view->superview() != this) addSubview(view);
    if (auto d = delegate()) d->willDisplaySupplementaryView(*this, *view, a.kind, a.indexPath);
}

void CollectionView::place(CollectionReusableView& view, const LayoutAttributes& a, bool isNew, bool fadeIn) {
    if (isNew) {
        // A reused view still has the frame of its last use and would glide in from there if this
        // were animated.
        performWithoutAnimation([&] {
            view.setFrame(a.frame);
            view.setAlpha(fadeIn ? 0 : a.alpha);
            view.setHidden(a.hidden);
        });
        if (fadeIn) animate(updateAnimationDuration, [&] { view.setAlpha(a.alpha); });
    } else if (animateChanges_) {
        animate(updateAnimationDuration, [&] {
            view.setFrame(a.frame);
            view.setAlpha(a.alpha);
        });
    } else {
        // tile() can run inside a caller's animation block; ordinary placing during scrolling must
        // not pick up that animation.
        performWithoutAnimation([&] {
            view.setFrame(a.frame);
            view.setAlpha(a.alpha);
        });
    }
    view.applyLayoutAttributes(a);
}

void CollectionView::recycleCell(IndexPath path, const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, path);
    // Pooled last, so a dequeue made from the delegate call above cannot hand out this very cell.
    if (!cell->poolKey_.empty()) pool_[cell->poolKey_].push_back(cell);
}

void CollectionView::recycleSupplementary(const SupplementaryKey&, const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    if (!view->poolKey_.empty()) pool_[view->poolKey_].push_back(view);
}

void CollectionView::fadeOut(IndexPath path, const std::shared_ptr<CollectionViewCell>& cell) {
    if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, path);
    // The completion holds the collection view weakly, so a fade does not keep it alive, but holds
    // the cell strongly, as cells_ no longer does.
    std::weak_ptr<View> weakSelf = weak_from_this();
    animate(updateAnimationDuration, [&] { cell->setAlpha(0); },
            [weakSelf, cell](bool) {
                // The cell is taken out only if it still belongs to this view. It joins the pool
                // after that, so a dequeue cannot pick it up in the middle of its fade.
                if (cell->superview() == weakSelf.lock().get()) cell->removeFromSuperview();
                auto self = std::static_pointer_cast<CollectionView>(weakSelf.lock());
                if (self && !cell->poolKey_.empty()) self->pool_[cell->poolKey_].push_back(cell);
            });
}

// ---- Elements

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    // The list follows index path order. It includes a cell being moved, even out of sight, and
    // leaves out cells that are fading away.
    std::vector<std::shared_ptr<CollectionViewCell>> list;
    for (auto& [path, cell] : cells_) list.push_back(cell);
    return list;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> list;
    for (auto& [path, cell] : cells_) list.push_back(path);
    return list;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath path) const {
    auto it = cells_.find(path);
    return it == cells_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (auto& [path, shown] : cells_)
        if (shown.get() == &cell) return path;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    prepareLayout();
    std::optional<IndexPath> found;
    // The layout is asked about a small square rather than an empty rectangle, and contains() then
    // decides exactly. Where items overlap, the last one the layout lists wins.
    for (const auto& a : layout_->layoutAttributesForElements({point, Size{1, 1}})) {
        if (a.category != ElementCategory::Cell || a.hidden || !a.frame.contains(point)) continue;
        // The moving item's own place gives no result, so holding it there proposes no new target.
        if (movement_ && a.indexPath == movement_->current) continue;
        found = a.indexPath;
    }
    return found;
}

std::optional<LayoutAttributes> CollectionView::layoutAttributesForItem(IndexPath path) {
    prepareLayout();
    return layout_->layoutAttributesForItem(path);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind, IndexPath path) const {
    auto it = supplementary_.find({kind, path});
    return it == supplementary_.end() ? nullptr : it->second;
}

void CollectionView::scrollToItem(IndexPath path, unsigned position, bool animated) {
    auto a = layoutAttributesForItem(path);
    if (!a) {
        foundation::logf("CollectionView: no item %d in section %d to scroll to", path.item, path.section);
        return;
    }
    const Rect& f = a->frame;
    Size b = bounds().size;
    auto inset = contentInset();
    Point target = contentOffset();
    unsigned horizontal = ScrollPositionLeft | ScrollPositionCenteredHorizontally | ScrollPositionRight;
    unsigned vertical = ScrollPositionTop | ScrollPositionCenteredVertically | ScrollPositionBottom;
    if (!(position & (horizontal | vertical))) {
        scrollRectToVisible(f, animated);
        return;
    }
    // On each axis the first matching bit wins. For a view 400 high, an item from 800 to 900
    // centres at 850 - 200 = 650; at the bottom with an inset of 20 it gives 900 - 400 + 20 = 520.
    if (position & ScrollPositionLeft) target.x = f.minX() - inset.left;
    else if (position & ScrollPositionCenteredHorizontally) target.x = f.midX() - b.width / 2;
    else if (position & ScrollPositionRight) target.x = f.maxX() - b.width + inset.right;
    if (position & ScrollPositionTop) target.y = f.minY() - inset.top;
    else if (position & ScrollPositionCenteredVertically) target.y = f.midY() - b.height / 2;
    else if (position & ScrollPositionBottom) target.y = f.maxY() - b.height + inset.bottom;
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Items near the ends cannot reach the wanted position: a target of 650 with a limit of 600
    // becomes 600.
    target = {std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y)};
    setContentOffset(target, animated);
}

Point CollectionView::targetContentOffset(Point proposed, Point velocity) {
    // The layout chooses the resting offset, so it must be up to date with the counts and bounds
    // first.
    prepareLayout();
    return layout_->targetContentOffset(proposed, velocity);
}

// ---- Selection

void CollectionView::selectItem(IndexPath path, bool animated, unsigned scrollPosition) {
    if (path.item < 0 || path.item >= numberOfItems(path.section)) return;
    if (!allowsMultipleSelection_) {
        // Walks a copy, because deselectItem() erases from selected_.
        for (auto other : std::vector<IndexPath>(selected_.begin(), selected_.end()))
            if (other != path) deselectItem(other, false);
    }
    selected_.insert(path);
    if (auto cell = cellForItem(path)) cell->setSelected(true);
    if (scrollPosition != ScrollPositionNone) scrollToItem(path, scrollPosition, animated);
}

void CollectionView::deselectItem(IndexPath path, bool) {
    selected_.erase(path);
    if (auto cell = cellForItem(path)) cell->setSelected(false);
}

void CollectionView::handleTap(Point point) {
    auto path = indexPathForItemAtPoint(point);
    if (!path || !allowsSelection_ || movement_) return;
    // The delegate calls below may drop the last outside reference to this view.
    auto keep = shared_from_this();
    auto d = delegate();
    // With multiple selection a tap toggles the item. With single selection a tap on the selected
    // item leaves it selected and reports it to the delegate again.
    if (allowsMultipleSelection_ && selected_.count(*path)) {
        if (d && !d->shouldDeselectItem(*this, *path)) return;
        deselectItem(*path, false);
        if (d) d->didDeselectItem(*this, *path);
        return;
    }
    if (d && !d->shouldSelectItem(*this, *path)) return;
    if (!allowsMultipleSelection_) {
        // The others are deselected here and not left to selectItem(), which would do it without
        // telling the delegate.
        for (auto other : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            if (other == *path) continue;
            deselectItem(other, false);
            if (d) d->didDeselectItem(*this, other);
        }
    }
    selectItem(*path, false);
    if (d) d->didSelectItem(*this, *path);
}

// ---- Interactive movement

IndexPath CollectionView::dataIndexPath(IndexPath path) const {
    if (!movement_ || movement_->original == movement_->current) return path;
    // Undoes the move for one path. With A, B, C and A moved from 0 to 2 the view shows B, C, A;
    // the place shown as 1 maps back to 2, where the data source has C.
    return afterMove(path, movement_->current, movement_->original);
}

bool CollectionView::beginInteractiveMovementForItem(IndexPath path) {
    if (movement_) return false;
    auto ds = dataSource();
    if (!ds || path.item < 0 || path.item >= numberOfItems(path.section) || !ds->canMoveItem(*this, path)) return false;
    auto cell = cellForItem(path);
    if (!cell) {
        // The cell may be missing only because layout has not run since the last change, so one
        // tile() is tried. An item out of sight still has no cell and cannot be moved.
        tile();
        cell = cellForItem(path);
    }
    if (!cell) return false;
    movement_ = Movement{path, path, cell};
    bringSubviewToFront(cell.get());
    return true;
}

void CollectionView::updateInteractiveMovementTargetPosition(Point point) {
    if (!movement_) return;
    // The cell follows the point even when no new target results below.
    performWithoutAnimation([&] { movement_->cell->setCenter(point); });
    auto proposed = indexPathForItemAtPoint(point);
    if (!proposed) return;
    IndexPath target = *proposed;
    // The delegate may redirect the move; it gets the item's original path, not the one it is
    // shown at now.
    if (auto d = delegate()) target = d->targetIndexPathForMove(*this, movement_->original, *proposed);
    IndexPath current = movement_->current;
    // Within the moving item's own section there is one place fewer.
    int places = numberOfItems(target.section) - (target.section == current.section ? 1 : 0);
    if (target.section < 0 || target.section >= numberOfSections() || target.item < 0 || target.item > places) return;
    if (target.section == current.section && target.item == places) return;
    if (target != current) moveLive(current, target);
}

void CollectionView::moveLive(IndexPath from, IndexPath to) {
    BatchUpdate update;
    update.moveItem(from, to);
    // The data source has not changed yet, so the new counts are worked out here: a move from
    // section 0 to 1 turns 3 and 2 into 2 and 3. Within one section the two steps cancel out.
    std::vector<int> counts = counts_;
    --counts[size_t(from.section)];
    ++counts[size_t(to.section)];
    if (!update.resolve(counts_, counts)) return;
    // Counts and current place are set before applyUpdate(), whose tile() checks items against the
    // counts and maps paths through movement_ for each new cell.
    counts_ = counts;
    movement_->current = to;
    applyUpdate(update, true);
}

void CollectionView::endInteractiveMovement() {
    if (!movement_) return;
    auto keep = shared_from_this();
    Movement m = *movement_;
    // Cleared before the data source is told, so calls it makes from moveItem() find no move going
    // on, and so that tile() below places the dropped cell like the others.
    movement_.reset();
    if (m.original != m.current)
        if (auto ds = dataSource()) ds->moveItem(*this, m.original, m.current);
    animateChanges_ = true;
    tile();
    animateChanges_ = false;
}

void CollectionView::cancelInteractiveMovement() {
    if (!movement_) return;
    // Undone while movement_ is still set, so the dragged cell is left alone as the others move
    // back. The tile() after the reset then slides it home, and the data source hears nothing of
    // the move.
    if (movement_->current != movement_->original) moveLive(movement_->current, movement_->original);
    movement_.reset();
    animateChanges_ = true;
    tile();
    animateChanges_ = false;
}

}  // namespace ui
