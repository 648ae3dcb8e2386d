// The share screen's video-collage export: a lookup pass over the clip
// cells that have a colour filter (each written once through the lookup
// into Documents/VIDEOS/FilteredVideo_<n>.m4v), then one composition of
// every clip in its cell with the cells' layer tree, written to
// Documents/adsas.mov (an earlier collage's movie there deleted first),
// then the music pass when the user chose music.
//
// Every failure, and a cancelled export, ends in the failure path (a
// toast when there is a reason, then the stopped state with the restart
// button), so the screen never waits for an export that is not running.

#include <algorithm>
#include <cmath>

#include "kit/LookupIntensityFilter.h"
#include "model/CollageObject.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/ExportSession.h"
#include "app/AppPictures.h"
#include "share/ShareViewController.h"
#include "share/ShareViewControllerState.h"
#include "share/export/ExportQuality.h"
#include "share/export/ExportStep.h"
#include "share/export/VideoCollageComposer.h"
#include "share/export/VideoLayers.h"

namespace velta {

namespace {

std::vector<std::shared_ptr<CollageObject>> collageCells(const ShareViewController& screen) {
    std::vector<std::shared_ptr<CollageObject>> cells;
    for (const auto& item : screen.arrayVideoURLs) cells.push_back(std::dynamic_pointer_cast<CollageObject>(item));
    return cells;
}

}  // namespace

std::vector<std::shared_ptr<CollageObject>> ShareViewController::filteredCollageCells() const {
    std::vector<std::shared_ptr<CollageObject>> filtered;
    for (const auto& cell : collageCells(*this))
        if (cell && cell->type == CollageObject::kVideo && !cell->strFilterLUTPath.empty()) filtered.push_back(cell);
    return filtered;
}

graphics::ImagePtr ShareViewController::collageLookupPicture(const CollageObject& cell) {
    // Lookup pictures live in the app's Documents (the filter packs); a
    // path anywhere else is not read.
    auto documents = foundation::Container::current().documents();
    std::filesystem::path path(cell.strFilterLUTPath);
    if (!foundation::isPathInside(documents, path)) {
        foundation::logf("Collage lookup picture outside Documents refused: %s", cell.strFilterLUTPath.c_str());
        return nullptr;
    }
    auto result = graphics::ImageCodec::decodeFile(path);
    if (!result) foundation::logf("Collage lookup picture unreadable: %s", result.error.c_str());
    return result.image;
}

void ShareViewController::startExpoertingVideoCollage() {
    ++state_->exportGeneration;
    clearStop();
    lastProgress = 0;
    totalMethods = 1;
    indexForProcesingVideo = 0;
    finalVideoURL.reset();
    showProgressLayout();
    progressRing->setValue(0);
    btnPlay->setImage(AppPictures::named("exportplay", foundation::Device::current().scale));
    btnPlay->setHidden(true);
    auto filtered = filteredCollageCells();
    totalMethods += static_cast<int>(filtered.size());
    if (audioURL) totalMethods += 1;
    if (!filtered.empty()) applyFilterToVideoCollage();
    else combileAllVideo();
}

void ShareViewController::applyFilterToVideoCollage() {
    auto filtered = filteredCollageCells();
    if (indexForProcesingVideo < 0 || indexForProcesingVideo >= static_cast<int>(filtered.size())) {
        indexForProcesingVideo = 0;
        combileAllVideo();
        return;
    }
    foundation::logf("applyFilterToVideoCollage");
    auto cell = filtered[static_cast<size_t>(indexForProcesingVideo)];
    auto next = [](ShareViewController& self) {
        ++self.indexForProcesingVideo;
        self.applyFilterToVideoCollage();
    };
    lutImageForFilter = collageLookupPicture(*cell);
    // Each cell at the intensity it was previewed with.
    auto filter = LookupIntensityFilter::initWithImage(lutImageForFilter, cell->filterIntensity);
    if (!filter || !cell->mainURL) {
        // Used without its colour filter; its step still counts as done.
        cell->filteredURL = cell->mainURL;
        animateToProgress(1);
        return next(*this);
    }
    auto output = foundation::Container::current().documents() / "VIDEOS" /
                  ("FilteredVideo_" + std::to_string(indexForProcesingVideo) + ".m4v");
    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    // The group's lookup stage takes the frames; its table is already in.
    auto lookup = filter->lookupFilter();
    runFilterMovie(*cell->mainURL, output, lookup, lookup, [filter, cell, output, next](ShareViewController& self) {
        cell->filteredURL = output;
        self.completeExportStep();
        next(self);
    });
}

void ShareViewController::combileAllVideo() {
    foundation::logf("combileAllVideo");
    const std::string failure = "The collage could not be exported.";
    VideoCollageExportInput input;
    input.cells = collageCells(*this);
    input.viewMain = viewMain;
    input.canvas = videoDisplaySize;
    input.render = {std::round(finalVideoResoultion.width), std::round(finalVideoResoultion.height)};
    input.background = videoBackgroundColor.value_or(graphics::Color::whiteColor());
    input.backgroundPattern = videoBackgroundPattern;
    input.cornerRadius = LayoutRadius;
    input.shadowRadius = LayoutShadow;
    if (!(input.canvas.width > 0 && input.render.width >= 2 && input.render.height >= 2)) {
        foundation::logf("Export failed: the collage has no canvas or render size");
        return exportHalted(failure);
    }
    std::string error;
    auto plan = VideoCollageComposer::combine(input, &error);
    if (!plan) {
        foundation::logf("Export failed: %s", error.c_str());
        return exportHalted(failure);
    }
    VideoOverlay overlay{arrayStickers, nullptr, nullptr, {}, input.canvas,
                         foundation::Container::current().documents() / "STICKER"};
    VideoCollageComposer::applyAnimation(*plan->videoComposition, input,
                                         VideoLayers::overlayLayers(overlay, VideoCollageComposer::scaleFactor(input)));
    auto presets = media::ExportSession::exportPresetsCompatibleWithAsset(*plan->composition);
    if (std::find(presets.begin(), presets.end(), media::ExportPreset::HighestQuality) == presets.end()) {
        foundation::logf("Export failed: the collage cannot be exported at the highest quality");
        return exportHalted(failure);
    }
    // The exporter writes no file over an earlier one: the last collage's movie goes first.
    auto output = foundation::Container::current().documents() / "adsas.mov";
    std::error_code removal;
    std::filesystem::remove(output, removal);
    if (removal) {
        foundation::logf("Export failed: cannot remove the earlier %s: %s", output.c_str(), removal.message().c_str());
        return exportHalted(failure);
    }
    auto session = media::ExportSession::create(plan->composition, media::ExportPreset::HighestQuality);
    session->outputPath = output.string();
    session->outputFileType = media::FileType::QuickTimeMovie;
    session->shouldOptimizeForNetworkUse = true;
    session->videoComposition = plan->videoComposition;
    session->audioMix = plan->audioMix;
    session->timeRange = media::TimeRange(media::Time::zero(), plan->length);
    session->encoderPreset = audioURL ? ExportQuality::kIntermediatePreset : ExportQuality::kFinalPreset;
    session->encoderQuality = audioURL ? ExportQuality::kIntermediateQuality : ExportQuality::kFinalQuality;
    std::weak_ptr<media::ExportSession> weak = session;
    runExportStep(ExportStep::forSession(session));
    session->exportAsynchronously(exportCompletion([weak, output, failure](ShareViewController& self) {
        auto s = weak.lock();
        auto status = s ? s->status() : media::ExportStatus::Cancelled;
        if (status == media::ExportStatus::Cancelled) {
            foundation::logf("Export canceled");
            return self.exportHalted("The export was cancelled.");
        }
        if (status != media::ExportStatus::Completed) {
            foundation::logf("Export failed: %s", s->error().c_str());
            return self.exportHalted(failure);
        }
        self.completeExportStep();
        if (self.audioURL) self.addCustomAudioToVideoWithURL(output);
        else self.videoExportingCompleteWithURL(output);
    }));
}

}  // namespace velta
