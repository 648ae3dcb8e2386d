// GIF writing through giflib: one global colour table for every frame
// (GifPalette), pixels below half alpha written as the transparent index,
// each frame cleared to transparent after its delay so the next one shows
// over nothing, and a looping animation when there are several frames.

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/GifCodec.h"
#include "platform/graphics/GifPalette.h"
#include "platform/graphics/PixelMath.h"

namespace graphics::gif {

namespace {

// GIF stores screen and frame sizes in 16-bit fields, so no side can be longer than this.
constexpr int kMaxSide = 65535;
// Alpha 127 becomes transparent, 128 opaque. encode's counting pass and putFrame must test against
// the same value, or a pixel could be written as transparent when no index was set aside for it.
constexpr uint32_t kOpaqueFrom = 128;

struct Frame {
    ImagePtr image;  // orientation Up
    int delay;       // hundredths of a second
};

// giflib's output callback. UserData is the vector handed to EGifOpen, and returning n reports the
// whole block as written.
int writeBytes(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// Undoes the premultiplication and drops alpha, so a half-transparent pure red pixel counts as the
// same colour as an opaque one. Both passes over the pixels go through here, so the colours looked
// up are the colours counted.
uint32_t rgbOf(uint32_t px) {
    uint8_t r, g, b, a;
    pixel::unpremultiply(px, r, g, b, a);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Hundredths of a second, at least 2 (browsers and our decoder take
// anything shorter as a default pause).
int hundredths(double seconds) {
    // Written as !(seconds > 0) so that NaN is caught along with zero and negative delays; these
    // and infinity become 0.1 s.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 10;
    // 0.125 s gives 12.5, rounded to 13; 0.004 s rounds to 0 and is raised to 2. The upper bound
    // is the largest value of GIF's 16-bit delay field.
    return static_cast<int>(std::clamp(std::lround(seconds * 100), 2L, 65535L));
}

// Takes the pictures to write, each turned upright. An entry's image is null when
// normalizedOrientation fails, so the caller has to check. Frames beyond the end of the delays get
// kDefaultDelay, and a still picture is a single entry with delay 0.
std::vector<Frame> framesOf(const Image& image) {
    std::vector<Frame> frames;
    if (image.isAnimated()) {
        for (size_t i = 0; i < image.frames().size(); ++i)
            frames.push_back({image.frames()[i]->normalizedOrientation(),
                              hundredths(i < image.delays().size() ? image.delays()[i] : kDefaultDelay)});
    } else {
        frames.push_back({image.normalizedOrientation(), 0});
    }
    return frames;
}

// Owns the giflib handle and the bytes it produces. The destructor body runs before the members
// are destroyed, so `bytes` still exists when closing the file there writes its last output.
struct GifWriter {
    std::vector<uint8_t> bytes;
    GifFileType* gif = nullptr;
    std::string error;

    ~GifWriter() {
        if (gif) {
            int err = 0;
            EGifCloseFile(gif, &err);
        }
    }
    // Passes a giflib status through as a bool and keeps the message of a failure, which is read
    // from the handle and so needs it still open.
    bool check(int status) {
        if (status == GIF_OK) return true;
        const char* text = GifErrorString(gif ? gif->Error : 0);
        error = std::string("GIF encoding failed: ") + (text ? text : "unknown error");
        return false;
    }
    // Closing writes the GIF trailer, so `bytes` is complete only after this succeeds. The handle
    // is cleared whatever the status, which keeps the destructor from closing it twice; the error
    // therefore comes from `err`, not from the handle.
    bool close() {
        int err = 0;
        int status = EGifCloseFile(gif, &err);
        gif = nullptr;
        if (status == GIF_OK) return true;
        const char* text = GifErrorString(err);
        error = std::string("GIF encoding failed: ") + (text ? text : "unknown error");
        return false;
    }
};

// Must be called after the screen descriptor and before the first frame. The chain stops at the
// first failing call, so the error kept is that call's.
bool putLoopForever(GifWriter& w) {
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};  // sub-block 1, repeat count 0: forever
    return w.check(EGifPutExtensionLeader(w.gif, APPLICATION_EXT_FUNC_CODE)) &&
           w.check(EGifPutExtensionBlock(w.gif, sizeof netscape, netscape)) &&
           w.check(EGifPutExtensionBlock(w.gif, sizeof loop, loop)) && w.check(EGifPutExtensionTrailer(w.gif));
}

// Writes one frame: its control extension, its image descriptor, then its rows of table indexes.
bool putFrame(GifWriter& w, const Frame& f, GifPalette& palette, int transparent, bool animated) {
    GraphicsControlBlock gcb{animated ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED, false, f.delay, transparent};
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&gcb, extension);
    const Image& img = *f.image;
    // The control extension applies to the image that follows it, so it has to come before the
    // descriptor. The null map makes the frame use the global table.
    if (!w.check(EGifPutExtension(w.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension)) ||
        !w.check(EGifPutImageDesc(w.gif, 0, 0, img.pixelWidth(), img.pixelHeight(), false, nullptr)))
        return false;
    std::vector<GifPixelType> line(static_cast<size_t>(img.pixelWidth()));
    for (int y = 0; y < img.pixelHeight(); ++y) {
        const uint32_t* row = img.row(y);
        // `transparent` is NO_TRANSPARENT_COLOR when encode met no pixel below the threshold, and
        // then this branch is not taken for any pixel.
        for (int x = 0; x < img.pixelWidth(); ++x)
            line[x] = pixel::alphaOf(row[x]) < kOpaqueFrom ? static_cast<GifPixelType>(transparent)
                                                           : palette.indexOf(rgbOf(row[x]));
        if (!w.check(EGifPutLine(w.gif, line.data(), img.pixelWidth()))) return false;
    }
    return true;
}

}  // namespace

// Goes over the pixels twice: first to count colours and find the largest width and height, then,
// once the shared table is fixed, to write indexes. The table must precede the frames in the file,
// so the passes cannot be merged.
EncodeResult encode(const Image& image) {
    std::vector<Frame> frames = framesOf(image);
    int width = 0, height = 0;
    bool anyTransparent = false;
    std::unordered_map<uint32_t, uint64_t> counts;
    for (const Frame& f : frames) {
        if (!f.image) return {{}, "GIF encoding failed: a frame could not be prepared"};
        width = std::max(width, f.image->pixelWidth());
        height = std::max(height, f.image->pixelHeight());
        for (int y = 0; y < f.image->pixelHeight(); ++y) {
            const uint32_t* row = f.image->row(y);
            for (int x = 0; x < f.image->pixelWidth(); ++x) {
                // Transparent pixels are left out of the counts, so their hidden colours take no
                // place in the table.
                if (pixel::alphaOf(row[x]) < kOpaqueFrom) anyTransparent = true;
                else ++counts[rgbOf(row[x])];
            }
        }
    }
    // The screen is as large as the largest frame, so this check covers each frame's own size too.
    if (width > kMaxSide || height > kMaxSide) return {{}, "GIF encoding failed: picture too large"};

    GifPalette palette(counts);
    std::vector<GifColorType> table;
    for (const auto& c : palette.colors()) table.push_back({c.r, c.g, c.b});
    int transparent = NO_TRANSPARENT_COLOR;
    if (anyTransparent) {
        // The transparent entry follows the palette: with 3 colours it is index 3 in a table of 4.
        // A full palette of 255 puts it at 255, the last index a byte can hold.
        transparent = static_cast<int>(table.size());
        table.push_back({0, 0, 0});
    }
    // giflib wants a power-of-two table of at least two entries.
    size_t tableSize = 2;
    while (tableSize < table.size()) tableSize *= 2;
    // The black padding only fills the table up; no pixel is given an index in it.
    table.resize(tableSize, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(tableSize), table.data());
    if (!map) return {{}, "GIF encoding failed: out of memory"};

    GifWriter w;
    int err = 0;
    w.gif = EGifOpen(&w.bytes, writeBytes, &err);
    if (!w.gif) {
        GifFreeMapObject(map);
        const char* text = GifErrorString(err);
        return {{}, std::string("GIF encoding failed: ") + (text ? text : "unknown error")};
    }
    // Selects GIF89a, which the extensions need. It has to be set before the screen descriptor, as
    // that call writes the version stamp.
    EGifSetGifVersion(w.gif, true);
    bool ok = w.check(EGifPutScreenDesc(w.gif, width, height, 8, 0, map));
    // giflib keeps its own copy of the map, so ours is freed whether or not the call succeeded.
    GifFreeMapObject(map);
    const bool animated = frames.size() > 1;
    if (ok && animated) ok = putLoopForever(w);
    for (size_t i = 0; ok && i < frames.size(); ++i) ok = putFrame(w, frames[i], palette, transparent, animated);
    if (!ok) return {{}, w.error};
    // Close before moving the bytes out: the trailer is appended here, and closing later would
    // write it into the moved-from vector.
    if (!w.close()) return {{}, w.error};
    return {std::move(w.bytes), {}};
}

}  // namespace graphics::gif
