/*
 * Connects a text label view to its drawing view: it builds the label from the settings, keeps it,
 * and as its delegate passes messages on with itself as the sender. Its factory is registered
 * during static initialisation, so a drawing view can make labels through the default factory.
 */
#include "kit/InkleDrawingTextLabel.h"

#include "kit/InkleDrawingView.h"
#include "platform/graphics/Font.h"

namespace velta {

namespace {

// Every drawing view makes its text labels with this unless told otherwise.
const bool kRegistered = [] {
    InkleDrawingView::setDefaultDraggableTextLabelFactory(&InkleDrawingTextLabel::make);
    return true;
}();

}  // namespace

std::shared_ptr<DrawingTextLabel> InkleDrawingTextLabel::make(const DrawingTextLabelSettings& settings,
                                                              const std::shared_ptr<InkleDrawingView>& drawingView) {
    (void)kRegistered;
    auto joined = std::make_shared<InkleDrawingTextLabel>();
    joined->drawingView_ = drawingView;
    auto label = InkleDrawingLabelView::initWithFrame(settings.frame);
    // The label holds its delegate weakly while this object keeps the label, so the two form no
    // ownership cycle; the caller must keep the returned object for messages to arrive.
    label->setDelegate(std::static_pointer_cast<InkleDrawingLabelViewDelegate>(joined));
    label->setFontSize(settings.fontSize);
    // An empty name is replaced by the system font's name before it reaches the label.
    label->setFontName(settings.fontName.empty() ? graphics::Font::kSystemFontName : settings.fontName);
    label->setTextColor(settings.textColor);
    label->setCloseImage(settings.closeImage);
    label->setRotateImage(settings.rotateImage);
    joined->label_ = std::move(label);
    return joined;
}

void InkleDrawingTextLabel::labelViewDidClose(InkleDrawingLabelView&) {
    // The drawing view is reached through a weak pointer, so once it is gone the message is
    // dropped.
    if (auto view = drawingView_.lock()) view->labelViewDidClose(*this);
}

void InkleDrawingTextLabel::labelViewDidBeginEditing(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidBeginEditing(*this);
}

void InkleDrawingTextLabel::labelViewWillShowEditingHandles(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewWillShowEditingHandles(*this);
}

void InkleDrawingTextLabel::labelViewDidShowEditingHandles(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidShowEditingHandles(*this);
}

void InkleDrawingTextLabel::labelViewDidHideEditingHandles(InkleDrawingLabelView&) {
    if (auto view = drawingView_.lock()) view->labelViewDidHideEditingHandles(*this);
}

}  // namespace velta
