// The video collage's Save and its project draft. Save hands the collage
// to the share screen, as one finished picture when every cell holds a
// photo, else as a movie job the share screen renders from the cells and
// the canvas (cell i is the view tagged 1000 + i), and writes the draft
// 0.1 s later; "Save Project" on the back prompt writes it and leaves.
//
// The draft keeps each cell as a Photo record (its library identifier,
// its scroll state, its colour lookup and, for a clip, its range and
// volume) in cell order, with the layout frame each cell takes, so a cell
// comes back in its own place. Each cell also keeps its own file in the
// draft's folder: a clip the movie it plays ("cell-<i>" with the movie's
// extension), a photo the picture as last turned, flipped or cropped
// ("cell-<i>.png"). So a clip picked as a file, a cropped clip (whose file
// start-up cleans away) and a changed photo come back as they were. A
// reopened clip plays the draft's own file, which keeps its name when the
// cells have moved since: no cell's file is written over one another cell
// still plays.
// The screen keeps the record a write returns: later writes
// replace that draft instead of adding another.

#include <cmath>
#include <set>

#include "app/AppDelegate.h"
#include "app/NotBuiltYet.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageLayers.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/Photo.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"

namespace velta {

namespace {

constexpr double kPictureSide = 1024;
constexpr double kShortestMovie = 1.0 / 30;  // one frame

double rounded(double side) { return std::round(double(float(side))); }

// The file name a clip cell already plays from the draft being written
// over, when the new files (a copy of that draft's folder) hold it too: the
// cell keeps that name, so no other cell's file is written over it.
std::optional<std::string> nameInDraft(const CollageObject& cell, const std::filesystem::path& draftFolder,
                                       const std::filesystem::path& folder) {
    if (!cell.isVideo() || !cell.mainURL || draftFolder.empty() || cell.mainURL->parent_path() != draftFolder)
        return std::nullopt;
    auto name = cell.mainURL->filename().string();
    if (VideoCollageRules::storedFile(folder, name).empty()) return std::nullopt;
    return name;
}

// "cell-<i><extension>", or "cell-<i>-<n><extension>" when that name is
// taken by a file another cell keeps.
std::string freeName(size_t i, const std::string& extension, const std::set<std::string>& taken) {
    std::string name = "cell-" + std::to_string(i) + extension;
    for (int n = 1; taken.count(name); ++n) name = "cell-" + std::to_string(i) + "-" + std::to_string(n) + extension;
    return name;
}

// Names in each cell's record the file it keeps in `folder`: a clip already
// in the draft (`draftFolder`) keeps its name; any other clip is copied in
// and a photo written as it shows, each under a name no kept file has.
// Files the earlier records (`earlier`) named and no cell keeps any more
// are dropped. False (with the reason) when a file could not be written.
bool writeCellFiles(const std::filesystem::path& folder, const std::filesystem::path& draftFolder,
                    const std::vector<std::string>& earlier, const std::vector<std::shared_ptr<CollageObject>>& cells,
                    Collage& collage, std::string* why) {
    const size_t count = std::min(cells.size(), collage.arrayPhotos.size());
    std::set<std::string> taken;
    std::vector<bool> kept(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (auto name = nameInDraft(*cells[i], draftFolder, folder)) {
            collage.arrayPhotos[i]->strVideoPath = *name;
            taken.insert(*name);
            kept[i] = true;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const auto& cell = *cells[i];
        auto& record = *collage.arrayPhotos[i];
        if (kept[i]) continue;
        if (cell.isVideo() && cell.mainURL) {
            auto name = freeName(i, cell.mainURL->extension().string(), taken);
            std::error_code error;
            std::filesystem::copy_file(*cell.mainURL, folder / name, std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (error) {
                *why = "cannot keep the clip " + cell.mainURL->string() + ": " + error.message();
                return false;
            }
            record.strVideoPath = name;
            taken.insert(name);
        } else if (!cell.isVideo()) {
            // A photo under a lookup keeps its source (the lookup is laid again
            // on reopening); otherwise what it shows, effect included.
            const bool shown = cell.strFilterLUTPath.empty() && cell.image;
            const auto& picture = shown || !cell.originalImage ? cell.image : cell.originalImage;
            auto name = freeName(i, ".png", taken);
            if (!picture || !graphics::ImageCodec::writePNG(*picture, folder / name, why)) {
                if (!picture) *why = "photo cell " + std::to_string(i) + " has no picture";
                return false;
            }
            record.strImagePath = name;
            taken.insert(name);
        }
    }
    for (const auto& name : earlier) {
        if (taken.count(name)) continue;
        std::error_code ignored;
        if (auto file = VideoCollageRules::storedFile(folder, name); !file.empty()) std::filesystem::remove(file, ignored);
    }
    return true;
}

// The cell file names a stored collage's records give.
std::vector<std::string> cellFileNames(const std::shared_ptr<Draft>& draft) {
    std::vector<std::string> names;
    if (!draft || !draft->draftCollage) return names;
    for (const auto& photo : draft->draftCollage->arrayPhotos) {
        if (!photo) continue;
        if (photo->strVideoPath) names.push_back(*photo->strVideoPath);
        if (photo->strImagePath) names.push_back(*photo->strImagePath);
    }
    return names;
}

}  // namespace

void VideoCollageViewController::saveClick() {
    pauseAllVideoPlayer();
    auto* nav = navigationController();
    if (!nav) return;
    if (arrayVideoURLs.empty()) {
        ui::Toast::show(kNothingToSaveText);
        return;
    }
    bool clips = VideoCollageRules::hasVideo(arrayVideoURLs);
    if (clips && getTotalVideoDurationInSecond() < kShortestMovie) {
        ui::Toast::show(kTooShortText);
        return;
    }
    prepareHandOff();
    isSave = true;
    std::weak_ptr<VideoCollageViewController> weak = self();
    foundation::RunLoop::main().schedule(kDraftWriteDelay, false, [weak](foundation::Timer&) {
        if (auto me = weak.lock()) me->saveCurrentState();
    });
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    if (!share) {
        sayNotBuiltYet(kWho, "the share screen");
        return;
    }
    auto canvas = viewMain->bounds().size;
    if (!clips) {
        double longer = std::max(canvas.width, canvas.height);
        double scale = longer > 0 ? AppDelegate::shared()->imageQuality() * kPictureSide / longer : 1;
        share->videoThumbImage = ui::snapshot(*viewMain, scale);
        share->isImage = true;
        share->watermarkImage = nullptr;
    } else {
        share->videoThumbImage = ui::snapshot(*viewMain, 1);
        share->isTool = true;
        share->toolType = "VideoCollage";
        share->filterIntensity = filter->intensity();
        share->videoDisplaySize = canvas;
        double ratio = VideoCollageRules::ratioOfRow(selectedRatio, viewVideo->bounds().size);
        auto output = VideoCollageRules::outputResolution(ratio);
        share->finalVideoResoultion = {rounded(output.width), rounded(output.height)};
        share->videoBackgroundColor = viewMain->backgroundColor();
        share->videoBackgroundPattern = background->patternTile();
        share->LayoutRadius = sliderLayoutRadius->value();
        share->LayoutShadow = sliderLayoutShadow->value();
        share->viewMain = viewMain;
        handMusicTo(*share);
        share->arrayVideoURLs.assign(arrayVideoURLs.begin(), arrayVideoURLs.end());
        share->arrayStickers = canvasLayers->arrayStickers;
        share->watermarkImage = nullptr;
    }
    nav->pushViewController(share, true);
}

// Each hand-off starts the cells' colour pass afresh, and no snapshot
// shows the cell selection or a layer's handles.
void VideoCollageViewController::prepareHandOff() {
    for (const auto& cell : arrayVideoURLs) cell->filteredURL.reset();
    if (selectedView) hideAdjust();
    canvasLayers->prepareForSnapshot();
    for (const auto& layer : viewMain->subviews()) {
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
        else if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
    }
}

}  // namespace velta

namespace velta {

std::shared_ptr<Collage> VideoCollageViewController::collageRecord() const {
    auto collage = std::make_shared<Collage>();
    collage->layoutRadius = sliderLayoutRadius->value();
    collage->layoutWidth = sliderLayoutWidth->value();
    collage->layoutShadow = sliderLayoutShadow->value();
    collage->layoutSpacing = uint64_t(selectedFrame_space);
    std::vector<std::string> frames;
    for (size_t i = 0; i < arrayVideoURLs.size() && i < cellPlayback.size(); ++i) {
        const auto& cell = *arrayVideoURLs[i];
        const auto& place = cellPlayback[i];
        if (place.slot < arrSelectedFrames.size()) frames.push_back(arrSelectedFrames[place.slot]);
        auto photo = std::make_shared<Photo>();
        photo->assetIdentifier = cell.asset;
        photo->indexPath = foundation::ArchiveIndexPath{{0, int64_t(i)}};
        if (const auto& scroll = place.scroll) {
            photo->zoomScale = scroll->zoomScale();
            photo->contentOffset = scroll->contentOffset();
            photo->contentSize = scroll->contentSize();
        }
        if (auto kept = VideoCollageFilter::draftPath(cell.strFilterLUTPath); !kept.empty()) photo->strFilterLUTPath = kept;
        photo->filterIntensity = cell.filterIntensity;
        if (cell.isVideo()) {
            photo->startTime = cell.videoStartTime;
            photo->endTime = cell.videoEndTime;
            photo->videoTime = cell.videoTime;
            photo->videoLength = cell.videoLength;
            photo->videoVolume = cell.videoVolume;
        }
        collage->arrayPhotos.push_back(photo);
    }
    collage->arrSelectedFrames = frames;
    const auto& rows = VideoCollageRules::arrayRatio();
    collage->dictRatio = rows[std::min(selectedRatio, rows.size() - 1)];
    background->store(*collage);
    filter->store(*collage);
    putMusicIn(*collage);
    return collage;
}

bool VideoCollageViewController::saveCurrentState() {
    if (arrayVideoURLs.empty()) return false;  // nothing was opened: a stored draft stays as it is
    canvasLayers->prepareForSnapshot();
    auto collage = collageRecord();
    auto thumbnail = ui::snapshot(*viewMain, 1);
    std::string why, cellWhy;
    auto draftFolder = draft ? StoragePaths::draftFolder(draft->draftName.value_or("")) : std::nullopt;
    auto saved = DraftArchive::saveDraft(
        draft, Draft::kTypeGridCollage,
        [collage, cells = arrayVideoURLs, layers = canvasLayers, earlier = cellFileNames(draft),
         draftFolder = draftFolder.value_or(std::filesystem::path()), &cellWhy](const std::filesystem::path& folder,
                                                                                Draft& record) {
            if (!writeCellFiles(folder, draftFolder, earlier, cells, *collage, &cellWhy)) return false;
            auto records = layers->draftRecords(folder);
            if (!records) {
                cellWhy = "a sticker's picture could not be kept";
                return false;
            }
            collage->arrayText = records->arrayText;
            collage->arraySticker = records->arraySticker;
            record.draftCollage = collage;
            return true;
        },
        thumbnail, &why);
    ui::ProgressHUD::dismiss();
    if (!saved) {
        foundation::logLine("Video collage: the draft was not saved: " + why + (cellWhy.empty() ? "" : ": " + cellWhy));
        ui::Toast::show(kSaveFailedText);
        return false;
    }
    draft = saved;
    if (!isSave) {
        if (auto* nav = navigationController()) nav->popToRootViewController(true);
        foundation::NotificationCenter::defaultCenter().post("AppHomeViewController");
    }
    return true;
}

}  // namespace velta
