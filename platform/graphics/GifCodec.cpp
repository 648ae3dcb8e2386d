#include "platform/graphics/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/PixelMath.h"

namespace graphics::gif {

namespace {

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

// The logical screen as kept: every step-th pixel of every step-th row,
// premultiplied words, width x height of them.
struct Canvas {
    int screenWidth = 0, screenHeight = 0;
    int step = 1;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    int64_t area() const { return int64_t(width) * height; }
};

int keptCount(int screenPixels, int step) { return (screenPixels + step - 1) / step; }

Canvas makeCanvas(int screenWidth, int screenHeight, const DecodeLimit* shown) {
    Canvas c;
    c.screenWidth = screenWidth;
    c.screenHeight = screenHeight;
    c.step = decodeStep(screenWidth, screenHeight, shown);
    c.width = keptCount(screenWidth, c.step);
    c.height = keptCount(screenHeight, c.step);
    return c;
}

// A frame's kept pixels, in canvas coordinates (half-open): those whose
// screen position lies inside both the frame and the screen.
struct FrameRect {
    int x0, y0, x1, y1;
};

FrameRect keptRect(const GifImageDesc& d, const Canvas& c) {
    auto kept = [&c](int screen, int limit) { return keptCount(std::clamp(screen, 0, limit), c.step); };
    FrameRect r{kept(d.Left, c.screenWidth), kept(d.Top, c.screenHeight),
                kept(d.Left + d.Width, c.screenWidth), kept(d.Top + d.Height, c.screenHeight)};
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}

void clearRect(Canvas& canvas, const GifImageDesc& d) {
    FrameRect r = keptRect(d, canvas);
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

namespace {

// Reads one frame's rows (in interlaced order where the frame says so) and
// draws the kept pixels of each onto the canvas as it arrives, so no frame
// raster is kept.
bool drawFrameRows(GifFileType* gif, Canvas& canvas, const ColorMapObject* map, int transparent) {
    const GifImageDesc& d = gif->Image;
    FrameRect r = keptRect(d, canvas);
    const int step = canvas.step;
    std::vector<GifPixelType> row(static_cast<size_t>(d.Width));
    auto readRow = [&](int y) {
        if (DGifGetLine(gif, row.data(), d.Width) != GIF_OK) return false;
        int screenY = d.Top + y;
        if (screenY % step != 0 || screenY / step < r.y0 || screenY / step >= r.y1) return true;
        for (int x = r.x0; x < r.x1; ++x) {
            int index = row[static_cast<size_t>(x * step - d.Left)];
            if (index == transparent || index >= map->ColorCount) continue;  // see-through, or out of the palette
            const GifColorType& c = map->Colors[index];
            canvas.at(x, screenY / step) = pixel::premultiply(c.Red, c.Green, c.Blue, 255);
        }
        return true;
    };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (!readRow(y)) return false;
        return true;
    }
    static constexpr int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kFirst[pass]; y < d.Height; y += kStep[pass])
            if (!readRow(y)) return false;
    return true;
}

// Reads an extension; a graphics control block becomes `gcb`.
bool readExtension(GifFileType* gif, GraphicsControlBlock& gcb) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &gcb);
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

// giflib keeps a copy of every frame descriptor it reads, growing one array
// frame by frame; frames are drawn as they arrive here, so the copies go at
// once (and the array never grows past one).
void forgetSavedFrames(GifFileType* gif) {
    GifFreeSavedImages(gif);
    gif->ImageCount = 0;
}

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
const char* const kTooLarge = "GIF picture too large";

}  // namespace

int decodeStep(int screenWidth, int screenHeight, const DecodeLimit* shown) {
    if (!shown) return 1;
    double fraction = shown->minimumFraction(screenWidth, screenHeight);
    if (!(fraction > 0) || fraction >= 1) return 1;
    double step = std::floor(std::min(1 / fraction, 65536.0) + 1e-9);
    return std::max(1, static_cast<int>(step));
}

// Frames are read one record at a time and every size is checked before
// anything is made for it: a hostile file (a vast logical screen, a vast
// frame, endless frames) is refused without decoding the rest.
ImageResult decode(const uint8_t* data, size_t size, double scale, const Limits& limits, const DecodeLimit* shown) {
    Reader reader{data, size};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &err));
    if (!gif) return {nullptr, failure(err)};

    Canvas canvas = makeCanvas(std::max(gif->SWidth, 0), std::max(gif->SHeight, 0), shown);
    if (canvas.area() > limits.pixels) return {nullptr, kTooLarge};

    std::vector<ImagePtr> frames;
    std::vector<double> delays;
    std::vector<uint32_t> previous;
    int64_t read = 0;
    GraphicsControlBlock gcb = kNoControl;
    for (GifRecordType type = UNDEFINED_RECORD_TYPE; type != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return {nullptr, failure(gif->Error)};
        if (type == EXTENSION_RECORD_TYPE && !readExtension(gif.get(), gcb)) return {nullptr, failure(gif->Error)};
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif.get()) != GIF_OK) return {nullptr, failure(gif->Error)};
        forgetSavedFrames(gif.get());
        const GifImageDesc& d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0) return {nullptr, "GIF decoding failed: empty frame"};
        read += int64_t(d.Width) * d.Height;
        if (read > limits.readPixels) return {nullptr, kTooLarge};
        if (frames.size() >= limits.frames) return {nullptr, kTooLarge};
        if (canvas.pixels.empty()) {  // the first frame; without a logical screen, it sets the size
            if (canvas.area() <= 0) canvas = makeCanvas(d.Width, d.Height, shown);
            if (canvas.area() > limits.pixels) return {nullptr, kTooLarge};
            canvas.pixels.assign(static_cast<size_t>(canvas.area()), 0u);
        }
        if (canvas.area() * int64_t(frames.size() + 1) > limits.pixels) return {nullptr, kTooLarge};
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return {nullptr, "GIF decoding failed: frame without colours"};

        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas.pixels;
        if (!drawFrameRows(gif.get(), canvas, map, gcb.TransparentColor)) return {nullptr, failure(gif->Error)};
        ImagePtr img = toImage(canvas, scale);
        if (!img) return {nullptr, kTooLarge};
        frames.push_back(std::move(img));
        double delay = gcb.DelayTime / 100.0;
        delays.push_back(delay <= kTinyDelay ? kDefaultDelay : delay);
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) clearRect(canvas, d);
        else if (gcb.DisposalMode == DISPOSE_PREVIOUS) canvas.pixels = previous;
        gcb = kNoControl;
    }
    if (frames.empty()) return {nullptr, "GIF decoding failed: no frames"};
    if (frames.size() == 1) return {std::move(frames.front()), {}};
    ImagePtr animated = Image::animated(std::move(frames), std::move(delays));
    if (!animated) return {nullptr, kTooLarge};
    return {std::move(animated), {}};
}

}  // namespace graphics::gif
