#pragma once
// A scroll view showing sectioned items placed by a layout. Only the
// elements in sight have views: cells and supplementary views come from
// the data source, which dequeues them by reuse identifier (registered
// factories make new ones; views that scroll away wait for reuse).
//
// Changes: reloadData() reads everything again; reload, insert, delete
// and move calls (alone, or grouped in performBatchUpdates) keep the cells
// already shown at their new index paths, make cells for new items, fade
// out deleted ones and animate the rest to their new places. A batch that
// does not match the data source's new counts is refused with a log line
// and everything is reloaded instead.
//
// Selection is by tap (single or multiple); interactive movement is
// driven by the caller (typically a long press) through begin/update/end
// or cancel, and ends in the data source's moveItem.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/BatchUpdate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class TapGestureRecognizer;

enum ScrollPosition : unsigned {
    ScrollPositionNone = 0,
    ScrollPositionTop = 1 << 0,
    ScrollPositionCenteredVertically = 1 << 1,
    ScrollPositionBottom = 1 << 2,
    ScrollPositionLeft = 1 << 3,
    ScrollPositionCenteredHorizontally = 1 << 4,
    ScrollPositionRight = 1 << 5,
};

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(foundation::Rect frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;
    const char* className() const override { return "CollectionView"; }

    // ---- Data source, delegate, layout
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> source);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated = false);

    // ---- Reuse
    void registerCell(const std::string& identifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& identifier) {
        registerCell(identifier, [] { return std::make_shared<Cell>(); });
    }
    void registerSupplementaryView(const std::string& kind, const std::string& identifier, SupplementaryFactory factory);
    // A waiting cell of that identifier, or a new one from its factory. An
    // unregistered identifier is logged and gives a plain cell.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath path);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             IndexPath path);
    // Views waiting for reuse (every kind and identifier).
    size_t reusableViewCount() const;

    // ---- Data
    int numberOfSections() const;
    int numberOfItems(int section) const;
    void reloadData();
    void reloadItems(const std::vector<IndexPath>& paths);
    void reloadSections(const std::vector<int>& sections);
    void insertItems(const std::vector<IndexPath>& paths);
    void deleteItems(const std::vector<IndexPath>& paths);
    void moveItem(IndexPath from, IndexPath to);
    void insertSections(const std::vector<int>& sections);
    void deleteSections(const std::vector<int>& sections);
    void moveSection(int from, int to);
    // Changes made inside `updates` (the data source's data and the calls
    // above) apply together; `completion` runs when the animations end
    // (finished = false when the batch was refused and everything reloaded).
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});

    // ---- Elements
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;  // in index path order
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath path) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // The item under a point in content coordinates.
    std::optional<IndexPath> indexPathForItemAtPoint(foundation::Point point);
    std::optional<LayoutAttributes> layoutAttributesForItem(IndexPath path);
    std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind, IndexPath path) const;
    // Scrolls so the item sits at `position` (ScrollPosition bits, one per
    // axis at most; none: the least scrolling that shows it), within the content.
    void scrollToItem(IndexPath path, unsigned position, bool animated);

    // ---- Selection
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    // Programmatic selection tells the delegate nothing.
    void selectItem(IndexPath path, bool animated, unsigned scrollPosition = ScrollPositionNone);
    void deselectItem(IndexPath path, bool animated);

    // ---- Interactive movement (point in content coordinates)
    bool beginInteractiveMovementForItem(IndexPath path);
    void updateInteractiveMovementTargetPosition(foundation::Point point);
    void endInteractiveMovement();
    void cancelInteractiveMovement();
    bool isMovingItem() const { return movement_.has_value(); }

    static constexpr double updateAnimationDuration = 0.3;

protected:
    // Puts a view made by a dequeue back to wait for reuse (one a subclass
    // only measured, say).
    void enqueueReusableView(const std::shared_ptr<CollectionReusableView>& view);
    // A waiting or newly made cell, or nullptr when the identifier has neither.
    std::shared_ptr<CollectionViewCell> takeReusableCell(const std::string& identifier);
    foundation::Point targetContentOffset(foundation::Point proposed, foundation::Point velocity) override;
    void contentOffsetDidChange() override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    class TouchFilter;
    struct Movement {
        IndexPath original;
        IndexPath current;
        std::shared_ptr<CollectionViewCell> cell;
    };
    using SupplementaryKey = std::pair<std::string, IndexPath>;

    void loadCounts() const;
    void prepareLayout();
    // Makes the views for what is in sight and lets go of the rest.
    void tile();
    void showCell(const LayoutAttributes& attributes);
    void showSupplementary(const LayoutAttributes& attributes);
    void place(CollectionReusableView& view, const LayoutAttributes& attributes, bool isNew, bool fadeIn);
    void recycleCell(IndexPath path, const std::shared_ptr<CollectionViewCell>& cell);
    void recycleSupplementary(const SupplementaryKey& key, const std::shared_ptr<CollectionReusableView>& view);
    void fadeOut(IndexPath path, const std::shared_ptr<CollectionViewCell>& cell);
    void record(const std::function<void(BatchUpdate&)>& change);
    void applyUpdate(const BatchUpdate& update, bool animated);
    void handleTap(foundation::Point point);
    // The data source's index path of what is shown at `path` while an item
    // is being moved.
    IndexPath dataIndexPath(IndexPath path) const;
    void moveLive(IndexPath from, IndexPath to);

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;

    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::pair<std::string, std::string>, SupplementaryFactory> supplementaryFactories_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> pool_;  // by pool key

    mutable std::vector<int> counts_;
    mutable bool needsCounts_ = true;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> cells_;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> supplementary_;
    std::set<IndexPath> selected_;
    foundation::Rect laidOutBounds_;

    std::unique_ptr<BatchUpdate> batch_;
    const BatchUpdate* animating_ = nullptr;  // the update being shown, during tile()
    bool animateChanges_ = false;
    bool tiling_ = false;
    std::optional<Movement> movement_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<TouchFilter> touchFilter_;
    bool tapAttached_ = false;
};

}  // namespace ui
