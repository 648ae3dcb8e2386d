// UNFINISHED: interface only so far; strokes, history and rendering follow.
#include "kit/InkleDrawingView.h"

namespace velta {

InkleDrawingView::InkleDrawingView(foundation::Rect frame) : ui::View(frame) {}
InkleDrawingView::~InkleDrawingView() = default;
void InkleDrawingView::setCustomDrawTool(InkleDrawingToolPtr tool) { customDrawTool_ = std::move(tool); }
void InkleDrawingView::setDrawMode(uint64_t mode) { drawMode_ = mode; }
void InkleDrawingView::setBrushImage(graphics::ImagePtr image) { brushImage_ = std::move(image); }
void InkleDrawingView::setDefaultDraggableTextLabelFactory(DrawingTextLabelFactory) {}
void InkleDrawingView::setImage(graphics::ImagePtr image) { image_ = std::move(image); }
InkleDrawingToolPtr InkleDrawingView::toolWithCurrentSettings() { return nullptr; }
void InkleDrawingView::loadImage(graphics::ImagePtr) {}
void InkleDrawingView::loadImageData(const std::vector<uint8_t>&) {}
void InkleDrawingView::clear() {}
void InkleDrawingView::undoLatestStep() {}
void InkleDrawingView::redoLatestStep() {}
void InkleDrawingView::commitAndDiscardToolStack() {}
void InkleDrawingView::updateCacheImage(bool) {}
void InkleDrawingView::prepareForSnapshot() {}
graphics::ImagePtr InkleDrawingView::drawings() const { return nullptr; }
graphics::ImagePtr InkleDrawingView::applyDrawToImage(const graphics::ImagePtr& image) const { return image; }
graphics::ImagePtr InkleDrawingView::scaleImageProportionallyToWidth(const graphics::ImagePtr&, double) { return nullptr; }
graphics::ImagePtr InkleDrawingView::scaleImageProportionallyToHeight(const graphics::ImagePtr&, double) { return nullptr; }
graphics::ImagePtr InkleDrawingView::blendImage(const graphics::ImagePtr& base, const graphics::ImagePtr&) { return base; }
void InkleDrawingView::labelViewDidClose(DrawingTextLabel&) {}
void InkleDrawingView::labelViewDidBeginEditing(DrawingTextLabel&) {}
void InkleDrawingView::labelViewWillShowEditingHandles(DrawingTextLabel&) {}
void InkleDrawingView::labelViewDidShowEditingHandles(DrawingTextLabel&) {}
void InkleDrawingView::labelViewDidHideEditingHandles(DrawingTextLabel&) {}
std::shared_ptr<InkleDrawingDraggableTextTool> InkleDrawingView::draggableTextToolForLabel(const DrawingTextLabel&) const {
    return nullptr;
}
void InkleDrawingView::touchesBegan(const ui::TouchSet&, const ui::Event&) {}
void InkleDrawingView::touchesMoved(const ui::TouchSet&, const ui::Event&) {}
void InkleDrawingView::touchesEnded(const ui::TouchSet&, const ui::Event&) {}
void InkleDrawingView::touchesCancelled(const ui::TouchSet&, const ui::Event&) {}
void InkleDrawingView::draw(graphics::Context&, const foundation::Rect&) {}

}  // namespace velta
