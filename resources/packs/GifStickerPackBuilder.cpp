/*
 * Builds an animated sticker pack by encoding each sticker twice as GIF, once scaled down and once
 * at its own size, and adding both to a PackArchive beside a PNG of the pack picture. The stickers
 * are dereferenced without a check, so none may be null. An encoding failure throws with the pack
 * and file name in the message.
 */
#include "resources/packs/GifStickerPackBuilder.h"

#include <stdexcept>

#include "platform/graphics/ImageCodec.h"
#include "resources/packs/Pictures.h"

namespace packs {

namespace {

std::vector<uint8_t> gif(const graphics::Image& picture, const std::string& what) {
    auto encoded = graphics::ImageCodec::encodeGIF(picture);
    if (!encoded) throw std::runtime_error(what + ": " + encoded.error);
    return std::move(encoded.bytes);
}

}  // namespace

graphics::ImagePtr GifStickerPackBuilder::thumbnail(const graphics::Image& animated, int side) {
    // A still picture has no frame list to walk, so it is scaled directly and stays a still.
    if (!animated.isAnimated()) return Pictures::thumbnail(animated, side, side);
    std::vector<graphics::ImagePtr> frames;
    // One output frame per input frame, in order, which keeps the delays passed on below matched
    // to their frames.
    for (const auto& f : animated.frames()) frames.push_back(Pictures::thumbnail(*f, side, side));
    return graphics::Image::animated(std::move(frames), animated.delays());
}

PackArchive GifStickerPackBuilder::build(const std::string& name, const graphics::Image& packPicture,
                                         const std::vector<graphics::ImagePtr>& stickers, int thumbSide) {
    if (stickers.empty()) throw std::invalid_argument("pack " + name + " has no stickers");
    PackArchive pack(name);
    pack.addPNG(name + ".png", packPicture);
    for (size_t i = 0; i < stickers.size(); ++i) {
        std::string file = "Thumb/" + std::to_string(i + 1) + "_GIF.gif";
        pack.addFile(file, gif(*thumbnail(*stickers[i], thumbSide), name + "/" + file));
    }
    // A second pass with the same numbering, so Main/2_GIF.gif belongs to Thumb/2_GIF.gif; all
    // thumbnails come before the full stickers in the archive.
    for (size_t i = 0; i < stickers.size(); ++i) {
        std::string file = "Main/" + std::to_string(i + 1) + "_GIF.gif";
        pack.addFile(file, gif(*stickers[i], name + "/" + file));
    }
    return pack;
}

}  // namespace packs
