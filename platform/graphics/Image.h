#pragma once
// A picture: premultiplied RGBA pixels shared with Cairo without copies.
//
// Pixel format: Cairo's ARGB32, one native-endian 32-bit word per pixel,
// 0xAARRGGBB with R, G, B premultiplied by A (little-endian bytes: B G R A).
// Rows are stride() bytes apart (stride >= 4 * pixelWidth).
//
// The point size is the pixel size divided by scale, with width and height
// swapped for the EXIF orientations that turn the picture a quarter
// (5 to 8); the pixels themselves are stored unrotated until
// normalizedOrientation() is asked for.
//
// An animated picture keeps its frames (each an Image) and their delays in
// seconds; the picture itself shows the first frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

// EXIF orientation values.
enum class Orientation : int {
    Up = 1, UpMirrored = 2, Down = 3, DownMirrored = 4,
    LeftMirrored = 5, Right = 6, RightMirrored = 7, Left = 8,
};

class Image;
using ImagePtr = std::shared_ptr<Image>;

class Image : public std::enable_shared_from_this<Image> {
public:
    // A transparent picture of the given pixel size (nullptr when the size is
    // not positive or too large to allocate).
    static ImagePtr create(int pixelWidth, int pixelHeight, double scale = 1.0);
    // The same with pixels left as they come (stale levels of an earlier
    // picture): for writers that set every pixel before it is read.
    static ImagePtr createForOverwrite(int pixelWidth, int pixelHeight, double scale = 1.0);
    // The empty picture: no pixels (0 x 0); drawing it draws nothing.
    static ImagePtr empty();
    // A picture filled with one colour.
    static ImagePtr filled(int pixelWidth, int pixelHeight, Color color, double scale = 1.0);
    // An animated picture from its frames and per-frame delays (seconds).
    static ImagePtr animated(std::vector<ImagePtr> frames, std::vector<double> delays);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    int stride() const { return stride_; }
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s > 0 ? s : 1.0; }
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o) { orientation_ = o; }
    foundation::Size size() const;  // points, orientation applied
    // The pixel size with the orientation applied.
    int orientedPixelWidth() const;
    int orientedPixelHeight() const;
    // The map from stored pixel coordinates to displayed ones for a picture
    // of the given stored pixel size.
    static foundation::AffineTransform orientationTransform(Orientation o, int pixelWidth, int pixelHeight);
    // The picture with its orientation applied to the pixels (Up). This
    // picture itself when it is already Up.
    ImagePtr normalizedOrientation() const;

    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(data() + static_cast<size_t>(y) * stride_); }
    const uint32_t* row(int y) const { return reinterpret_cast<const uint32_t*>(data() + static_cast<size_t>(y) * stride_); }
    uint8_t* data();
    const uint8_t* data() const;
    // Call after writing pixels directly, before Cairo draws from them again
    // (it also drops what was kept about the old pixels, such as reduced
    // copies: see ReducedPicture.h).
    void markDirty();

    // The straight colour at a pixel (clear outside the picture).
    Color colorAt(int x, int y) const;
    // A deep copy of the pixels (same scale and orientation, no frames).
    ImagePtr copy() const;

    // A template picture is drawn by views and buttons as its alpha filled
    // with their tint colour. The marked picture shares these pixels (and
    // frames); this picture itself keeps its own mark.
    bool isTemplate() const { return template_; }
    ImagePtr withTemplateRendering(bool on = true) const;

    // Animation.
    bool isAnimated() const { return frames_.size() > 1; }
    const std::vector<ImagePtr>& frames() const { return frames_; }
    const std::vector<double>& delays() const { return delays_; }
    double duration() const;

    // The Cairo surface over these pixels (owned by the picture).
    cairo_surface_t* surface() const { return surface_; }

private:
    static ImagePtr made(int pixelWidth, int pixelHeight, double scale, bool cleared);
    Image() = default;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0;
    double scale_ = 1.0;
    Orientation orientation_ = Orientation::Up;
    bool template_ = false;
    std::vector<ImagePtr> frames_;
    std::vector<double> delays_;
};

}  // namespace graphics
