/*
 * Archives a sticker's placement and look, and moves its picture between memory and disk. The
 * archive holds only StickerPath, not the picture. writePicture and copyPictureFile both end in
 * writeUnique, which returns a bare file name; once the caller has put that name in StickerPath,
 * loadPicture can find the file through the draft's name.
 */
#include "model/Sticker.h"

#include "model/ArchiveForms.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace {

// Gives null for a missing path, and for a folder or an absent file. The error_code form makes a
// failed file check count as "no file" instead of throwing.
graphics::ImagePtr pictureAt(const std::optional<std::filesystem::path>& path) {
    if (!path) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return nullptr;
    return graphics::ImageCodec::decodeFile(*path).image;
}

// Reserves a new "Sticker-<number>.jpg" in the folder and fills it.
std::optional<std::string> writeUnique(const std::filesystem::path& folder, std::string_view bytes,
                                       std::string_view extension = ".jpg") {
    auto path = foundation::uniqueRandomFilePath(folder, "Sticker-", extension, /*reserve=*/true);
    if (!path) {
        foundation::logf("No free sticker file name in %s", folder.c_str());
        return std::nullopt;
    }
    // The name is already reserved on disk, so a failed write has to remove the file or an
    // unusable one would stay in the folder. The removal's own error is ignored, since the result
    // is nothing either way.
    if (!foundation::writeFileAtomically(*path, bytes)) {
        std::error_code ec;
        std::filesystem::remove(*path, ec);
        return std::nullopt;
    }
    // Only the name is returned, so the stored path does not depend on where the draft's folder
    // lies.
    return path->filename().string();
}

}  // namespace

// Each key here has its twin in initWithCoder; change both together, or the value is lost on
// reading.
void Sticker::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeString(coder, "StickerPath", StickerPath);
    coder.encodeRect("StickerBound", StickerBound);
    coder.encodeRect("StickerFrame", StickerFrame);
    coder.encodePoint("StickerCenter", StickerCenter);
    coder.encodeTransform("StickerTransform", StickerTransform);
    coder.encodeBool("isColor", isColor);
    coder.encodeBool("isBackgroundRemoved", isBackgroundRemoved);
    encodeNarrowed(coder, "StickerAlpha", StickerAlpha);
    encodeColor(coder, "StickerColor", StickerColor);
}

void Sticker::initWithCoder(foundation::KeyedUnarchiver& coder) {
    StickerPath = coder.decodeString("StickerPath");
    StickerBound = coder.decodeRect("StickerBound");
    StickerFrame = coder.decodeRect("StickerFrame");
    StickerCenter = coder.decodePoint("StickerCenter");
    StickerTransform = coder.decodeTransform("StickerTransform");
    isColor = coder.decodeBool("isColor");
    isBackgroundRemoved = coder.decodeBool("isBackgroundRemoved");
    StickerAlpha = decodeNarrowed(coder, "StickerAlpha");
    StickerColor = decodeColor(coder, "StickerColor");
}

graphics::ImagePtr Sticker::loadPicture(std::string_view draftName) const {
    if (!StickerPath || StickerPath->empty()) return nullptr;
    // The shared sticker folder is tried first, so when both folders hold a picture under the same
    // relative path, this one wins. If it gives no picture, the search goes on to the draft's
    // folder.
    if (auto picture = pictureAt(StoragePaths::relativePathInside(StoragePaths::stickerFolder(), *StickerPath))) {
        return picture;
    }
    auto folder = StoragePaths::draftFolder(draftName);
    if (!folder) return nullptr;
    return pictureAt(StoragePaths::relativePathInside(*folder, *StickerPath));
}

std::optional<std::string> Sticker::writePicture(const graphics::Image& picture,
                                                 const std::filesystem::path& draftFolder) {
    bool animated = picture.isAnimated();
    // The choice follows the picture itself: an animated one becomes a GIF, a still one a PNG. The
    // still one is nevertheless named ".jpg" below, so that extension does not tell the format of
    // the bytes.
    graphics::EncodeResult data =
        animated ? graphics::ImageCodec::encodeGIF(picture) : graphics::ImageCodec::encodePNG(picture);
    if (!data) {
        foundation::logf("Cannot encode a sticker picture: %s", data.error.c_str());
        return std::nullopt;
    }
    return writeUnique(draftFolder, std::string_view(reinterpret_cast<const char*>(data.bytes.data()), data.bytes.size()),
                       animated ? ".gif" : ".jpg");
}

// Copies the bytes unchanged, with no decoding and encoding again. The extension comes from the
// content, not from the source's name: GIF data in a file called "a.jpg" is stored as ".gif", and
// PNG data as ".jpg".
std::optional<std::string> Sticker::copyPictureFile(const std::filesystem::path& source,
                                                    const std::filesystem::path& draftFolder) {
    auto bytes = foundation::readFile(source);
    if (!bytes) {
        foundation::logf("Cannot read the sticker picture %s", source.c_str());
        return std::nullopt;
    }
    // An animated GIF keeps its extension, which marks animated stickers.
    auto format = graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    return writeUnique(draftFolder, *bytes, format == graphics::ImageFormat::GIF ? ".gif" : ".jpg");
}

}  // namespace velta
