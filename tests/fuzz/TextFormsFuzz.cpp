// Values stored as text: colours ("r g b a" and hex codes), geometry
// ("{{x, y}, {w, h}}" and its kin) and collage frame strings. Any text
// reads without trouble, and what a writer produces reads back.

#include "model/FrameString.h"
#include "platform/foundation/ColorStrings.h"
#include "platform/foundation/GeometryStrings.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace foundation;
using velta::FrameString;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const std::string_view text = fuzzsupport::text(data, size);

    if (auto color = parseColorComponentsString(text)) {
        if (!parseColorComponentsString(colorComponentsString(*color))) {
            fuzzsupport::violated("a colour does not read back");
        }
    }
    (void)parseHexColor(text);

    (void)pointFromString(text);
    (void)sizeFromString(text);
    (void)affineTransformFromString(text);
    Rect rect = rectFromString(text);
    (void)rectFromString(stringFromRect(rect));

    for (const auto& cell : FrameString::cellStrings(text)) {
        auto r = FrameString::parseCell(cell);
        if (!r) continue;
        for (int spacing = -1; spacing <= 3; ++spacing) {
            (void)FrameString::canvasRect(*r, spacing, Size{375, 375});
            (void)FrameString::thumbnailRect(*r, 80);
        }
        if (!FrameString::parseCell(FrameString::cellString(*r))) fuzzsupport::violated("a cell does not read back");
    }
    return 0;
}
