// How the video collage fills its cells: each item turned into a cell
// record one after another (a photo fetched at the screen's pixel size, a
// clip re-encoded into a working copy), a draft's records paired with the
// library items still there or with the files the draft keeps for them,
// and what the screen shows when loading ends.

#include <algorithm>
#include <cmath>

#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "input/PickedPhoto.h"
#include "input/PickedVideoExport.h"
#include "model/Collage.h"
#include "model/Photo.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetTrack.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "share/export/VideoOrientation.h"

namespace velta {

namespace {

using CellCompletion = std::function<void(std::shared_ptr<CollageObject>)>;

}  // namespace

// ---- Starting

void VideoCollageViewController::processAssets() {
    pending_ = assets;
    if (pending_.size() > VideoCollageRules::kMaximumCells) pending_.resize(VideoCollageRules::kMaximumCells);
    pendingPlaces_.assign(pending_.size(), {});
    for (size_t i = 0; i < pendingPlaces_.size(); ++i) pendingPlaces_[i].slot = i;
}

// The draft's layout, and its cells paired by record with the files the
// draft keeps for them or else the items still in the library: a record
// with neither leaves its slot empty.
void VideoCollageViewController::resumeDraft() {
    const auto& collage = *draft->draftCollage;
    arrSelectedFrames = collage.arrSelectedFrames.value_or(std::vector<std::string>{});
    auto library = photos::PhotoLibrary::shared();
    auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
    auto lookup = [&library](const std::string& identifier) {
        auto found = library ? library->fetchAssetsWithLocalIdentifiers({identifier}) : std::vector<photos::AssetPtr>{};
        return found.empty() ? nullptr : found.front();
    };
    auto cells = VideoCollageRules::draftCells(collage.arrayPhotos, lookup, folder.value_or(std::filesystem::path()));
    size_t records = std::min(collage.arrayPhotos.size(), VideoCollageRules::kMaximumCells);
    missingItems_ = records - std::min(records, cells.size());
    assets.clear();
    pending_.clear();
    pendingPlaces_.clear();
    for (const auto& cell : cells) {
        assets.push_back(cell.asset);
        pending_.push_back(cell.asset);
        CellPlayback place;
        place.slot = cell.record;
        place.record = collage.arrayPhotos[cell.record];
        place.draftFile = cell.file;
        pendingPlaces_.push_back(place);
    }
    draftZoomPending_ = true;
    if (pending_.empty()) {
        foundation::logLine("Video collage: no item of draft " + draft->draftName.value_or("?") + " is left");
        loadFailed_ = true;
        leaveOnAppear_ = true;
        ui::ProgressHUD::dismiss();
        ui::Toast::show(kErrorText);
        return;
    }
}

// ---- The chain: one item at a time, in cell order

void VideoCollageViewController::loadNextItem() {
    size_t k = loadIndex_;
    if (k >= pending_.size()) return finishLoading();
    std::weak_ptr<VideoCollageViewController> weak = self();
    auto next = [weak, k](std::shared_ptr<CollageObject> cell) {
        auto me = weak.lock();
        if (!me || me->loadFailed_ || me->loadIndex_ != k) return;
        ++me->loadIndex_;
        // An item that cannot be read leaves its cell empty; the others load.
        if (!cell) {
            const auto& asset = me->pending_[k];
            me->unreadableItems_.push_back(asset ? PickedPhoto::displayName(*asset) : "item " + std::to_string(k + 1));
            return me->loadNextItem();
        }
        cell->initialIndex = int32_t(me->arrayVideoURLs.size());
        const auto& record = me->pendingPlaces_[k].record;
        if (record) {
            cell->strFilterLUTPath = record->strFilterLUTPath.value_or("");
            cell->filterIntensity = record->filterIntensity.value_or(cell->filterIntensity);
        }
        if (record && cell->isVideo()) {
            cell->videoStartTime = record->startTime;
            cell->videoEndTime = record->endTime;
            cell->videoTime = record->videoTime;
            cell->videoLength = record->videoLength;
            cell->videoVolume = record->videoVolume;
        }
        me->arrayVideoURLs.push_back(cell);
        me->cellPlayback.push_back(me->pendingPlaces_[k]);
        me->loadNextItem();
    };
    const auto& place = pendingPlaces_[k];
    if (place.draftFile.empty()) return getVideoUrlFromAsset(pending_[k], next);
    next(cellFromDraftFile(place, pending_[k]));
}

// A cell rebuilt from the file its draft keeps: the movie it played, or
// the picture as it was last changed. The library identifier stays.
std::shared_ptr<CollageObject> VideoCollageViewController::cellFromDraftFile(const CellPlayback& place,
                                                                            const photos::AssetPtr& asset) {
    std::shared_ptr<CollageObject> cell;
    if (place.record && place.record->strVideoPath) {
        cell = getCollageObjectFromFile(place.draftFile, asset);
    } else {
        auto decoded = graphics::ImageCodec::decodeFile(place.draftFile);
        if (!decoded.image)
            foundation::logLine("Video collage: cannot read " + place.draftFile.string() + ": " + decoded.error);
        cell = getCollageObjectFromPicture(decoded.image, asset);
    }
    if (cell && !asset && place.record && place.record->assetIdentifier) cell->asset = *place.record->assetIdentifier;
    return cell;
}

void VideoCollageViewController::failLoading(const std::string& why) {
    foundation::logLine("Video collage: loading stopped: " + why);
    loadFailed_ = true;
    arrayVideoURLs.clear();
    cellPlayback.clear();
    ui::ProgressHUD::dismiss();
    ui::Toast::show(kErrorText);
}

void VideoCollageViewController::getVideoUrlFromAsset(const photos::AssetPtr& asset, CellCompletion completion) {
    if (!asset) return completion(nullptr);
    if (asset->isImage()) return requestPhoto(asset, std::move(completion));
    export_ = std::make_shared<PickedVideoExport>();
    export_->start(asset, [asset, completion](bool completed, const std::filesystem::path& file, const std::string& error) {
        if (!completed) {
            foundation::logLine("Video collage: no working copy of " + asset->filePath.filename().string() + ": " + error);
            return completion(nullptr);
        }
        completion(getCollageObjectFromFile(file, asset));
    });
}

// The final picture at the screen's size in pixels; a degraded one is
// followed by the final answer.
void VideoCollageViewController::requestPhoto(const photos::AssetPtr& asset, CellCompletion completion) {
    auto facts = foundation::Device::current();
    double side = std::max(facts.screenSize.width, facts.screenSize.height) * facts.scale;
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    photos::ImageManager::defaultManager().requestImage(
        *asset, {side, side}, photos::ContentMode::AspectFit, options,
        [asset, completion](graphics::ImagePtr image, const foundation::UserInfo& info) {
            if (photos::infoFlag(info, photos::kImageResultIsDegradedKey)) return;
            std::string error = photos::infoString(info, photos::kImageErrorKey);
            if (!image || !error.empty()) {
                foundation::logLine("Video collage: no picture for " + asset->filePath.filename().string() + ": " + error);
                return completion(nullptr);
            }
            completion(getCollageObjectFromPicture(image, asset));
        });
}

// ---- Building a record

std::shared_ptr<CollageObject> VideoCollageViewController::getCollageObjectFromFile(const std::filesystem::path& file,
                                                                                    const photos::AssetPtr& asset) {
    auto movie = media::Asset::open(file.string());
    std::vector<std::shared_ptr<media::AssetTrack>> tracks;
    if (movie) tracks = movie->tracksWithMediaType(media::MediaType::Video);
    if (tracks.empty()) return nullptr;
    auto cell = CollageObject::videoWithURL(file);
    cell->asset = asset ? asset->localIdentifier : file.string();
    const auto& track = *tracks.front();
    cell->originalVideoSize = foundation::stringFromSize(VideoOrientation::uprightSize(track));
    cell->videoTime = movie->duration();
    double length = movie->duration().seconds();
    cell->videoLength = std::isfinite(length) ? length : 0;
    cell->videoOrientation = VideoOrientation::codeOfTransform(track.preferredTransform);
    return cell;
}

std::shared_ptr<CollageObject> VideoCollageViewController::getCollageObjectFromPicture(const graphics::ImagePtr& picture,
                                                                                       const photos::AssetPtr& asset) {
    if (!picture) return nullptr;
    auto cell = CollageObject::imageWithImage(picture);
    cell->asset = asset ? asset->localIdentifier : "";
    cell->originalVideoSize = foundation::stringFromSize(picture->size());
    return cell;
}

// ---- The end of loading

void VideoCollageViewController::finishLoading() {
    if (arrayVideoURLs.empty() && !unreadableItems_.empty()) {
        failLoading("no item could be read");
        PickedPhoto::sayUnreadable(unreadableItems_);
        // Back to the picks, now or as soon as the screen has come in.
        auto* nav = navigationController();
        if (isVisible() && nav && nav->topViewController().get() == this) nav->popViewController(true);
        else leaveOnAppear_ = true;
        return;
    }
    loaded_ = true;
    viewSetupBottom();
    bool clips = VideoCollageRules::hasVideo(arrayVideoURLs);
    btnPlayPause->setHidden(!clips);
    if (clips) initializeVideoPlayer();
    selectedFrame_space = draft && draft->draftCollage
                              ? int(std::min<uint64_t>(draft->draftCollage->layoutSpacing, 2))
                              : 0;
    if (draft && draft->draftCollage) restoreDraftSettings();
    setupMusic();
    giveEveryCellAFrame();
    updateVideoDisplayAccordingToRatioWithAnimation(false);
    draftZoomPending_ = false;
    ui::ProgressHUD::dismiss();
    if (missingItems_ > 0) ui::Toast::show(VideoCollageRules::missingItemsText(missingItems_));
    PickedPhoto::sayUnreadable(unreadableItems_);
}

// A layout with fewer frames than cells (a damaged draft, or none at all)
// gives way to the first layout offered for that many cells, so no cell
// is left without a place.
void VideoCollageViewController::giveEveryCellAFrame() {
    bool framed = std::all_of(cellPlayback.begin(), cellPlayback.end(),
                              [this](const CellPlayback& place) { return place.slot < arrSelectedFrames.size(); });
    if (framed || arrayLayout.empty()) return;
    foundation::logLine("Video collage: the layout has no frame for every cell; the first layout takes its place");
    arrSelectedFrames = arrayLayout.front();
    for (size_t i = 0; i < cellPlayback.size(); ++i) cellPlayback[i].slot = i;
}

// The layout sliders as the draft left them; the cells take them when
// they are laid out.
void VideoCollageViewController::restoreDraftSettings() {
    const auto& collage = *draft->draftCollage;
    sliderLayoutShadow->setValue(collage.layoutShadow);
    sliderLayoutRadius->setValue(collage.layoutRadius);
    sliderLayoutWidth->setValue(collage.layoutWidth);
    background->restore(collage);
    filter->restore(collage);
    filter->restoreCells();
}

double VideoCollageViewController::getTotalVideoDurationInSecond() const {
    double longest = 0;
    for (const auto& cell : arrayVideoURLs) longest = std::max(longest, cell->videoLength);
    return longest;
}

}  // namespace velta
