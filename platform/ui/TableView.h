#pragma once
// A list of full-width rows in sections with titled (or custom) headers
// and footers, built on the collection view: the same reuse, batch updates
// and selection. Row heights come from the delegate, else rowHeight; with
// rowHeight = automaticDimension a row is as high as its cell's
// sizeThatFits for the table's width.
//
// Editing: setEditing(true) shows each editable row's control (delete or
// insert, as the delegate says; delete by default) and a reorder control
// on rows that can move. A delete control asks for confirmation with the
// delegate's title ("Delete" by default); confirming, or tapping an insert
// control, commits the style to the data source. A swipe to the left on a
// row offers the same confirmation outside editing. Dragging a reorder
// control moves the row and ends in the data source's moveRow.
//
// A table header view sits above the first section, as wide as the table
// and as high as its own frame, and scrolls with the rows. Its height is
// read again when it is set and whenever the table lays out, so a header
// whose frame changed shows at its new height after setNeedsLayout() on
// the table (or after setting it again).

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace ui {

enum class TableViewStyle { Plain, Grouped };

class TableView : public CollectionView {
public:
    static constexpr double automaticDimension = -1;

    explicit TableView(foundation::Rect frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    const char* className() const override { return "TableView"; }
    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return tableDataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> source);
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // ---- Geometry
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; collectionViewLayout()->invalidateLayout(); }
    // Used for sections with a title or view when the delegate gives no height.
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) { headerHeight_ = h; collectionViewLayout()->invalidateLayout(); }
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h) { footerHeight_ = h; collectionViewLayout()->invalidateLayout(); }
    // The view above every section (nullptr: none; setting nullptr removes it).
    const ViewPtr& tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(ViewPtr view);
    // What the layout uses.
    double tableHeaderHeight() const { return tableHeader_ ? std::max(0.0, tableHeader_->frame().height()) : 0; }
    double heightForRow(IndexPath path);
    double headerHeight(int section);
    double footerHeight(int section);

    // ---- Cells
    // A waiting or registered cell, else nullptr (the caller makes one).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // Always a cell: an unregistered identifier is logged and gives a plain one.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath path);
    std::shared_ptr<TableViewCell> cellForRow(IndexPath path) const;
    int numberOfRows(int section) const { return numberOfItems(section); }
    std::vector<IndexPath> indexPathsForVisibleRows() const { return indexPathsForVisibleItems(); }
    std::optional<IndexPath> indexPathForRowAtPoint(foundation::Point point) { return indexPathForItemAtPoint(point); }
    std::shared_ptr<View> headerView(int section) const;
    std::shared_ptr<View> footerView(int section) const;

    // ---- Changes (inside beginUpdates/endUpdates they apply together)
    void beginUpdates();
    void endUpdates();
    void insertRows(const std::vector<IndexPath>& paths);
    void deleteRows(const std::vector<IndexPath>& paths);
    void reloadRows(const std::vector<IndexPath>& paths);
    void moveRow(IndexPath from, IndexPath to);
    void insertTableSections(const std::vector<int>& sections);
    void deleteTableSections(const std::vector<int>& sections);

    // ---- Selection and editing
    void selectRow(IndexPath path, bool animated, unsigned scrollPosition = ScrollPositionNone) {
        selectItem(path, animated, scrollPosition);
    }
    void deselectRow(IndexPath path, bool animated) { deselectItem(path, animated); }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);

protected:
    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    class Adapter;
    void queue(std::function<void()> change);
    void configureEditing(TableViewCell& cell, IndexPath path);
    void editingControlTapped(TableViewCell& cell);
    void offerDelete(TableViewCell& cell, IndexPath path);
    void commit(TableViewCellEditingStyle style, TableViewCell& cell);
    void handleSwipe(foundation::Point point);
    TableViewCellEditingStyle editingStyleFor(IndexPath path);

    TableViewStyle style_;
    std::shared_ptr<Adapter> adapter_;
    std::weak_ptr<TableViewDataSource> tableDataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double headerHeight_ = 28;
    double footerHeight_ = 28;
    bool editing_ = false;
    int updatesDepth_ = 0;
    std::vector<std::function<void()>> pending_;
    std::shared_ptr<GestureRecognizer> swipe_;
    bool swipeAttached_ = false;
    ViewPtr tableHeader_;
    foundation::Size laidOutHeader_;  // the header size the layout last used
};

}  // namespace ui
