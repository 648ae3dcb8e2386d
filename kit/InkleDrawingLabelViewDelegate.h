#pragma once
// What a draggable text label tells the view that holds it (the drawing
// view). Every message is optional (empty by default) and carries the label.

namespace velta {

class InkleDrawingLabelView;

class InkleDrawingLabelViewDelegate {
public:
    virtual ~InkleDrawingLabelViewDelegate() = default;

    // The close handle removed the label from the screen.
    virtual void labelViewDidClose(InkleDrawingLabelView&) {}
    virtual void labelViewWillShowEditingHandles(InkleDrawingLabelView&) {}
    virtual void labelViewDidShowEditingHandles(InkleDrawingLabelView&) {}
    virtual void labelViewDidHideEditingHandles(InkleDrawingLabelView&) {}
    // Typing began in the label's field.
    virtual void labelViewDidStartEditing(InkleDrawingLabelView&) {}
    // A drag or a rotation of the label began, changed, ended.
    virtual void labelViewDidBeginEditing(InkleDrawingLabelView&) {}
    virtual void labelViewDidChangeEditing(InkleDrawingLabelView&) {}
    virtual void labelViewDidEndEditing(InkleDrawingLabelView&) {}
};

}  // namespace velta
