/*
 * Converts between JPEG data and 32-bit pixels through libjpeg, and carries the orientation across
 * in an EXIF segment. decode() and encode() own a state struct and hand it to runDecode() or
 * runEncode(), which make the libjpeg calls in the order the library demands. An error inside
 * libjpeg jumps back to the setjmp there and comes out as false; the outer function then destroys
 * the libjpeg object and builds the result or the message.
 */
#include "platform/graphics/JpegCodec.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/graphics/PixelMath.h"

namespace graphics::jpeg {

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// A pixel is one 32-bit word with alpha in the top byte, so 0xAARRGGBB lies in memory as BB GG RR
// AA on a little-endian machine. libjpeg can then read and write picture rows without a conversion
// pass.
constexpr J_COLOR_SPACE kPixelSpace = JCS_EXT_BGRA;
constexpr J_COLOR_SPACE kPixelSpaceNoAlpha = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kPixelSpace = JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kPixelSpaceNoAlpha = JCS_EXT_XRGB;
#endif

// libjpeg reports errors through error_exit, which must not return: it jumps
// back to the setjmp in the caller with the message kept here.
struct ErrorManager {
    // Must stay the first member: libjpeg holds a pointer to `pub`, and onError casts it back to
    // the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A truncated file is a failure, not a picture padded with grey.
void onMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings. Others than the early end of data are ignored, so slightly
    // damaged files still decode.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) onError(cinfo);
}

struct DecodeState {
    // Zeroed so that jpeg_destroy_decompress finds nothing to release if creation itself failed.
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    ImagePtr image;
    std::vector<uint8_t> cmykRow;
    bool tooLarge = false;
};

// `inverted` means the samples already hold 255 minus the ink, so each is the light left over and
// colour times black gives RGB. Plain ink of 0, 255, 255, 0 is first turned into 255, 0, 0, 255
// and comes out as opaque red.
void convertCmykRow(const uint8_t* in, uint32_t* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, in += 4) {
        uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
        out[x] = pixel::premultiply(pixel::mul255(c, k), pixel::mul255(m, k), pixel::mul255(y, k), 255);
    }
}

// Fills state.image; false on any libjpeg error. Keeps every C++ object in
// `state` so that a longjmp skips no destructor.
bool runDecode(DecodeState& s, const uint8_t* data, size_t size, double scale, const DecodeLimit* limit) {
    // jpeg_std_error fills in every handler, so the replacements have to come after it.
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = onError;
    s.err.pub.emit_message = onMessage;
    // Must come before the first libjpeg call that can fail, since onError jumps to what is stored
    // here.
    if (setjmp(s.err.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    // Asked for before the header is read, or libjpeg would skip the APP1 segments that hold EXIF
    // data.
    jpeg_save_markers(&s.cinfo, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&s.cinfo, TRUE);
    // The header's size is checked before any reduced size is worked out: a
    // few bytes may claim 65500 x 65500, which even at an eighth costs
    // seconds of decoding for a picture that is not there.
    if (int64_t(s.cinfo.image_width) * s.cinfo.image_height > kMaxPicturePixels) {
        s.tooLarge = true;
        return false;
    }
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so these files take the detour
    // through convertCmykRow.
    bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : kPixelSpace;
    if (limit) {
        double fraction = limit->minimumFraction(s.cinfo.image_width, s.cinfo.image_height);
        // Rounds up to the next eighth so the result still reaches the limit: 0.25 gives 2/8, and
        // 0.3 is 2.4 eighths and gives 3/8. The 1e-9 keeps rounding noise on an exact eighth from
        // choosing the next size up.
        s.cinfo.scale_num = static_cast<unsigned>(std::clamp(std::ceil(fraction * 8 - 1e-9), 1.0, 8.0));
        s.cinfo.scale_denom = 8;
    }
    // Works out the reduced size without starting to decode, so the caller's own pixel cap is
    // tested before the picture is allocated.
    jpeg_calc_output_dimensions(&s.cinfo);
    if (int64_t(s.cinfo.output_width) * s.cinfo.output_height > (limit ? limit->maxPixels : kMaxPicturePixels)) {
        s.tooLarge = true;
        return false;
    }
    jpeg_start_decompress(&s.cinfo);
    s.image = Image::create(static_cast<int>(s.cinfo.output_width), static_cast<int>(s.cinfo.output_height), scale);
    if (!s.image) {
        s.tooLarge = true;
        return false;
    }
    const int width = s.image->pixelWidth();
    if (cmyk) s.cmykRow.resize(static_cast<size_t>(width) * 4);
    cairo_surface_flush(s.image->surface());
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        int y = static_cast<int>(s.cinfo.output_scanline);
        // Except for CMYK, libjpeg writes straight into the picture's row.
        JSAMPROW row = cmyk ? s.cmykRow.data() : reinterpret_cast<JSAMPROW>(s.image->row(y));
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) return false;
        if (cmyk) convertCmykRow(s.cmykRow.data(), s.image->row(y), width, s.cinfo.saw_Adobe_marker);
    }
    // Read before jpeg_finish_decompress, which releases the saved markers. APP1 also carries
    // other data, for which orientationFromExif returns Up, so the search goes on until a segment
    // gives another orientation.
    for (jpeg_saved_marker_ptr m = s.cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            Orientation o = orientationFromExif(m->data, m->data_length);
            if (o != Orientation::Up) {
                s.image->setOrientation(o);
                break;
            }
        }
    }
    jpeg_finish_decompress(&s.cinfo);
    s.image->markDirty();
    return true;
}

struct EncodeState {
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    // jpeg_mem_dest allocates this with malloc when it starts out null, so it is released with
    // free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> exif;
};

bool runEncode(EncodeState& s, const Image& image, int quality) {
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = onError;
    if (setjmp(s.err.jump)) return false;
    jpeg_create_compress(&s.cinfo);
    jpeg_mem_dest(&s.cinfo, &s.buffer, &s.size);
    s.cinfo.image_width = static_cast<JDIMENSION>(image.pixelWidth());
    s.cinfo.image_height = static_cast<JDIMENSION>(image.pixelHeight());
    s.cinfo.input_components = 4;
    s.cinfo.in_color_space = kPixelSpaceNoAlpha;
    // The defaults depend on in_color_space, which must be set by now, and they reset the quality,
    // which must therefore follow.
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, quality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first row.
    if (!s.exif.empty())
        jpeg_write_marker(&s.cinfo, JPEG_APP0 + 1, s.exif.data(), static_cast<unsigned>(s.exif.size()));
    while (s.cinfo.next_scanline < s.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const uint8_t*>(image.row(static_cast<int>(s.cinfo.next_scanline))));
        jpeg_write_scanlines(&s.cinfo, &row, 1);
    }
    // Writes out what is still buffered and sets s.buffer and s.size to the finished data.
    jpeg_finish_compress(&s.cinfo);
    return true;
}

// A minimal big-endian EXIF payload holding only the orientation.
std::vector<uint8_t> exifWithOrientation(Orientation o) {
    const uint8_t v = static_cast<uint8_t>(o);
    return {'E', 'x', 'i', 'f', 0, 0,
            'M', 'M', 0, 42, 0, 0, 0, 8,  // TIFF header, IFD0 at 8
            0, 1,                          // one entry
            0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, v, 0, 0,
            0, 0, 0, 0};                   // no next IFD
}

}  // namespace

Orientation orientationFromExif(const uint8_t* p, size_t n) {
    // 14 bytes are the 6-byte "Exif" prefix and the 8-byte TIFF header, so the fixed reads up to
    // the directory offset stay inside.
    if (n < 14 || std::memcmp(p, "Exif\0\0", 6) != 0) return Orientation::Up;
    const uint8_t* t = p + 6;
    size_t len = n - 6;
    bool little;
    if (t[0] == 'I' && t[1] == 'I') little = true;
    else if (t[0] == 'M' && t[1] == 'M') little = false;
    else return Orientation::Up;
    // Neither reader checks bounds; each offset has to be tested against `len` first. Offsets
    // count from the TIFF header, not from `p`.
    auto u16 = [&](size_t off) -> uint32_t {
        return little ? t[off] | (t[off + 1] << 8) : (t[off] << 8) | t[off + 1];
    };
    auto u32 = [&](size_t off) -> uint32_t {
        return little ? u16(off) | (u16(off + 2) << 16) : (u16(off) << 16) | u16(off + 2);
    };
    if (u16(2) != 42) return Orientation::Up;
    size_t ifd = u32(4);
    // Compared by subtraction because ifd comes from the file and ifd + 2 could wrap where size_t
    // has 32 bits.
    if (ifd > len || len - ifd < 2) return Orientation::Up;
    size_t count = u16(ifd);
    for (size_t i = 0; i < count; ++i) {
        // Entries are 12 bytes long and follow the 2-byte count: with the directory at 8, the
        // second starts at 22. A count larger than the data ends at the check below.
        size_t e = ifd + 2 + i * 12;
        if (e > len || len - e < 12) break;
        if (u16(e) != 0x0112) continue;
        uint32_t type = u16(e + 2);
        // A SHORT (type 3) fills the first two bytes of the value field in either byte order, a
        // LONG (type 4) all four. Other types give 0, which ends as Up.
        uint32_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        if (value >= 1 && value <= 8) return static_cast<Orientation>(value);
        break;
    }
    return Orientation::Up;
}

ImageResult decode(const uint8_t* data, size_t size, double scale, const DecodeLimit* limit) {
    DecodeState s;
    bool ok = runDecode(s, data, size, scale, limit);
    jpeg_destroy_decompress(&s.cinfo);
    if (ok) return {std::move(s.image), {}};
    if (s.tooLarge) return {nullptr, "JPEG picture too large"};
    return {nullptr, std::string("JPEG decoding failed: ") + (s.err.message[0] ? s.err.message : "unknown error")};
}

EncodeResult encode(const Image& image, double quality) {
    EncodeState s;
    if (image.orientation() != Orientation::Up) s.exif = exifWithOrientation(image.orientation());
    double q = std::isnan(quality) ? 0 : std::clamp(quality, 0.0, 1.0);
    // Maps 0.85 to 85; quality 0 or NaN becomes 1, the lowest libjpeg setting.
    int libQuality = std::clamp(static_cast<int>(std::lround(q * 100)), 1, 100);
    cairo_surface_flush(image.surface());
    bool ok = runEncode(s, image, libQuality);
    jpeg_destroy_compress(&s.cinfo);
    EncodeResult out;
    if (ok && s.buffer) out.bytes.assign(s.buffer, s.buffer + s.size);
    else out.error = std::string("JPEG encoding failed: ") + s.err.message;
    std::free(s.buffer);
    return out;
}

}  // namespace graphics::jpeg
