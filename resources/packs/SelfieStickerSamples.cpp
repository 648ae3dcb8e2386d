/*
 * Draws three stickers in code and stores them under the root as PNG files with thumbnails,
 * category icons and a JSON list. SelfieStickerSamples::write creates the folder first, because
 * the helpers then place their files straight into it. Each helper writes its pictures and returns
 * the JSON entry that names them, so the list, written last, refers to files already made. A
 * picture that cannot be encoded throws and ends the run before the list is written.
 */
#include "resources/packs/SelfieStickerSamples.h"

#include <stdexcept>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "resources/packs/BackendContent.h"
#include "resources/packs/Pictures.h"

namespace packs {

namespace fs = std::filesystem;
using foundation::Json;
using graphics::Color;

namespace {

constexpr int kThumbSide = 120;

graphics::ImagePtr frame() {
    // The border comes to 540 * 0.08 = 43.2 on all four sides, since it is taken from the width
    // alone. The middle is left unpainted.
    const double w = 540, h = 960, b = w * SelfieStickerSamples::kFrameBorder;
    auto c = graphics::Context::create({w, h});
    c->setFillColor(SelfieStickerSamples::frameColor());
    c->fillRect({0, 0, w, b});
    c->fillRect({0, h - b, w, b});
    c->fillRect({0, 0, b, h});
    c->fillRect({w - b, 0, b, h});
    return c->makeImage();
}

graphics::ImagePtr shades() {
    auto c = graphics::Context::create({400, 130});
    c->setFillColor(Color::rgba(0.05, 0.05, 0.1, 0.92));
    c->fillEllipse({10, 10, 170, 110});
    c->fillEllipse({220, 10, 170, 110});
    // The bar spans x 170 to 230, wider than the gap of 180 to 220 between the lenses, because
    // their curved edges lie further apart at the bar's height.
    c->fillRect({170, 40, 60, 14});
    return c->makeImage();
}

graphics::ImagePtr crown() {
    auto c = graphics::Context::create({300, 200});
    c->setFillColor(Color::rgba(1, 0.8, 0.1));
    c->fillRect({20, 120, 260, 70});
    // The five points start at x = 15, 73, 131, 189 and 247 and reach down to y = 130, which is 10
    // into the band, so they join it without a gap.
    for (int i = 0; i < 5; ++i) c->fillEllipse({15.0 + i * 58, 40, 40, 90});
    c->setFillColor(Color::rgba(0.8, 0.1, 0.2));
    c->fillEllipse({130, 135, 40, 40});
    return c->makeImage();
}

void writePng(const fs::path& file, const graphics::Image& picture) {
    auto bytes = graphics::ImageCodec::encodePNG(picture);
    if (bytes.bytes.empty()) throw std::runtime_error("selfie sticker " + file.string() + ": " + bytes.error);
    BackendContent::writeFile(file, bytes.bytes);
}

Json sticker(const fs::path& folder, int id, int category, const std::string& name, const graphics::Image& picture,
             double widthScale, int type) {
    // The sticker's name is also its file name, spaces included: "Pink Frame.png" and "Pink
    // Frame_Thumb.png".
    writePng(folder / (name + ".png"), picture);
    writePng(folder / (name + "_Thumb.png"), *Pictures::thumbnail(picture, kThumbSide, kThumbSide));
    Json s = {{"id", id}, {"categoryId", category}, {"name", name}, {"value", 0}, {"widthScale", widthScale},
              {"type", type}};
    // Only type 1 entries carry a position; for type 0 the key is left out altogether.
    if (type == 1) s["position"] = "{0.5, 0.5}";
    return s;
}

Json category(const fs::path& folder, int id, const std::string& name, const graphics::Image& icon, Json stickers) {
    // Icons share the folder with the stickers, so a category name must differ from every sticker
    // name to keep its own file.
    writePng(folder / (name + ".png"), *Pictures::thumbnail(icon, kThumbSide, kThumbSide));
    return {{"id", id}, {"name", name}, {"Sticker", std::move(stickers)}};
}

}  // namespace

void SelfieStickerSamples::write(const fs::path& root) {
    const fs::path folder = root / kFolder;
    fs::create_directories(folder);
    auto pink = frame();
    auto glasses = shades();
    auto king = crown();
    Json categories = Json::array();
    categories.push_back(category(folder, 1, "Frames", *pink,
                                  Json::array({sticker(folder, 11, 1, "Pink Frame", *pink, 1.0, 1)})));
    categories.push_back(category(folder, 2, "Faces", *glasses,
                                  Json::array({sticker(folder, 21, 2, "Shades", *glasses, 2.2, 0),
                                               sticker(folder, 22, 2, "Crown", *king, 2.4, 0)})));
    auto text = foundation::prettyJson(Json{{"categories", categories}});
    // The list sits beside the folder, not inside it, and takes its name from the same constant.
    BackendContent::writeFile(root / (std::string(kFolder) + ".json"), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace packs
