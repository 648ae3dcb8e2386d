/*
 * Turns PNG bytes into a premultiplied picture and a picture back into straight-alpha PNG bytes,
 * both in memory through libpng. decode has runDecode set up the conversions and read rows
 * straight into a new image, then premultiplies them in place; encode takes an upright picture and
 * has runEncode write it row by row. libpng reports an error by jumping back to the setjmp in
 * runDecode or runEncode, so what those two allocate lives in a state struct of their caller,
 * which frees the libpng structs on success and failure alike.
 */
#include "platform/graphics/PngCodec.h"

#include <cairo.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics/PixelMath.h"

namespace graphics::png {

namespace {

constexpr uint32_t kMaxSide = 32768;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

struct ErrorInfo {
    char message[256] = {};
};

// Must not return to libpng: keeps the text for the result, cut to 255 characters, then jumps to
// the setjmp of the running decode or encode.
void onError(png_structp p, png_const_charp msg) {
    auto* info = static_cast<ErrorInfo*>(png_get_error_ptr(p));
    std::snprintf(info->message, sizeof info->message, "%s", msg);
    png_longjmp(p, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp p, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    // pos never passes size, so this subtraction cannot wrap, while pos + n could overflow.
    if (n > r->size - r->pos) png_error(p, "unexpected end of data");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// Held outside runDecode's frame, so a jump out of libpng skips no destructor and the rows and
// image are still released.
struct DecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorInfo err;
    Reader reader;
    ImagePtr image;
    std::vector<png_bytep> rows;
    int64_t maxPixels = kMaxPicturePixels;
    // Tells a picture over the pixel limit, or one Image::create could not make, from an error
    // inside libpng.
    bool tooLarge = false;
};

bool runDecode(DecodeState& s, double scale) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s.reader, readBytes);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    png_read_info(s.png, s.info);
    png_uint_32 w = png_get_image_width(s.png, s.info), h = png_get_image_height(s.png, s.info);
    if (int64_t(w) * h > s.maxPixels) {
        s.tooLarge = true;
        return false;
    }
    // The steps from here bring each PNG colour type to four 8-bit channels: 16-bit samples are
    // cut to 8, palette and grey become RGB, and tRNS transparency becomes alpha.
    int colorType = png_get_color_type(s.png, s.info);
    png_set_strip_16(s.png);
    png_set_packing(s.png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(s.png, s.info) < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Pixels are 0xAARRGGBB words, which lie in memory as B, G, R, A on a little-endian machine.
    // The 0xff filler makes pictures without alpha opaque.
    png_set_bgr(s.png);
    png_set_filler(s.png, 0xff, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(s.png);
    png_set_filler(s.png, 0xff, PNG_FILLER_BEFORE);
#endif
    // Has to come before the info update, so that png_read_image runs all passes of an interlaced
    // file.
    png_set_interlace_handling(s.png);
    // Applies the conversions to the info, so the row size checked below is that of the output and
    // not of the file.
    png_read_update_info(s.png, s.info);
    s.image = Image::create(static_cast<int>(w), static_cast<int>(h), scale);
    if (!s.image || png_get_rowbytes(s.png, s.info) != static_cast<size_t>(w) * 4) {
        s.tooLarge = !s.image;
        return false;
    }
    cairo_surface_flush(s.image->surface());
    s.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) s.rows[y] = reinterpret_cast<png_bytep>(s.image->row(static_cast<int>(y)));
    png_read_image(s.png, s.rows.data());
    png_read_end(s.png, nullptr);
    return true;
}

void premultiplyInPlace(Image& image) {
    for (int y = 0; y < image.pixelHeight(); ++y) {
        uint32_t* row = image.row(y);
        for (int x = 0; x < image.pixelWidth(); ++x) {
            uint32_t px = row[x], a = px >> 24;
            // Opaque pixels would come out unchanged and are skipped. Red 200 at alpha 128 becomes
            // 100, so 0x80c80000 turns into 0x80640000.
            if (a != 255) row[x] = pixel::premultiply((px >> 16) & 0xff, (px >> 8) & 0xff, px & 0xff, a);
        }
    }
    image.markDirty();
}

void writeBytes(png_structp p, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}

void flushNothing(png_structp) {}

struct EncodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorInfo err;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> row;
};

bool runEncode(EncodeState& s, const Image& image) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const int w = image.pixelWidth(), h = image.pixelHeight();
    png_set_write_fn(s.png, &s.bytes, writeBytes, flushNothing);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    s.row.resize(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = image.row(y);
        uint8_t* out = s.row.data();
        // Bytes go out as R, G, B, A on any byte order. Division rounds, so a round trip may be
        // off by one: red 100 at alpha 128 gives (25500 + 64) / 128 = 199, not 200.
        for (int x = 0; x < w; ++x, out += 4) pixel::unpremultiply(src[x], out[0], out[1], out[2], out[3]);
        png_write_row(s.png, s.row.data());
    }
    png_write_end(s.png, nullptr);
    return true;
}

}  // namespace

ImageResult decode(const uint8_t* data, size_t size, double scale, int64_t maxPixels) {
    DecodeState s;
    s.reader = {data, size};
    s.maxPixels = maxPixels;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.err, onError, onWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) {
        png_destroy_read_struct(&s.png, &s.info, nullptr);
        return {nullptr, "PNG decoding failed: out of memory"};
    }
    bool ok = runDecode(s, scale);
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    if (!ok) {
        if (s.tooLarge) return {nullptr, "PNG picture too large"};
        // The message is empty when runDecode gave up by itself over an unexpected row size.
        return {nullptr, std::string("PNG decoding failed: ") + (s.err.message[0] ? s.err.message : "unknown error")};
    }
    premultiplyInPlace(*s.image);
    return {std::move(s.image), {}};
}

EncodeResult encode(const Image& source) {
    // The PNG is written without an orientation, so the pixels themselves have to be upright
    // first.
    ImagePtr upright = source.normalizedOrientation();
    if (!upright) return {{}, "PNG encoding failed: out of memory"};
    cairo_surface_flush(upright->surface());
    EncodeState s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.err, onError, onWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    bool ok = s.png && s.info && runEncode(s, *upright);
    png_destroy_write_struct(&s.png, &s.info);
    if (!ok) return {{}, std::string("PNG encoding failed: ") + (s.err.message[0] ? s.err.message : "out of memory")};
    return {std::move(s.bytes), {}};
}

}  // namespace graphics::png
