/*
 * Turns a lookup picture into a colour-cube filter in stages: a name gives a picture, the picture
 * gives bytes, the bytes are reordered into cube floats, and the floats go into the filter. A
 * stage that fails returns nothing, and the callers above it pass that on.
 */
#include "kit/CIFilterLUT.h"

#include <cairo.h>

#include "platform/foundation/Log.h"
#include "platform/graphics/PictureCatalogue.h"

namespace velta {

std::unique_ptr<imaging::NamedFilter> CIFilterLUT::filterWithLUT(const std::string& name, int dimension) {
    auto picture = graphics::PictureCatalogue::shared().picture(name, 1);
    if (!picture) return nullptr;
    return filterWithLUTImage(*picture, dimension);
}

std::unique_ptr<imaging::NamedFilter> CIFilterLUT::filterWithLUTImage(const graphics::Image& picture, int dimension) {
    auto data = cubeDataWithLUTImage(picture, dimension);
    if (!data) return nullptr;
    auto filter = imaging::NamedFilter::filterWithName("CIColorCube");
    if (!filter) return nullptr;
    filter->setValue("inputCubeData", std::move(*data));
    filter->setValue("inputCubeDimension", static_cast<double>(dimension));
    return filter;
}

std::optional<std::vector<float>> CIFilterLUT::cubeDataWithLUTImage(const graphics::Image& picture, int d) {
    const int width = picture.pixelWidth(), height = picture.pixelHeight();
    const int columns = d > 0 ? width / d : 0, rows = d > 0 ? height / d : 0;
    // Integer division drops remainders, so multiplying back exposes a poor fit: with d = 64 a
    // width of 520 gives 8 columns, and 8 * 64 is 512, not 520. A 512 x 512 picture passes with 8
    // * 8 = 64 tiles; 512 x 256 has only 32.
    if (d <= 0 || width <= 0 || width != columns * d || height != rows * d ||
        static_cast<long long>(columns) * rows != d) {
        foundation::logf("Invalid colorLUT");
        return std::nullopt;
    }
    const std::vector<uint8_t> bitmap = createRGBABitmapFromImage(picture);
    if (bitmap.empty()) return std::nullopt;
    std::vector<float> cube(static_cast<size_t>(d) * d * d * 4);
    for (int py = 0; py < height; ++py) {
        const int i = py / d, y = py % d;
        for (int px = 0; px < width; ++px) {
            const int k = px / d, x = px % d;
            // With d = 64 and 8 columns, pixel (70, 130) has k = 1, x = 6, i = 2, y = 2, so its
            // entry is ((2 * 8 + 1) * 64 + 2) * 64 + 6 = 69766.
            const size_t entry = ((static_cast<size_t>(i) * columns + k) * d + y) * d + x;
            const uint8_t* in = &bitmap[(static_cast<size_t>(py) * width + px) * 4];
            for (int c = 0; c < 4; ++c) cube[entry * 4 + c] = in[c] / 255.0f;
        }
    }
    return cube;
}

std::vector<uint8_t> CIFilterLUT::createRGBABitmapFromImage(const graphics::Image& picture) {
    const int width = picture.pixelWidth(), height = picture.pixelHeight();
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    // Cairo must finish pending drawing before the surface's pixels are read directly.
    cairo_surface_flush(picture.surface());
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = picture.row(y);
        uint8_t* out = &bytes[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const uint32_t px = row[x];
            // Shifting the whole word keeps this independent of byte order: 0x80402010 is written
            // as 40 20 10 80.
            out[4 * x] = static_cast<uint8_t>(px >> 16);
            out[4 * x + 1] = static_cast<uint8_t>(px >> 8);
            out[4 * x + 2] = static_cast<uint8_t>(px);
            out[4 * x + 3] = static_cast<uint8_t>(px >> 24);
        }
    }
    return bytes;
}

}  // namespace velta
