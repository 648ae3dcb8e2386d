// Font files from font packs: any bytes are registered as a font or
// refused with a reason, and text laid out in every face a file brought
// measures to a finite size.

#include <cmath>
#include <fstream>
#include <string>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/TextLayout.h"
#include "tests/fuzz/FuzzSupport.h"

using graphics::FontRegistration;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    static int count = 0;
    // Each input a file of its own: a registered file stays in use.
    const auto file = fuzzsupport::scratchFolder() / ("font-" + std::to_string(++count) + ".ttf");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FontRegistration registration = graphics::FontRegistry::shared().registerFile(file);
    if (!registration.ok()) {
        if (registration.error.empty()) fuzzsupport::violated("a font file was refused without a reason");
        std::filesystem::remove(file);
        return 0;
    }
    for (const auto& name : registration.postScriptNames) {
        const graphics::TextAttributes attributes(graphics::Font(name, 24));
        graphics::AttributedString text("Velta Ag 0123 \u00e9\u20ac", attributes);
        auto measured = graphics::TextLayout::measure(text);
        if (!std::isfinite(measured.width) || !std::isfinite(measured.height))
            fuzzsupport::violated("a text in a font measures to no size", name);
    }
    return 0;
}
