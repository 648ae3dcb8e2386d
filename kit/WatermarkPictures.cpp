/*
 * Draws the user's name into three watermark pictures, keeps them as PNG data in the user
 * defaults, and repaints pictures in a given colour. storeCustomWatermarks composes each row's
 * text with customText, renders it with generateWatermarkFromText and saves it under the row's
 * key; storedCustomWatermark later decodes it from there. The class holds no state of its own, so
 * screens share the results through the defaults.
 */
#include "kit/WatermarkPictures.h"

#include <memory>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// In row order starting at row 1, so row 3 uses index 2. Changing the order would attach stored
// pictures to the wrong rows.
constexpr const char* kCustomKeys[] = {"CustomWatermark", "CustomWatermark2", "CustomWatermark3"};

double watermarkScreenScale() { return foundation::Device::current().scale; }

}  // namespace

const std::vector<std::string>& WatermarkPictures::rowNames() {
    static const std::vector<std::string> names = {
        "NoneWithoutMargin", "CUSTOM1",    "CUSTOM2",     "CUSTOM3",    "Watermark12", "Watermark6",
        "Watermark10",       "Watermark9", "Watermark1",  "Watermark2", "Watermark11", "Watermark3",
        "Watermark4",        "Watermark5", "Watermark7",  "Watermark8"};
    return names;
}

const char* WatermarkPictures::customKey(size_t row) { return isCustomRow(row) ? kCustomKeys[row - 1] : nullptr; }

std::string WatermarkPictures::customText(size_t row, const std::string& name) {
    if (row == 2) return name + "\n" + kBrand;
    if (row == 3) return name + " | " + kBrand;
    return name;
}

Color WatermarkPictures::ink() { return Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0, 1); }

graphics::ImagePtr WatermarkPictures::storedCustomWatermark(size_t row) {
    const char* key = customKey(row);
    if (!key) return nullptr;
    auto data = foundation::UserDefaults::standard().dataForKey(key);
    // Nothing stored is the normal state before a name is entered, so it is not logged; data that
    // fails to decode is.
    if (!data) return nullptr;
    auto decoded = graphics::ImageCodec::decode(*data, watermarkScreenScale());
    if (!decoded) foundation::logLine(std::string("watermark: the stored ") + key + " cannot be read: " + decoded.error);
    return decoded.image;
}

std::optional<std::string> WatermarkPictures::storedName() {
    return foundation::UserDefaults::standard().stringForKey(kTextKey);
}

void WatermarkPictures::storeCustomWatermarks(const std::string& name) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setString(kTextKey, name);
    defaults.synchronize();
    // The rows are handled separately: if one picture fails, it is logged, that key keeps its
    // earlier value, and the remaining rows are still stored.
    for (size_t row = 1; row <= 3; ++row) {
        auto picture = generateWatermarkFromText(customText(row, name));
        // A picture that could not be drawn becomes a failed encode result, so both failures take
        // the same logging branch.
        auto png = picture ? graphics::ImageCodec::encodePNG(*picture) : graphics::EncodeResult{{}, "no picture"};
        if (png) defaults.setData(kCustomKeys[row - 1], png.bytes);
        else foundation::logLine("watermark: the custom watermark cannot be stored: " + png.error);
        defaults.synchronize();
    }
}

graphics::ImagePtr WatermarkPictures::generateWatermarkFromText(const std::string& text) {
    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::Right;
    paragraph.lineSpacing = -4;
    graphics::AttributedString string(text, graphics::TextAttributes(graphics::Font("SFProDisplay-SemiboldItalic", 12), ink()),
                                      paragraph);
    // The whole string already has the base font, and only the parts found here are restyled. Row
    // 1 normally holds neither the album name nor a bar and keeps the base font throughout.
    if (auto brand = string.find(kBrand)) {
        string.setShadow(*brand, graphics::TextShadow{ink(), {0.5, 0.5}, 0.5});
        string.setFont(*brand, graphics::Font("SFProDisplay-Black", 17));
    }
    if (auto bar = string.find("|")) string.setFont(*bar, graphics::Font("CircularStd-Book", 18));
    auto label = std::make_shared<ui::Label>(Rect{0, 0, 300, 100});
    label->setBackgroundColor(Color::clear());
    // Zero means no limit on lines, which row 2 needs because its text contains a line break.
    label->setNumberOfLines(0);
    label->setTextAlignment(graphics::TextAlignment::Right);
    label->setAttributedText(string);
    label->sizeToFit();
    Rect fitted = label->frame();
    // Widens the fitted label by 2 points before the snapshot, so text that fits in 80 points
    // gives a picture 82 wide.
    label->setFrame({fitted.origin.x, fitted.origin.y, fitted.width() + 2, fitted.height()});
    return ui::snapshot(*label, watermarkScreenScale());
}

graphics::ImagePtr WatermarkPictures::imageWithTint(Color color, const graphics::ImagePtr& picture) {
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) return nullptr;
    auto context = graphics::Context::create(picture->size(), watermarkScreenScale(), false);
    if (!context) return nullptr;
    Rect whole{0, 0, picture->size().width, picture->size().height};
    context->drawImage(*picture, whole);
    // A fresh image view supplies the default tint to compare with; for that colour the picture is
    // only redrawn, with its own colours.
    if (color != ui::ImageView().tintColor()) {
        // SourceIn keeps the fill only where the picture already has alpha, so the picture must be
        // drawn first. A half-transparent dark pixel tinted white becomes half-transparent white,
        // and empty areas stay empty.
        context->setBlendMode(graphics::BlendMode::SourceIn);
        context->setFillColor(color);
        context->fillRect(whole);
    }
    return context->makeImage();
}

}  // namespace velta
