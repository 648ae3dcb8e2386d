#pragma once
// The finger-drawing canvas: touches become strokes of the selected tool;
// committed strokes are kept oldest first (pathArray) together with a cached
// picture of background plus strokes (image), with undo and redo, and the
// strokes can be rendered onto a caller's picture.
//
// Drawing cost: a committed stroke is painted once over the cached picture
// (incremental update); only undo, redo, clear and loadImage repaint the
// whole list. During a freehand stroke only the new segment's box is
// redisplayed: dirtyRect() is the box grown on every side by twice the line
// width or by the tool's reach (InkleDrawingTool::drawingReach: half the
// stroke and a glow's blur), whichever is more; the screen draws again the
// box grown by the reach alone, all the segment paints. Shape tools
// redisplay the whole view.
//
// drawMode 0 stretches pictures into the bounds, 1 draws them at their own
// size from the origin; other values draw no picture.
//
// Rendering for callers: drawings() is the committed strokes alone on a
// clear picture of the bounds (nullptr when there are none);
// applyDrawToImage(P) scales them to P (by P's width when P is wider than
// tall, else by its height) and draws them over P. A picture that cannot be
// scaled (zero or non-finite size) is refused, and applyDrawToImage then
// returns P itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/DrawingTextLabel.h"
#include "kit/InkleDrawingTool.h"
#include "kit/InkleDrawingToolState.h"
#include "kit/InkleDrawingToolType.h"
#include "kit/InkleDrawingViewDelegate.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace velta {

class InkleDrawingDraggableTextTool;

class InkleDrawingView : public ui::View {
public:
    static constexpr double kDefaultLineWidth = 10;
    static constexpr double kDefaultShadowWidth = 5;
    static constexpr double kDefaultLineSpacing = 0.25;
    static constexpr double kTextFontSize = 18;
    // The grandparent's accessibility value that makes the view ignore touches.
    static constexpr const char* kIgnoreTouchesValue = "-1";

    explicit InkleDrawingView(foundation::Rect frame = {});
    ~InkleDrawingView() override;
    const char* className() const override { return "InkleDrawingView"; }

    // ---- Settings for the next stroke
    int32_t drawTool() const { return drawTool_; }
    void setDrawTool(int32_t tool) { drawTool_ = tool; }
    const InkleDrawingToolPtr& customDrawTool() const { return customDrawTool_; }
    // A tool (not nullptr) also selects InkleDrawingToolTypeCustom.
    void setCustomDrawTool(InkleDrawingToolPtr tool);
    std::shared_ptr<InkleDrawingViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<InkleDrawingViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const graphics::Paint& lineColor() const { return lineColor_; }
    void setLineColor(graphics::Paint color) { lineColor_ = std::move(color); }
    void setLineColor(graphics::Color color) { lineColor_ = graphics::Paint::solid(color); }
    graphics::Color gloColor() const { return gloColor_; }
    void setGloColor(graphics::Color color) { gloColor_ = color; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    double shadowWidth() const { return shadowWidth_; }
    void setShadowWidth(double width) { shadowWidth_ = width; }
    double lineAlpha() const { return lineAlpha_; }
    void setLineAlpha(double alpha) { lineAlpha_ = alpha; }
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing) { lineSpacing_ = spacing; }
    double edgeSnapThreshold() const { return edgeSnapThreshold_; }
    void setEdgeSnapThreshold(double threshold) { edgeSnapThreshold_ = threshold; }
    uint64_t drawMode() const { return drawMode_; }
    void setDrawMode(uint64_t mode);
    // Pixels per point of the cached picture and of drawings(); 0 (the
    // default) follows the screen's scale. Large canvases lower it to stay
    // within a pixel budget.
    double renderScale() const;
    void setRenderScale(double scale) { renderScale_ = scale; }
    // Empty: the system font.
    const std::string& draggableTextFontName() const { return draggableTextFontName_; }
    void setDraggableTextFontName(std::string name) { draggableTextFontName_ = std::move(name); }
    const graphics::ImagePtr& draggableTextCloseImage() const { return draggableTextCloseImage_; }
    void setDraggableTextCloseImage(graphics::ImagePtr image) { draggableTextCloseImage_ = std::move(image); }
    const graphics::ImagePtr& draggableTextRotateImage() const { return draggableTextRotateImage_; }
    void setDraggableTextRotateImage(graphics::ImagePtr image) { draggableTextRotateImage_ = std::move(image); }
    const graphics::ImagePtr& brushImage() const { return brushImage_; }
    // Also sets lineWidth to the picture's diagonal in points.
    void setBrushImage(graphics::ImagePtr image);
    // Makes the text tool's labels (InkleDrawingLabelView unless set);
    // without one the text tool places nothing.
    const DrawingTextLabelFactory& draggableTextLabelFactory() const { return labelFactory_; }
    void setDraggableTextLabelFactory(DrawingTextLabelFactory factory) { labelFactory_ = std::move(factory); }
    // The factory every new drawing view starts with.
    static void setDefaultDraggableTextLabelFactory(DrawingTextLabelFactory factory);

    // ---- Pictures and history
    const graphics::ImagePtr& image() const { return image_; }
    void setImage(graphics::ImagePtr image);
    const graphics::ImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(graphics::ImagePtr image) { backgroundImage_ = std::move(image); }
    const graphics::ImagePtr& prev_image() const { return backgroundImage_; }
    void setPrev_image(graphics::ImagePtr image) { backgroundImage_ = std::move(image); }
    const std::vector<InkleDrawingToolPtr>& pathArray() const { return pathArray_; }
    const std::vector<InkleDrawingToolStatePtr>& undoStates() const { return undoStates_; }
    const std::vector<InkleDrawingToolStatePtr>& redoStates() const { return redoStates_; }
    const InkleDrawingToolPtr& currentTool() const { return currentTool_; }
    const std::shared_ptr<DrawingTextLabel>& draggableTextView() const { return draggableTextView_; }
    foundation::Point currentPoint() const { return currentPoint_; }
    void setCurrentPoint(foundation::Point point) { currentPoint_ = point; }

    // ---- Operations
    // A new tool for drawTool with the view's settings; nullptr for an
    // unknown kind or the custom kind without a custom tool.
    InkleDrawingToolPtr toolWithCurrentSettings();
    // The picture becomes the cache and (a copy) the background; history emptied.
    void loadImage(graphics::ImagePtr image);
    // Decodes `data` at the screen's scale and loads it; undecodable data loads nothing.
    void loadImageData(const std::vector<uint8_t>& data);
    // Removes every stroke, label and the background; the delegate is not told.
    void clear();
    void resetTool() { currentTool_.reset(); }
    bool canUndo() const { return !undoStates_.empty(); }
    bool canRedo() const { return !redoStates_.empty(); }
    void undoLatestStep();
    void redoLatestStep();
    // The strokes become the background; the history lists stay.
    void commitAndDiscardToolStack();
    // Repaints the cache: all of it (redraw) or the current tool over it.
    void updateCacheImage(bool redraw);
    // Hides every text label's handles.
    void prepareForSnapshot();

    // ---- Rendering for callers
    graphics::ImagePtr drawings() const;
    graphics::ImagePtr applyDrawToImage(const graphics::ImagePtr& image) const;
    // nullptr when the source has no area or the target size is not a
    // positive finite number.
    static graphics::ImagePtr scaleImageProportionallyToWidth(const graphics::ImagePtr& image, double width);
    static graphics::ImagePtr scaleImageProportionallyToHeight(const graphics::ImagePtr& image, double height);
    // `base` at scale 1 with `top` drawn over it at the origin at its own size.
    static graphics::ImagePtr blendImage(const graphics::ImagePtr& base, const graphics::ImagePtr& top);

    // The area last asked to be redisplayed (bounds coordinates).
    foundation::Rect dirtyRect() const { return dirtyRect_; }

    // ---- Text labels: the label tells the view through these.
    void labelViewDidClose(DrawingTextLabel& label);
    void labelViewDidBeginEditing(DrawingTextLabel& label);
    void labelViewWillShowEditingHandles(DrawingTextLabel& label);
    void labelViewDidShowEditingHandles(DrawingTextLabel& label);
    void labelViewDidHideEditingHandles(DrawingTextLabel& label);
    // The text tool in pathArray whose label it is.
    std::shared_ptr<InkleDrawingDraggableTextTool> draggableTextToolForLabel(const DrawingTextLabel& label) const;

    // ---- ui::View
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    void configure();
    bool ignoresTouches() const;
    void snapCurrentPointToEdges();
    void finishDrawing();
    void setNeedsDisplayInRect(const foundation::Rect& rect);
    void drawPicture(graphics::Context& context, const graphics::ImagePtr& picture) const;
    static bool lastStateForTool(const InkleDrawingToolPtr& tool, const std::vector<InkleDrawingToolStatePtr>& states,
                                 bool isUndoList);
    void removeToolFromPathArray(const InkleDrawingToolPtr& tool);
    void hideTextToolHandles();

    int32_t drawTool_ = InkleDrawingToolTypeBrush;
    InkleDrawingToolPtr customDrawTool_;
    std::weak_ptr<InkleDrawingViewDelegate> delegate_;
    graphics::Paint lineColor_ = graphics::Paint::solid(graphics::Color::black());
    graphics::Color gloColor_ = graphics::Color::black();
    double lineWidth_ = kDefaultLineWidth;
    double shadowWidth_ = kDefaultShadowWidth;
    double lineAlpha_ = 1;
    double lineSpacing_ = kDefaultLineSpacing;
    double edgeSnapThreshold_ = 0;
    uint64_t drawMode_ = 1;
    double renderScale_ = 0;
    std::string draggableTextFontName_;
    graphics::ImagePtr draggableTextCloseImage_, draggableTextRotateImage_;
    graphics::ImagePtr brushImage_;
    DrawingTextLabelFactory labelFactory_;
    graphics::ImagePtr image_;
    graphics::ImagePtr backgroundImage_;
    std::vector<InkleDrawingToolPtr> pathArray_;
    std::vector<InkleDrawingToolStatePtr> redoStates_, undoStates_;
    InkleDrawingToolPtr currentTool_;
    std::shared_ptr<DrawingTextLabel> draggableTextView_;
    foundation::Point previousPoint1_, previousPoint2_, currentPoint_;
    foundation::Rect dirtyRect_;
};

using InkleDrawingViewPtr = std::shared_ptr<InkleDrawingView>;

}  // namespace velta
