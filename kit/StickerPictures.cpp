/*
 * Turns sticker files into pictures ready to draw and sorts or rewrites address text; nothing here
 * keeps state between calls.
 */
#include "kit/StickerPictures.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/TextCase.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again; `from` must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

graphics::ImagePtr decodeSticker(const std::filesystem::path& file, bool animated, bool oneColour, double scale) {
    auto result = graphics::ImageCodec::decodeFile(file, scale);
    if (!result.image) return nullptr;
    if (!animated && result.image->isAnimated()) result.image = result.image->frames().front();
    // An animated sticker skips the template step even when it is one-colour.
    if (oneColour && !animated) return result.image->withTemplateRendering();
    return result.image;
}

bool isWebAddress(std::string_view text) {
    std::string lower = foundation::lowercased(text.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::string smallThumbnailAddress(std::string_view fullAddress) {
    std::string address = replaceAll(std::string(fullAddress), "Full", "Small");
    address = replaceAll(std::move(address), "_GIF", "");
    return replaceAll(std::move(address), "gif", "jpeg");
}

}  // namespace velta
