/*
 * Turns touches into tool strokes and keeps them in two forms: the list pathArray_ and the cached
 * picture image_. A touch begin makes and configures a tool, moves extend it, and the end paints
 * it once over the cache and drops the redo records. Undo and redo shift records between two
 * stacks, adjust the list, then repaint the cache from the background and the list. Text labels
 * report back through the labelView methods, which find their tool in the list. List and cache
 * must stay in step, because the screen shows the cache while drawings() renders the list.
 */
#include "kit/InkleDrawingView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/AppPictures.h"
#include "kit/InkleDrawingArrowTool.h"
#include "kit/InkleDrawingBrushTool.h"
#include "kit/InkleDrawingDraggableTextTool.h"
#include "kit/InkleDrawingEllipseTool.h"
#include "kit/InkleDrawingEraserBrushTool.h"
#include "kit/InkleDrawingEraserTool.h"
#include "kit/InkleDrawingLineTool.h"
#include "kit/InkleDrawingPatternTool.h"
#include "kit/InkleDrawingPenTool.h"
#include "kit/InkleDrawingRectangleTool.h"
#include "kit/LabelViewDrawingTextLabel.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using graphics::ImagePtr;

namespace {

// The function-local static is built at first use, so it does not depend on static initialisation
// order. configure() copies it into the view, so replacing the default affects only views made
// afterwards.
DrawingTextLabelFactory& defaultLabelFactory() {
    static DrawingTextLabelFactory factory = LabelViewDrawingTextLabel::make;
    return factory;
}

double drawingScreenScale() {
    // A zero, negative, infinite or NaN scale falls back to 1, so contexts are not sized from it.
    const double scale = foundation::Device::current().scale;
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

bool isBlank(const std::string& text) {
    // Empty text counts as blank, since all_of is true for an empty range. The unsigned char
    // parameter matters: std::isspace is undefined for negative char values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// ---- Set-up

InkleDrawingView::InkleDrawingView(foundation::Rect frame) : ui::View(frame) { configure(); }

InkleDrawingView::~InkleDrawingView() = default;

void InkleDrawingView::configure() {
    pathArray_.clear();
    redoStates_.clear();
    undoStates_.clear();
    setBackgroundColor(graphics::Color::clear());
    brushImage_ = graphics::Image::empty();
    labelFactory_ = defaultLabelFactory();
    draggableTextCloseImage_ = AppPictures::named("sticker_close", drawingScreenScale());
    draggableTextRotateImage_ = AppPictures::named("sticker_resize", drawingScreenScale());
}

void InkleDrawingView::setDefaultDraggableTextLabelFactory(DrawingTextLabelFactory factory) {
    defaultLabelFactory() = std::move(factory);
}

void InkleDrawingView::setCustomDrawTool(InkleDrawingToolPtr tool) {
    customDrawTool_ = std::move(tool);
    // Passing nullptr leaves the selected kind as it was. If that is the custom kind,
    // toolWithCurrentSettings() then returns nullptr and touches draw nothing.
    if (customDrawTool_) drawTool_ = InkleDrawingToolTypeCustom;
}

void InkleDrawingView::setDrawMode(uint64_t mode) {
    drawMode_ = mode;
    setNeedsDisplayInRect(bounds());
}

void InkleDrawingView::setBrushImage(ImagePtr image) {
    brushImage_ = std::move(image);
    const foundation::Size size = brushImage_ ? brushImage_->size() : foundation::Size{};
    // The diagonal becomes the line width: a 30 by 40 picture gives 50, and no picture gives 0.
    lineWidth_ = std::sqrt(size.width * size.width + size.height * size.height);
}

void InkleDrawingView::setImage(ImagePtr image) {
    // Replaces only the cache. The next full repaint rebuilds it from the background and the list,
    // so a picture set here does not outlast an undo or redo.
    image_ = std::move(image);
    setNeedsDisplayInRect(bounds());
}

InkleDrawingToolPtr InkleDrawingView::toolWithCurrentSettings() {
    switch (drawTool_) {
    case InkleDrawingToolTypeBrush: return std::make_shared<InkleDrawingBrushTool>();
    case InkleDrawingToolTypePen: return std::make_shared<InkleDrawingPenTool>();
    case InkleDrawingToolTypePattern: {
        auto tool = std::make_shared<InkleDrawingPatternTool>();
        tool->brushImage = brushImage_;
        tool->lineSpacing = lineSpacing_;
        return tool;
    }
    case InkleDrawingToolTypeLine: return std::make_shared<InkleDrawingLineTool>();
    case InkleDrawingToolTypeArrow: return std::make_shared<InkleDrawingArrowTool>();
    case InkleDrawingToolTypeRectangleStroke: return std::make_shared<InkleDrawingRectangleTool>(false);
    case InkleDrawingToolTypeRectangleFill: return std::make_shared<InkleDrawingRectangleTool>(true);
    case InkleDrawingToolTypeEllipseStroke: return std::make_shared<InkleDrawingEllipseTool>(false);
    case InkleDrawingToolTypeEllipseFill: return std::make_shared<InkleDrawingEllipseTool>(true);
    case InkleDrawingToolTypeEraser: return std::make_shared<InkleDrawingEraserTool>();
    case InkleDrawingToolTypeEraserBrush: return std::make_shared<InkleDrawingEraserBrushTool>();
    case InkleDrawingToolTypeDraggableText: {
        auto tool = std::make_shared<InkleDrawingDraggableTextTool>();
        // weak_from_this().lock() gives a null pointer, not an exception, when no shared_ptr owns
        // the view.
        tool->drawingView = std::static_pointer_cast<InkleDrawingView>(weak_from_this().lock());
        return tool;
    }
    // Unlike the other kinds, this hands out the view's own object and not a new one, so the
    // settings written at touch begin land on that shared tool.
    case InkleDrawingToolTypeCustom: return customDrawTool_;
    default: return nullptr;
    }
}

// ---- Loading and clearing

void InkleDrawingView::loadImage(ImagePtr image) {
    image_ = image;
    backgroundImage_ = image ? image->copy() : nullptr;
    pathArray_.clear();
    redoStates_.clear();
    undoStates_.clear();
    // The full repaint replaces image_ with a picture of the view's bounds, painted from the
    // background copy under drawMode_. The cache is therefore not the object the caller passed in.
    updateCacheImage(true);
    setNeedsDisplayInRect(bounds());
}

void InkleDrawingView::loadImageData(const std::vector<uint8_t>& data) {
    graphics::ImageResult decoded = graphics::ImageCodec::decode(data, drawingScreenScale());
    // Returning before loadImage() keeps the present picture, strokes and history when decoding
    // fails.
    if (!decoded.image) {
        foundation::logLine("InkleDrawingView: the picture data could not be decoded; nothing loaded");
        return;
    }
    loadImage(decoded.image);
}

void InkleDrawingView::clear() {
    resetTool();
    // The labels are views of their own, so repainting the cache would not remove them. They have
    // to be undrawn while the list still leads to their tools.
    for (const auto& tool : pathArray_)
        if (auto text = std::dynamic_pointer_cast<InkleDrawingDraggableTextTool>(tool)) text->undraw();
    pathArray_.clear();
    redoStates_.clear();
    undoStates_.clear();
    backgroundImage_.reset();
    updateCacheImage(true);
    setNeedsDisplayInRect(bounds());
}

void InkleDrawingView::commitAndDiscardToolStack() {
    // The order matters: the cache is painted with the strokes still listed, then becomes the
    // background, and only then is the list emptied. Emptying it first would lose the strokes.
    updateCacheImage(true);
    backgroundImage_ = image_;
    pathArray_.clear();
}

// ---- Cache

double InkleDrawingView::renderScale() const {
    return renderScale_ > 0 && std::isfinite(renderScale_) ? renderScale_ : drawingScreenScale();
}

void InkleDrawingView::drawPicture(graphics::Context& context, const ImagePtr& picture) const {
    if (!picture) return;
    if (drawMode_ == 0) context.drawImage(*picture, {0, 0, bounds().size.width, bounds().size.height});
    else if (drawMode_ == 1) context.drawImage(*picture, {{0, 0}, picture->size()});
}

// A full redraw starts from the background and paints the listed tools oldest first. The
// incremental path paints just currentTool_ over the existing cache, so it must run before that
// tool is reset. If no context can be made, a full redraw leaves the cache null, while the
// incremental path keeps the old one.
void InkleDrawingView::updateCacheImage(bool redraw) {
    auto context = graphics::Context::create(bounds().size, renderScale(), false);
    if (redraw) {
        image_.reset();
        if (!context) return;
        if (backgroundImage_) drawPicture(*context, backgroundImage_->copy());
        for (const auto& tool : pathArray_) tool->draw(*context);
    } else {
        if (!context) return;
        // The cache goes in at its own size whatever drawMode_ says, because it was already laid
        // out for the bounds when it was painted.
        if (image_) context->drawImage(*image_, {{0, 0}, image_->size()});
        if (currentTool_) currentTool_->draw(*context);
    }
    image_ = context->image();
}

// ---- Touches

bool InkleDrawingView::ignoresTouches() const {
    const ui::View* parent = superview();
    const ui::View* grandparent = parent ? parent->superview() : nullptr;
    // Only the view exactly two levels up is asked; without a grandparent, touches are accepted.
    return grandparent && grandparent->accessibilityValue() == kIgnoreTouchesValue;
}

void InkleDrawingView::snapCurrentPointToEdges() {
    const double t = edgeSnapThreshold_;
    // Both comparisons are strict and the far edges are truncated to whole points. With a
    // threshold of 10 and a width of 320.6, the far edge is 320: x = 6 becomes 0, x = 312 becomes
    // 320, and 10 and 310 stay. The near edge is tested first, so it wins when the two zones
    // overlap.
    const double width = std::trunc(frame().size.width), height = std::trunc(frame().size.height);
    if (currentPoint_.x < t) currentPoint_.x = 0;
    else if (currentPoint_.x > width - t) currentPoint_.x = width;
    if (currentPoint_.y < t) currentPoint_.y = 0;
    else if (currentPoint_.y > height - t) currentPoint_.y = height;
}

void InkleDrawingView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
    if (touches.empty() || ignoresTouches()) return;
    const ui::Touch& touch = *touches.front();
    if (draggableTextView_ && draggableTextView_->isEditing() && drawTool_ != InkleDrawingToolTypeDraggableText)
        draggableTextView_->hideEditingHandles();
    previousPoint1_ = touch.previousLocationIn(this);
    currentPoint_ = touch.locationIn(this);
    currentTool_ = toolWithCurrentSettings();
    // With no tool, currentTool_ is null, which makes the later move and end of this touch do
    // nothing visible.
    if (!currentTool_) return;
    currentTool_->lineWidth = lineWidth_;
    currentTool_->lineColor = lineColor_;
    currentTool_->gloColor = gloColor_;
    currentTool_->lineAlpha = lineAlpha_;
    if (currentTool_->isGlowBrushTool()) currentTool_->shadowWidth = shadowWidth_;
    // Snapping comes before setInitialPoint(), so a rectangle's first corner already lies on the
    // edge.
    if (edgeSnapThreshold_ > 0 && currentTool_->isRectangleTool()) snapCurrentPointToEdges();
    // The stroke is listed and recorded at once but enters the cache only when the touch ends;
    // until then draw() paints it live over the cache. A text tool is listed in touchesEnded()
    // instead.
    if (!currentTool_->isTextTool()) {
        pathArray_.push_back(currentTool_);
        undoStates_.push_back(currentTool_->captureToolState());
        currentTool_->setInitialPoint(currentPoint_);
    }
    if (auto d = delegate()) d->drawingViewWillBeginDrawUsingTool(*this, currentTool_);
}

void InkleDrawingView::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    if (touches.empty() || ignoresTouches()) return;
    const ui::Touch& touch = *touches.front();
    // The points slide along by one, giving the smoothing step three successive positions. On the
    // first move, previousPoint2_ takes the value stored at touch begin.
    previousPoint2_ = previousPoint1_;
    previousPoint1_ = touch.previousLocationIn(this);
    currentPoint_ = touch.locationIn(this);
    if (!currentTool_) return;
    if (edgeSnapThreshold_ > 0 && currentTool_->isRectangleTool()) snapCurrentPointToEdges();
    if (currentTool_->isFreehandTool()) {
        const Rect box = currentTool_->addPathPreviousPreviousPoint(previousPoint2_, previousPoint1_, currentPoint_);
        const double reach = currentTool_->drawingReach();
        // With a line width of 10 and the default reach of 10 / 2 + 2 = 7, w is 20: dirtyRect_
        // grows by 20 on each side, the redisplayed box by 7.
        const double w = std::max(2 * lineWidth_, reach);
        // The base class is called directly below, because this class's own
        // setNeedsDisplayInRect() would overwrite dirtyRect_ with the smaller box.
        dirtyRect_ = {box.origin.x - w, box.origin.y - w, box.size.width + 2 * w, box.size.height + 2 * w};
        // On screen only what the segment paints changes.
        ui::View::setNeedsDisplayInRect(
            {box.origin.x - reach, box.origin.y - reach, box.size.width + 2 * reach, box.size.height + 2 * reach});
    } else if (currentTool_->isTextTool()) {
        // Leaves before the delegate call, so dragging with the text tool sends no drawing
        // message.
        return;
    } else {
        currentTool_->moveFromPoint(previousPoint1_, currentPoint_);
        setNeedsDisplayInRect(bounds());
    }
    if (auto d = delegate()) d->drawingViewDrawingUsingTool(*this, currentTool_);
}

void InkleDrawingView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    // A touch that drew nothing (ignored, or no tool for the settings) ends
    // nothing either: the redo history stays.
    if (touches.empty() || !currentTool_) return;
    // The lift position is handled as one last move, so the stroke reaches it. For tools other
    // than text the delegate thus gets a drawing message just before the end message.
    touchesMoved(touches, event);
    if (auto text = std::dynamic_pointer_cast<InkleDrawingDraggableTextTool>(currentTool_)) {
        // While a label is being edited, the touch only closes that editing: no new label is
        // listed, and finishDrawing() is not reached, so the redo records stay.
        if (draggableTextView_ && draggableTextView_->isEditing()) {
            draggableTextView_->hideEditingHandles();
            return;
        }
        text->setInitialPoint(touches.front()->locationIn(this));
        draggableTextView_ = text->labelView();
        // No undo record is added here; for labels the records come from
        // labelViewDidBeginEditing() and labelViewDidHideEditingHandles(), which look the tool up
        // in this list.
        pathArray_.push_back(text);
    }
    finishDrawing();
}

void InkleDrawingView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    // A cancelled touch is finished like an ended one, so the stroke drawn so far is kept.
    touchesEnded(touches, event);
}

void InkleDrawingView::finishDrawing() {
    // Needs currentTool_ still set, since the incremental repaint paints that tool.
    updateCacheImage(false);
    redoStates_.clear();
    // The local pointer keeps the tool alive through the callback even if the delegate resets the
    // tool or clears the view.
    InkleDrawingToolPtr tool = currentTool_;
    if (auto d = delegate()) d->drawingViewDidEndDrawUsingTool(*this, tool);
    // Once the stroke is in the cache the live tool has to go, or draw() would paint it a second
    // time, which would show with a translucent stroke.
    currentTool_.reset();
}

// ---- Display

void InkleDrawingView::setNeedsDisplayInRect(const Rect& rect) {
    dirtyRect_ = rect;
    ui::View::setNeedsDisplayInRect(rect);
}

void InkleDrawingView::draw(graphics::Context& context, const Rect& rect) {
    context.save();
    context.clipToRect(rect);
    drawPicture(context, image_);
    // A text tool paints nothing: its label is a view of its own.
    if (currentTool_ && !currentTool_->isTextTool()) currentTool_->draw(context);
    context.restore();
}

// ---- History

bool InkleDrawingView::lastStateForTool(const InkleDrawingToolPtr& tool,
                                        const std::vector<InkleDrawingToolStatePtr>& states, bool isUndoList) {
    // A single record in the undo list means that step put the tool on the canvas; more than one
    // means a later change to a tool that stays.
    const auto count = std::count_if(states.begin(), states.end(), [&](const auto& s) { return s->tool == tool; });
    return count == (isUndoList ? 1 : 2);
}

void InkleDrawingView::removeToolFromPathArray(const InkleDrawingToolPtr& tool) {
    std::erase(pathArray_, tool);
}

void InkleDrawingView::undoLatestStep() {
    if (undoStates_.empty()) return;
    const InkleDrawingToolStatePtr state = undoStates_.back();
    const InkleDrawingToolPtr tool = state->tool;
    // Each undo pushes a pair: the undone record, then the tool's present state on top. For a
    // label with undo records A and B, now at C, redo receives B and C and the label returns to B.
    // C must be captured before the position is changed.
    redoStates_.push_back(state);
    redoStates_.push_back(tool->captureToolState());
    // Counted while the record is still in the undo list, so 1 stands for the tool's only record.
    // Popping first would shift the count.
    if (lastStateForTool(tool, undoStates_, true)) {
        if (auto text = std::dynamic_pointer_cast<InkleDrawingDraggableTextTool>(tool)) text->undraw();
        removeToolFromPathArray(tool);
        undoStates_.pop_back();
    } else {
        undoStates_.pop_back();
        if (tool->answersApplyToolState()) tool->applyToolState(*state);
    }
    updateCacheImage(true);
    setNeedsDisplayInRect(bounds());
    if (auto d = delegate()) d->drawingViewDidUndoDrawUsingTool(*this, tool);
}

void InkleDrawingView::redoLatestStep() {
    if (redoStates_.empty()) return;
    const InkleDrawingToolStatePtr state = redoStates_.back();
    const InkleDrawingToolPtr tool = state->tool;
    // The tool comes back into the list when the step redone is the one that
    // took it out: that is when it is not listed (a text label moved before
    // it was undone away has more than the one pair of states here).
    if (std::find(pathArray_.begin(), pathArray_.end(), tool) == pathArray_.end()) pathArray_.push_back(tool);
    redoStates_.pop_back();
    // The top of the pair is the state the tool had before the undo, so applying it restores that
    // position. Tools without a position skip this and come back through the list alone.
    if (tool->answersApplyToolState()) tool->applyToolState(*state);
    // The lower half of the pair is the original undo record; putting it back lets the same step
    // be undone again.
    if (!redoStates_.empty()) {
        undoStates_.push_back(redoStates_.back());
        redoStates_.pop_back();
    }
    updateCacheImage(true);
    setNeedsDisplayInRect(bounds());
    if (auto d = delegate()) d->drawingViewDidRedoDrawUsingTool(*this, tool);
}

// ---- Rendering for callers

ImagePtr InkleDrawingView::drawings() const {
    if (pathArray_.empty()) return nullptr;
    auto context = graphics::Context::create(bounds().size, renderScale(), false);
    if (!context) return nullptr;
    for (const auto& tool : pathArray_) tool->draw(*context);
    return context->image();
}

ImagePtr InkleDrawingView::applyDrawToImage(const ImagePtr& image) const {
    if (!image) return image;
    ImagePtr strokes = drawings();
    if (!strokes) return image;
    const foundation::Size size = image->size();
    // Proportions follow the view, not the target. Strokes from a 300 by 200 view scale to 1200 by
    // 800 for a picture of that size. For a 600 by 900 picture they become 1350 by 900, and
    // whatever lies beyond x = 600 falls outside the result. A square picture takes the height
    // branch.
    ImagePtr scaled = size.width > size.height ? scaleImageProportionallyToWidth(strokes, size.width)
                                               : scaleImageProportionallyToHeight(strokes, size.height);
    if (!scaled) return image;
    return blendImage(image, scaled);
}

namespace {

bool usableLength(double v) { return std::isfinite(v) && v > 0; }

ImagePtr stretched(const ImagePtr& image, double width, double height) {
    // Scale 1 gives one pixel per point, matching the context blendImage() uses.
    auto context = graphics::Context::create({width, height}, 1, false);
    if (!context) return nullptr;
    context->drawImage(*image, {0, 0, width, height});
    return context->image();
}

}  // namespace

ImagePtr InkleDrawingView::scaleImageProportionallyToWidth(const ImagePtr& image, double width) {
    if (!image) return nullptr;
    const foundation::Size source = image->size();
    // Computed before the checks on purpose of order only: a zero source width yields infinity or
    // NaN, which usableLength() then refuses.
    const double height = source.height * width / source.width;
    if (!usableLength(source.width) || !usableLength(source.height) || !usableLength(width) || !usableLength(height)) {
        foundation::logLine("Error: Width cannot be NaN.");
        return nullptr;
    }
    return stretched(image, width, height);
}

ImagePtr InkleDrawingView::scaleImageProportionallyToHeight(const ImagePtr& image, double height) {
    if (!image) return nullptr;
    const foundation::Size source = image->size();
    const double width = source.width * height / source.height;
    if (!usableLength(source.width) || !usableLength(source.height) || !usableLength(width) || !usableLength(height)) {
        foundation::logLine("Error: Height cannot be NaN.");
        return nullptr;
    }
    return stretched(image, width, height);
}

ImagePtr InkleDrawingView::blendImage(const ImagePtr& base, const ImagePtr& top) {
    if (!base) return nullptr;
    auto context = graphics::Context::create(base->size(), 1, false);
    if (!context) return nullptr;
    context->drawImage(*base, {{0, 0}, base->size()});
    // The top picture is not scaled here, so callers must size it first, as applyDrawToImage()
    // does. Without one, the result is the base redrawn at scale 1.
    if (top) context->drawImage(*top, {{0, 0}, top->size()});
    return context->image();
}

// ---- Text labels

std::shared_ptr<InkleDrawingDraggableTextTool> InkleDrawingView::draggableTextToolForLabel(
    const DrawingTextLabel& label) const {
    for (const auto& tool : pathArray_) {
        auto text = std::dynamic_pointer_cast<InkleDrawingDraggableTextTool>(tool);
        // Labels are matched by address, not by text, so two labels with equal text stay distinct.
        // A tool without a label never matches.
        if (text && text->labelView().get() == &label) return text;
    }
    return nullptr;
}

void InkleDrawingView::hideTextToolHandles() {
    const auto tools = pathArray_;  // hiding may take an empty label's tool out of the list
    for (const auto& tool : tools)
        if (auto text = std::dynamic_pointer_cast<InkleDrawingDraggableTextTool>(tool)) text->hideHandle();
}

void InkleDrawingView::prepareForSnapshot() { hideTextToolHandles(); }

void InkleDrawingView::labelViewDidClose(DrawingTextLabel& label) {
    // Only the list entry goes; the undo and redo records of the tool are left in place.
    if (auto tool = draggableTextToolForLabel(label)) removeToolFromPathArray(tool);
    // currentTool_ can be null here, because finishDrawing() resets it, so a delegate must accept
    // a null tool.
    if (auto d = delegate()) d->drawingViewDidEndDrawUsingTool(*this, currentTool_);
}

void InkleDrawingView::labelViewDidBeginEditing(DrawingTextLabel& label) {
    // Captured as editing starts, so a later undo can return the label to the position it had
    // then.
    if (auto tool = draggableTextToolForLabel(label)) undoStates_.push_back(tool->captureToolState());
}

// Handles of the listed labels are hidden before the new ones appear, so two labels do not show
// theirs together.
void InkleDrawingView::labelViewWillShowEditingHandles(DrawingTextLabel&) { hideTextToolHandles(); }

void InkleDrawingView::labelViewDidShowEditingHandles(DrawingTextLabel& label) {
    if (auto tool = draggableTextToolForLabel(label)) draggableTextView_ = tool->labelView();
}

void InkleDrawingView::labelViewDidHideEditingHandles(DrawingTextLabel& label) {
    auto tool = draggableTextToolForLabel(label);
    if (!tool) return;
    // The local pointer keeps the tool valid for the steps below after it leaves the list.
    if (isBlank(label.textValue())) removeToolFromPathArray(tool);
    // Only a tool with no undo record yet gets one here, together with the end message. Hiding the
    // handles again therefore adds no further step.
    const bool recorded = std::any_of(undoStates_.begin(), undoStates_.end(),
                                      [&](const auto& s) { return s->tool == tool; });
    if (recorded) return;
    undoStates_.push_back(tool->captureToolState());
    if (auto d = delegate()) d->drawingViewDidEndDrawUsingTool(*this, tool);
}

}  // namespace velta
