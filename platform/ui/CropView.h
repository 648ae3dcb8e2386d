#pragma once
// The crop screen's picture and box: the picture, turned by the box's
// angle, fitted inside the view less its content insets, dimmed outside the
// box, with the box's frame and corner marks drawn over it.
//
// One finger resizes the box by a corner or an edge (within handleReach
// points of it) or moves it by its inside; see CropBox for the arithmetic.
// Drags are measured from where the finger went down, so the box follows
// the finger exactly and a locked shape never drifts. The box is never
// smaller than minimumBoxPoints on screen (nor than one pixel).

#include <functional>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/CropBox.h"
#include "platform/ui/View.h"

namespace ui {

class CropView : public View {
public:
    static constexpr double handleReach = 22;
    static constexpr double minimumBoxPoints = 42;

    explicit CropView(graphics::ImagePtr image, foundation::Rect frame = {});
    const char* className() const override { return "CropView"; }

    const graphics::ImagePtr& image() const { return image_; }
    CropBox& box() { return box_; }
    const CropBox& box() const { return box_; }
    // Call after changing the box from outside (redraws, keeps the minimum).
    void boxDidChange();
    void rotate(bool clockwise);

    foundation::EdgeInsets contentInsets() const { return insets_; }
    void setContentInsets(foundation::EdgeInsets insets);
    // Where the turned picture is drawn and how many points a pixel takes.
    foundation::Rect pictureRect() const;
    double pointsPerPixel() const;
    // The box in this view's coordinates.
    foundation::Rect boxRect() const;
    // The edges a finger at `point` would hold (CropBox::Edges; Move inside
    // the box), or nothing outside every handle.
    std::optional<unsigned> edgesAt(foundation::Point point) const;
    bool isDragging() const { return touch_ >= 0; }

    // Heard after every change a finger makes to the box.
    std::function<void()> onBoxChanged;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void layoutSubviews() override { updateMinimum(); }

private:
    void updateMinimum();
    void drawFrame(graphics::Context& context, const foundation::Rect& box) const;
    const graphics::ImagePtr& turnedImage() const;

    graphics::ImagePtr image_;
    mutable graphics::ImagePtr turned_;
    mutable int turnedAngle_ = -1;
    CropBox box_;
    foundation::EdgeInsets insets_{16, 16, 16, 16};
    int touch_ = -1;
    unsigned edges_ = CropBox::Move;
    foundation::Point start_;
    foundation::Rect startRect_;
};

using CropViewPtr = std::shared_ptr<CropView>;

}  // namespace ui
