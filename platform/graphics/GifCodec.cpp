#include "platform/graphics/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/PixelMath.h"

namespace graphics::gif {

namespace {

// Every composed frame is kept, so the whole animation is capped.
constexpr int64_t kMaxTotalPixels = int64_t(1) << 27;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    size_t take = std::min(static_cast<size_t>(std::max(n, 0)), r->size - r->pos);
    std::memcpy(out, r->data + r->pos, take);
    r->pos += take;
    return static_cast<int>(take);
}

struct GifCloser {
    void operator()(GifFileType* g) const {
        int err = 0;
        DGifCloseFile(g, &err);
    }
};

std::string failure(int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF decoding failed: ") + (text ? text : "unknown error");
}

// One frame's drawing onto the logical screen (a straight canvas of
// premultiplied words, width x height).
struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct FrameRect {
    int x0, y0, x1, y1;  // clipped to the canvas, half-open
};

FrameRect clippedRect(const GifImageDesc& d, const Canvas& c) {
    FrameRect r{std::max(0, d.Left), std::max(0, d.Top), std::min(c.width, d.Left + d.Width),
                std::min(c.height, d.Top + d.Height)};
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}

void drawFrame(Canvas& canvas, const SavedImage& frame, const ColorMapObject* map, int transparent) {
    const GifImageDesc& d = frame.ImageDesc;
    FrameRect r = clippedRect(d, canvas);
    for (int y = r.y0; y < r.y1; ++y) {
        const GifByteType* src = frame.RasterBits + static_cast<size_t>(y - d.Top) * d.Width;
        for (int x = r.x0; x < r.x1; ++x) {
            int index = src[x - d.Left];
            if (index == transparent) continue;
            if (index >= map->ColorCount) continue;  // out of the palette: leave the pixel
            const GifColorType& c = map->Colors[index];
            canvas.at(x, y) = pixel::premultiply(c.Red, c.Green, c.Blue, 255);
        }
    }
}

void clearRect(Canvas& canvas, const GifImageDesc& d) {
    FrameRect r = clippedRect(d, canvas);
    for (int y = r.y0; y < r.y1; ++y) std::fill(&canvas.at(r.x0, y), &canvas.at(r.x0, y) + (r.x1 - r.x0), 0u);
}

ImagePtr toImage(const Canvas& canvas, double scale) {
    ImagePtr img = Image::create(canvas.width, canvas.height, scale);
    if (!img) return nullptr;
    for (int y = 0; y < canvas.height; ++y)
        std::memcpy(img->row(y), &canvas.pixels[static_cast<size_t>(y) * canvas.width], static_cast<size_t>(canvas.width) * 4);
    img->markDirty();
    return img;
}

}  // namespace

ImageResult decode(const uint8_t* data, size_t size, double scale) {
    Reader reader{data, size};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &err));
    if (!gif) return {nullptr, failure(err)};
    if (DGifSlurp(gif.get()) != GIF_OK) return {nullptr, failure(gif->Error)};
    if (gif->ImageCount < 1) return {nullptr, "GIF decoding failed: no frames"};

    Canvas canvas{gif->SWidth, gif->SHeight, {}};
    if (canvas.width <= 0 || canvas.height <= 0) {
        canvas.width = gif->SavedImages[0].ImageDesc.Width;
        canvas.height = gif->SavedImages[0].ImageDesc.Height;
    }
    int64_t area = int64_t(canvas.width) * canvas.height;
    if (canvas.width <= 0 || canvas.height <= 0 || area * gif->ImageCount > kMaxTotalPixels)
        return {nullptr, "GIF picture too large"};
    canvas.pixels.assign(static_cast<size_t>(area), 0u);

    std::vector<ImagePtr> frames;
    std::vector<double> delays;
    std::vector<uint32_t> previous;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), i, &gcb);
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        if (!map || !frame.RasterBits) return {nullptr, "GIF decoding failed: frame without colours"};
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas.pixels;
        drawFrame(canvas, frame, map, gcb.TransparentColor);
        ImagePtr img = toImage(canvas, scale);
        if (!img) return {nullptr, "GIF picture too large"};
        frames.push_back(std::move(img));
        double delay = gcb.DelayTime / 100.0;
        delays.push_back(delay <= kTinyDelay ? kDefaultDelay : delay);
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) clearRect(canvas, frame.ImageDesc);
        else if (gcb.DisposalMode == DISPOSE_PREVIOUS) canvas.pixels = previous;
    }
    if (frames.size() == 1) return {std::move(frames.front()), {}};
    ImagePtr animated = Image::animated(std::move(frames), std::move(delays));
    if (!animated) return {nullptr, "GIF picture too large"};
    return {std::move(animated), {}};
}

}  // namespace graphics::gif
