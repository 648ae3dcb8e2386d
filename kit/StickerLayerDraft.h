#pragma once
// Saving sticker layers into drafts and rebuilding them, the same way for
// every editor.
//
// Saving: a layer whose picture is an unchanged pack file under
// Documents/STICKER keeps its pack path; so does one whose picture is an
// unchanged file already in the draft's folder. Every other picture gets a
// copy of its own in the draft's folder under a new unique name, so the
// draft no longer depends on the file it came from: a custom sticker or
// any other file is copied byte for byte (an animated GIF stays one, named
// ".gif"), a flipped, tinted or drawn picture is written as PNG data (an
// animated one as a GIF). The layer then takes that name as its path and
// keeps the file it was read from; a later save into the same draft keeps
// that name while the draft's file has the same bytes (a re-save writes
// into a copy of the folder), so saving again adds no file.
//
// Rebuilding: the picture is read from Documents/STICKER/<path>, else from
// the draft's folder; a record of an older draft that names a file of
// Documents/CUSTOM STICKER by its full path reads it from there. Animated
// files come back animated. A record whose picture reads from nowhere, or
// reads as an empty picture, gives no layer (logged), and the others are
// rebuilt.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "kit/StickerView.h"
#include "model/Sticker.h"

namespace velta {

class StickerLayerDraft {
public:
    struct Options {
        // The layer's eraser flag goes into isBackgroundRemoved and comes
        // back as the eraser handle (the free collage).
        bool keepsEraser = false;
    };

    // The record of `sticker`, writing its picture into `draftFolder` first
    // when the draft needs its own copy. Nothing when that write failed:
    // the caller must not report the draft as saved.
    static std::shared_ptr<Sticker> recordForSticker(StickerView& sticker, const std::filesystem::path& draftFolder,
                                                     Options options);
    static std::shared_ptr<Sticker> recordForSticker(StickerView& sticker, const std::filesystem::path& draftFolder) {
        return recordForSticker(sticker, draftFolder, Options{});
    }

    // A layer made from `record` (not yet on a canvas, handles hidden), or
    // nullptr when its picture cannot be found.
    static StickerViewPtr stickerFromRecord(const Sticker& record, std::string_view draftName,
                                            const std::weak_ptr<StickerViewDelegate>& delegate, Options options);
    static StickerViewPtr stickerFromRecord(const Sticker& record, std::string_view draftName,
                                            const std::weak_ptr<StickerViewDelegate>& delegate) {
        return stickerFromRecord(record, draftName, delegate, Options{});
    }
    // Puts a rebuilt layer back where it was: called once it is on its canvas.
    static void restoreGeometry(StickerView& sticker, const Sticker& record);

    // Where a record's picture is read from; nothing when no file is there.
    static std::optional<std::filesystem::path> pictureFileForRecord(const Sticker& record,
                                                                     std::string_view draftName);
};

}  // namespace velta
