// A draft's contents read as its editor reopens it: the record read from
// a draft folder (or the list), then what the video editor, the collage
// and the video collage take from it without their screens: clips and
// transitions, pack paths, cells, photos and the canvas layers rebuilt.
// The draft's folder holds a small picture under every plain name its
// photos, cells and stickers give, as a saved draft's folder does. Nothing read
// may point outside the draft's folder or the packs' folders.

#include <fstream>
#include <string>
#include <vector>

#include "editors/collage/CollageDraftStore.h"
#include "editors/video/VideoTransitionList.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "kit/BackgroundCategories.h"
#include "kit/CanvasLayerDrafts.h"
#include "kit/FilterPackFiles.h"
#include "kit/PackCategoryStrip.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/PathComponent.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/View.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using velta::Draft;
namespace fs = std::filesystem;

constexpr size_t kMaxDrafts = 4;  // a record holds one; a list a few

// Works on the text of the paths alone, so the file need not exist. "/d/a/../b" against "/d/a"
// gives "../b" and is outside. The whole first component is compared, so a file named "..x" still
// counts as inside, and so does the folder itself.
bool inside(const fs::path& file, const fs::path& folder) {
    auto relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// A picture under `name` in `folder` when the name is one plain component.
void putPicture(const fs::path& folder, const std::optional<std::string>& name) {
    // Encoded once and kept, as the same bytes are written for every name of every input.
    static const auto picture =
        graphics::ImageCodec::encodePNG(*graphics::Image::filled(3, 2, graphics::Color::rgba(1, 0, 0, 1))).bytes;
    // The names come from the fuzzed record, so one with a separator or ".." must be skipped here,
    // or the harness itself would write outside the draft's folder.
    if (!name || !foundation::isSafePathComponent(*name)) return;
    std::ofstream(folder / *name, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
}

// The folder as a save leaves it, with the files the records name.
std::optional<fs::path> makeFolder(const Draft& draft) {
    // A draft name that gives no folder, or a folder that cannot be created, yields nothing. The
    // caller still goes on, so the readers are also tried on a draft without a folder.
    auto folder = velta::StoragePaths::draftFolder(draft.draftName.value_or(""));
    if (!folder) return std::nullopt;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) return std::nullopt;
    auto stickers = [&](const std::vector<std::shared_ptr<velta::Sticker>>& list) {
        for (const auto& s : list)
            if (s) putPicture(*folder, s->StickerPath);
    };
    if (draft.draftVideo) stickers(draft.draftVideo->arraySticker);
    if (draft.draftCollage) {
        stickers(draft.draftCollage->arraySticker);
        for (const auto& p : draft.draftCollage->arrayPhotos) {
            if (!p) continue;
            putPicture(*folder, p->strImagePath);
            putPicture(*folder, p->strSubImagePath);
            putPicture(*folder, p->strVideoPath);
        }
        // This name is fixed and not read from the record, so it is written for every collage.
        putPicture(*folder, std::string("backgroundImage.jpg"));
    }
    return folder;
}

// Runs both readers of a stored pack path. Refusing the path is a fine answer; a file that is
// returned must lie under the documents folder of its kind.
void checkPackPath(const char* kindFolder, const std::optional<std::string>& path) {
    if (!path) return;
    (void)velta::PackCategoryStrip::parseDraftPath(*path);
    auto file = velta::PackCategoryStrip::draftFile(kindFolder, *path);
    if (file && !inside(*file, velta::StoragePaths::documents() / kindFolder))
        fuzzsupport::violated("a draft's pack file outside its folder", *path);
}

void rebuildLayers(const std::vector<std::shared_ptr<velta::Sticker>>& stickers,
                   const std::vector<std::shared_ptr<velta::Text>>& texts, const Draft& draft) {
    auto canvas = std::make_shared<ui::View>(foundation::Rect{0, 0, 320, 320});
    auto rebuilt = velta::CanvasLayerDrafts::rebuildLayers(stickers, texts, draft.draftName.value_or(""), *canvas, {});
    // Layers that cannot be rebuilt are counted as left out, so the two counts together may fall
    // short of the records but not exceed them. Two stickers and one text allow three at most.
    if (rebuilt.layers.size() + rebuilt.leftOut > stickers.size() + texts.size())
        fuzzsupport::violated("more layers rebuilt than the draft holds");
}

// The caller must have checked that draftVideo is set. Clips, transitions and pack paths are
// examined from the record alone, without opening a player.
void reopenVideo(const Draft& draft) {
    const auto& editor = *draft.draftVideo;
    size_t clips = 0;
    // Null entries are not counted: three entries with one null make two clips, and the list of
    // transitions is fitted to that number.
    for (const auto& clip : editor.arrayVideos) clips += clip ? 1 : 0;
    auto fallback = velta::VideoTransitionList::defaultType();
    auto transitions = velta::VideoTransitionList::normalised(editor.arrayTransitions, clips, fallback);
    if (transitions.size() > clips) fuzzsupport::violated("more transitions than gaps between clips");
    checkPackPath(velta::BackgroundCategories::kFolder, editor.strPatternImagePath);
    checkPackPath(velta::FilterPackFiles::kFolder, editor.strFilterLUTPath);
    rebuildLayers(editor.arraySticker, editor.arrayText, draft);
}

// Needs draftCollage to be set. Opening may fail, but then it must say why; when it succeeds,
// every photo restored must have its picture, and those that could not be loaded are counted
// separately.
void reopenCollage(const Draft& draft) {
    auto canvas = std::make_shared<ui::View>(foundation::Rect{0, 0, 320, 320});
    std::string error;
    auto restored = velta::CollageDraftStore::open(draft, *canvas, {}, &error);
    if (!restored) {
        if (error.empty()) fuzzsupport::violated("a collage draft refused without a reason");
        return;
    }
    if (restored->photos.size() + restored->photosLeftOut > draft.draftCollage->arrayPhotos.size())
        fuzzsupport::violated("more photos restored than the draft holds");
    for (const auto& photo : restored->photos)
        if (!photo.image) fuzzsupport::violated("a restored photo without its picture");
}

void reopenVideoCollage(const Draft& draft, const std::optional<fs::path>& folder) {
    const auto& collage = *draft.draftCollage;
    // Stays empty when the record has no ratio, so the starting row is also tried with no ratio at
    // all.
    std::optional<std::string> ratio;
    if (collage.dictRatio)
        if (auto it = collage.dictRatio->find("ratio"); it != collage.dictRatio->end()) ratio = it->second;
    // The row is an index into the ratio list, so a value equal to its size is already out of
    // range.
    if (velta::VideoCollageRules::startingRatioRow(ratio) >= velta::VideoCollageRules::arrayRatio().size())
        fuzzsupport::violated("a starting ratio row past the list");
    // The callback answers null for every name, so the cells are worked out from the records and
    // the folder alone. Without a folder an empty path is passed.
    auto cells = velta::VideoCollageRules::draftCells(collage.arrayPhotos, [](const std::string&) { return nullptr; },
                                                      folder.value_or(fs::path()));
    for (const auto& cell : cells) {
        if (cell.record >= collage.arrayPhotos.size()) fuzzsupport::violated("a cell of no record");
        // An empty file means the cell has none. When there is no draft folder, any file at all is
        // a violation, as there is nothing it could lie in.
        if (!cell.file.empty() && (!folder || !inside(cell.file, *folder)))
            fuzzsupport::violated("a cell's file outside the draft's folder", cell.file.string());
    }
    checkPackPath(velta::BackgroundCategories::kFolder, collage.strPatternImagePath);
    rebuildLayers(collage.arraySticker, collage.arrayText, draft);
}

// The folder is filled first, because the readers look for the pictures in it. Type and contents
// are checked separately, since a fuzzed record can claim a type whose contents are absent. A grid
// collage goes through both the collage and the video collage reader.
void reopen(const Draft& draft) {
    auto folder = makeFolder(draft);
    if (draft.draftType == Draft::kTypeVideo && draft.draftVideo) reopenVideo(draft);
    if ((draft.draftType == Draft::kTypeFreeCollage || draft.draftType == Draft::kTypeGridCollage) &&
        draft.draftCollage)
        reopenCollage(draft);
    if (draft.draftType == Draft::kTypeGridCollage && draft.draftCollage) reopenVideoCollage(draft, folder);
}

}  // namespace

// Each input is decoded as a list of drafts, and the first few are reopened. Data that does not
// decode ends the run early, before any draft folder has been made.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useScratchContainer();
    auto drafts = velta::DraftArchive::draftsFromData(fuzzsupport::text(data, size));
    if (!drafts) return 0;
    // The limit counts positions, so null entries use it up too. It keeps one input with a long
    // list from taking too much time.
    for (size_t i = 0; i < drafts->size() && i < kMaxDrafts; ++i)
        if ((*drafts)[i]) reopen(*(*drafts)[i]);
    // Removes the folders and pictures made for this input, so the next one does not find them.
    fuzzsupport::emptyFolder(velta::StoragePaths::documents());
    return 0;
}
