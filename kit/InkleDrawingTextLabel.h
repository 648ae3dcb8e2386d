#pragma once
// The drawing view's text labels are draggable text labels: this joins the
// two. It makes an InkleDrawingLabelView from the text tool's settings
// (the default label factory of every drawing view) and passes the label's
// handle, drag and close messages on to the drawing view.

#include <memory>

#include "kit/DrawingTextLabel.h"
#include "kit/InkleDrawingLabelView.h"
#include "kit/InkleDrawingLabelViewDelegate.h"

namespace velta {

class InkleDrawingTextLabel : public DrawingTextLabel,
                              public InkleDrawingLabelViewDelegate,
                              public std::enable_shared_from_this<InkleDrawingTextLabel> {
public:
    // A label at the settings' frame with their font, colour and handle
    // pictures, telling `drawingView`.
    static std::shared_ptr<DrawingTextLabel> make(const DrawingTextLabelSettings& settings,
                                                  const std::shared_ptr<InkleDrawingView>& drawingView);

    const std::shared_ptr<InkleDrawingLabelView>& label() const { return label_; }

    std::shared_ptr<ui::View> labelView() override { return label_; }
    bool isEditing() const override { return label_->isEditing(); }
    void hideEditingHandles() override { label_->hideEditingHandles(); }
    std::string textValue() const override { return label_->textValue(); }
    void resizeInRect(const foundation::Rect& rect) override { label_->resizeInRect(rect); }

    void labelViewDidClose(InkleDrawingLabelView&) override;
    void labelViewDidBeginEditing(InkleDrawingLabelView&) override;
    void labelViewWillShowEditingHandles(InkleDrawingLabelView&) override;
    void labelViewDidShowEditingHandles(InkleDrawingLabelView&) override;
    void labelViewDidHideEditingHandles(InkleDrawingLabelView&) override;

private:
    std::shared_ptr<InkleDrawingLabelView> label_;
    std::weak_ptr<InkleDrawingView> drawingView_;
};

}  // namespace velta
