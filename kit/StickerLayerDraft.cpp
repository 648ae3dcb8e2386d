/*
 * Turns sticker layers into draft records and records back into layers. Saving first decides
 * whether the layer's path still names the right picture; if not, the picture is copied or encoded
 * into the draft's folder, and the layer is updated before the record is filled from it.
 * Rebuilding finds the file, decodes it and makes a view, which restoreGeometry then places. The
 * decision rests on the layer's path, source file and changed flag, so these three have to be
 * updated together.
 */
#include "kit/StickerLayerDraft.h"

#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace {

namespace fs = std::filesystem;

bool isFile(const fs::path& path) {
    // With an error_code a failed lookup answers false where the plain form would throw.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// The file a layer's path names when it is a file of `root`.
std::optional<fs::path> fileUnder(const fs::path& root, const std::optional<std::string>& relative) {
    if (!relative || relative->empty()) return std::nullopt;
    auto path = StoragePaths::relativePathInside(root, *relative);
    if (path && isFile(*path)) return path;
    return std::nullopt;
}

bool sameContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    auto size = fs::file_size(a, ec);
    // Sizes come first, so files of different length are never read; `ec` is tested again because
    // the second file_size call overwrites it.
    if (ec || size != fs::file_size(b, ec) || ec) return false;
    auto bytesA = foundation::readFile(a), bytesB = foundation::readFile(b);
    return bytesA && bytesB && *bytesA == *bytesB;
}

// Whether the draft may keep the layer's path as it is: its unchanged
// picture is the pack file, or a file already in this draft's folder. A
// draft is saved into a copy of its folder, which then takes the folder's
// place; so the file the layer was read from or written to may be the same
// picture in another copy of the folder, or gone with an earlier copy.
bool keepsItsPath(const StickerView& sticker, const fs::path& draftFolder) {
    // A changed picture may match no file on disk, so its path cannot be kept.
    if (sticker.isPictureChanged()) return false;
    const auto& source = sticker.sourceFile();
    // A matching name is not enough: the pack file counts only if the layer was read from it or no
    // source is known.
    if (auto pack = fileUnder(StoragePaths::stickerFolder(), sticker.stickerPath()))
        if (!source || sameFile(*source, *pack)) return true;
    auto own = fileUnder(draftFolder, sticker.stickerPath());
    if (!own) return false;
    // Bytes are compared only when the source still exists and is a different file. If the source
    // is gone, the draft's own file stands as the picture.
    return !source || !isFile(*source) || sameFile(*source, *own) || sameContent(*source, *own);
}

// The file to copy for an unchanged picture that lives outside the draft.
std::optional<fs::path> fileToCopy(const StickerView& sticker) {
    // Returning nothing sends ownCopy on to writePicture, which encodes the layer's current image
    // and not the file it came from.
    if (sticker.isPictureChanged()) return std::nullopt;
    if (sticker.sourceFile() && isFile(*sticker.sourceFile())) return sticker.sourceFile();
    const auto& path = sticker.stickerPath();
    if (path && fs::path(*path).is_absolute() && isFile(*path)) return fs::path(*path);
    return std::nullopt;
}

std::optional<std::string> ownCopy(const StickerView& sticker, const fs::path& draftFolder) {
    if (auto file = fileToCopy(sticker)) return Sticker::copyPictureFile(*file, draftFolder);
    if (!sticker.hasPicture()) {
        foundation::logf("A sticker without a picture cannot be saved into %s", draftFolder.c_str());
        return std::nullopt;
    }
    return Sticker::writePicture(*sticker.stickerImage(), draftFolder);
}

}  // namespace

std::shared_ptr<Sticker> StickerLayerDraft::recordForSticker(StickerView& sticker, const fs::path& draftFolder,
                                                             Options options) {
    if (!keepsItsPath(sticker, draftFolder)) {
        auto name = ownCopy(sticker, draftFolder);
        // A failed copy returns before the layer is touched, so its path, source and flag still
        // describe the old picture.
        if (!name) return nullptr;
        // With these three set, keepsItsPath accepts the new file on the next save into this
        // folder, and no second copy is made.
        sticker.setStickerPath(*name);
        sticker.setSourceFile(draftFolder / *name);
        sticker.setPictureChanged(false);
    }
    auto record = std::make_shared<Sticker>();
    record->StickerPath = sticker.stickerPath();
    record->StickerBound = sticker.bounds();
    record->StickerFrame = sticker.frame();
    record->StickerCenter = sticker.center();
    record->StickerTransform = sticker.transform();
    record->isColor = sticker.isColorSticker();
    record->StickerColor = sticker.stickerImageView->tintColor();
    record->StickerAlpha = sticker.stickerImageView->alpha();
    if (options.keepsEraser) record->isBackgroundRemoved = sticker.shouldShowErase();
    return record;
}

std::optional<fs::path> StickerLayerDraft::pictureFileForRecord(const Sticker& record, std::string_view draftName) {
    // The pack folder is tried first, so a relative path found in both places gives the pack's
    // file.
    if (auto pack = fileUnder(StoragePaths::stickerFolder(), record.StickerPath)) return pack;
    if (auto folder = StoragePaths::draftFolder(draftName)) {
        if (auto own = fileUnder(*folder, record.StickerPath)) return own;
    }
    // Older drafts name a custom sticker by its full path.
    if (record.StickerPath && fs::path(*record.StickerPath).is_absolute()) {
        fs::path path(*record.StickerPath);
        auto custom = StoragePaths::documents() / "CUSTOM STICKER";
        if (foundation::isPathInside(custom, path) && isFile(path)) return path;
    }
    return std::nullopt;
}

StickerViewPtr StickerLayerDraft::stickerFromRecord(const Sticker& record, std::string_view draftName,
                                                    const std::weak_ptr<StickerViewDelegate>& delegate,
                                                    Options options) {
    auto file = pictureFileForRecord(record, draftName);
    if (!file) {
        foundation::logf("Left out a sticker of draft %s: no picture at \"%s\"", std::string(draftName).c_str(),
                         record.StickerPath.value_or("").c_str());
        return nullptr;
    }
    auto decoded = graphics::ImageCodec::decodeFile(*file);
    if (!decoded || decoded.image->pixelWidth() <= 0 || decoded.image->pixelHeight() <= 0) {
        foundation::logf("Left out a sticker of draft %s: %s cannot be read", std::string(draftName).c_str(),
                         file->c_str());
        return nullptr;
    }
    auto sticker = StickerView::initWithStickerImage(decoded.image, record.isColor, record.StickerFrame,
                                                     options.keepsEraser && record.isBackgroundRemoved);
    sticker->setStickerPath(record.StickerPath);
    sticker->setSourceFile(*file);
    sticker->setDelegate(delegate);
    // A colour sticker gets no tint; any other takes the recorded one, or the new view's own when
    // the record has none.
    if (!record.isColor) sticker->setStickerTinitColor(record.StickerColor.value_or(sticker->stickerImageView->tintColor()));
    sticker->stickerImageView->setAlpha(record.StickerAlpha);
    // Cleared last, so no setter above can leave the layer marked as changed, which would make the
    // next save write a new file.
    sticker->setPictureChanged(false);
    return sticker;
}

// stickerFromRecord passes on only StickerFrame; bounds, centre and transform come from here, so a
// rebuilt layer needs both calls.
void StickerLayerDraft::restoreGeometry(StickerView& sticker, const Sticker& record) {
    sticker.setBounds(record.StickerBound);
    sticker.setCenter(record.StickerCenter);
    sticker.setTransform(record.StickerTransform);
}

}  // namespace velta
