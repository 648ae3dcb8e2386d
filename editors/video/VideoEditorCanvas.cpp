// The video editor's canvas: its shape and the output size, clips fitted to
// it, the pan, pinch and rotation of the clip with their snapping, the
// alignment panel with its zoom slider, and the quarter turn.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/AppDelegate.h"
#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoEditorViewController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/GridView.h"
#include "platform/media/Asset.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/RotationGestureRecognizer.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Shapes the canvas from the chosen ratio, fits the clips into it, and lets gestures, the zoom
// slider and the alignment buttons place the playing clip. Changes are made on videoPlayerLayer
// and then written to the clip at currentPlayingIndex, so the clip's fields are the record from
// which placeClipView can rebuild the view. Giving the canvas a new shape puts the clips back to
// their fitted, unturned placement. Sizes come from displayedSize, which gives 0 by 0 for a file
// that cannot be opened.
Size displayedSize(const std::filesystem::path& file) {
    auto asset = media::Asset::open(file.string());
    return asset ? asset->presentationSize() : Size{0, 0};
}

// Reads text such as "{1920, 1080}" as 1920 by 1080. Missing text, or text without both numbers,
// gives 0 by 0, which the caller treats as no size.
Size parsedSize(const std::optional<std::string>& text) {
    double w = 0, h = 0;
    if (text && std::sscanf(text->c_str(), "{%lf, %lf}", &w, &h) == 2) return {w, h};
    return {0, 0};
}

// The turn in radians, between -pi and pi; an even scale cancels out. A quarter turn has a = 0 and
// b = 1, which gives pi / 2.
double angleOf(const AffineTransform& t) { return std::atan2(t.b, t.a); }

// Counts cancelled and failed gestures as ended too, so the grid and guides do not stay on screen
// after an interrupted touch.
bool ended(ui::GestureState state) {
    return state == ui::GestureState::Ended || state == ui::GestureState::Cancelled ||
           state == ui::GestureState::Failed;
}

}  // namespace

// ---- Shape and output size

void VideoEditorViewController::updateVideoDisplayAccordingToRatioWithAnimation(bool animated) {
    // The first clip alone decides the original shape. With no clips, or when neither the record
    // nor the file gives a size, it stays 0 by 0 and is passed on like that.
    Size first{0, 0};
    if (!arrayVideoURLs.empty()) {
        first = parsedSize(arrayVideoURLs.front()->originalVideoSize);
        // A clip record without its size takes the file's displayed size.
        if ((first.width <= 0 || first.height <= 0) && arrayVideoURLs.front()->originalURL)
            first = displayedSize(*arrayVideoURLs.front()->originalURL);
    }
    int resolution = int(AppDelegate::shared()->outputVideoResolution());
    // A setting other than 720 or 1080 falls back to 720.
    if (resolution != 720 && resolution != 1080) resolution = 720;
    finalVideoResoultion = VideoCanvasRatio::outputSize(selectedRatio, first, resolution);
    double m = VideoCanvasRatio::canvasMultiplier(selectedRatio, first);
    // The canvas: the largest rectangle of that shape between the top bar
    // and the centre controls.
    double top = viewTopBar->frame().maxY() + 8, bottom = viewCenter->frame().minY() - 8;
    // Leaves 8 points on each side, so a view 390 wide gives an area 374 wide. The height is kept
    // from going negative when the bar and the controls leave no room.
    Rect area{8, top, view()->bounds().width() - 16, std::max(0.0, bottom - top)};
    // m is width over height. With m = 0.5, an area 360 by 600 gives a canvas 300 by 600.
    Rect canvas = VideoCanvasRatio::fitted({m, 1}, area);
    // One closure serves both the animated and the immediate path. viewMain's frame is set first
    // because the steps after it, down to the fitting of the clips, measure viewMain's bounds.
    auto apply = [this, canvas] {
        viewMain->setFrame(canvas);
        gridView->setFrame(viewMain->bounds());
        // viewAlignVerticle is the level line at half height, shown when the clip is centred
        // vertically; viewAlignHorizontal is the upright one. The half point centres each 1 point
        // line on the middle.
        viewAlignVerticle->setFrame({0, canvas.height() / 2 - 0.5, canvas.width(), 1});
        viewAlignHorizontal->setFrame({canvas.width() / 2 - 0.5, 0, 1, canvas.height()});
        // The watermark stays in the corner, no wider than half the canvas.
        if (btnWaterMark) showWatermark(btnWaterMark->imageForState(ui::StateNormal));
        rearrangeMeme();
        updateRectFrameForAllVideoObjects();
    };
    if (animated)
        ui::animate(0.25, apply);
    else
        apply();
}

// Discards the pan, zoom and turn of every clip, since those were measured in the old canvas. A
// clip without a file gets an empty rectangle.
void VideoEditorViewController::updateRectFrameForAllVideoObjects() {
    for (const auto& clip : arrayVideoURLs) {
        clip->transform = AffineTransform::identity();
        clip->rectVideo = clip->originalURL ? getVideoRectFromUrl(*clip->originalURL) : Rect{};
        clip->videoBounds = {0, 0, clip->rectVideo.width(), clip->rectVideo.height()};
        clip->videoCenter = {clip->rectVideo.midX(), clip->rectVideo.midY()};
        clip->zoomLevel = 1;
    }
    if (videoPlayerLayer && currentPlayingIndex < arrayVideoURLs.size())
        placeClipView(arrayVideoURLs[currentPlayingIndex]);
}

// Depends on viewMain's current bounds, so the canvas must have its frame before this is called.
// It opens the file on each call.
Rect VideoEditorViewController::getVideoRectFromUrl(const std::filesystem::path& file) const {
    return VideoCanvasRatio::fitted(displayedSize(file), viewMain->bounds());
}

// The order matters. The frame is set while the view is unturned, because for a turned view the
// frame is the box around it. The transform follows, and bounds and centre come last so that they
// settle the final size and place.
void VideoEditorViewController::placeClipView(const std::shared_ptr<VideoObject>& clip) {
    if (!videoPlayerLayer) return;
    videoPlayerLayer->setTransform(AffineTransform::identity());
    videoPlayerLayer->setFrame(clip->rectVideo);
    videoPlayerLayer->setTransform(clip->transform);
    videoPlayerLayer->setBounds(clip->videoBounds);
    videoPlayerLayer->setCenter(clip->videoCenter);
}

// The caller must have checked that videoPlayerLayer exists. The transform and zoomLevel are not
// copied here; the methods that change them write them to the clip themselves.
void VideoEditorViewController::recordClipView(VideoObject& clip) {
    clip.rectVideo = videoPlayerLayer->frame();
    clip.videoBounds = videoPlayerLayer->bounds();
    clip.videoCenter = videoPlayerLayer->center();
}

// ---- Ratio panel

void VideoEditorViewController::buildRatioPanel() {
    viewRatio = makePanel(150, "Size", &VideoEditorViewController::doneRatioClick);
    collectionVwRatio = makeStrip({0, 40, view()->bounds().width(), 100});
    collectionVwRatio->registerCellClass<EditItemsCollectionViewCell>("ratioCell");
    viewRatio->addSubview(collectionVwRatio);
}

void VideoEditorViewController::viewRatioSetup() {
    parkPanel(viewRatio);
    if (draft && draft->draftVideo) {
        const auto& saved = draft->draftVideo->dictRatio;
        // The draft stores the ratio and not its row, so the row is looked up. If nothing matches,
        // the row last saved by selectRatio is used.
        auto row = saved && saved->count("ratio") ? VideoCanvasRatio::rowWithRatio(saved->at("ratio")) : std::nullopt;
        selectedRatio = row ? *row
                            : VideoCanvasRatio::rowOrOriginal(
                                  long(foundation::UserDefaults::standard().integerForKey(VideoCanvasRatio::kLayoutVideoKey)));
        // The canvas is laid out here only for a draft, and without animation because the panel is
        // just being set up.
        updateVideoDisplayAccordingToRatioWithAnimation(false);
    }
    collectionVwRatio->reloadData();
}

void VideoEditorViewController::showRatioOption() {
    collectionVwRatio->reloadData();
    showOptionViewWithAnimation(viewRatio, viewBottom);
}

void VideoEditorViewController::doneRatioClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewRatio);
}

void VideoEditorViewController::selectRatio(size_t row) {
    if (row >= arrayRatio.size()) return;
    auto& defaults = foundation::UserDefaults::standard();
    // Saved under the same key that viewRatioSetup falls back to for a draft without a known
    // ratio.
    defaults.setInteger(VideoCanvasRatio::kLayoutVideoKey, int64_t(row));
    defaults.synchronize();
    selectedRatio = row;
    collectionVwRatio->reloadData();
    // This also resets the placement of the clips, as the canvas they were placed in changes
    // shape.
    updateVideoDisplayAccordingToRatioWithAnimation(true);
}

// ---- Gestures on the clip

void VideoEditorViewController::moveVideo(ui::PanGestureRecognizer& pan) {
    if (currentPlayingIndex >= arrayVideoURLs.size() || !videoPlayerLayer) return;
    if (pan.state() == ui::GestureState::Began) gridView->setHidden(false);
    if (pan.state() == ui::GestureState::Changed) {
        // Holds only the movement since the last step, because the translation is set back to zero
        // below. Adding it to the current centre would otherwise count earlier movement again.
        auto translation = pan.translationIn(viewMain.get());
        Point centre = videoPlayerLayer->center();
        centre.x += translation.x;
        centre.y += translation.y;
        auto snap = [](double& value, double line, const ui::ViewPtr& guide) {
            // Within half a point the centre jumps onto the line: on a canvas 300 high, 149.6
            // becomes 150. The next step starts from there, so one step of more than 0.5 is needed
            // to leave the line.
            if (std::fabs(value - line) <= 0.5) {
                value = line;
                // The tap is felt only when the guide goes from hidden to shown, not on each step
                // along the line.
                if (guide->isHidden()) AppDelegate::shared()->haptikFeedback();
                guide->setHidden(false);
            } else {
                guide->setHidden(true);
            }
        };
        snap(centre.y, viewMain->bounds().height() / 2, viewAlignVerticle);
        snap(centre.x, viewMain->bounds().width() / 2, viewAlignHorizontal);
        videoPlayerLayer->setCenter(centre);
        recordClipView(*arrayVideoURLs[currentPlayingIndex]);
        pan.setTranslation({0, 0}, viewMain.get());
    }
    if (ended(pan.state())) {
        viewAlignVerticle->setHidden(true);
        viewAlignHorizontal->setHidden(true);
        gridView->setHidden(true);
    }
}

void VideoEditorViewController::pinchVideo(ui::PinchGestureRecognizer& pinch) {
    if (currentPlayingIndex >= arrayVideoURLs.size() || !videoPlayerLayer) return;
    auto& clip = *arrayVideoURLs[currentPlayingIndex];
    if (pinch.state() == ui::GestureState::Began) {
        gridView->setHidden(false);
        // Unlike the pan, the pinch scale is not reset between steps, so each step is measured
        // from the bounds and centre the clip had when the gesture began.
        intialStickerBound = videoPlayerLayer->bounds();
        intialStickerCenter = videoPlayerLayer->center();
    } else if (pinch.state() == ui::GestureState::Changed) {
        Rect before = videoPlayerLayer->bounds();
        Rect grown{0, 0, intialStickerBound.width() * pinch.scale(), intialStickerBound.height() * pinch.scale()};
        videoPlayerLayer->setBounds(grown);
        videoPlayerLayer->setCenter(intialStickerCenter);
        Size canvas = viewMain->bounds().size;
        // The share of the canvas taken up along the clip's longer side. On a canvas 300 by 400, a
        // clip grown to 150 by 100 gives 150 / 300 = 0.5.
        double u = grown.height() > grown.width() ? grown.height() / canvas.height : grown.width() / canvas.width;
        // A step that would outgrow the canvas is undone: the clip returns to the bounds of the
        // step before, and is not trimmed to fit exactly.
        if (u > 1) {
            sliderAlignment->setValue(1);
            videoPlayerLayer->setBounds(before);
        }
        // A canvas without size would make u infinite or not a number; the slider then keeps its
        // value.
        if (std::isfinite(u)) sliderAlignment->setValue(std::min(u, sliderAlignment->maximumValue()));
        clip.zoomLevel = sliderAlignment->value();
        recordClipView(clip);
    } else if (ended(pinch.state())) {
        gridView->setHidden(true);
    }
}

// Pulls the angle to a quarter turn less than 2 degrees away: 91.5 becomes 90, while 92 stays.
// Both 180 and -180 are listed because angleOf can come close to a half turn from either side.
double VideoEditorViewController::manageRotationAngle(double radians) {
    double degrees = radians * 180 / std::numbers::pi;
    for (double target : {0.0, 90.0, -90.0, 180.0, -180.0})
        if (degrees > target - 2 && degrees < target + 2) return target * std::numbers::pi / 180;
    return radians;
}

void VideoEditorViewController::rotateVideoGesture(ui::RotationGestureRecognizer& rotation) {
    if (currentPlayingIndex >= arrayVideoURLs.size() || !videoPlayerLayer) return;
    if (rotation.state() == ui::GestureState::Began) gridView->setHidden(false);
    if (ended(rotation.state())) gridView->setHidden(true);
    if (rotation.state() != ui::GestureState::Changed) return;
    // Adds only the turn since the last step, as the recognizer is set back to zero right after.
    auto turned = videoPlayerLayer->transform().rotated(rotation.rotation());
    rotation.setRotation(0);
    // Rebuilt from the angle alone, so the view's transform holds nothing but the rotation.
    auto snapped = AffineTransform::rotation(manageRotationAngle(angleOf(turned)));
    videoPlayerLayer->setTransform(snapped);
    arrayVideoURLs[currentPlayingIndex]->transform = snapped;
}

void VideoEditorViewController::rotateVideo() {
    if (currentPlayingIndex >= arrayVideoURLs.size() || !videoPlayerLayer) return;
    // Adds a quarter turn to the current angle without snapping, so a clip at 30 degrees goes to
    // 120.
    auto turned = AffineTransform::rotation(std::numbers::pi / 2).concat(videoPlayerLayer->transform());
    videoPlayerLayer->setTransform(turned);
    arrayVideoURLs[currentPlayingIndex]->transform = turned;
}

void VideoEditorViewController::manageFrontViewsOfVideo() {
    // Over the layers: the caption lowest, the guides, and the watermark in
    // front of everything on the canvas.
    if (isMemeShown()) viewMain->bringSubviewToFront(textFieldMeme.get());
    // Each view is brought over the one before it, so the order of this list is the stacking
    // order. Missing views are skipped.
    for (const ui::ViewPtr& front : std::vector<ui::ViewPtr>{viewAlignVerticle, viewAlignHorizontal, btnWaterMark})
        if (front) viewMain->bringSubviewToFront(front.get());
}

// ---- Alignment panel

void VideoEditorViewController::buildAlignmentPanel() {
    viewAlignment = makePanel(200, "Alignment", &VideoEditorViewController::doneAlignmentClick);
    collectionVwAlignment = makeStrip({0, 40, view()->bounds().width(), 92});
    collectionVwAlignment->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewAlignment->addSubview(collectionVwAlignment);
    sliderAlignment = std::make_shared<ui::ValueTrackingSlider>(Rect{24, 150, view()->bounds().width() - 48, 30});
    sliderAlignment->setAccessibilityLabel("Zoom");
    viewAlignment->addSubview(sliderAlignment);
    std::weak_ptr<VideoEditorViewController> weak = self();
    // Touch down is passed on as Began, so that the centre and proportions are recorded before the
    // first change of value needs them.
    sliderAlignment->addTarget(ui::TouchDown, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderAlignmentValueChanged(ui::TouchPhase::Began);
    });
    sliderAlignment->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderAlignmentValueChanged(ui::TouchPhase::Moved);
    });
}

void VideoEditorViewController::viewAlignmentSetup() {
    parkPanel(viewAlignment);
    arrayAlignment.clear();
    // selectAlignment compares these titles as text, so a title changed here must be changed there
    // too.
    for (const auto& [title, icon] : {std::pair{"Left", "left"}, std::pair{"Right", "right"},
                                      std::pair{"Center", "center"}, std::pair{"Top", "top"},
                                      std::pair{"Bottom", "bottom"}}) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = title;
        item->strEditFeatureImage = icon;
        arrayAlignment.push_back(item);
    }
    // The smallest zoom is a tenth of the canvas side. The upper end is set when the panel is
    // shown.
    sliderAlignment->setMinimumValue(0.1);
    sliderAlignment->setDefaultValue(sliderAlignment->minimumValue());
    sliderAlignment->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    collectionVwAlignment->reloadData();
}

void VideoEditorViewController::showAlignmentOption() {
    sliderAlignment->setMaximumValue(1);
    // Takes the zoom kept with the clip, so the slider shows the playing clip's own size each time
    // the panel opens.
    if (currentPlayingIndex < arrayVideoURLs.size())
        sliderAlignment->setValue(arrayVideoURLs[currentPlayingIndex]->zoomLevel);
    showOptionViewWithAnimation(viewAlignment, viewBottom);
}

void VideoEditorViewController::doneAlignmentClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewAlignment);
}

// Moves the view in an animation and writes the clip's record only when that has finished. Center
// is more than a move: it also undoes the turn and the zoom.
void VideoEditorViewController::selectAlignment(size_t item) {
    if (item >= arrayAlignment.size() || currentPlayingIndex >= arrayVideoURLs.size() || !videoPlayerLayer) return;
    auto clip = arrayVideoURLs[currentPlayingIndex];
    auto layer = videoPlayerLayer;
    Rect frame = layer->frame();
    Size canvas = viewMain->bounds().size;
    double w = frame.width(), h = frame.height();
    // Two results are prepared side by side, the centre for the view and the rectangle for the
    // record. With a canvas 300 wide and a frame 100 wide, Right gives centre.x = 250 and origin.x
    // = 200.
    Rect recorded = frame;
    Point centre = layer->center();
    const std::string title = arrayAlignment[item]->strEditFeatureTitle.value_or("");
    bool reset = title == "Center";
    if (title == "Left") centre.x = w / 2, recorded.origin.x = 0.01;
    if (title == "Right") centre.x = canvas.width - w / 2, recorded.origin.x = canvas.width - w;
    if (title == "Top") centre.y = h / 2, recorded.origin.y = 0;
    if (title == "Bottom") centre.y = canvas.height - h / 2, recorded.origin.y = canvas.height - h;
    Rect fitted = reset && clip->originalURL ? getVideoRectFromUrl(*clip->originalURL) : Rect{};
    // The closures hold the clip and the layer themselves and do not look them up again, so the
    // result goes to the clip that was chosen even if another is playing when the animation ends.
    // The editor is held weakly.
    std::weak_ptr<VideoEditorViewController> weak = self();
    ui::animate(
        0.25,
        [layer, centre, reset, fitted] {
            if (!reset) return layer->setCenter(centre);
            layer->setTransform(AffineTransform::identity());
            layer->setFrame(fitted);
        },
        [weak, clip, recorded, reset, fitted](bool) {
            auto me = weak.lock();
            if (!me) return;
            if (reset) {
                clip->transform = AffineTransform::identity();
                // A fitted clip touches the canvas along one side, which is the upper end of the
                // zoom slider.
                clip->zoomLevel = me->sliderAlignment->maximumValue();
                me->sliderAlignment->setValue(clip->zoomLevel);
                clip->rectVideo = fitted;
                clip->videoBounds = {0, 0, fitted.width(), fitted.height()};
            } else {
                clip->rectVideo = recorded;
                clip->videoBounds = me->videoPlayerLayer->bounds();
            }
            clip->videoCenter = {clip->rectVideo.midX(), clip->rectVideo.midY()};
        });
}

void VideoEditorViewController::sliderAlignmentValueChanged(ui::TouchPhase phase) {
    if (currentPlayingIndex >= arrayVideoURLs.size() || !videoPlayerLayer) return;
    auto bounds = videoPlayerLayer->bounds();
    if (phase == ui::TouchPhase::Began) {
        centerVideoPlayerLayer = videoPlayerLayer->center();
        // The proportions are taken once at touch down and kept for the whole drag, so they cannot
        // drift from step to step. A view without width counts as square.
        videoPlayerRatio = bounds.width() > 0 ? bounds.height() / bounds.width() : 1;
        return;
    }
    double v = sliderAlignment->value();
    Size canvas = viewMain->bounds().size;
    double width, height;
    // The longer side follows the slider, as in pinchVideo. On a canvas 300 by 400 at 0.5, a ratio
    // of 2 gives 100 by 200 and a ratio of 0.5 gives 150 by 75.
    if (videoPlayerRatio > 1) {
        height = canvas.height * v;
        width = height / videoPlayerRatio;
    } else {
        width = canvas.width * v;
        height = videoPlayerRatio * width;
    }
    // Proportions that are not finite would otherwise reach the view as its size; such a side
    // becomes 0.
    if (!std::isfinite(width)) width = 0;
    if (!std::isfinite(height)) height = 0;
    videoPlayerLayer->setBounds({0, 0, width, height});
    // Back to the centre recorded at touch down, so the clip grows and shrinks around one point.
    videoPlayerLayer->setCenter(centerVideoPlayerLayer);
    auto& clip = *arrayVideoURLs[currentPlayingIndex];
    clip.zoomLevel = v;
    recordClipView(clip);
}

}  // namespace velta
