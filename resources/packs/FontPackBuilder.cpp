/*
 * Packs installed font files into an archive and draws a specimen picture of the same fonts. Both
 * jobs resolve PostScript names through fontFile, so a name that cannot be found stops either of
 * them with an exception. build then reads the file's bytes into the archive unchanged, while
 * sample uses the lookup purely as a check and draws by name.
 */
#include "resources/packs/FontPackBuilder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/TextRenderer.h"
#include "resources/packs/Pictures.h"

namespace fs = std::filesystem;

namespace packs {

namespace {

fs::path fontFile(const std::string& postScriptName) {
    auto face = graphics::FontRegistry::shared().face(postScriptName);
    // The name must match exactly: a face that the registry returns under another name counts as
    // not installed.
    if (!face || face->file.empty() || face->postScriptName != postScriptName)
        throw std::runtime_error("the font " + postScriptName + " is not installed (scripts/deps/fonts.txt)");
    return face->file;
}

std::vector<uint8_t> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also yields no bytes, so this one test covers missing,
    // unreadable and empty files.
    if (bytes.empty()) throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

}  // namespace

PackArchive FontPackBuilder::build(const std::string& name, const std::vector<std::string>& postScriptNames) {
    if (postScriptNames.empty()) throw std::invalid_argument("font pack " + name + " has no fonts");
    PackArchive pack(name);
    for (const auto& font : postScriptNames) {
        fs::path file = fontFile(font);
        // The directory part is dropped, so two fonts that share a file name make addFile throw.
        pack.addFile(file.filename().string(), readAll(file));
    }
    return pack;
}

graphics::ImagePtr FontPackBuilder::sample(const std::vector<std::string>& postScriptNames, int width, int height) {
    auto context = Pictures::canvas(width, height, true);
    context->setFillColor(graphics::Color{1, 1, 1, 1});
    context->fillAll();
    // The minimum of 1 avoids dividing by zero; with no names the result is a plain white picture.
    const double line = double(height) / std::max<size_t>(postScriptNames.size(), 1);
    for (size_t i = 0; i < postScriptNames.size(); ++i) {
        fontFile(postScriptNames[i]);  // a missing font fails here, not as a fallback face
        // The row height or the picture width limits the size, whichever is tighter: four fonts in
        // 600 x 400 have rows of 100 and get min(55, 66) = 55.
        graphics::TextAttributes attributes(graphics::Font(postScriptNames[i], std::min(line * 0.55, width * 0.11)));
        attributes.color = graphics::Color{0.1, 0.1, 0.15, 1};
        graphics::AttributedString text("Aa Bb Cc", attributes);
        graphics::TextRenderer::draw(*context, text, foundation::Rect(line * 0.2, i * line + line * 0.15, width, line));
    }
    return context->makeImage();
}

}  // namespace packs
