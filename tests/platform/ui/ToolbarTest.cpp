/*
 * Checks a toolbar's list of items, where it places their buttons, and its use above the keyboard.
 * The tests change the items and then ask the bar for the button that belongs to an item, since
 * positions and taps concern the button. Titled items made by the fixture add their title to one
 * shared list when tapped, which lets a test compare the taps in order.
 */
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using ui::BarButtonItem;
using ui::Toolbar;

namespace {

class ToolbarTest : public controltest::ScreenTest {
protected:
    std::shared_ptr<BarButtonItem> item(const std::string& title) {
        // The action keeps its own copy of the title, because the parameter is gone by the time of
        // a tap.
        return BarButtonItem::withTitle(title, [this, title](BarButtonItem&) { tapped.push_back(title); });
    }
    std::vector<std::string> titles(const Toolbar& bar) {
        std::vector<std::string> out;
        // Spaces of either kind appear as "|", so their place in the order can be compared too.
        for (auto& i : bar.items()) out.push_back(i->kind == BarButtonItem::Kind::Button ? i->title : "|");
        return out;
    }
    std::vector<std::string> tapped;
};

TEST_F(ToolbarTest, ItemsKeepTheirOrderThroughInsertAndRemove) {
    auto bar = add(std::make_shared<Toolbar>(Rect{0, 100, 390, Toolbar::height}));
    auto a = item("A"), b = item("B"), c = item("C");
    bar->setItems({a, c});
    struct Step { std::function<void()> change; std::vector<std::string> want; };
    // Each step works on the result of the one before, so their order matters. An insert index
    // past the end appends, as 99 does with three items, and a remove index past the end, 7 with
    // two items, changes nothing.
    const Step steps[] = {
        {[&] { bar->insertItem(b, 1); }, {"A", "B", "C"}},
        {[&] { bar->insertItem(BarButtonItem::flexibleSpace(), 99); }, {"A", "B", "C", "|"}},
        {[&] { bar->removeItemAt(3); }, {"A", "B", "C"}},
        {[&] { bar->removeItem(a.get()); }, {"B", "C"}},
        {[&] { bar->removeItem(a.get()); }, {"B", "C"}},  // no longer there
        {[&] { bar->removeItemAt(7); }, {"B", "C"}},
        {[&] { bar->insertItem(a, 0); }, {"A", "B", "C"}},
    };
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(titles(*bar), s.want);
    }
    ui->settle();
    // The buttons stand left to right in item order, each doing its own action.
    double last = -1;
    for (auto& i : bar->items()) {
        auto button = bar->buttonFor(i.get());
        ASSERT_TRUE(button);
        // Strictly greater, so two buttons on the same spot would fail; the start value of -1 lets
        // the first one stand at 0.
        EXPECT_GT(button->frame().minX(), last);
        last = button->frame().minX();
        ui->tap(button);
    }
    EXPECT_EQ(tapped, (std::vector<std::string>{"A", "B", "C"}));
    // An item that was never put into the bar has no button.
    EXPECT_FALSE(bar->buttonFor(item("D").get()));
}

TEST_F(ToolbarTest, SpacesPlaceButtonsAndDisabledItemsIgnoreTaps) {
    auto bar = add(std::make_shared<Toolbar>(Rect{0, 100, 390, Toolbar::height}));
    auto left = item("Cancel"), right = item("Done");
    auto picture = BarButtonItem::withImage(graphics::Image::filled(20, 20, graphics::Color::rgba(1, 0, 0)),
                                            [&](BarButtonItem&) { tapped.push_back("picture"); });
    bar->setItems({left, BarButtonItem::fixedSpace(30), picture, BarButtonItem::flexibleSpace(), right});
    ui->settle();
    auto cancel = bar->buttonFor(left.get()), pic = bar->buttonFor(picture.get()), done = bar->buttonFor(right.get());
    EXPECT_DOUBLE_EQ(cancel->frame().minX(), Toolbar::margin);
    // The fixed space counts as an item of its own, with a gap on both sides, so the distance is
    // 30 plus two gaps.
    EXPECT_DOUBLE_EQ(pic->frame().minX(), cancel->frame().maxX() + Toolbar::gap + 30 + Toolbar::gap);
    EXPECT_DOUBLE_EQ(done->frame().maxX(), 390 - Toolbar::margin);  // the flexible space takes the rest
    EXPECT_TRUE(pic->currentImage());
    EXPECT_EQ(pic->title(), "");

    ui->tap(pic);
    right->enabled = false;
    // Enabled is a plain field of the item, so the bar is told to take it up. The button is then
    // looked up again instead of using the one fetched before the reload.
    bar->reloadItems();
    ui->settle();
    ui->tap(bar->buttonFor(right.get()));
    EXPECT_EQ(tapped, std::vector<std::string>{"picture"});
}

TEST_F(ToolbarTest, RidesOnTheKeyboardAsAnInputAccessory) {
    // Not added to any view here: the keyboard places it, and the same bar serves both inputs in
    // turn.
    auto bar = std::make_shared<Toolbar>(Rect{0, 0, 390, Toolbar::height});
    bar->setItems({BarButtonItem::flexibleSpace(), item("Done")});
    auto field = add(std::make_shared<ui::TextField>(Rect{20, 100, 300, 40}));
    auto text = add(std::make_shared<ui::TextView>(Rect{20, 200, 300, 100}));
    field->setInputAccessoryView(bar);
    text->setInputAccessoryView(bar);
    // The element type is spelled out because the two pointers have different types and need a
    // common one for the list.
    for (ui::ViewPtr input : std::vector<ui::ViewPtr>{field, text}) {
        SCOPED_TRACE(input->className());
        tapped.clear();
        ui->tap(input);
        ASSERT_TRUE(input->isFirstResponder());
        EXPECT_EQ(ui::Keyboard::shared().accessoryBar(), bar);
        ASSERT_TRUE(ui->findByTitle("Done"));
        ui->tap(ui->findByTitle("Done"));
        EXPECT_EQ(tapped, std::vector<std::string>{"Done"});
        // Gives the bar back before the next input takes it, so each pass starts without an
        // accessory.
        input->resignFirstResponder();
        EXPECT_FALSE(ui::Keyboard::shared().accessoryBar());
    }
}

}  // namespace
