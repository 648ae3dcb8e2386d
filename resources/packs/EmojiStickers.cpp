#include "resources/packs/EmojiStickers.h"

#include <stdexcept>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextRenderer.h"
#include "resources/packs/Pictures.h"

namespace packs {

namespace {

constexpr double kDrawSize = 220;  // points, on a canvas twice as wide

// Whether a picture holds real colour (a missing glyph draws a grey box).
bool hasColour(const graphics::Image& picture) {
    int coloured = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            graphics::Color c = picture.colorAt(x, y);
            if (c.a < 0.5) continue;
            double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi - lo > 0.25) ++coloured;
        }
    return coloured > picture.pixelWidth() * picture.pixelHeight() / 100;
}

graphics::ImagePtr renderOne(const std::string& emoji, int side) {
    const int canvasSide = static_cast<int>(kDrawSize * 2);
    auto context = Pictures::canvas(canvasSide, canvasSide, false);
    graphics::AttributedString text(emoji, graphics::TextAttributes(graphics::Font(EmojiStickers::kFontName, kDrawSize)));
    graphics::TextRenderer::draw(*context, text, foundation::Rect(kDrawSize / 4, kDrawSize / 4, kDrawSize * 1.5, kDrawSize * 1.5));
    auto sticker = Pictures::trimmedToSquare(*context->makeImage(), side, side * 0.04);
    if (!hasColour(*sticker)) throw std::runtime_error("emoji \"" + emoji + "\" has no colour glyph");
    return sticker;
}

}  // namespace

std::vector<graphics::ImagePtr> EmojiStickers::render(const std::vector<std::string>& emoji, int side) {
    if (!graphics::Font(kFontName, 12).isAvailable())
        throw std::runtime_error(std::string("the font ") + kFontName + " is missing (Debian package fonts-noto-color-emoji)");
    std::vector<graphics::ImagePtr> out;
    for (const auto& e : emoji) out.push_back(renderOne(e, side));
    return out;
}

std::vector<std::string> EmojiStickers::selfieFun() {
    return {
        "\U0001F60E",          // smiling face with sunglasses
        "\U0001F451",          // crown
        "\U0001F973",          // partying face
        "\U0001F929",          // star-struck
        "\U0001F48B",          // kiss mark
        "\U0001F496",          // sparkling heart
        "\U0001F338",          // cherry blossom
        "\U0001F33A",          // hibiscus
        "\U0001F98B",          // butterfly
        "\U0001F308",          // rainbow
        "\U0001F984",          // unicorn
        "\U0001F431",          // cat face
        "\U0001F436",          // dog face
        "\U0001F430",          // rabbit face
        "\U0001F98A",          // fox
        "\U0001F525",          // fire
        "\U0001F4F8",          // camera with flash
        "\u2728",              // sparkles
        "\U0001F380",          // ribbon
        "\U0001F389",          // party popper
    };
}

std::vector<std::string> EmojiStickers::faces() {
    return {
        "\U0001F600",  // grinning face
        "\U0001F602",  // face with tears of joy
        "\U0001F923",  // rolling on the floor laughing
        "\U0001F60A",  // smiling face with smiling eyes
        "\U0001F60D",  // smiling face with heart-eyes
        "\U0001F618",  // face blowing a kiss
        "\U0001F970",  // smiling face with hearts
        "\U0001F61C",  // winking face with tongue
        "\U0001F914",  // thinking face
        "\U0001F644",  // face with rolling eyes
        "\U0001F634",  // sleeping face
        "\U0001F62D",  // loudly crying face
        "\U0001F621",  // enraged face
        "\U0001F631",  // face screaming in fear
        "\U0001F917",  // hugging face
        "\U0001F92A",  // zany face
        "\U0001F607",  // smiling face with halo
        "\U0001F608",  // smiling face with horns
        "\U0001F920",  // cowboy hat face
        "\U0001F4A9",  // pile of poo
        "\U0001F44D",  // thumbs up
        "\U0001F44F",  // clapping hands
        "\U0001F64C",  // raising hands
        "\u2764\uFE0F",  // red heart
    };
}

}  // namespace packs
