// The collage's draft write and its reading back.

#include "editors/collage/CollageDraftStore.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// One fixed name per draft: a new background photo overwrites the old one in the folder, so unlike
// the photos it needs no free name.
constexpr const char* kBackgroundImageFile = "backgroundImage.jpg";
constexpr const char* kPhotoExtension = ".jpg";
constexpr const char* kSourceSuffix = "_sub";

// The names one save gives its photos' files: "%f" of the moment each photo
// is written, with "-<n>" added while either of the two names is taken,
// by this save or by a file of the folder (an earlier save's).
class PhotoFileNames {
public:
    explicit PhotoFileNames(fs::path folder) : folder_(std::move(folder)) {}

    // The shown picture's name and its source's name.
    std::pair<std::string, std::string> next() {
        // At 12.5 seconds the pair is "12.500000.jpg" and "12.500000_sub.jpg". A second photo
        // written within the same microsecond gets "12.500000-1.jpg" and "12.500000-1_sub.jpg".
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%f", foundation::Date::now().unixTime());
        for (int n = 0;; ++n) {
            std::string stem = n == 0 ? std::string(seconds) : std::string(seconds) + "-" + std::to_string(n);
            auto shown = stem + kPhotoExtension, source = stem + kSourceSuffix + kPhotoExtension;
            // Both names must be free, because the two files share one stem. If only the source's
            // name is taken, the shown picture moves on to the next number with it.
            if (isTaken(shown) || isTaken(source)) continue;
            // Reserved at once, before either file is written, so uniqueness within a save does
            // not depend on the files being on disk yet.
            taken_.insert(shown);
            taken_.insert(source);
            return {shown, source};
        }
    }

private:
    bool isTaken(const std::string& name) const {
        // The error code keeps exists from throwing; a lookup that fails counts as "not there" and
        // leaves the name free.
        std::error_code ec;
        return taken_.count(name) || fs::exists(folder_ / name, ec);
    }
    fs::path folder_;
    std::set<std::string> taken_;
};

// On failure it fills `why`, which must not be null here; save passes its own local string down
// through fillCollage.
bool writePicture(const graphics::Image& picture, const fs::path& folder, const std::string& name,
                  std::string* why) {
    std::string reason;
    if (graphics::ImageCodec::writePNG(picture, folder / name, &reason)) return true;
    *why = "cannot write " + name + ": " + reason;
    return false;
}

// The photo's two pictures written, and its record.
std::shared_ptr<Photo> writePhoto(const CollagePhotoState& photo, const fs::path& folder, PhotoFileNames& names,
                                  std::string* why) {
    // A photo missing one of its pictures shows the other in its place.
    const auto& shown = photo.image ? photo.image : photo.sourceImage;
    // With one picture missing, both references point to the same image and it is written twice.
    // The record therefore names two separate files in every case, and only a photo with neither
    // picture fails.
    const auto& source = photo.sourceImage ? photo.sourceImage : photo.image;
    if (!shown) {
        *why = "a photo has no picture";
        return nullptr;
    }
    auto [shownName, sourceName] = names.next();
    // Both files are written before the record is made. A failure here ends the whole save through
    // fillCollage rather than dropping the one photo.
    if (!writePicture(*shown, folder, shownName, why) || !writePicture(*source, folder, sourceName, why))
        return nullptr;
    // The tag is the one field of the state not stored: readPhotos derives it again from the
    // record's place in the list.
    auto record = std::make_shared<Photo>();
    record->strImagePath = shownName;
    record->strSubImagePath = sourceName;
    record->imageBound = photo.bounds;
    record->imageCenter = photo.center;
    record->imageTransform = photo.transform;
    record->borderColor = photo.borderColor;
    record->borderSize = photo.borderSize;
    record->indexPath = photo.indexPath;
    record->zoomScale = photo.zoomScale;
    record->contentOffset = photo.contentOffset;
    record->contentSize = photo.contentSize;
    return record;
}

void fillBackground(const CollageBackgroundState& background, Collage& collage) {
    collage.backgroundType = background.backgroundType;
    collage.backgroundColor = background.backgroundColor;
    collage.backgroundIntensity = background.backgroundIntensity;
    collage.strPatternImagePath = background.strPatternImagePath;
    // The name is set only when there is a picture. Without one, a "backgroundImage.jpg" left by
    // an earlier save is named by nothing and goes in removeUnnamedFiles.
    if (background.backgroundImage) collage.strBackgroundImagePath = kBackgroundImageFile;
}

void fillGrid(const CollageGridState& grid, Collage& collage) {
    collage.arrSelectedFrames = grid.arrSelectedFrames;
    collage.layoutWidth = grid.layoutWidth;
    collage.layoutRadius = grid.layoutRadius;
    collage.layoutShadow = grid.layoutShadow;
    collage.layoutSpacing = grid.layoutSpacing;
}

// The files of the folder the new record names.
std::set<std::string> filesNamedBy(const Collage& collage) {
    // The thumbnail and the record file are listed although no field of the collage names them;
    // otherwise the clean-up would treat them as leftovers.
    std::set<std::string> named{Draft::kThumbName, DraftArchive::kRecordFileName};
    for (const auto& photo : collage.arrayPhotos) {
        if (photo->strImagePath) named.insert(*photo->strImagePath);
        if (photo->strSubImagePath) named.insert(*photo->strSubImagePath);
    }
    if (collage.strBackgroundImagePath) named.insert(*collage.strBackgroundImagePath);
    for (const auto& sticker : collage.arraySticker)
        if (sticker && sticker->StickerPath) named.insert(*sticker->StickerPath);
    return named;
}

// Removes the files of an earlier save that nothing names any more. Folders
// are left alone.
void removeUnnamedFiles(const fs::path& folder, const std::set<std::string>& named) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code fileEc;
        // Compares bare file names, so the names in the set have to be without directories. A file
        // whose type cannot be read is skipped and stays.
        if (!entry.is_regular_file(fileEc) || named.count(entry.path().filename().string())) continue;
        // A failed removal is ignored: an extra file in the folder does not make the save fail.
        fs::remove(entry.path(), fileEc);
    }
}

// Runs as the fill step that save hands to the archive. It writes the pictures into `folder` and
// collects the record beside them; `draft` receives the collage only at the very end, so a false
// return leaves its draftCollage as it was.
bool fillCollage(const CollageCanvasState& state, const fs::path& folder, Draft& draft, std::string* why) {
    auto collage = std::make_shared<Collage>();
    collage->isFreeCollage = state.isFreeCollage;
    // One instance serves all photos of the save, since it remembers the names already given out.
    PhotoFileNames names(folder);
    for (const auto& photo : state.photos) {
        auto record = writePhoto(photo, folder, names, why);
        if (!record) return false;
        collage->arrayPhotos.push_back(record);
    }
    collage->dictRatio = state.dictRatio;
    fillBackground(state.background, *collage);
    if (state.background.backgroundImage &&
        !writePicture(*state.background.backgroundImage, folder, kBackgroundImageFile, why))
        return false;
    StickerLayerDraft::Options options;
    // Has to follow the same rule as in open, where the option is derived from the stored
    // isFreeCollage, so that layers are rebuilt the way they were recorded.
    options.keepsEraser = state.isFreeCollage;
    auto layers = CanvasLayerDrafts::recordsForLayers(state.layers, folder, options);
    if (!layers) {
        *why = "a sticker's picture was not written";
        return false;
    }
    collage->arrayText = std::move(layers->arrayText);
    collage->arraySticker = std::move(layers->arraySticker);
    // An empty caption is stored as none, and its height is then left out too.
    if (state.meme.text && !state.meme.text->empty()) {
        collage->strMemeText = state.meme.text;
        collage->memeY = state.meme.y;
    }
    fillGrid(state.grid, *collage);
    collage->strFilterLUTPath = state.strFilterLUTPath;
    collage->filterIntensity = state.filterIntensity;
    // Comes after the photos, background and stickers are in the record, because the set of names
    // to keep is taken from it. Run earlier, it would delete pictures just written or still in
    // use.
    removeUnnamedFiles(folder, filesNamedBy(*collage));
    draft.draftCollage = collage;
    return true;
}

// ---- Reading

// A picture of the draft's folder, read by its content; nullptr when the
// name leaves the folder or the file cannot be decoded.
graphics::ImagePtr readPicture(const fs::path& folder, const std::optional<std::string>& name) {
    // No name is an ordinary case, such as a collage without a background photo, so it returns
    // without logging. The failures below are logged.
    if (!name || name->empty()) return nullptr;
    auto path = StoragePaths::relativePathInside(folder, *name);
    if (!path) {
        foundation::logf("collage draft: the picture name \"%s\" is not a file of the draft", name->c_str());
        return nullptr;
    }
    auto decoded = graphics::ImageCodec::decodeFile(*path);
    // A decoded picture with zero width counts as unreadable, so callers only have to test for
    // null.
    if (!decoded || decoded.image->pixelWidth() == 0) {
        foundation::logf("collage draft: cannot read %s: %s", path->c_str(), decoded.error.c_str());
        return nullptr;
    }
    return decoded.image;
}

// The determinant is zero when the transform flattens the picture to a line or a point. A plain
// scale of 2 gives 2 * 2 - 0 * 0 = 4 and passes; a matrix with a and b both 0 gives 0 and fails.
// The translation plays no part.
bool isInvertible(const foundation::AffineTransform& t) { return t.a * t.d - t.b * t.c != 0; }

std::optional<CollagePhotoState> readPhoto(const Photo& record, const fs::path& folder) {
    CollagePhotoState photo;
    photo.image = readPicture(folder, record.strImagePath);
    photo.sourceImage = readPicture(folder, record.strSubImagePath);
    // The same fallback as in writePhoto: one readable picture stands in for the other, and the
    // photo is given up only when both are lost.
    if (!photo.image && !photo.sourceImage) return std::nullopt;
    if (!photo.image) photo.image = photo.sourceImage;
    if (!photo.sourceImage) photo.sourceImage = photo.image;
    photo.bounds = record.imageBound;
    photo.center = record.imageCenter;
    // A record without a usable turn (never set) shows the photo unturned.
    photo.transform = isInvertible(record.imageTransform) ? record.imageTransform
                                                          : foundation::AffineTransform::identity();
    photo.borderColor = record.borderColor;
    photo.borderSize = record.borderSize;
    photo.indexPath = record.indexPath;
    photo.zoomScale = record.zoomScale;
    photo.contentOffset = record.contentOffset;
    photo.contentSize = record.contentSize;
    return photo;
}

void readPhotos(const Collage& collage, const fs::path& folder, CollageDraftStore::Restored& restored) {
    for (size_t i = 0; i < collage.arrayPhotos.size(); ++i) {
        const auto& record = collage.arrayPhotos[i];
        auto photo = record ? readPhoto(*record, folder) : std::nullopt;
        if (!photo) {
            ++restored.photosLeftOut;
            continue;
        }
        // The tag is the position in the saved list, not in the restored one. If the second of
        // three photos is unreadable, the two restored photos have tags 0 and 2, and photosLeftOut
        // is 1.
        photo->tag = int64_t(i);
        restored.photos.push_back(std::move(*photo));
    }
}

void readBackground(const Collage& collage, const fs::path& folder, CollageBackgroundState& background) {
    background.backgroundType = collage.backgroundType;
    background.backgroundColor = collage.backgroundColor;
    background.backgroundIntensity = collage.backgroundIntensity;
    background.strPatternImagePath = collage.strPatternImagePath;
    // A background picture that cannot be read leaves this null while the type and colour are
    // still restored; it is logged but not added to the left-out counts.
    background.backgroundImage = readPicture(folder, collage.strBackgroundImagePath);
}

void readGrid(const Collage& collage, CollageGridState& grid) {
    grid.arrSelectedFrames = collage.arrSelectedFrames;
    grid.layoutWidth = collage.layoutWidth;
    grid.layoutRadius = collage.layoutRadius;
    grid.layoutShadow = collage.layoutShadow;
    grid.layoutSpacing = collage.layoutSpacing;
}

// Logs the text before moving it into `error`, so a failure shows in the log even when the caller
// passes no string.
void setError(std::string* error, std::string text) {
    foundation::logLine("collage draft: " + text);
    if (error) *error = std::move(text);
}

}  // namespace

std::shared_ptr<Draft> CollageDraftStore::save(const CollageCanvasState& state, const std::shared_ptr<Draft>& openedWith,
                                               std::string* error) {
    // Declared outside the lambda because the archive's fill call reports only true or false; the
    // detailed reason comes back through this captured string.
    std::string why;
    auto fill = [&](const fs::path& folder, Draft& draft) { return fillCollage(state, folder, draft, &why); };
    std::string archiveError;
    auto saved = DraftArchive::saveDraft(openedWith, state.isFreeCollage ? Draft::kTypeFreeCollage : Draft::kTypeGridCollage,
                                         fill, state.thumbnail, &archiveError);
    // The archive's message comes first and the fill step's reason follows in brackets. When `why`
    // is empty, the fill step reported nothing and the archive's message stands alone.
    if (!saved) setError(error, why.empty() ? archiveError : archiveError + " (" + why + ")");
    return saved;
}

std::optional<CollageDraftStore::Restored> CollageDraftStore::open(const Draft& draft, ui::View& canvas,
                                                                   const CanvasLayerDrafts::Delegates& delegates,
                                                                   std::string* error) {
    if (!draft.draftCollage) {
        setError(error, "the draft holds no collage");
        return std::nullopt;
    }
    // A draft without a name gives an empty string here and is left to draftFolder to accept or
    // refuse.
    std::string name = draft.draftName.value_or("");
    auto folder = StoragePaths::draftFolder(name);
    if (!folder) {
        setError(error, "the draft's name is no folder of the drafts");
        return std::nullopt;
    }
    std::error_code ec;
    // Checked before any reading. With the folder gone, each picture would fail by itself and the
    // result would be an empty collage instead of an error.
    if (!fs::is_directory(*folder, ec)) {
        setError(error, "the folder of draft " + name + " is missing");
        return std::nullopt;
    }
    const Collage& collage = *draft.draftCollage;
    Restored restored;
    restored.isFreeCollage = collage.isFreeCollage;
    readPhotos(collage, *folder, restored);
    restored.dictRatio = collage.dictRatio;
    readBackground(collage, *folder, restored.background);
    readGrid(collage, restored.grid);
    restored.meme = {collage.strMemeText, collage.memeY};
    restored.strFilterLUTPath = collage.strFilterLUTPath;
    restored.filterIntensity = collage.filterIntensity;
    StickerLayerDraft::Options options;
    options.keepsEraser = collage.isFreeCollage;
    // The canvas is changed from here on. All the checks that return nothing come earlier, so a
    // refused draft leaves the canvas untouched.
    auto rebuilt = CanvasLayerDrafts::rebuildLayers(collage.arraySticker, collage.arrayText, name, canvas, delegates,
                                                    options);
    restored.layers = std::move(rebuilt.layers);
    restored.layersLeftOut = rebuilt.leftOut;
    // Partial losses do not fail the opening: the caller gets what could be read, with the two
    // counts to tell the user about the rest.
    if (restored.photosLeftOut || restored.layersLeftOut)
        foundation::logf("collage draft %s: %zu photos and %zu stickers could not be read", name.c_str(),
                         restored.photosLeftOut, restored.layersLeftOut);
    return restored;
}

// The view's image and highlightedImage carry the shown picture and its source. The grid fields
// (indexPath, zoomScale, contentOffset, contentSize) are not read from the view and keep their
// defaults.
CollagePhotoState CollageDraftStore::photoFromView(const ui::ImageView& view) {
    CollagePhotoState photo;
    photo.image = view.image();
    photo.sourceImage = view.highlightedImage();
    photo.bounds = view.bounds();
    photo.center = view.center();
    photo.transform = view.transform();
    photo.borderColor = view.borderColor();
    photo.borderSize = view.borderWidth();
    photo.tag = view.tag();
    return photo;
}

void CollageDraftStore::applyPhoto(const CollagePhotoState& photo, ui::ImageView& view) {
    view.setImage(photo.image);
    view.setHighlightedImage(photo.sourceImage);
    view.setTag(int(photo.tag));
    view.setBorderWidth(photo.borderSize);
    // Without a stored colour the view keeps the border colour it already has.
    if (photo.borderColor) view.setBorderColor(*photo.borderColor);
    view.setBounds(photo.bounds);
    view.setTransform(photo.transform);
    view.setCenter(photo.center);
}

double CollageDraftStore::exportScale(const foundation::Size& canvas, int64_t imageQuality) {
    double longSide = std::max(canvas.width, canvas.height);
    // Written as a negated test so that a NaN side is caught as well as zero and negative ones,
    // before the division below.
    if (!(longSide > 0)) return 1;
    if (imageQuality < 1 || imageQuality > 3) imageQuality = 2;
    // For a canvas of 400 x 512 at quality 3 the scale is 3 * 1024 / 512 = 6, which gives a
    // picture of 2400 x 3072 pixels. Quality 7 falls back to 2 and gives a scale of 4.
    return double(imageQuality) * 1024 / longSide;
}

}  // namespace velta
