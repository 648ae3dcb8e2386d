/*
 * Puts a decorative border around a photo by working directly on pixels where it can and through a
 * drawing context for the rest. framed() takes its measurements from FrameGeometry, gets a canvas
 * (a reused one is first cleared around the photo's area), copies the photo in with place(), and
 * draws the stretched frame last so that it lies on top. placedArea() and place() must agree on
 * the pixels covered, or a reused canvas would keep remains of its earlier picture.
 */
#include "editors/photo/PhotoFrame.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>

#include "platform/graphics/Context.h"
#include "platform/imaging/Parallel.h"

namespace velta {

// For a 1080 x 1350 photo and a 200 x 200 frame picture, side is 216, fit is 1.08, the scaled
// frame is 216 x 216, inset is 106 and border is 53. As border is half the inset, the frame's edge
// lies half outside the photo and half over it.
FrameGeometry FrameGeometry::forPhoto(foundation::Size mainImageSize, foundation::Size framePictureSize) {
    FrameGeometry g;
    const float shorter = static_cast<float>(std::min(mainImageSize.width, mainImageSize.height));
    g.side = std::round(shorter * 0.2f);
    if (framePictureSize.width > 0 && framePictureSize.height > 0) {
        const double fit = std::min(g.side / framePictureSize.width, g.side / framePictureSize.height);
        g.scaledFrame = {framePictureSize.width * fit, framePictureSize.height * fit};
    }
    g.inset = std::min(g.scaledFrame.width, g.scaledFrame.height) * 0.5 - 2;
    g.border = g.inset * 0.5;
    return g;
}

PhotoFrame::Area PhotoFrame::placedArea(int sw, int sh, int tw, int th, double offset) {
    // floor, not truncation, keeps the fraction in [0, 1) for negative offsets as well: -0.25
    // gives whole -1 and fraction 0.75.
    const int whole = static_cast<int>(std::floor(offset));
    // A fractional offset reaches one pixel further (the edge pixels mix with clear).
    const int reach = offset - whole == 0 ? 0 : 1;
    // A source 100 wide covers [53, 153) at offset 53, and [52, 153) at 52.5, where both end
    // pixels are partly covered.
    return {std::max(0, whole), std::max(0, whole), std::min(tw, whole + sw + reach), std::min(th, whole + sh + reach)};
}

void PhotoFrame::clearAround(graphics::Image& target, Area area) {
    const int tw = target.pixelWidth();
    // Cairo needs a flush before its pixels are changed directly and a dirty mark afterwards, or
    // it may work with stale contents.
    cairo_surface_flush(target.surface());
    imaging::parallelRows(target.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = target.row(y);
            // An area without width clears the full row, so the two fills below only run with x0 <
            // x1 and stay inside the row.
            if (y < area.y0 || y >= area.y1 || area.x1 <= area.x0) {
                std::fill_n(row, tw, 0u);
                continue;
            }
            std::fill_n(row, area.x0, 0u);
            std::fill(row + area.x1, row + tw, 0u);
        }
    });
    target.markDirty();
}

void PhotoFrame::place(const graphics::Image& source, graphics::Image& target, double offset) {
    const int sw = source.pixelWidth(), sh = source.pixelHeight();
    const int tw = target.pixelWidth(), th = target.pixelHeight();
    const int whole = static_cast<int>(std::floor(offset));
    const double fraction = offset - whole;
    cairo_surface_flush(target.surface());
    // A whole offset needs no blending, so rows are copied as they are, cut to the part that falls
    // inside the target.
    if (fraction == 0) {
        imaging::parallelRows(sh, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const int ty = y + whole;
                if (ty < 0 || ty >= th) continue;
                const int x0 = std::max(0, -whole), x1 = std::min(sw, tw - whole);
                if (x1 > x0) std::memcpy(target.row(ty) + x0 + whole, source.row(y) + x0, sizeof(uint32_t) * (x1 - x0));
            }
        });
        target.markDirty();
        return;
    }
    // Target pixel t samples the source at t - offset: between source pixels
    // t - whole - 1 (weight fraction) and t - whole (weight 1 - fraction),
    // in both directions; outside the source is transparent.
    const uint32_t far = static_cast<uint32_t>(std::lround(fraction * 256)), near = 256 - far;
    // Blends two channels per multiplication, each in its own 16-bit lane. With weights adding up
    // to 256 a lane reaches at most 255 * 256 + 128 = 65408, so nothing carries into its
    // neighbour; the added 0x80 rounds to nearest.
    auto mix = [](uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
        const uint32_t rb = ((a & 0x00ff00ffu) * wa + (b & 0x00ff00ffu) * wb + 0x00800080u) >> 8 & 0x00ff00ffu;
        const uint32_t ag = ((a >> 8 & 0x00ff00ffu) * wa + (b >> 8 & 0x00ff00ffu) * wb + 0x00800080u) & 0xff00ff00u;
        return rb | ag;
    };
    const uint8_t* sourceData = source.data();
    uint8_t* targetData = target.data();
    const size_t sourceStride = static_cast<size_t>(source.stride()), targetStride = static_cast<size_t>(target.stride());
    const int first = std::max(0, whole), lastX = std::min(tw, whole + sw + 1), lastY = std::min(th, whole + sh + 1);
    imaging::parallelRows(lastY - first, [&](int y0, int y1) {
        auto sourceRow = [&](int y) -> const uint32_t* {
            return y < 0 || y >= sh ? nullptr : reinterpret_cast<const uint32_t*>(sourceData + y * sourceStride);
        };
        for (int ty = first + y0; ty < first + y1; ++ty) {
            const uint32_t* above = sourceRow(ty - whole - 1);
            const uint32_t* below = sourceRow(ty - whole);
            uint32_t* out = reinterpret_cast<uint32_t*>(targetData + ty * targetStride);
            // Samples outside the source read as 0, which is transparent, so the outer pixels fade
            // out instead of repeating the edge.
            auto at = [sw](const uint32_t* row, int x) { return row && x >= 0 && x < sw ? row[x] : 0u; };
            auto edgePixel = [&](int tx) {
                const int sx = tx - whole;
                const uint32_t top = mix(at(above, sx - 1), at(above, sx), far, near);
                const uint32_t bottom = mix(at(below, sx - 1), at(below, sx), far, near);
                out[tx] = mix(top, bottom, far, near);
            };
            // Inside, every sample exists: a loop without bounds checks.
            const int innerFirst = std::max(first, whole + 1), innerLast = std::min(lastX, whole + sw);
            if (!above || !below || innerFirst >= innerLast) {
                for (int tx = first; tx < lastX; ++tx) edgePixel(tx);
                continue;
            }
            for (int tx = first; tx < innerFirst; ++tx) edgePixel(tx);
            for (int tx = innerFirst, sx = innerFirst - whole; tx < innerLast; ++tx, ++sx) {
                const uint32_t top = mix(above[sx - 1], above[sx], far, near);
                const uint32_t bottom = mix(below[sx - 1], below[sx], far, near);
                out[tx] = mix(top, bottom, far, near);
            }
            for (int tx = innerLast; tx < lastX; ++tx) edgePixel(tx);
        }
    });
    target.markDirty();
}

graphics::ImagePtr PhotoFrame::framed(const graphics::Image& picture, const graphics::Image& frame,
                                      foundation::Size mainImageSize, graphics::ImagePtr reuse) {
    const auto g = FrameGeometry::forPhoto(mainImageSize, frame.size());
    // The scaled frame's shorter side must exceed 4 for a positive inset. Written as a negation,
    // the test refuses NaN too.
    if (!(g.inset > 0)) return nullptr;
    const double w = picture.pixelWidth(), h = picture.pixelHeight();
    const foundation::Rect whole{0, 0, w + 2 * g.border, h + 2 * g.border};
    // The pixel size Context::create gives the whole.
    const int pw = static_cast<int>(std::ceil(whole.size.width - 1e-9));
    const int ph = static_cast<int>(std::ceil(whole.size.height - 1e-9));
    std::unique_ptr<graphics::Context> context;
    // A count of 1 means that only this parameter holds the picture, so a caller has to move its
    // own pointer in for reuse to happen.
    if (reuse && reuse.use_count() == 1 && reuse->pixelWidth() == pw && reuse->pixelHeight() == ph &&
        reuse->scale() == 1.0 && !reuse->isAnimated()) {
        // Everything the picture does not cover is cleared, as a new canvas would be.
        clearAround(*reuse, placedArea(picture.pixelWidth(), picture.pixelHeight(), pw, ph, g.border));
        reuse->setOrientation(graphics::Orientation::Up);
        context = std::make_unique<graphics::Context>(std::move(reuse));
    } else {
        context = graphics::Context::create(whole.size, 1.0);
    }
    auto scaling = graphics::Context::create(g.scaledFrame, 1.0);
    if (!context || !scaling) return nullptr;
    place(picture, *context->image(), g.border);

    // Scaling comes first so that the inset, measured on the scaled frame, fits the picture that
    // is stretched below.
    scaling->drawImage(frame, {0, 0, g.scaledFrame.width, g.scaledFrame.height});
    auto scaledFrame = scaling->makeImage();
    if (!scaledFrame) return nullptr;
    // The middle of the stretched frame is its centre band (4 points) drawn
    // over the whole inside; when that band is clear it adds nothing, and
    // only the edges are drawn.
    const int cx0 = static_cast<int>(std::floor(g.inset)), cy0 = cx0;
    const int cx1 = static_cast<int>(std::ceil(g.scaledFrame.width - g.inset));
    const int cy1 = static_cast<int>(std::ceil(g.scaledFrame.height - g.inset));
    bool clearMiddle = true;
    for (int y = std::max(0, cy0); y < std::min(scaledFrame->pixelHeight(), cy1) && clearMiddle; ++y)
        for (int x = std::max(0, cx0); x < std::min(scaledFrame->pixelWidth(), cx1); ++x)
            if (scaledFrame->row(y)[x] >> 24) {
                clearMiddle = false;
                break;
            }
    context->save();
    if (clearMiddle) {
        graphics::Path ring;
        ring.addRect(whole);
        // Under the even-odd rule the inner rectangle becomes a hole. It starts one pixel beyond
        // the inset, so the clip does not cut into the frame's edges.
        ring.addRect({g.inset + 1, g.inset + 1, whole.size.width - 2 * g.inset - 2, whole.size.height - 2 * g.inset - 2});
        context->clip(ring, graphics::FillRule::EvenOdd);
    }
    context->drawStretchableImage(*scaledFrame, whole, {g.inset, g.inset, g.inset, g.inset});
    context->restore();
    // The canvas itself is the result (no copy): nobody else draws into it.
    auto result = context->image();
    // Dropping the context ends its hold on the canvas, which lets a later call find the picture
    // unshared and reuse it. The flush completes pending drawing before pixels are read directly.
    context.reset();
    cairo_surface_flush(result->surface());
    return result;
}

}  // namespace velta
