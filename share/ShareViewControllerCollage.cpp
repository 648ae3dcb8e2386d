// The share screen's video-collage export: a lookup pass over the clip
// cells that have a colour filter (each written once through the lookup
// into Documents/VIDEOS/FilteredVideo_<n>.m4v), then one composition of
// every clip in its cell with the cells' layer tree, written to
// Documents/adsas.mov, then the music pass when the user chose music.
//
// Every failure, and a cancelled export, ends in the failure path (a
// toast when there is a reason, then the stopped state with the restart
// button), so the screen never waits for an export that is not running.

#include <cmath>

#include "kit/LookupIntensityFilter.h"
#include "model/CollageObject.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/MovieWriterTarget.h"
#include "platform/media/Asset.h"
#include "platform/media/ExportSession.h"
#include "share/ShareViewController.h"
#include "share/ShareViewControllerState.h"
#include "share/export/VideoCollageComposer.h"

namespace velta {

namespace {

std::vector<std::shared_ptr<CollageObject>> collageCells(const ShareViewController& screen) {
    std::vector<std::shared_ptr<CollageObject>> cells;
    for (const auto& item : screen.arrayVideoURLs) cells.push_back(std::dynamic_pointer_cast<CollageObject>(item));
    return cells;
}

imaging::InputRotation rotationForTransform(const foundation::AffineTransform& transform) {
    switch (media::Asset::orientationForTransform(transform)) {
        case 1: return imaging::InputRotation::Right;
        case 2: return imaging::InputRotation::Left;
        case 3: return imaging::InputRotation::Rotate180;
        default: return imaging::InputRotation::None;
    }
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
    lastProgress = 0;
    totalMethods = 1;
    indexForProcesingVideo = 0;
    state_->stopped = false;
    finalVideoURL.reset();
    showProgressLayout();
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
    auto next = [this] {
        ++indexForProcesingVideo;
        applyFilterToVideoCollage();
    };
    lutImageForFilter = collageLookupPicture(*cell);
    auto asset = cell->mainURL ? media::Asset::open(cell->mainURL->string()) : nullptr;
    if (!lutImageForFilter || !asset || !asset->hasVideoTrack()) {
        // Used without its colour filter; its step still counts as done.
        cell->filteredURL = cell->mainURL;
        animateToProgress(1);
        return next();
    }

    if (state_->movieFile) state_->movieFile->endProcessing();
    auto source = imaging::MovieSource::createWithPath(cell->mainURL->string());
    auto filter = LookupIntensityFilter::initWithImage(lutImageForFilter, filterIntensity);
    auto size = foundation::sizeFromString(cell->originalVideoSize);
    if (!(size.width >= 2 && size.height >= 2)) size = asset->presentationSize();
    auto output = foundation::Container::current().documents() / "VIDEOS" /
                  ("FilteredVideo_" + std::to_string(indexForProcesingVideo) + ".m4v");
    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    auto writer = imaging::MovieWriterTarget::create(output.string(), static_cast<int>(std::lround(size.width)),
                                                     static_cast<int>(std::lround(size.height)));
    // Upright whichever way the clip was recorded: the turn is the file's own.
    writer->setInputRotation(rotationForTransform(asset->preferredTransform()));
    if (!asset->tracksWithMediaType(media::MediaType::Audio).empty()) writer->setAudioSourcePath(cell->mainURL->string());
    source->addTarget(filter);
    filter->addTarget(writer);
    state_->movieFile = source;
    state_->movieWriter = writer;

    auto weak = weakSelf();
    auto finished = [weak, writer, cell, output] {
        auto self = weak.lock();
        if (!self || self->state_->movieWriter != writer) return;  // stopped meanwhile
        self->state_->movieFile.reset();
        self->state_->movieWriter.reset();
        if (writer->status() != media::AssetWriterStatus::Completed) {
            self->videoExportingFailWithError(writer->error());
            return;
        }
        cell->filteredURL = output;
        self->animateToProgress(1);
        ++self->indexForProcesingVideo;
        self->applyFilterToVideoCollage();
    };
    source->completionBlock = [weak, writer, finished](bool ended) {
        auto self = weak.lock();
        if (!self || self->state_->movieWriter != writer) return;
        if (!ended) {
            writer->cancelRecording();
            self->state_->movieFile.reset();
            self->state_->movieWriter.reset();
            self->videoExportingFailWithError(std::string("The clip could not be read."));
            return;
        }
        writer->finishRecording(finished);
    };
    if (!writer->startRecording() || !source->startProcessing()) {
        state_->movieFile.reset();
        state_->movieWriter.reset();
        writer->cancelRecording();
        videoExportingFailWithError(writer->error().empty() ? source->error() : writer->error());
        return;
    }
    std::weak_ptr<imaging::MovieSource> watched = source;
    watchExportProgress([watched] {
        auto running = watched.lock();
        double value = running ? running->progress() : 0;
        // The step ends when the writer has finished, not at the last frame.
        return std::isnan(value) ? 0.0 : std::min(value, 0.99);
    });
}

void ShareViewController::combileAllVideo() {
    VideoCollageInput input;
    input.cells = collageCells(*this);
    input.viewMain = viewMain;
    input.canvas = videoDisplaySize;
    input.render = {std::round(finalVideoResoultion.width), std::round(finalVideoResoultion.height)};
    input.background = videoBackgroundColor.value_or(graphics::Color::whiteColor());
    input.cornerRadius = LayoutRadius;
    input.shadowRadius = LayoutShadow;
    std::string error;
    if (!(input.canvas.width > 0 && input.render.width >= 2 && input.render.height >= 2)) {
        foundation::logf("Export failed: the collage has no canvas or render size");
        videoExportingFailWithError(std::string("The collage could not be exported."));
        return;
    }
    auto plan = VideoCollageComposer::combine(input, &error);
    if (!plan) {
        foundation::logf("Export failed: %s", error.c_str());
        videoExportingFailWithError(std::string("The collage could not be exported."));
        return;
    }
    VideoCollageComposer::applyAnimation(*plan->videoComposition, input, collageOverlayLayers(input));
    auto presets = media::ExportSession::exportPresetsCompatibleWithAsset(*plan->composition);
    if (std::find(presets.begin(), presets.end(), media::ExportPreset::HighestQuality) == presets.end()) {
        foundation::logf("Export failed: the collage cannot be exported at the highest quality");
        videoExportingFailWithError(std::string("The collage could not be exported."));
        return;
    }
    auto output = foundation::Container::current().documents() / "adsas.mov";
    auto session = media::ExportSession::create(plan->composition, media::ExportPreset::HighestQuality);
    session->outputPath = output.string();
    session->outputFileType = media::FileType::QuickTimeMovie;
    session->shouldOptimizeForNetworkUse = true;
    session->videoComposition = plan->videoComposition;
    session->audioMix = plan->audioMix;
    session->timeRange = media::TimeRange(media::Time::zero(), plan->length);
    state_->exportSession = session;
    watchExportProgress([weak = std::weak_ptr<media::ExportSession>(session)] {
        auto running = weak.lock();
        return running ? static_cast<double>(running->progress()) : 0.0;
    });
    auto weak = weakSelf();
    session->exportAsynchronously([weak, session, output] {
        foundation::dispatchMain([weak, session, output] {
            auto self = weak.lock();
            if (!self || self->state_->exportSession != session) return;  // stopped meanwhile
            self->state_->exportSession.reset();
            switch (session->status()) {
                case media::ExportStatus::Completed:
                    if (self->audioURL) self->addCustomAudioToVideoWithURL(output);
                    else self->videoExportingCompleteWithURL(output);
                    return;
                case media::ExportStatus::Cancelled:
                    foundation::logf("Export canceled");
                    self->videoExportingFailWithError(std::nullopt);
                    return;
                default:
                    foundation::logf("Export failed: %s", session->error().c_str());
                    self->videoExportingFailWithError(std::string("The collage could not be exported."));
                    return;
            }
        });
    });
}

}  // namespace velta

namespace velta {

std::vector<media::LayerPtr> ShareViewController::collageOverlayLayers(const VideoCollageInput&) {
    return {};  // OVERLAY: the chain's sticker layers once merged
}

}  // namespace velta
