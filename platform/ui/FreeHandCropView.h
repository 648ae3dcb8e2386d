#pragma once
// A lasso laid over an image view (made with that view's frame).
//
// It keeps one path: a touch-down starts it anew, each move that stays
// inside the view's bounds extends it with a line, and the lift replaces it
// by its smoothed copy (smoothedPoints: Catmull-Rom through the recorded
// points, kSmoothingSteps steps between neighbours; fewer than four points
// stay as drawn). The path is stroked in the line colour and width.
//
// cutOut() gives the picture under the lasso: everything outside the closed
// path transparent, cut to the path's bounding box, at a pixel size of that
// box in points times the given scale (the returned picture has scale 1).
// A lasso that encloses less than kMinimumSide x kMinimumSide points (a
// tap, a straight stroke) cuts nothing: enclosesCutOut() says so first.

#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/ui/FreeHandCropViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView;

class FreeHandCropView : public View {
public:
    static constexpr int kSmoothingSteps = 50;
    static constexpr double kMinimumSide = 2;

    explicit FreeHandCropView(foundation::Rect frame = {});
    const char* className() const override { return "FreeHandCropView"; }

    void setDelegate(std::weak_ptr<FreeHandCropViewDelegate> delegate) { delegate_ = std::move(delegate); }
    graphics::Color lineColor() const { return lineColor_; }
    void setLineColor(graphics::Color color) { lineColor_ = color; setNeedsDisplay(); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width < 0 ? 0 : width; setNeedsDisplay(); }

    // The lasso in this view's coordinates (empty before the first touch).
    const graphics::Path& path() const { return path_; }
    const std::vector<foundation::Point>& points() const { return points_; }
    bool isPathEmpty() const { return path_.isEmpty(); }
    // Forgets the lasso.
    void clear();
    // Replaces the lasso by these points, as given (no smoothing).
    void setPoints(std::vector<foundation::Point> points);
    // Whether the lasso's box is at least kMinimumSide on each side and its
    // enclosed area at least kMinimumSide squared.
    bool enclosesCutOut() const;

    // The part of `imageView`'s picture inside the lasso (see above);
    // nullptr when the lasso encloses nothing or the canvas cannot be made.
    graphics::ImagePtr cutOut(const ImageView& imageView, double scale) const;

    // Catmull-Rom through `points`: between each pair of neighbours
    // `steps` intervals (the neighbours themselves kept), the ends
    // standing in for their missing outer neighbours. Fewer than four
    // points come back unchanged.
    static std::vector<foundation::Point> smoothedPoints(const std::vector<foundation::Point>& points, int steps);
    // The area enclosed by the closed polygon through `points` (shoelace,
    // absolute value).
    static double enclosedArea(const std::vector<foundation::Point>& points);

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    void rebuildPath();
    void finish(foundation::Point point);

    std::weak_ptr<FreeHandCropViewDelegate> delegate_;
    graphics::Color lineColor_ = graphics::Color::black();
    double lineWidth_ = 1;
    std::vector<foundation::Point> points_;
    graphics::Path path_;
    bool tracking_ = false;
};

}  // namespace ui
