// Pictures from files and downloads (JPEG, PNG, GIF, chosen by content):
// any bytes decode to a whole picture or fail with a reason, both in full
// and as a preview read for a small tile, which is never the larger.

#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The picture is whole: pixels, and every row readable to its end (the
// sanitizers check the reads).
void checkDecoded(const graphics::ImageResult& result) {
    if (!result) {
        if (result.error.empty()) fuzzsupport::violated("a picture was refused without a reason");
        return;
    }
    const auto& image = *result.image;
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) fuzzsupport::violated("a decoded picture has no pixels");
    static volatile uint32_t sink = 0;
    for (const auto& frame : image.isAnimated() ? image.frames() : std::vector<graphics::ImagePtr>{result.image})
        for (int y = 0; y < frame->pixelHeight(); ++y) sink = sink + frame->row(y)[frame->pixelWidth() - 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    auto full = graphics::ImageCodec::decode(data, size);
    checkDecoded(full);
    const graphics::DecodeLimit tile{64, 64, true, graphics::kMaxPreviewPixels, true};
    auto preview = graphics::ImageCodec::decode(data, size, tile);
    checkDecoded(preview);
    if (full && preview && int64_t(preview.image->pixelWidth()) * preview.image->pixelHeight() >
                               int64_t(full.image->pixelWidth()) * full.image->pixelHeight())
        fuzzsupport::violated("a preview is larger than the full picture");
    return 0;
}
