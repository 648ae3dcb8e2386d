#pragma once
// A 2-D drawing context over a picture.
//
// User space is in points with the origin at the top left and y growing
// downwards; one point is `scale` pixels of the picture. Drawing honours the
// current transform, clip, alpha, blend mode and shadow.
//
// Shadows: offset and blur are in points of the context's base space (the
// current transform does not move or turn them); blur is the blur radius,
// a Gaussian of sigma = blur / 2. The shape and its shadow are composited
// with the context's blend mode.
//
// Text and other Cairo drawing: cairoContext() is the Cairo context behind
// this one (its matrix is the current transform, its clip the current
// clip). Drawing straight into it ignores alpha, shadow and blend mode;
// wrap it in beginTransparencyLayer()/endTransparencyLayer() to have the
// layer composited as one picture with all three.

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

typedef struct _cairo cairo_t;

namespace graphics {

struct DrawOp;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class InterpolationQuality { None, Low, Medium, High };

struct Shadow {
    foundation::Size offset;
    double blur = 0;
    Color color = Color::rgba(0, 0, 0, 1.0 / 3.0);
};

// What fills or strokes paint with: a colour, or a pattern colour (a
// picture tiled at `patternScale` times its point size, its tiles aligned
// at the base-space origin plus `phase`, whatever the current transform).
struct Paint {
    Color color = Color::black();
    ImagePtr pattern;
    double patternScale = 1;
    foundation::Point phase;

    static Paint solid(Color c) { return Paint{c, nullptr, 1, {}}; }
    static Paint tiled(ImagePtr picture, double scale = 1, foundation::Point phase = {}) {
        return Paint{Color::black(), std::move(picture), scale, phase};
    }
};

class Context {
public:
    // Draws into `image` (its pixels are shared, not copied).
    explicit Context(ImagePtr image);
    // A new picture of `pointSize` at `scale` (pixel sides rounded up).
    // Opaque contexts start black and yield fully opaque pictures;
    // transparent ones start clear. nullptr when the size is unusable.
    // `reuse` is drawn into instead of a new picture (after clearing it)
    // when it has that pixel size and scale and nobody else holds it.
    static std::unique_ptr<Context> create(foundation::Size pointSize, double scale = 1, bool opaque = false,
                                           ImagePtr reuse = nullptr);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The picture drawn into (live, shared).
    const ImagePtr& image() const;
    // A copy of what was drawn so far (opaque contexts force alpha to 1).
    ImagePtr makeImage() const;
    // The point size of the drawing area.
    foundation::Size size() const;
    double scale() const { return scale_; }
    bool isOpaque() const { return opaque_; }
    cairo_t* cairoContext() const;

    // ---- State.
    void save();
    void restore();

    void translate(double tx, double ty);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const foundation::AffineTransform& t);
    // The current user-space transform (relative to base space, in points).
    foundation::AffineTransform transform() const;
    void setTransform(const foundation::AffineTransform& t);

    void setAlpha(double alpha);
    double alpha() const { return state_.alpha; }
    void setBlendMode(BlendMode mode) { state_.blendMode = mode; }
    BlendMode blendMode() const { return state_.blendMode; }
    void setShadow(foundation::Size offset, double blur, Color color);
    void clearShadow() { state_.shadow.reset(); }
    std::optional<Shadow> shadow() const { return state_.shadow; }
    void setInterpolationQuality(InterpolationQuality q) { state_.interpolation = q; }
    InterpolationQuality interpolationQuality() const { return state_.interpolation; }
    // When on, drawImage() draws a large picture shrunk to under half its
    // pixel density from a reduced copy kept with it (ReducedPicture.h)
    // instead of sampling the whole picture, and a large picture drawn
    // upright at or below its density from a copy at the size it is shown,
    // kept with it: for screens drawn frame after frame. A copy at a new
    // size is made only when at least half of it shows (within the clip);
    // otherwise the picture is sampled under the clip alone. Off by default.
    void setDrawsReducedCopies(bool on) { state_.reducedCopies = on; }
    bool drawsReducedCopies() const { return state_.reducedCopies; }

    void setFillColor(Color c) { state_.fill = Paint::solid(c); }
    void setStrokeColor(Color c) { state_.stroke = Paint::solid(c); }
    void setFillPaint(Paint p) { state_.fill = std::move(p); }
    void setStrokePaint(Paint p) { state_.stroke = std::move(p); }
    const Paint& fillPaint() const { return state_.fill; }
    const Paint& strokePaint() const { return state_.stroke; }

    void setLineWidth(double w);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // Dash lengths in points, starting `phase` points into the pattern.
    // An empty list (or all zeros) draws solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);

    // ---- Clipping (intersects the current clip; restore() undoes it).
    void clip(const Path& path, FillRule rule = FillRule::NonZero);
    void clipToRect(const foundation::Rect& r);
    // The current clip's bounding box in user space.
    foundation::Rect clipBounds() const;

    // ---- Drawing.
    void fillPath(const Path& path, FillRule rule = FillRule::NonZero);
    void strokePath(const Path& path);
    void fillRect(const foundation::Rect& r);
    void strokeRect(const foundation::Rect& r);
    void fillEllipse(const foundation::Rect& r);
    void strokeEllipse(const foundation::Rect& r);
    void strokeLine(foundation::Point from, foundation::Point to);
    // Makes `r` transparent (ignores alpha, shadow and blend mode).
    void clearRect(const foundation::Rect& r);
    // Fills the whole clip with the fill paint.
    void fillAll();

    // Draws `image` (its orientation applied) scaled into `rect`. A rectangle
    // that is empty or not finite draws nothing (here and below).
    void drawImage(const Image& image, const foundation::Rect& rect);
    // Draws the picture's alpha as a mask filled with `tint`.
    void drawTemplateImage(const Image& image, const foundation::Rect& rect, Color tint);
    // Nine-slice drawing: the corners (sized by `capInsets`, in the picture's
    // points) are drawn unscaled, the edges stretch along their length and the
    // middle both ways. When `rect` is smaller than the caps, the caps shrink
    // in proportion.
    void drawStretchableImage(const Image& image, const foundation::Rect& rect, const foundation::EdgeInsets& capInsets);

    // Everything drawn until endTransparencyLayer() (through this context or
    // cairoContext()) is composited as one picture with the alpha, blend mode
    // and shadow in effect at beginTransparencyLayer(). Layers nest.
    void beginTransparencyLayer();
    void endTransparencyLayer();

private:
    struct State {
        Paint fill = Paint::solid(Color::black());
        Paint stroke = Paint::solid(Color::black());
        double alpha = 1;
        BlendMode blendMode = BlendMode::Normal;
        std::optional<Shadow> shadow;
        InterpolationQuality interpolation = InterpolationQuality::Medium;
        bool reducedCopies = false;
    };
    void perform(const DrawOp& op);
    void drawShadow(const DrawOp& op, const Shadow& shadow);
    void drawImagePart(const Image& image, const foundation::Rect& part, const foundation::Rect& rect);
    // drawImage() from the picture, or from a halving of it when it is
    // shrunk enough and reduced copies are on.
    void drawImageOrHalving(const Image& image, const foundation::Rect& rect);
    // drawImage() from a copy at the displayed size; false (nothing drawn)
    // when the picture or the drawing does not call for one.
    bool drawDisplayedCopy(const Image& image, const foundation::Rect& rect);
    // How many of the picture's pixels fall on one target pixel when it is
    // drawn into `rect` (the smaller of the two directions; 0 when unknown).
    double shrinkOf(const Image& image, const foundation::Rect& rect) const;
    bool needsLayer() const;

    ImagePtr image_;
    cairo_t* cr_ = nullptr;
    double scale_ = 1;
    bool opaque_ = false;
    State state_;
    std::vector<State> stack_;
    std::vector<State> layers_;  // the state at each beginTransparencyLayer()
};

}  // namespace graphics
