/*
 * Recognises a picture by its leading bytes and passes it to the matching PNG, JPEG or GIF codec.
 * Each decode path, from memory or from a file, ends in the overload that takes a DecodeLimit; the
 * file variants read the whole file first and add its path to a failure's message. Writing runs
 * the other way: the picture is encoded in memory, and the destination is touched only once that
 * has succeeded. No state is kept between calls.
 */
#include "platform/graphics/ImageCodec.h"

#include <algorithm>
#include <cstring>

#include "platform/foundation/FileUtil.h"
#include "platform/graphics/GifCodec.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

namespace graphics {

// The length is tested before each comparison, so a short buffer is not read past its end: the
// four bytes "GIF8" give Unknown.
ImageFormat ImageCodec::sniff(const uint8_t* d, size_t n) {
    if (!d) return ImageFormat::Unknown;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::PNG;
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff) return ImageFormat::JPEG;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return ImageFormat::GIF;
    return ImageFormat::Unknown;
}

// A 100 x 50 limit and a 400 x 100 picture give min(0.25, 0.5) = 0.25 as stored and min(1, 0.125)
// = 0.125 turned, so 0.25 is returned. With `cover` the turned case gives max(1, 0.125) = 1, so
// nothing is reduced.
double DecodeLimit::minimumFraction(double pictureWidth, double pictureHeight) const {
    // The negated comparisons also catch NaN. A limit with just one side set reduces nothing.
    if (!(width > 0) || !(height > 0) || !(pictureWidth > 0) || !(pictureHeight > 0)) return 1;
    auto fraction = [this](double w, double h) {
        return cover ? std::max(width / w, height / h) : std::min(width / w, height / h);
    };
    // Either orientation, since the picture may be turned upright later.
    return std::min(1.0, std::max(fraction(pictureWidth, pictureHeight), fraction(pictureHeight, pictureWidth)));
}

ImageResult ImageCodec::decode(const uint8_t* data, size_t size, double scale) {
    return decode(data, size, DecodeLimit{}, scale);
}

ImageResult ImageCodec::decode(const uint8_t* data, size_t size, const DecodeLimit& limit, double scale) {
    if (!(scale > 0)) scale = 1;
    switch (sniff(data, size)) {
        case ImageFormat::PNG: return png::decode(data, size, scale, limit.maxPixels);
        case ImageFormat::JPEG: return jpeg::decode(data, size, scale, &limit);
        case ImageFormat::GIF: {
            gif::Limits limits;
            limits.pixels = limit.maxPixels;
            // The default stays unless maxPixels is larger, so readPixels never ends up below
            // pixels.
            limits.readPixels = std::max(limits.readPixels, limit.maxPixels);
            return gif::decode(data, size, scale, limits, limit.sampleGif ? &limit : nullptr);
        }
        case ImageFormat::Unknown: break;
    }
    return {nullptr, size == 0 ? "no picture data" : "not a JPEG, PNG or GIF picture"};
}

ImageResult ImageCodec::decode(const std::vector<uint8_t>& bytes, double scale) {
    return decode(bytes.data(), bytes.size(), scale);
}

ImageResult ImageCodec::decodeFile(const std::filesystem::path& path, double scale) {
    std::optional<std::string> bytes = foundation::readFile(path);
    if (!bytes) return {nullptr, "cannot read " + path.string()};
    ImageResult r = decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), scale);
    if (!r) r.error += " (" + path.string() + ")";
    return r;
}

ImageResult ImageCodec::decodeFile(const std::filesystem::path& path, const DecodeLimit& limit) {
    std::optional<std::string> bytes = foundation::readFile(path);
    if (!bytes) return {nullptr, "cannot read " + path.string()};
    // No scale is passed, so the picture gets scale 1.
    ImageResult r = decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), limit);
    if (!r) r.error += " (" + path.string() + ")";
    return r;
}

EncodeResult ImageCodec::encodeJPEG(const Image& image, double quality) { return jpeg::encode(image, quality); }

EncodeResult ImageCodec::encodePNG(const Image& image) { return png::encode(image); }

EncodeResult ImageCodec::encodeGIF(const Image& image) { return gif::encode(image); }

namespace {

bool writeEncoded(const EncodeResult& r, const std::filesystem::path& path, std::string* error) {
    if (!r) {
        if (error) *error = r.error;
        return false;
    }
    // The view borrows r.bytes, which the caller's EncodeResult keeps alive until the write
    // returns.
    std::string_view bytes(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    return foundation::writeFileAtomically(path, bytes, error);
}

}  // namespace

bool ImageCodec::writeJPEG(const Image& image, const std::filesystem::path& path, double quality, std::string* error) {
    return writeEncoded(encodeJPEG(image, quality), path, error);
}

bool ImageCodec::writePNG(const Image& image, const std::filesystem::path& path, std::string* error) {
    return writeEncoded(encodePNG(image), path, error);
}

bool ImageCodec::writeGIF(const Image& image, const std::filesystem::path& path, std::string* error) {
    return writeEncoded(encodeGIF(image), path, error);
}

}  // namespace graphics
