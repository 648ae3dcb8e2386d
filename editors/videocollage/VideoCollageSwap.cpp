// Swapping two cells: a long press lifts a floating picture of the cell,
// the finger carries it, the cell under the finger is dimmed, and letting
// go over another cell exchanges the two items. Afterwards item i is again
// in the container tagged 1000 + i, at layout frame i; each container
// keeps the content it was built with, so the two containers trade tags
// and places. Letting go anywhere else brings the picture back.

#include "app/AppDelegate.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using foundation::Point;

// The floating picture is drawn a tenth larger than its cell while it is carried: a cell of 100 by
// 200 points shows at 110 by 220.
constexpr double kLift = 1.1;
constexpr double kLiftSeconds = 0.1, kDropSeconds = 0.2, kSettleSeconds = 0.4;
constexpr double kDimmed = 0.5;

}  // namespace

// The result is a flat picture taken once at the screen's pixel density, so a playing clip stands
// still in it. It takes no touches of its own and starts at the container's frame; the caller adds
// it to the canvas.
ui::ViewPtr VideoCollageViewController::copyOfView(const ui::View& container) {
    auto copy = std::make_shared<ui::ImageView>(container.frame());
    copy->setImage(ui::snapshot(container, foundation::Device::current().scale));
    copy->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
    copy->setUserInteractionEnabled(false);
    return copy;
}

// Tags are tested as a half-open range: with three items 1000, 1001 and 1002 count as cells and
// 1003 does not. The floating picture is skipped because it lies under the finger during the whole
// drag.
ui::ViewPtr VideoCollageViewController::cellUnder(Point point) const {
    int first = VideoCollageRules::kCellTagBase, last = first + int(arrayVideoURLs.size());
    for (const auto& view : viewMain->subviews()) {
        if (view == movingView || view->tag() < first || view->tag() >= last) continue;
        if (view->frame().contains(point)) return view;
    }
    return nullptr;
}

void VideoCollageViewController::handleImageMove(ui::GestureRecognizer& gesture) {
    auto container = gesture.view();
    if (!container || !viewMain) return;
    switch (gesture.state()) {
    case ui::GestureState::Began: {
        AppDelegate::shared()->haptikFeedback();
        // The start is kept in the container's own coordinates. The container stays put during the
        // drag, so later readings differ from this one by exactly the finger's travel.
        initialTouchLocation = gesture.locationIn(container.get());
        initialView = container;
        initialRect = container->frame();
        initialCenter = container->center();
        // A picture left by a drag that never reached its end is taken down before its pointer is
        // overwritten.
        if (movingView) movingView->removeFromSuperview();
        // The picture is taken before the container is dimmed, or it would be captured half
        // transparent.
        movingView = copyOfView(*container);
        container->setAlpha(kDimmed);
        movingView->setCenter(initialCenter);
        viewMain->addSubview(movingView);
        auto lifted = movingView;
        ui::animate(kLiftSeconds, [lifted] { lifted->setTransform(AffineTransform::scale(kLift, kLift)); });
        return;
    }
    case ui::GestureState::Changed: {
        // If a second long press has replaced the drag, the first gesture no longer matches
        // initialView and is ignored from here on.
        if (!movingView || container != initialView) return;
        Point at = gesture.locationIn(container.get());
        // A touch that began at (30, 40) and is now at (50, 45) puts the picture 20 points right
        // of and 5 below its starting centre.
        movingView->setCenter({initialCenter.x + at.x - initialTouchLocation.x, initialCenter.y + at.y - initialTouchLocation.y});
        auto under = cellUnder(gesture.locationIn(viewMain.get()));
        int first = VideoCollageRules::kCellTagBase;
        // Writing every cell's alpha on each move restores the cell the finger has just left
        // without remembering which it was. The lifted cell is treated alike and brightens once
        // the finger is off it.
        for (size_t i = 0; i < arrayVideoURLs.size(); ++i)
            if (auto cell = viewMain->viewWithTag(first + int(i))) cell->setAlpha(cell == under ? kDimmed : 1);
        return;
    }
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed:
        break;
    default:
        return;
    }
    if (!movingView || container != initialView) return;
    for (size_t i = 0; i < arrayVideoURLs.size(); ++i)
        if (auto cell = cellContainer(i)) cell->setAlpha(1);
    // The target is looked up while movingView is still set, since cellUnder needs it to skip the
    // picture.
    auto target = cellUnder(gesture.locationIn(viewMain.get()));
    auto copy = movingView;
    // Clearing the member ends the drag at once, so a new one can begin while the animations below
    // still hold this picture through their own pointer.
    movingView = nullptr;
    if (!target || target == initialView) {
        Point home = initialCenter;
        auto dragged = initialView;
        ui::animate(kDropSeconds, [copy, home] { copy->setCenter(home); }, [copy, dragged](bool) {
            ui::animateSpring(kSettleSeconds, 0, 0.6, 0.8, 0, [copy] { copy->setTransform(AffineTransform::identity()); },
                              [copy, dragged](bool) {
                                  dragged->setAlpha(1);
                                  copy->removeFromSuperview();
                              });
        });
        return;
    }
    // Both indices have to be read before swapCells, which exchanges the tags they come from; tag
    // 1002 gives index 2.
    size_t from = size_t(initialView->tag() - VideoCollageRules::kCellTagBase);
    size_t to = size_t(target->tag() - VideoCollageRules::kCellTagBase);
    swapCells(from, to);
    auto goal = target->frame();
    // The animations outlast this call and the screen may be closed meanwhile, so they hold it
    // weakly and look again at each stage.
    std::weak_ptr<VideoCollageViewController> weak = self();
    ui::animate(kDropSeconds,
                [copy, goal] {
                    copy->setTransform(AffineTransform::identity());
                    copy->setFrame(goal);
                },
                [weak, copy, from, to](bool) {
                    copy->removeFromSuperview();
                    auto me = weak.lock();
                    if (!me) return;
                    // The records have been exchanged by now, so index `to` is the cell that was
                    // dragged and `from` the one it was dropped on.
                    if (auto& scroll = me->cellPlayback[to].scroll) me->setScrollViewZoom(*scroll);
                    ui::animateSpring(kSettleSeconds, 0, 0.95, 0.8, 0, [weak, from] {
                        auto again = weak.lock();
                        if (again && again->cellPlayback[from].scroll) again->setScrollViewZoom(*again->cellPlayback[from].scroll);
                    });
                });
}

// Items `from` and `to` trade places: their records, what shows and plays
// them, and their containers' tags; the layout slots stay where they are.
void VideoCollageViewController::swapCells(size_t from, size_t to) {
    if (from == to || from >= arrayVideoURLs.size() || to >= arrayVideoURLs.size()) return;
    // Both containers are fetched before any tag changes: after the first setTag below, two views
    // carry the same tag and a lookup could find the wrong one.
    auto a = cellContainer(from), b = cellContainer(to);
    if (!a || !b) return;
    std::swap(arrayVideoURLs[from], arrayVideoURLs[to]);
    // Exchanging the slots first and the whole entries next cancels out for the slot. With slots 0
    // and 2, entry `from` ends with the other cell's player and views but still slot 0.
    std::swap(cellPlayback[from].slot, cellPlayback[to].slot);
    std::swap(cellPlayback[from], cellPlayback[to]);
    a->setTag(VideoCollageRules::kCellTagBase + int(to));
    b->setTag(VideoCollageRules::kCellTagBase + int(from));
}

}  // namespace velta
