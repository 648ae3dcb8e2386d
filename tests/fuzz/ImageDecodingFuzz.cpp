// Pictures from files and downloads (JPEG, PNG, GIF, chosen by content):
// any bytes decode to a whole picture or fail with a reason.

#include "platform/graphics/ImageCodec.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    auto result = graphics::ImageCodec::decode(data, size);
    if (!result) {
        if (result.error.empty()) fuzzsupport::violated("a picture was refused without a reason");
        return 0;
    }
    const auto& image = *result.image;
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) fuzzsupport::violated("a decoded picture has no pixels");
    // Every row can be read to its end (the sanitizers check the reads).
    static volatile uint32_t sink = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) sink = sink + image.row(y)[image.pixelWidth() - 1];
    return 0;
}
