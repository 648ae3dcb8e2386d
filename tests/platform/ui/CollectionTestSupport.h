/*
 * Gives collection view tests a ready screen, a data source that is also the delegate, and cells
 * whose text can be compared with the data. A test fills `items`, calls `make` with a layout, and
 * then inspects the view or the counters and journal that the callbacks leave behind. The fixture
 * owns the driver, the screen and the items, and each view made shares the same items.
 */
#pragma once
// A collection view on a test screen with a data source of labelled items
// (one list of strings per section) and cells that count themselves.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace collectiontest {

// A cell that shows one label and counts how many cells exist.
class LabelCell : public ui::CollectionViewCell {
public:
    // `made` is never lowered by a destructor, so comparing it with `alive` tells cells that were
    // reused from cells that were built anew.
    LabelCell() { ++alive; ++made; }
    ~LabelCell() override { --alive; }
    std::string title() const override { return label; }
    const char* className() const override { return "LabelCell"; }
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        // Without this a reused cell would keep its old text until the data source sets a new one.
        label.clear();
    }
    std::string label;
    static inline int alive = 0;
    static inline int made = 0;
};

class Items : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    std::vector<std::vector<std::string>> data;
    std::vector<std::string> journal;  // delegate calls
    std::function<foundation::Size(ui::IndexPath)> size;
    int countCalls = 0;
    int cellCalls = 0;
    bool headers = false;

    static std::vector<std::string> numbered(const std::string& prefix, int count) {
        std::vector<std::string> list;
        for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
        return list;
    }

    int numberOfSections(ui::CollectionView&) override { return int(data.size()); }
    int numberOfItems(ui::CollectionView&, int section) override {
        ++countCalls;
        return int(data[size_t(section)].size());
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override {
        ++cellCalls;
        // The cast is unchecked, so "cell" has to be registered as a LabelCell, as `make` does.
        auto cell = std::static_pointer_cast<LabelCell>(view.dequeueReusableCell("cell", path));
        cell->label = data[size_t(path.section)][size_t(path.item)];
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                            const std::string& kind,
                                                                            ui::IndexPath path) override {
        // Off by default, so a layout that asks for a header or footer gets no view unless the
        // test sets `headers`.
        if (!headers) return nullptr;
        auto v = view.dequeueReusableSupplementaryView(kind, "header", path);
        v->setAccessibilityValue(kind + " " + std::to_string(path.section));
        return v;
    }
    void moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) override {
        // The value is copied before the erase destroys it. The insert comes after the erase, so
        // within one section `to` counts positions in the shortened list: moving 0 to 2 in a, b, c
        // leaves b, c and then puts a at the end.
        auto value = data[size_t(from.section)][size_t(from.item)];
        data[size_t(from.section)].erase(data[size_t(from.section)].begin() + from.item);
        data[size_t(to.section)].insert(data[size_t(to.section)].begin() + to.item, value);
        journal.push_back("move " + value);
    }
    void didSelectItem(ui::CollectionView&, ui::IndexPath p) override { journal.push_back("select " + at(p)); }
    void didDeselectItem(ui::CollectionView&, ui::IndexPath p) override { journal.push_back("deselect " + at(p)); }
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath p) override {
        if (size) return size(p);
        return std::nullopt;
    }
    std::string at(ui::IndexPath p) const { return data[size_t(p.section)][size_t(p.item)]; }
};

class CollectionFixture : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The counters are static and outlive each fixture, so they restart here for every test.
        LabelCell::alive = LabelCell::made = 0;
        driver = std::make_unique<ui::TestDriver>(foundation::Size{400, 800});
        screen = std::make_shared<ui::ViewController>();
        driver->show(screen);
        items = std::make_shared<Items>();
    }
    void TearDown() override {
        // The driver goes before the base fixture tears down, in the reverse order of SetUp.
        driver.reset();
        AppTest::TearDown();
    }
    // A collection view at `frame` on the screen, laid out.
    std::shared_ptr<ui::CollectionView> make(foundation::Rect frame, std::shared_ptr<ui::CollectionViewLayout> layout) {
        auto view = std::make_shared<ui::CollectionView>(frame, std::move(layout));
        // Registration comes before the data source is set and the view settles, since cellForItem
        // dequeues by these identifiers. Headers and footers share the identifier "header" and are
        // told apart by kind.
        view->registerCellClass<LabelCell>("cell");
        view->registerSupplementaryView(ui::elementKindSectionHeader, "header",
                                        [] { return std::make_shared<ui::CollectionReusableView>(); });
        view->registerSupplementaryView(ui::elementKindSectionFooter, "header",
                                        [] { return std::make_shared<ui::CollectionReusableView>(); });
        view->setDataSource(items);
        view->setDelegate(items);
        screen->view()->addSubview(view);
        driver->settle();
        return view;
    }
    // Every shown cell shows the data of its index path.
    void expectCellsMatchData(ui::CollectionView& view) {
        for (auto& path : view.indexPathsForVisibleItems()) {
            // Covers only the items visible now; scroll and settle first to check others.
            auto cell = std::static_pointer_cast<LabelCell>(view.cellForItem(path));
            EXPECT_EQ(cell->label, items->at(path)) << "section " << path.section << " item " << path.item;
        }
    }

    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<Items> items;
};

}  // namespace collectiontest
