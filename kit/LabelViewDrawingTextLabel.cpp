/*
 * Joins a text label to its drawing view in both directions. The factory builds a holder, gives it
 * the label and makes the holder the label's delegate; from then on a label message arrives here
 * and goes out again with the holder, not the label, as its argument. The drawing view is held
 * weakly, so once it is gone the messages are simply dropped.
 */
#include "kit/LabelViewDrawingTextLabel.h"

#include "kit/InkleDrawingView.h"

namespace velta {

std::shared_ptr<DrawingTextLabel> LabelViewDrawingTextLabel::make(const DrawingTextLabelSettings& settings,
                                                                  const std::shared_ptr<InkleDrawingView>& drawingView) {
    auto holder = std::make_shared<LabelViewDrawingTextLabel>();
    holder->drawingView_ = drawingView;
    // The label has to be set before the holder is handed out, since isEditing, textValue and the
    // other overrides use it without a null test.
    holder->label_ = InkleDrawingLabelView::initWithFrame(settings.frame);
    holder->label_->setDelegate(std::static_pointer_cast<InkleDrawingLabelViewDelegate>(holder));
    holder->label_->setFontSize(settings.fontSize);
    holder->label_->setFontName(settings.fontName);
    holder->label_->setTextColor(settings.textColor);
    holder->label_->setCloseImage(settings.closeImage);
    holder->label_->setRotateImage(settings.rotateImage);
    return holder;
}

void LabelViewDrawingTextLabel::labelViewDidClose(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidClose(*this);
}

void LabelViewDrawingTextLabel::labelViewWillShowEditingHandles(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewWillShowEditingHandles(*this);
}

void LabelViewDrawingTextLabel::labelViewDidShowEditingHandles(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidShowEditingHandles(*this);
}

void LabelViewDrawingTextLabel::labelViewDidHideEditingHandles(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidHideEditingHandles(*this);
}

void LabelViewDrawingTextLabel::labelViewDidBeginEditing(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidBeginEditing(*this);
}

}  // namespace velta
