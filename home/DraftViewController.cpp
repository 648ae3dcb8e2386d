/*
 * Turns the grid's scroll offsets into a position for the header above it, on top of the list
 * behaviour inherited from the base class. A scroll of the grid reads the current constant, passes
 * it with the offset through HeaderFollowing::follow, stores the answer, lays the view out and
 * then tells the delegate. The follower keeps state between calls, so it must see the offsets in
 * the order they happen.
 */
#include "home/DraftViewController.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "DraftViewController", DraftViewController);

double DraftViewController::HeaderFollowing::follow(double y, double k, double H) {
    double c = 0;
    if (y >= 0) {
        double f = 0;
        if (y < lastOffset.y) {
            if (!isScrollingUp) {
                // The start is chosen so that f equals k on the turning step and the header does
                // not jump. With H = 200 and k = -40, a move from 350 back to 340 gives start =
                // 500 and f = -40; going on to 320 gives f = -20.
                startRecordOffSet = {0, y + H + k};
                isScrollingUp = true;
            }
            f = startRecordOffSet.y - y - H;
        } else {
            if (isScrollingUp) {
                startRecordOffSet = {0, y + k};
                isScrollingUp = false;
            }
            f = startRecordOffSet.y - y;
        }
        c = std::min(std::max(f, -H), 0.0);
    }
    lastOffset = {0, y};
    return c;
}

void DraftViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    buildGrid(root, {0, 0, size.width, size.height});
    setView(root);
}

void DraftViewController::styleCell(StoreCollectionViewCell& cell) const {
    cell.setCornerRadius(4);
    cell.setBorderColor(graphics::Color::white(2.0 / 3.0));
}

void DraftViewController::didReloadDrafts() {
    // cvDraft is null until loadView has run. The grid's offset may differ after a reload, so the
    // header is worked out again.
    if (isViewLoaded()) scrollViewDidScroll(*cvDraft);
}

void DraftViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != cvDraft.get()) return;
    const double H = heightViewHeader + foundation::Device::current().safeAreaInsets.top;
    const double c = scrollState.follow(scrollView.contentOffset().y, conHeaderTop->constant(), H);
    conHeaderTop->setConstant(c);
    view()->layoutIfNeeded();
    if (auto delegate = profilDelegate.lock()) delegate->topSapcingChanged(c);
}

}  // namespace velta
