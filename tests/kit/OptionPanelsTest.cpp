// An editor's bottom panels: parked out of sight until shown, shown in
// place over the strip they replace, parked again when hidden or all
// closed at once, resized in place, and a hide that ends after its screen
// is gone.

#include <gtest/gtest.h>

#include <memory>

#include "kit/OptionPanels.h"
#include "platform/foundation/Device.h"
#include "tests/kit/KitScreenTest.h"

namespace velta {
namespace {

// Every test starts from the same screen: a strip at y 700 and two 200-point panels that were
// added to the host but not shown. The tests move time themselves with driver_, so what a call
// does at once can be checked apart from what its animation does later.
class OptionPanelsTest : public kittest::KitScreenTest {
protected:
    void SetUp() override {
        KitScreenTest::SetUp();
        root_ = home_->view();
        strip_ = std::make_shared<ui::View>(foundation::Rect{0, 700, 390, 100});
        root_->addSubview(strip_);
        panels_ = std::make_unique<OptionPanels>();
        panels_->setHost(root_);
        // Walks the addresses of the two members so that the assignment fills first_ and second_
        // themselves, not copies.
        for (auto* panel : {&first_, &second_}) {
            *panel = std::make_shared<ui::View>();
            panels_->add(*panel, 200);
        }
    }
    double safeBottom() const {
        return root_->bounds().height() - foundation::Device::current().safeAreaInsets.bottom;
    }
    // In place means faded in and with the bottom edge on the safe area, not on the screen's edge.
    // The small tolerances absorb rounding.
    bool onScreen(const ui::ViewPtr& panel) const {
        return panel->alpha() > 0.99 && std::abs(panel->frame().maxY() - safeBottom()) < 1e-6;
    }

    ui::ViewPtr root_, strip_, first_, second_;
    std::unique_ptr<OptionPanels> panels_;
};

TEST_F(OptionPanelsTest, PanelsWaitBelowTheScreenUntilShown) {
    for (const auto& panel : {first_, second_}) {
        EXPECT_EQ(panel->superview(), root_.get());
        EXPECT_FALSE(panels_->isShown(panel));
        EXPECT_GE(panel->frame().minY(), root_->bounds().height() - 1e-6) << "parked below the screen";
        EXPECT_EQ(panel->alpha(), 0);
    }
    panels_->show(first_, strip_, 0.2);
    EXPECT_TRUE(panels_->isShown(first_)) << "in place at once";
    driver_->advance(1);
    EXPECT_TRUE(onScreen(first_));
    EXPECT_EQ(strip_->alpha(), 0) << "the strip it replaces faded out";

    panels_->hide(strip_, first_, 0.2);
    EXPECT_TRUE(panels_->isShown(first_)) << "parked only once the swap ends";
    driver_->advance(1);
    EXPECT_FALSE(panels_->isShown(first_));
    EXPECT_EQ(strip_->alpha(), 1);
}

TEST_F(OptionPanelsTest, ClosingAllParksOnlyWhatWasOpen) {
    EXPECT_TRUE(panels_->parkAll().empty());
    panels_->showAtOnce(second_);
    EXPECT_TRUE(onScreen(second_));
    auto parked = panels_->parkAll();
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0], second_);
    EXPECT_FALSE(panels_->isShown(second_));
}

TEST_F(OptionPanelsTest, ResizingKeepsAPanelWhereItIs) {
    // Changing the height of a parked panel must not bring it into view, and this is checked
    // before the clock moves.
    panels_->setHeight(first_, 120, 0.2);
    EXPECT_FALSE(panels_->isShown(first_));
    EXPECT_GE(first_->frame().minY(), root_->bounds().height() - 1e-6);
    panels_->showAtOnce(second_);
    panels_->setHeight(second_, 300, 0.2);
    driver_->advance(1);
    EXPECT_TRUE(onScreen(second_));
    EXPECT_DOUBLE_EQ(second_->frame().height(), 300);
}

TEST_F(OptionPanelsTest, AHideThatEndsAfterItsScreenIsGoneDoesNothing) {
    panels_->showAtOnce(first_);
    panels_->hide(strip_, first_, 0.2);
    // The fixture still holds the root, the strip and the panel views, so only the panel list is
    // gone when the clock passes the end of the 0.2 second hide.
    panels_.reset();  // the screen and its list go away mid-swap
    driver_->advance(1);
    EXPECT_EQ(strip_->alpha(), 1);
}

}  // namespace
}  // namespace velta
