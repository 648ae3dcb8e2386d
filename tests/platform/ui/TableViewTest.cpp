/*
 * Checks a table view's layout, deleting, inserting, reordering, grouped updates, selection and
 * table header view. Rows is both data source and delegate: it holds the strings, changes them
 * when the table commits an edit, and writes a journal of what it was asked to do. A test fills
 * the data, calls make() to build and lay out a table, touches it, and then compares the journal,
 * the frames and the visible cells with the data. Whenever the data changes, the table must be
 * told through a reload or matching updates, or the two disagree.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/AppTest.h"

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using ui::IndexPath;
using ui::TableViewCellEditingStyle;

namespace {

// A row that shows a label; as high as 20 points per line of it.
class RowCell : public ui::TableViewCell {
public:
    std::string title() const override { return label; }
    Size sizeThatFits(Size size) const override {
        // One line more than there are line breaks: "two\nlines" gives 20 * 2 = 40. The offered
        // width is taken as it is.
        return {size.width, 20.0 * double(1 + std::count(label.begin(), label.end(), '\n'))};
    }
    std::string label;
};

// Data is indexed by section, then row. Tests change the fields directly, so they must reload or
// update the table themselves.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::vector<std::string>> data;
    // May be shorter than the list of sections; a section without an entry has an empty title.
    std::vector<std::string> headers;
    std::vector<std::string> journal;
    std::map<int, double> heights;  // by row, section 0
    // While empty, the delegate gives no title and the table uses its own, "Delete".
    std::string deleteTitle;
    bool movable = false;

    int numberOfSections(ui::TableView&) override { return int(data.size()); }
    int numberOfRows(ui::TableView&, int s) override { return int(data[size_t(s)].size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, IndexPath p) override {
        // The cast relies on make() having registered RowCell under "row".
        auto cell = std::static_pointer_cast<RowCell>(t.dequeueReusableCell("row", p));
        // The label is set on each call, because a reused cell still carries the text of its
        // former row.
        cell->label = data[size_t(p.section)][size_t(p.row())];
        return cell;
    }
    std::string titleForHeader(ui::TableView&, int s) override {
        return size_t(s) < headers.size() ? headers[size_t(s)] : "";
    }
    bool canMoveRow(ui::TableView&, IndexPath) override { return movable; }
    void moveRow(ui::TableView&, IndexPath from, IndexPath to) override {
        // The text is copied before the erase, which would destroy it. The target index counts the
        // list without the moved row: moving r0 from 0 to 2 leaves r1, r2, r3 and inserts before
        // r3.
        auto v = data[size_t(from.section)][size_t(from.row())];
        data[size_t(from.section)].erase(data[size_t(from.section)].begin() + from.row());
        data[size_t(to.section)].insert(data[size_t(to.section)].begin() + to.row(), v);
        journal.push_back("move " + v);
    }
    void commitEditingStyle(ui::TableView& t, TableViewCellEditingStyle style, IndexPath p) override {
        auto& list = data[size_t(p.section)];
        std::string v = list[size_t(p.row())];
        if (style == TableViewCellEditingStyle::Delete) {
            journal.push_back("delete " + v);
            // The list changes before the table is told, so that the row counts it asks for
            // already match the deletion.
            list.erase(list.begin() + p.row());
            t.deleteRows({p});
        } else {
            journal.push_back("insert after " + v);
            // The new row goes right below the tapped one and the table gets that same index: for
            // row 0 of section 1, "hidden+" appears at row 1.
            list.insert(list.begin() + p.row() + 1, v + "+");
            t.insertRows({{p.section, p.row() + 1}});
        }
    }
    std::optional<double> heightForRow(ui::TableView&, IndexPath p) override {
        if (p.section == 0)
            if (auto it = heights.find(p.row()); it != heights.end()) return it->second;
        // No value leaves the height to the table's own row height.
        return std::nullopt;
    }
    std::optional<TableViewCellEditingStyle> editingStyleForRow(ui::TableView&, IndexPath p) override {
        // Section 1 offers inserting and the other sections deleting, so one table can show both
        // controls.
        return p.section == 1 ? TableViewCellEditingStyle::Insert : TableViewCellEditingStyle::Delete;
    }
    std::optional<std::string> titleForDeleteConfirmation(ui::TableView&, IndexPath) override {
        if (deleteTitle.empty()) return std::nullopt;
        return deleteTitle;
    }
    void didSelectRow(ui::TableView&, IndexPath p) override { journal.push_back("select " + data[size_t(p.section)][size_t(p.row())]); }
};

class TableViewTest : public controltest::ScreenTest {
protected:
    TableViewTest() : ScreenTest(Size{400, 800}) {}
    void SetUp() override {
        ScreenTest::SetUp();
        // Each test starts with fresh, empty rows. The fixture keeps them alive while the table
        // uses them.
        rows = std::make_shared<Rows>();
    }
    // Fill rows->data before calling this, because the table is laid out here. The cell class is
    // registered before the data source is set, since cellForRow() asks for a "row" cell. Tables
    // made in one test share the same rows.
    std::shared_ptr<ui::TableView> make(ui::TableViewStyle style = ui::TableViewStyle::Plain) {
        auto t = std::make_shared<ui::TableView>(Rect{0, 0, 400, 700}, style);
        t->registerCellClass<RowCell>("row");
        t->setDataSource(rows);
        t->setDelegate(rows);
        screen->view()->addSubview(t);
        ui->settle();
        return t;
    }
    // Compares what is on screen with the data for visible rows only; rows scrolled out of view
    // are not checked.
    void expectRowsMatchData(ui::TableView& t) {
        for (auto& p : t.indexPathsForVisibleRows())
            EXPECT_EQ(t.cellForRow(p)->title(), rows->data[size_t(p.section)][size_t(p.row())]) << p.section << "," << p.row();
    }
    Point centre(const ui::ViewPtr& v) { return ui->centerOf(v); }

    std::shared_ptr<Rows> rows;
};

TEST_F(TableViewTest, RowHeightsHeadersAndFooters) {
    rows->data = {{"a", "b", "c"}, {"d"}};
    rows->headers = {"First", ""};
    rows->heights = {{1, 70}};
    auto t = make();
    t->setRowHeight(50);
    ui->settle();
    // Plain: a titled header 28 high; none for the untitled section.
    EXPECT_EQ(t->headerView(0)->frame(), (Rect{0, 0, 400, 28}));
    EXPECT_EQ(ui->findByTitle("First"), t->headerView(0));
    EXPECT_EQ(t->cellForRow({0, 0})->frame(), (Rect{0, 28, 400, 50}));
    EXPECT_EQ(t->cellForRow({0, 1})->frame(), (Rect{0, 78, 400, 70}));  // the delegate's height
    // The first section ends at 28 + 50 + 70 + 50 = 198, and the second starts right there, having
    // no header.
    EXPECT_EQ(t->cellForRow({1, 0})->frame(), (Rect{0, 198, 400, 50}));
    EXPECT_FALSE(t->headerView(1));

    // Automatic: as high as the cell fits.
    rows->heights.clear();
    // The fixed height of row 1 was cleared first, because a height from the delegate would win
    // over the automatic one.
    rows->data = {{"one", "two\nlines", "three\nlines\nhere"}};
    t->setRowHeight(ui::TableView::automaticDimension);
    t->reloadData();
    ui->settle();
    // Row 0 has one line, so it is 20 high and row 1 starts at 28 + 20 = 48.
    EXPECT_EQ(t->cellForRow({0, 1})->frame(), (Rect{0, 48, 400, 40}));
    EXPECT_EQ(t->cellForRow({0, 2})->frame().height(), 60);
    expectRowsMatchData(*t);

    // A new table has its own row height of 44, so the line breaks in the labels play no part in
    // its 28 + 132 + 18 = 178 points.
    auto grouped = make(ui::TableViewStyle::Grouped);
    EXPECT_EQ(grouped->cellForRow({0, 0})->frame().origin.y, 28);   // titled header
    EXPECT_EQ(grouped->contentSize().height, 28 + 3 * 44 + 18);    // untitled footer in a grouped table
}

TEST_F(TableViewTest, DeleteAsksWithTheDelegatesTitleThenCommits) {
    rows->data = {{"Text", "Sticker", "Filter"}};
    rows->deleteTitle = "Hide";
    auto t = make();
    t->setEditing(true);
    // Fetched after editing is switched on, as rows have an editing control only then.
    auto control = t->cellForRow({0, 1})->editingControl();
    ASSERT_TRUE(control);
    EXPECT_FALSE(ui->findByTitle("Hide"));
    ui->tap(control);
    auto confirm = ui->findByTitle("Hide");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(rows->journal.empty());  // asking is not deleting
    ui->tap(confirm);
    // Gives the removal time to finish before the rows are compared.
    ui->advance(0.5);
    EXPECT_EQ(rows->journal, std::vector<std::string>{"delete Sticker"});
    EXPECT_EQ(t->numberOfRows(0), 2);
    expectRowsMatchData(*t);
    EXPECT_FALSE(ui->findByTitle("Hide"));
}

TEST_F(TableViewTest, SwipeOffersDeleteOutsideEditing) {
    rows->data = {{"a", "b", "c"}};
    auto t = make();
    // Rows are 44 high, so y = 66 is the middle of row 1, "b". The swipe runs to the left.
    ui->swipe({350, 66}, {100, 66});
    auto confirm = ui->findByTitle("Delete");
    ASSERT_TRUE(confirm);
    ui->tap(confirm);
    ui->advance(0.5);
    EXPECT_EQ(rows->journal, std::vector<std::string>{"delete b"});
    expectRowsMatchData(*t);
}

TEST_F(TableViewTest, InsertControlCommitsAnInsert) {
    rows->data = {{"shown"}, {"hidden"}};
    auto t = make();
    t->setEditing(true);
    auto hidden = t->cellForRow({1, 0});
    ASSERT_EQ(hidden->editingStyle(), TableViewCellEditingStyle::Insert);
    EXPECT_EQ(t->cellForRow({0, 0})->editingStyle(), TableViewCellEditingStyle::Delete);
    // Unlike the delete control, the insert control commits at once, without a confirmation.
    ui->tap(hidden->editingControl());
    ui->advance(0.5);
    EXPECT_EQ(rows->journal, std::vector<std::string>{"insert after hidden"});
    EXPECT_EQ(t->numberOfRows(1), 2);
    expectRowsMatchData(*t);
    t->setEditing(false);
    EXPECT_FALSE(t->cellForRow({1, 0})->editingControl());
}

TEST_F(TableViewTest, ReorderControlMovesARow) {
    rows->data = {{"r0", "r1", "r2", "r3"}};
    rows->movable = true;
    auto t = make();
    EXPECT_FALSE(t->cellForRow({0, 0})->reorderControl());
    t->setEditing(true);
    auto handle = t->cellForRow({0, 0})->reorderControl();
    ASSERT_TRUE(handle);
    Point from = centre(handle);
    // The handle's centre is at y = 22, so the drag ends at 22 + 98 = 120, inside row 2 (88 to
    // 132). Passing over row 1 on the way must not be reported, hence the single journal entry.
    ui->drag(from, {from.x, from.y + 44 * 2 + 10}, 0.6, 20);
    ui->advance(0.5);
    EXPECT_EQ(rows->journal, std::vector<std::string>{"move r0"});
    EXPECT_EQ(rows->data[0], (std::vector<std::string>{"r1", "r2", "r0", "r3"}));
    expectRowsMatchData(*t);
    EXPECT_EQ(t->cellForRow({0, 2})->frame(), (Rect{0, 88, 400, 44}));
}

TEST_F(TableViewTest, GroupedUpdatesAndSelection) {
    rows->data = {{"a", "b"}, {"c"}};
    auto t = make();
    // Kept to show that the updates move this very cell to its new place instead of loading
    // another one.
    auto b = t->cellForRow({0, 1});
    rows->data = {{"x"}, {"a", "b"}, {"c", "d"}};
    t->beginUpdates();
    t->insertTableSections({0});
    // The index refers to the table after all updates: the section of "c" moves from 1 to 2
    // through the inserted section, and "d" is its row 1. The data already has that final form
    // before beginUpdates().
    t->insertRows({{2, 1}});
    t->endUpdates();
    EXPECT_EQ(t->cellForRow({1, 1}), b);
    expectRowsMatchData(*t);
    // The rows now run x, a, b, c, so y = 142 falls into the fourth one, from 132 to 176.
    ui->tap({200, 44 * 3 + 10});  // row "c"
    EXPECT_EQ(rows->journal, std::vector<std::string>{"select c"});
    t->setEditing(true);
    ui->tap({200, 44 * 1 + 10});  // no selection while editing
    EXPECT_EQ(rows->journal.size(), 1u);
}

TEST_F(TableViewTest, TableHeaderViewSitsAboveTheSectionsAndScrollsWithThem) {
    rows->data = {{"a", "b"}, {"c"}};
    rows->headers = {"First", ""};
    auto t = make();
    // The table replaces the origin and width with its own, so (30, 40, 120, 90) becomes (0, 0,
    // 400, 90).
    auto banner = std::make_shared<ui::View>(Rect{30, 40, 120, 90});  // placed by the table, keeps its height
    banner->setTag(7);
    t->setTableHeaderView(banner);
    ui->settle();
    EXPECT_EQ(banner->superview(), t.get());
    EXPECT_EQ(banner->frame(), (Rect{0, 0, 400, 90}));
    EXPECT_EQ(t->headerView(0)->frame().origin.y, 90);
    EXPECT_EQ(t->cellForRow({0, 0})->frame().origin.y, 90 + 28);
    EXPECT_EQ(t->contentSize().height, 90 + 28 + 3 * 44);
    expectRowsMatchData(*t);

    // A row below the header is tapped where it shows, not where it would be without the header.
    ui->tap(Point{200, 90 + 28 + 44 + 22});
    // Row "b" spans 162 to 206 with the header, and the tap is at 184. Without the header the rows
    // would end at 28 + 3 * 44 = 160 and the tap would hit none.
    EXPECT_EQ(rows->journal, std::vector<std::string>{"select b"});

    // Scrolling moves the header with the rows.
    t->setContentOffset({0, 50});
    ui->settle();
    // Measured in the table's superview, since the banner's frame inside the table does not change
    // with scrolling.
    EXPECT_EQ(banner->convertRectTo(banner->bounds(), t->superview()).origin.y, -50);

    // A header whose frame changes shows at its new height once the table lays out.
    t->setContentOffset({0, 0});
    banner->setFrame({0, 0, 400, 200});
    t->setNeedsLayout();
    ui->settle();
    // The sections start below the new height of 200, with their own 28-point header in between.
    EXPECT_EQ(t->cellForRow({0, 0})->frame().origin.y, 200 + 28);

    // A wider table widens the header.
    t->setFrame({0, 0, 300, 700});
    ui->settle();
    EXPECT_EQ(banner->frame().width(), 300);

    // Taking it away puts the sections back at the top, and setting another replaces it.
    t->setTableHeaderView(nullptr);
    ui->settle();
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_EQ(t->headerView(0)->frame().origin.y, 0);
    EXPECT_EQ(t->contentSize().height, 28 + 3 * 44);
    auto other = std::make_shared<ui::View>(Rect{0, 0, 10, 30});
    // The two headers are set without a layout in between, so the second call itself must detach
    // the banner from the table.
    t->setTableHeaderView(banner);
    t->setTableHeaderView(other);
    ui->settle();
    EXPECT_EQ(banner->superview(), nullptr);
    // The new header is 30 high, so the first row starts at 58.
    EXPECT_EQ(t->cellForRow({0, 0})->frame().origin.y, 30 + 28);
    expectRowsMatchData(*t);
}

}  // namespace
