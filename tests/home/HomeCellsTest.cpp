// The shared home cells: the section header and the card cell report taps
// only to a delegate still there, with the section or index set last.

#include <gtest/gtest.h>

#include "home/ProBannerCollectionViewCell.h"
#include "kit/HomeHeaderFooterView.h"
#include "kit/HomeTableViewCell.h"
#include "platform/ui/Control.h"

namespace velta {
namespace {

class HeaderRecorder : public HomeHeaderFooterViewDelegate {
public:
    void sectionHeaderView(HomeHeaderFooterView& header, long section) override {
        taps.emplace_back(&header, section);
    }
    std::vector<std::pair<HomeHeaderFooterView*, long>> taps;
};

class BannerRecorder : public ProBannerDelegate {
public:
    void btnGetClickedAtIndexPath(ui::IndexPath path) override { paths.push_back(path); }
    std::vector<ui::IndexPath> paths;
};

TEST(HomeCellsTest, HeaderTapsReachALiveDelegateWithTheLatestSection) {
    auto header = std::make_shared<HomeHeaderFooterView>();
    auto recorder = std::make_shared<HeaderRecorder>();
    header->delegate = recorder;
    header->section = 2;
    header->btnSettings->sendActions(ui::TouchUpInside);
    // Reused for another section.
    header->section = 5;
    header->btnSettings->sendActions(ui::TouchUpInside);
    ASSERT_EQ(recorder->taps.size(), 2u);
    EXPECT_EQ(recorder->taps[0], std::make_pair(header.get(), 2L));
    EXPECT_EQ(recorder->taps[1], std::make_pair(header.get(), 5L));

    std::weak_ptr<HeaderRecorder> gone = recorder;
    recorder.reset();
    ASSERT_TRUE(gone.expired());
    header->btnSettings->sendActions(ui::TouchUpInside);  // released: nothing happens
}

// A header made before its table had a width (0 wide) fits its title and
// button once the table gives it the width.
TEST(HomeCellsTest, AHeaderMadeNarrowFitsItsTitleOnceWidened) {
    const double widths[] = {0, 60, 390};
    for (double made : widths) {
        SCOPED_TRACE(made);
        auto header = std::make_shared<HomeHeaderFooterView>(foundation::Rect{0, 0, made, 60});
        header->lblTitle->setText("Color Backgrounds");
        header->setFrame({0, 0, 390, 60});
        header->layoutIfNeeded();
        EXPECT_EQ(header->lblTitle->frame(), (foundation::Rect{16, 0, 258, 60}));
        EXPECT_EQ(header->btnSettings->frame(), (foundation::Rect{282, 14, 92, 32}));
        EXPECT_EQ(header->seperatorLine->frame().width(), 358);
    }
}

TEST(HomeCellsTest, CardGetTapsReportTheCellsIndexPath) {
    auto cell = std::make_shared<ProBannerCollectionViewCell>();
    auto recorder = std::make_shared<BannerRecorder>();
    cell->btnGetClicked();  // no delegate yet
    cell->delegate = recorder;
    cell->indexPath = {1, 4};
    cell->btnGet->sendActions(ui::TouchUpInside);
    ASSERT_EQ(recorder->paths.size(), 1u);
    EXPECT_EQ(recorder->paths[0], (ui::IndexPath{1, 4}));
    EXPECT_EQ(cell->btnGet->accessibilityLabel(), "GET");
}

TEST(HomeCellsTest, RowMarginsPlaceTheBackgroundAndItsTiles) {
    auto cell = std::make_shared<HomeTableViewCell>(foundation::Rect{0, 0, 300, 120});
    cell->conMarginLeft->setConstant(10);
    cell->conMarginRight->setConstant(20);
    cell->conMarginTop->setConstant(5);
    cell->conMarginBottom->setConstant(15);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->viewBg->frame(), (foundation::Rect{10, 5, 270, 100}));
    EXPECT_EQ(cell->cvSub->frame().size, (foundation::Size{270, 100}));
}

}  // namespace
}  // namespace velta
