// The video editor's transition panel (the type of one gap, opened from the
// manage list) with the duration slider shared by all gaps, and the clip
// speed panel.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editors/video/VideoEditorViewController.h"
#include "editors/video/VideoClipTiming.h"
#include "editors/video/VideoTransitionList.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"

namespace velta {

using foundation::Rect;

void VideoEditorViewController::buildTransitionPanel() {
    viewTransition = makePanel(204, "Transition", &VideoEditorViewController::doneTransitionClick);
    collectionVwTransition = makeStrip({0, 40, view()->bounds().width(), 100});
    // transitionCell dequeues under this same identifier, so the two strings must be changed
    // together.
    collectionVwTransition->registerCellClass<EditItemsCollectionViewCell>("ratioCell");
    viewTransition->addSubview(collectionVwTransition);
    sliderAnimationDuration =
        std::make_shared<ui::ValueTrackingSlider>(Rect{24, 156, view()->bounds().width() - 48, 30});
    sliderAnimationDuration->setAccessibilityLabel("Transition duration");
    viewTransition->addSubview(sliderAnimationDuration);
}

void VideoEditorViewController::viewTransitionSetup() {
    parkPanel(viewTransition);
    arrayTransition = VideoTransitionList::arrayTransition();
    selectedTransition = VideoTransitionList::defaultType();
    collectionVwTransition->reloadData();
    // The range is set before the value, so the value is set against the final limits. A stored
    // duration counts only if it is finite and above 0, and is capped at 2.0: a stored 5 gives
    // 2.0, while NaN or 0 gives 0.2.
    sliderAnimationDuration->setMinimumValue(0.1);
    sliderAnimationDuration->setMaximumValue(2.0);
    double duration = 0.2;
    if (draft && draft->draftVideo && std::isfinite(draft->draftVideo->transitionDuration) &&
        draft->draftVideo->transitionDuration > 0)
        duration = std::min(2.0, draft->draftVideo->transitionDuration);
    sliderAnimationDuration->setValue(duration);
}

void VideoEditorViewController::showTransitionOption() {
    collectionVwTransition->reloadData();
    showOptionViewWithAnimation(viewTransition, viewManageVideo);
}

void VideoEditorViewController::doneTransitionClick() { hideOptionViewWithAnimation(viewManageVideo, viewTransition); }

// Sets the type for the gap that was opened from the manage list, then closes the panel. An index
// past the list is ignored, and without an opened gap only the highlighted type changes.
void VideoEditorViewController::selectTransition(size_t type) {
    if (type >= arrayTransition.size()) return;
    selectedTransition = int64_t(type);
    collectionVwTransition->reloadData();
    if (selectedVideoToManage > 0) {
        // The manage list has two items per clip, with the gaps at odd places: item 1 is gap 0,
        // item 3 is gap 1. The bounds check drops an odd item that has no transition entry.
        size_t gap = size_t(selectedVideoToManage - 1) / 2;
        if (gap < arrayVideoTransition.size()) arrayVideoTransition[gap] = int64_t(type);
    }
    doneTransitionClick();
    // Cleared after use, so a later choice cannot write into this gap by accident.
    selectedVideoToManage = -1;
    collectionVwManageVideo->reloadData();
}

// ---- Clip speed panel: nothing in the editor opens it (the per-clip
// screen changes speed); it is kept, parked, with its operations.

void VideoEditorViewController::buildSpeedPanel() {
    viewSpeed = makePanel(242, "Speed", &VideoEditorViewController::cancelSpeedClick);
    sliderSpeed = std::make_shared<ui::ValueTrackingSlider>(Rect{24, 100, view()->bounds().width() - 48, 30});
    sliderSpeed->setMinimumValue(0.1);
    sliderSpeed->setMaximumValue(4);
    sliderSpeed->setValue(1);
    sliderSpeed->setAccessibilityLabel("Clip speed");
    viewSpeed->addSubview(sliderSpeed);
    std::weak_ptr<VideoEditorViewController> weak = self();
    sliderSpeed->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderSpeedValueChanged(ui::TouchPhase::Moved);
    });
    sliderSpeed->addTarget(ui::TouchUpInside | ui::TouchUpOutside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderSpeedValueChanged(ui::TouchPhase::Ended);
    });
}

// While the finger moves, the value only snaps to one decimal; the speed is applied once, on
// release, because applySpeed reloads the strip and pauses the player.
void VideoEditorViewController::sliderSpeedValueChanged(ui::TouchPhase phase) {
    if (phase != ui::TouchPhase::Ended) {
        // Rounds by printing and reading back: 1.26 becomes "1.3" and then 1.3. The value is set
        // again only if it differs.
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", sliderSpeed->value());
        double rounded = std::strtod(text, nullptr);
        if (rounded != sliderSpeed->value()) sliderSpeed->setValue(rounded);
        return;
    }
    applySpeed(sliderSpeed->value());
}

void VideoEditorViewController::btnSpeedResetClick() {
    // The exact comparison works because 1.0 has an exact double form, which both the reset and
    // the rounding produce.
    if (sliderSpeed->value() == 1.0) return;
    sliderSpeed->setValue(1.0);
    applySpeed(1.0);
}

// Only closes the panel; a speed already applied stays.
void VideoEditorViewController::cancelSpeedClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    parkPanel(viewSpeed);
}

// Works on the clip at currentPlayingIndex. !(speed > 0) turns away zero, negative values and NaN
// alike.
void VideoEditorViewController::applySpeed(double speed) {
    if (currentPlayingIndex >= arrayVideoURLs.size() || !(speed > 0)) return;
    arrayVideoURLs[currentPlayingIndex]->speed = speed;
    auto& clip = *arrayVideoURLs[currentPlayingIndex];
    // The cell count depends on the speed and must be renewed before the reload, which reads
    // noOfFrame.
    clip.noOfFrame = VideoClipTiming::cellCount(clip, VideoClipTiming::fileDuration(clip));
    collectionVwSeekBar->reloadData();
    if (videoPlayer) videoPlayer->setRate(speed);
    // The pause comes after setRate, so that the preview ends up paused whatever the new rate does
    // to the player.
    pauseVideo();
    later(kLabelRefreshDelay, [](VideoEditorViewController& me) {
        me.updateTotalTime();
        me.updateCurrentTime();
    });
}

}  // namespace velta
