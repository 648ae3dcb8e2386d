/*
 * Builds the cell's views once, in the constructor, giving each a rule that computes its frame
 * from a size instead of a fixed rectangle. Everything except viewContent itself is placed inside
 * viewContent, which clips whatever reaches past its bounds.
 */
#include "kit/WatermarkCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

namespace {

foundation::Rect wholeCell(foundation::Size s) { return {0, 0, s.width, s.height}; }

// fromBottom is the distance from the bottom edge up to the label's top, not its bottom. In a cell
// 100 high the title (36) covers 64 to 80 and the subtitle (20) covers 80 to 96, leaving 4 points
// below. A cell shorter than fromBottom puts the line at the top.
ui::View::FrameRule line(double fromBottom) {
    return [fromBottom](foundation::Size s) {
        return foundation::Rect{6, std::max(0.0, s.height - fromBottom), std::max(0.0, s.width - 12),
                                WatermarkCollectionViewCell::kLineHeight};
    };
}

}  // namespace

WatermarkCollectionViewCell::WatermarkCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    viewContent = makeCellOutlet<ui::View>(*contentView(), wholeCell);
    viewContent->setClipsToBounds(true);

    imageVwBg = makeCellOutlet<ui::ImageView>(*viewContent, wholeCell);
    imageVwBg->setContentMode(ui::ContentMode::ScaleAspectFill);

    imageLogo = makeCellOutlet<ui::ImageView>(*viewContent, [](foundation::Size s) {
        // A centred square of half the shorter side: a 100 x 60 cell gives 30 x 30 at (35, 15).
        double side = std::min(s.width, s.height) / 2;
        return foundation::Rect{(s.width - side) / 2, (s.height - side) / 2, side, side};
    });
    imageLogo->setContentMode(ui::ContentMode::ScaleAspectFit);

    // Stops kSelectHeight above the bottom, the strip that viewSelect occupies.
    tabTitle = makeCellOutlet<ui::Label>(*viewContent, [](foundation::Size s) {
        return foundation::Rect{0, 0, s.width, std::max(0.0, s.height - kSelectHeight)};
    });
    tabTitle->setTextAlignment(graphics::TextAlignment::Center);
    tabTitle->setTextColor(graphics::Color::whiteColor());

    lblTitle = makeCellOutlet<ui::Label>(*viewContent, line(2 * kLineHeight + 4));
    lblTitle->setTextColor(graphics::Color::whiteColor());
    lblSubTitle = makeCellOutlet<ui::Label>(*viewContent, line(kLineHeight + 4));
    lblSubTitle->setTextColor(graphics::Color::white(0.7));

    lblUpdateCount = makeCellOutlet<ui::Label>(*viewContent, [](foundation::Size s) {
        return foundation::Rect{std::max(0.0, s.width - 26), 4, 22, kLineHeight};
    });
    lblUpdateCount->setTextAlignment(graphics::TextAlignment::Center);

    btnGet = makeCellOutlet<ui::Button>(*viewContent, [](foundation::Size s) {
        return foundation::Rect{std::max(0.0, s.width - 56), std::max(0.0, s.height - 30), 50, 24};
    });

    viewSelect = makeCellOutlet<ui::View>(
        *viewContent,
        [](foundation::Size s) { return foundation::Rect{0, s.height - kSelectHeight, s.width, kSelectHeight}; },
        /*hidden=*/true);
    viewSelect->setBackgroundColor(graphics::Color::whiteColor());
    // The views sit on two levels, so both parents are marked for layout.
    contentView()->setNeedsLayout();
    viewContent->setNeedsLayout();
}

}  // namespace velta
