#pragma once
// What the drawing view's text tool needs of its text label: the label is
// a view placed over the drawing (it never paints into the picture), and
// the drawing view keeps its position in its history.
//
// Labels are made through the factory the drawing view holds
// (draggableTextLabelFactory; by default an InkleDrawingLabelView held by a
// LabelViewDrawingTextLabel). A label tells the drawing view of its
// handles, drags and closing through the view's label* calls.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace velta {

class InkleDrawingView;

class DrawingTextLabel {
public:
    virtual ~DrawingTextLabel() = default;
    // The label's view (the drawing view adds it as a subview).
    virtual std::shared_ptr<ui::View> labelView() = 0;
    // Whether its editing handles show.
    virtual bool isEditing() const = 0;
    virtual void hideEditingHandles() = 0;
    virtual std::string textValue() const = 0;
    // Fits the label's font to `rect`.
    virtual void resizeInRect(const foundation::Rect& rect) = 0;
};

// What a new label is made with.
struct DrawingTextLabelSettings {
    foundation::Rect frame;
    double fontSize = 18;
    std::string fontName;
    graphics::Color textColor = graphics::Color::black();
    graphics::ImagePtr closeImage;
    graphics::ImagePtr rotateImage;
};

// Makes a label whose messages go to `drawingView`; nullptr when none can be made.
using DrawingTextLabelFactory =
    std::function<std::shared_ptr<DrawingTextLabel>(const DrawingTextLabelSettings& settings,
                                                    const std::shared_ptr<InkleDrawingView>& drawingView)>;

}  // namespace velta
