#pragma once
// The drawing view's text label made of an InkleDrawingLabelView: it holds
// the label, sets it up as the text tool asks (font size first, then the
// font, the text colour and the two handle pictures) and passes the label's
// messages on to the drawing view, which it does not keep alive.

#include <memory>

#include "kit/DrawingTextLabel.h"
#include "kit/InkleDrawingLabelView.h"
#include "kit/InkleDrawingLabelViewDelegate.h"

namespace velta {

class LabelViewDrawingTextLabel : public DrawingTextLabel,
                                  public InkleDrawingLabelViewDelegate,
                                  public std::enable_shared_from_this<LabelViewDrawingTextLabel> {
public:
    // The factory the drawing view uses unless it is given another.
    static std::shared_ptr<DrawingTextLabel> make(const DrawingTextLabelSettings& settings,
                                                  const std::shared_ptr<InkleDrawingView>& drawingView);

    const std::shared_ptr<InkleDrawingLabelView>& label() const { return label_; }

    // ---- DrawingTextLabel
    std::shared_ptr<ui::View> labelView() override { return label_; }
    bool isEditing() const override { return label_->isEditing(); }
    void hideEditingHandles() override { label_->hideEditingHandles(); }
    std::string textValue() const override { return label_->textValue(); }
    void resizeInRect(const foundation::Rect& rect) override { label_->resizeInRect(rect); }

    // ---- InkleDrawingLabelViewDelegate: passed on to the drawing view.
    void labelViewDidClose(InkleDrawingLabelView&) override;
    void labelViewWillShowEditingHandles(InkleDrawingLabelView&) override;
    void labelViewDidShowEditingHandles(InkleDrawingLabelView&) override;
    void labelViewDidHideEditingHandles(InkleDrawingLabelView&) override;
    void labelViewDidBeginEditing(InkleDrawingLabelView&) override;

private:
    std::shared_ptr<InkleDrawingLabelView> label_;
    std::weak_ptr<InkleDrawingView> drawingView_;
};

}  // namespace velta
