#pragma once
// The crop screen's box arithmetic, in pixels of the picture as displayed
// and turned by the current angle (the "turned picture").
//
// - The box always lies inside the turned picture and is at least
//   minimumSide() pixels on each side (or the picture's side, if smaller).
// - An aspect ratio w:h sets the box to the largest box of that shape that
//   fits the picture, centred where the box was and moved inside; a zero
//   size means the turned picture's own proportions. A ratio that is not
//   positive and finite is ignored.
// - Locked, resizing keeps the box's shape: a corner follows the direction
//   that changed the box most, an edge grows the other side about the box's
//   centre; the opposite corner or edge stays put and the box stops at the
//   picture's edges keeping its shape. Unlocked, each dragged edge moves
//   alone. Locking with a free box locks the shape it has.
// - Turning by a quarter turns the box with the picture, so its width and
//   height swap (and with them a locked shape).
// - Reset turns back to 0 and fits the box to the whole picture, or, keeping
//   the ratio, to the largest box of the box's shape.

#include "platform/foundation/Geometry.h"

namespace ui {

class CropBox {
public:
    // Which edges a finger holds: a corner is two of them, Move none (the
    // whole box moves).
    enum Edges : unsigned { Move = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // A box over the whole of a picture of `pixelSize` (displayed, upright).
    explicit CropBox(foundation::Size pixelSize = {});

    foundation::Size pictureSize() const { return picture_; }
    // 0, 90, 180 or 270: the picture is turned clockwise by this.
    int angle() const { return angle_; }
    foundation::Size turnedSize() const;

    // The box (turned-picture pixels, not rounded).
    foundation::Rect rect() const { return rect_; }
    // Sets the box, limited to the picture and the minimum size.
    void setRect(const foundation::Rect& rect);
    // The box in whole pixels (edges rounded to the nearest pixel), as the
    // crop result reports it.
    foundation::Rect pixelRect() const;

    double minimumSide() const { return minimum_; }
    void setMinimumSide(double pixels);

    void setAspectRatio(foundation::Size ratio);
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

    // Moves the held edges (or the whole box, for Move) by `delta` pixels.
    void drag(unsigned edges, foundation::Point delta);
    void rotate(bool clockwise);
    void reset(bool keepRatio);

private:
    double minWidth() const;
    double minHeight() const;
    // The largest box of `ratio` (w / h) inside the picture, centred on
    // `center` and moved inside.
    foundation::Rect fitted(double ratio, foundation::Point center) const;
    foundation::Rect inside(foundation::Rect rect) const;
    void dragFree(unsigned edges, foundation::Point delta);
    void dragLocked(unsigned edges, foundation::Point delta);

    foundation::Size picture_;
    int angle_ = 0;
    foundation::Rect rect_;
    double minimum_ = 1;
    bool locked_ = false;
};

}  // namespace ui
