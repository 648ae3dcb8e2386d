#pragma once
// Reading and writing pictures: JPEG, PNG and GIF (still or animated).
//
// Decoding sniffs the content, never the file name (files named ".jpg" may
// hold PNG data). JPEG keeps its EXIF orientation in Image::orientation()
// with the pixels as stored; PNG alpha becomes premultiplied; a GIF with
// several frames becomes an animated picture (frames composed with their
// disposal methods; delays of 0.01 s or less become 0.1 s).
// Bad input yields an error message and no picture, never a partial one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace graphics {

enum class ImageFormat { Unknown, JPEG, PNG, GIF };

// The most pixels one decoded picture may hold, all its frames together
// (about 256 MB): a larger one is refused before its pixels are made, since
// a file of a few hundred bytes can declare a vast picture.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;
// The same for a preview of a downloaded picture (a list's tile, a pack's
// thumbnail): about 64 MB.
constexpr int64_t kMaxPreviewPixels = int64_t(1) << 24;

struct ImageResult {
    ImagePtr image;     // null on failure
    std::string error;  // why, on failure
    explicit operator bool() const { return image != nullptr; }
};

// The size a caller will shrink a decoded picture to: fitted inside
// width × height, or covering it. A JPEG may then be decoded at one of
// libjpeg's reduced sizes (n/8 of the full size) that still reaches that
// size in either orientation; where `sampleGif` is set, a GIF likewise at
// a whole step between the pixels kept (1/2, 1/3, ... of its logical
// screen; see gif::decode); other formats decode in full. An empty limit
// reduces nothing.
struct DecodeLimit {
    double width = 0;
    double height = 0;
    bool cover = false;
    // Pictures larger than this (every frame counted) are refused.
    int64_t maxPixels = kMaxPicturePixels;
    // GIFs are read by keeping every few pixels, unaveraged: for previews,
    // where a small cost counts for more than finish.
    bool sampleGif = false;
    // The smallest fraction of a width × height picture that still
    // reaches the limit (1 for an empty limit; never above 1).
    double minimumFraction(double pictureWidth, double pictureHeight) const;
};

struct EncodeResult {
    std::vector<uint8_t> bytes;  // empty on failure
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

class ImageCodec {
public:
    static ImageFormat sniff(const uint8_t* data, size_t size);

    // `scale` becomes the picture's scale (points = pixels / scale).
    static ImageResult decode(const uint8_t* data, size_t size, double scale = 1);
    static ImageResult decode(const std::vector<uint8_t>& bytes, double scale = 1);
    static ImageResult decodeFile(const std::filesystem::path& path, double scale = 1);
    static ImageResult decodeFile(const std::filesystem::path& path, const DecodeLimit& limit);
    // With a limit (see DecodeLimit): a JPEG (and a GIF where asked) at a
    // reduced size, every format within the limit's pixels at the size
    // decoded.
    static ImageResult decode(const uint8_t* data, size_t size, const DecodeLimit& limit, double scale = 1);

    // JPEG at `quality` 0 (smallest) .. 1 (best). Alpha is dropped (the
    // picture is taken as drawn over black); a picture that is not Up keeps
    // its pixels and records its orientation in an EXIF segment.
    static EncodeResult encodeJPEG(const Image& image, double quality);
    // PNG with straight alpha; the orientation is applied to the pixels
    // (PNG has no orientation of its own).
    static EncodeResult encodePNG(const Image& image);
    // GIF: every frame of an animated picture with its delay, looping
    // forever; alpha below one half is transparent (see GifCodec.h).
    static EncodeResult encodeGIF(const Image& image);

    // Write a new file and rename it over `path`. False (with `error`) on failure.
    static bool writeJPEG(const Image& image, const std::filesystem::path& path, double quality,
                          std::string* error = nullptr);
    static bool writePNG(const Image& image, const std::filesystem::path& path, std::string* error = nullptr);
    static bool writeGIF(const Image& image, const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace graphics
