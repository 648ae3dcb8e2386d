// The clip-list export: a fixed sequence of passes, each over every clip
// in turn, then the merge with transitions and layers, then the music.
//
//   trim -> [filter] -> [blur -> over the blurred copy | without blurred
//   background] -> merge -> [music]
//
// Each step is worth 1 / totalMethods of the bar. Every start works on
// fresh copies of the clips as the presenter handed them, so a restart
// after a stop does not see what the stopped run wrote into its clips.

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "model/VideoObject.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/MovieWriterTarget.h"
#include "platform/media/Asset.h"
#include "platform/media/ExportSession.h"
#include "share/ShareViewController.h"
#include "share/ShareViewControllerState.h"
#include "share/export/ClipCompositions.h"
#include "share/export/ClipFrameSteps.h"
#include "share/export/ExportFileNames.h"
#include "share/export/ExportQuality.h"
#include "share/export/ExportStep.h"
#include "share/export/VideoLayers.h"
#include "share/export/VideoOrientation.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFailToLoad = "Fail to load video.";
constexpr const char* kNoVideoTrack = "The clip has no video track.";

// Creates the folder under Documents on demand. An error is dropped here, so a missing folder
// shows up later, when a file is written into it.
fs::path folder(const char* name) {
    auto dir = foundation::Container::current().documents() / name;
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

// For example, "FinalVideo", 2 and ".mov" give VIDEOS/FinalVideo_2.mov. mergeAllVideoTogether
// finds the per-clip movies by rebuilding these names, so base, index and extension must agree
// between the writing pass and the merge.
fs::path indexedFile(const char* base, int index, const char* extension) {
    return folder("VIDEOS") / (std::string(base) + "_" + std::to_string(index) + extension);
}

// The error code overload does not throw, and a file that is not there counts as no error, so this
// can be called before a first export too.
void removeOld(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The flag picks the encoder settings: the final ones for a movie that is not encoded again, the
// intermediate ones for a file that a later step reads.
std::shared_ptr<media::ExportSession> session(media::AssetPtr asset, media::ExportPreset preset, const fs::path& out,
                                              bool final) {
    auto s = media::ExportSession::create(std::move(asset), preset);
    s->outputPath = out.string();
    s->outputFileType = media::FileType::QuickTimeMovie;
    s->shouldOptimizeForNetworkUse = true;
    if (final) {
        s->encoderPreset = ExportQuality::kFinalPreset;
        s->encoderQuality = ExportQuality::kFinalQuality;
    } else {
        s->useIntermediateQuality();
    }
    return s;
}

// Cancellation is tested first, so it wins over any error text the session holds. The fallback is
// used when a failed session gives no text.
std::string statusReason(const media::ExportSession& s, const char* fallback) {
    auto error = s.error();
    if (s.status() == media::ExportStatus::Cancelled) return "The export was cancelled.";
    return error.empty() ? fallback : error;
}

}  // namespace

// ---- Start and order

void ShareViewController::startExport() {
    lastProgress = 0;
    totalMethods = 0;
    btnPlay->setImage(AppPictures::named("exportplay", foundation::Device::current().scale));
    btnPlay->setHidden(true);
    if (arrayVideoURLs.empty()) return;  // nothing to export: the screen waits
    // The first start keeps its own copies in startClips, and later starts reuse them. Entries
    // that are not VideoObject are shared as they are, not copied.
    if (state_->startClips.empty()) {
        for (const auto& item : arrayVideoURLs) {
            auto clip = std::dynamic_pointer_cast<VideoObject>(item);
            state_->startClips.push_back(clip ? std::static_pointer_cast<foundation::Archivable>(clip->copy()) : item);
        }
    }
    arrayVideoURLs.clear();
    // A second copy is made for the run, because the passes write originalURL, filteredURL,
    // blurURL and the time range into the clips of arrayVideoURLs. Handing out the startClips
    // objects themselves would carry those values into the next start.
    for (const auto& item : state_->startClips) {
        auto clip = std::dynamic_pointer_cast<VideoObject>(item);
        arrayVideoURLs.push_back(clip ? std::static_pointer_cast<foundation::Archivable>(clip->copy()) : item);
    }
    ++state_->exportGeneration;
    clearStop();
    finalVideoURL.reset();
    showProgressLayout();
    progressRing->setValue(0);
    indexForProcesingVideo = 0;
    const int n = static_cast<int>(arrayVideoURLs.size());
    if (rendersInOnePass()) {
        // All clip work happens within the one merge export, so the bar has one step, or two with
        // music.
        totalMethods = 1 + (audioURL ? 1 : 0);
        foundation::logf("TotalMethods : %d", totalMethods);
        return renderInOnePass();
    }
    // The terms are trim, filter, blur, the per-clip movie, the merge and the music. Three clips
    // with all of them give 3 + 3 + 3 + 3 + 1 + 1 = 14; with no filter, blur or music, 3 + 3 + 1 =
    // 7. A new pass needs its term here, or the steps no longer add up to the whole bar.
    totalMethods = n + (usesFilterPass() ? n : 0) + (usesBlurPass() ? n : 0) + n + 1 + (audioURL ? 1 : 0);
    foundation::logf("TotalMethods : %d", totalMethods);
    trimmingVideo();
}

bool ShareViewController::usesFilterPass() const { return lutImageForFilter != nullptr || isAdjustChanged; }
// NaN is the mark for no blurred background. A radius of 0 is a number, so the blur pass still
// runs with it.
bool ShareViewController::usesBlurPass() const { return !std::isnan(backgroundBlurRadius); }

ClipLook ShareViewController::clipLook() const {
    ClipLook look;
    look.brightness = valueBrightness;
    look.contrast = valueContrast;
    look.sharpen = valueSharpen;
    look.highlights = valueHighlights;
    look.shadow = valueShadow;
    look.saturation = valueSaturation;
    look.exposure = valueExposure;
    look.sepia = valueSepia;
    look.warmth = valueWarmth;
    look.tint = valueTint;
    look.lookup = lutImageForFilter;
    look.intensity = filterIntensity;
    return look;
}

// The order of the passes is fixed by passAfterTrim and passAfterFilter: each either starts its
// optional pass or moves straight on to the next choice.
void ShareViewController::passAfterTrim() {
    if (usesFilterPass()) applyFilterToVideo();
    else passAfterFilter();
}

void ShareViewController::passAfterFilter() {
    if (usesBlurPass()) applyBlurToVideo();
    else exportVideoWithoutBlurBackground();
}

// Drives every pass over the clips: it counts the finished step, then calls the same pass for the
// next clip or the next pass for clip 0. With three clips, index 0 and 1 lead to another round and
// index 2 moves on. Clips that need no trimming come here without an asynchronous export, so those
// rounds nest on the call stack.
void ShareViewController::clipPassDone(Pass same, Pass next) {
    completeExportStep();
    if (indexForProcesingVideo + 1 >= static_cast<int>(arrayVideoURLs.size())) {
        indexForProcesingVideo = 0;
        (this->*next)();
    } else {
        ++indexForProcesingVideo;
        (this->*same)();
    }
}

// A null result means exportHalted has already been called, so callers just return. Halting again
// would report the failure twice.
std::shared_ptr<VideoObject> ShareViewController::processingClip() {
    if (indexForProcesingVideo < 0 || indexForProcesingVideo >= static_cast<int>(arrayVideoURLs.size())) {
        exportHalted("The clip list changed during the export.");
        return nullptr;
    }
    auto clip = std::dynamic_pointer_cast<VideoObject>(arrayVideoURLs[static_cast<size_t>(indexForProcesingVideo)]);
    if (!clip || !clip->originalURL) exportHalted(kFailToLoad);
    return clip && clip->originalURL ? clip : nullptr;
}

// When the filter pass is in use the later passes must read its file, not the original. The result
// is empty if that file was not recorded, and callers halt on that.
std::optional<ShareViewController::Path> ShareViewController::passSource(const VideoObject& clip) const {
    return usesFilterPass() ? clip.filteredURL : clip.originalURL;
}

void ShareViewController::runClipExport(const std::shared_ptr<media::ExportSession>& s, Pass same, Pass next) {
    auto out = fs::path(s->outputPath);
    // The completion is handed to the session itself, so it holds the session weakly; a strong
    // reference would let the two keep each other alive. A session that is gone by then is
    // reported as cancelled.
    std::weak_ptr<media::ExportSession> weakSession = s;
    auto done = exportCompletion([weakSession, same, next](ShareViewController& self) {
        auto s = weakSession.lock();
        if (!s || s->status() != media::ExportStatus::Completed)
            return self.exportHalted(s ? statusReason(*s, "The clip could not be exported.") : "The export was cancelled.");
        self.clipPassDone(same, next);
    });
    // The step is registered before the export starts, so it is in place by the time the
    // completion runs.
    runExportStep(ExportStep::forSession(s));
    s->exportAsynchronously(done);
}

// ---- Trim

void ShareViewController::trimmingVideo() {
    auto clip = processingClip();
    if (!clip) return;
    const fs::path source = *clip->originalURL;
    std::string error;
    auto asset = media::Asset::open(source.string(), &error);
    if (!asset) return exportHalted(kFailToLoad);
    auto tracks = asset->tracksWithMediaType(media::MediaType::Video);
    if (tracks.empty()) return exportHalted(kNoVideoTrack);
    const media::Time d = tracks.front()->timeRange().duration;
    const bool ranged = clip->videoStartTime.isNumeric() && clip->videoEndTime.isNumeric();
    // k is the length of the marked range. For a cut clip that range is taken out, so missing
    // times mean a length of zero; for other clips it is the part to keep, so missing times mean
    // the full track.
    const media::Time k = ranged ? clip->videoEndTime - clip->videoStartTime : (clip->isCut ? media::Time::zero() : d);
    // Decides whether there is nothing to do. A 10 second clip kept from 2 to 7 has k = 5 and d -
    // k = 5, so it is trimmed; kept from 0 to 10 it is whole. A cut clip is whole when the range
    // to take out is empty.
    const bool whole = clip->isCut ? k <= media::Time::zero() : d - k == media::Time::zero();
    auto kept = [clip](ShareViewController& self, const fs::path& file, const media::Time& length) {
        // The record now describes the new file. A copy without re-encoding
        // starts at the key frame before the kept range, so the range is
        // the file's last `length`.
        auto trimmed = media::Asset::open(file.string());
        auto tracks = trimmed ? trimmed->tracksWithMediaType(media::MediaType::Video)
                              : std::vector<std::shared_ptr<media::AssetTrack>>{};
        // A completed export is still checked by opening its file, since the record must not point
        // at a movie without a video track.
        if (tracks.empty()) return self.exportHalted(kFailToLoad);
        media::Time end = tracks.front()->timeRange().end();
        clip->originalURL = file;
        // If 5 seconds are kept and the file runs to 6.2 because it starts at an earlier key
        // frame, the range becomes 1.2 to 6.2. The max keeps the start from going below zero when
        // the file is slightly shorter than asked.
        clip->videoStartTime = media::Time::max(media::Time::zero(), end - length);
        clip->videoEndTime = end;
        // The cut has been carried out in the file, so the range now marks what to keep. Left set,
        // the flag would make later steps treat that range as the part to remove.
        clip->isCut = false;
        self.clipPassDone(&ShareViewController::trimmingVideo, &ShareViewController::passAfterTrim);
    };
    // The clip keeps its original file and times. No session runs, so the step is registered as
    // null and its progress set to full by hand before the pass moves on.
    if (whole) {
        runExportStep(nullptr);
        animateToProgress(1);  // the step counts as done
        return clipPassDone(&ShareViewController::trimmingVideo, &ShareViewController::passAfterTrim);
    }
    std::shared_ptr<media::ExportSession> s;
    media::Time length;
    // Taking a piece out of the middle needs a composition, which is encoded again at intermediate
    // quality. A plain range is copied without encoding, which is quicker but can begin only at a
    // key frame.
    if (clip->isCut) {
        auto built = ClipCompositions::cutClip(asset, clip->videoStartTime, clip->videoEndTime);
        if (!built) return exportHalted(built.error);
        auto out = ExportFileNames::ownNameOrUnique(folder("TRIM"), source.filename().string(), source);
        if (!out) return exportHalted("No file name is free for the trimmed clip.");
        s = session(built.composition, media::ExportPreset::HighestQuality, *out, false);
        s->videoComposition = built.videoComposition;
        length = built.duration;
    } else {
        auto presets = media::ExportSession::exportPresetsCompatibleWithAsset(*asset);
        if (std::find(presets.begin(), presets.end(), media::ExportPreset::HighestQuality) == presets.end())
            return exportHalted("The clip cannot be exported.");
        auto out = ExportFileNames::uniqueSuffixedPath(folder("TRIM"), source.filename().string(), 10, source);
        if (!out) return exportHalted("No file name is free for the trimmed clip.");
        s = session(asset, media::ExportPreset::Passthrough, *out, false);
        // Turns off what session() set for every export: this file is only an input for the next
        // pass.
        s->shouldOptimizeForNetworkUse = false;
        s->timeRange = media::TimeRange::fromTimeToTime(clip->videoStartTime, clip->videoEndTime);
        length = k;
    }
    // The output path and length are captured by value, while the session is held weakly, since it
    // owns this completion.
    std::weak_ptr<media::ExportSession> weakSession = s;
    const fs::path out = s->outputPath;
    runExportStep(ExportStep::forSession(s));
    s->exportAsynchronously(exportCompletion([weakSession, out, length, kept](ShareViewController& self) {
        auto s = weakSession.lock();
        if (s && s->status() == media::ExportStatus::Completed) {
            foundation::logf("NONE");
            return kept(self, out, length);
        }
        if (s && s->status() == media::ExportStatus::Cancelled) foundation::logf("Export canceled");
        else foundation::logf("Export failed: %s", s ? s->error().c_str() : "");
        self.exportHalted(s ? statusReason(*s, "The clip could not be trimmed.") : "The export was cancelled.");
    }));
}

// ---- Filter and blurred copy

void ShareViewController::runFilterMovie(const Path& source, const Path& output, std::shared_ptr<imaging::Filter> first,
                                         std::shared_ptr<imaging::Output> last,
                                         std::function<void(ShareViewController&)> done, int shrink) {
    std::string error;
    auto asset = media::Asset::open(source.string(), &error);
    if (!asset) return exportHalted(kFailToLoad);
    auto tracks = asset->tracksWithMediaType(media::MediaType::Video);
    if (tracks.empty()) return exportHalted(kNoVideoTrack);
    const auto& video = *tracks.front();
    // The upright size has width and height exchanged for a clip recorded on its side, which
    // matches the rotation given to the writer below.
    auto size = VideoOrientation::uprightSize(video);
    // With a shrink of 4, a 1920 by 1080 clip is written at 480 by 270. A shrink of 1 keeps the
    // size.
    size = {size.width / shrink, size.height / shrink};
    removeOld(output);
    auto writer = imaging::MovieWriterTarget::create(output.string(), static_cast<int>(std::lround(size.width)),
                                                     static_cast<int>(std::lround(size.height)));
    // Turned by the file's own track: the stored pictures come out upright.
    writer->setInputRotation(VideoOrientation::rotationForCode(VideoOrientation::codeOfTransform(video.preferredTransform)));
    writer->setEncoderSettings(ExportQuality::kIntermediatePreset, ExportQuality::kIntermediateQuality);
    // The sound is taken from the source file, and only when it has an audio track; a silent clip
    // gives a silent file.
    if (!asset->tracksWithMediaType(media::MediaType::Audio).empty()) writer->setAudioSourcePath(source.string());
    auto movie = imaging::MovieSource::createWithPath(source.string());
    // The frames go from the movie through first to last and into the writer. For a single filter,
    // first and last may be the same object.
    movie->addTarget(first);
    last->addTarget(writer);
    if (!writer->startRecording()) return exportHalted(writer->error());
    // Serves both outcomes: the status of the writer decides between the caller's next step and
    // the failure path, so a cancelled recording can end here as well.
    auto finished = exportCompletion([writer, done](ShareViewController& self) {
        if (writer->status() != media::AssetWriterStatus::Completed) return self.exportHalted(writer->error());
        done(self);
    });
    std::weak_ptr<imaging::MovieSource> weakMovie = movie;
    // The block is stored on the movie and so holds it weakly, while it keeps the writer and the
    // last filter alive until the frames are through.
    movie->completionBlock = [weakMovie, writer, last, finished](bool ok) {
        last->removeAllTargets();
        // This strong reference lasts until the block returns, so the movie is not freed while its
        // own completion is running.
        auto movie = weakMovie.lock();
        // After a decoding failure the recording is cancelled, and finished then sees a status
        // other than Completed and halts with the writer's error.
        if (!ok) {
            writer->cancelRecording();
            finished();
            return;
        }
        writer->finishRecording(finished);
    };
    runExportStep(ExportStep::forMovie(movie, writer));
    if (!movie->startProcessing()) {
        writer->cancelRecording();
        exportHalted(movie->error().empty() ? kFailToLoad : movie->error());
    }
}

void ShareViewController::applyFilterToVideo() {
    foundation::logf("applyFilterToVideo");
    auto clip = processingClip();
    if (!clip) return;
    FilterChain chain = clipLook().chain();
    auto output = indexedFile("FilteredVideo", indexForProcesingVideo, ".m4v");
    runFilterMovie(*clip->originalURL, output, chain.first, chain.last, [clip, output](ShareViewController& self) {
        // Set before the pass moves on, because passSource hands this path to the following
        // passes.
        clip->filteredURL = output;
        self.clipPassDone(&ShareViewController::applyFilterToVideo, &ShareViewController::passAfterFilter);
    });
}

void ShareViewController::applyBlurToVideo() {
    foundation::logf("applyBlurToVideo");
    auto clip = processingClip();
    if (!clip) return;
    auto source = passSource(*clip);
    if (!source) return exportHalted(kFailToLoad);
    // A wide blur is done on a smaller copy (BackdropBlur).
    const int shrink = BackdropBlur::shrinkFor(backgroundBlurRadius);
    auto movie = media::Asset::open(source->string());
    // If the file cannot be opened the size is zero; runFilterMovie then fails to open the same
    // path and halts the export, so the chain is not used.
    auto natural = movie ? movie->naturalSize() : foundation::Size{};
    FilterChain blur = BackdropBlur::chain(backgroundBlurRadius, static_cast<int>(natural.width),
                                           static_cast<int>(natural.height));
    auto output = indexedFile("BluredVideo", indexForProcesingVideo, ".m4v");
    runFilterMovie(*source, output, blur.first, blur.last, [clip, output](ShareViewController& self) {
        clip->blurURL = output;
        self.clipPassDone(&ShareViewController::applyBlurToVideo, &ShareViewController::overlapVideoOnBlurBackground);
    }, shrink);
}

// ---- Per-clip movies

void ShareViewController::overlapVideoOnBlurBackground() {
    foundation::logf("overlapVideoOnBlurBackground");
    auto clip = processingClip();
    if (!clip) return;
    auto source = passSource(*clip);
    auto s = source ? media::Asset::open(source->string()) : nullptr;
    auto g = clip->blurURL ? media::Asset::open(clip->blurURL->string()) : nullptr;
    if (!s || !g) return exportHalted(kFailToLoad);
    // The size recorded with the clip is preferred, and the movie's own presentation size stands
    // in when that text cannot be parsed.
    ClipGeometry geometry{finalVideoResoultion, videoDisplaySize,
                          ClipCompositions::parseSize(clip->originalVideoSize).value_or(s->presentationSize())};
    auto built = ClipCompositions::overClipBlur(s, g, *clip, geometry);
    if (!built) return exportHalted(built.error);
    const int n = static_cast<int>(arrayVideoURLs.size());
    // The two flags tell whether this clip is the first and whether it is the last; for a single
    // clip both are true.
    VideoLayers::applyVideoEffectsToBlurComposition(*built.videoComposition, finalVideoResoultion,
                                                    indexForProcesingVideo == 0, indexForProcesingVideo == n - 1,
                                                    built.duration.seconds(),
                                                    foundation::UserDefaults::standard().boolForKey("VideoTransitionEffect"));
    auto out = indexedFile("MergedVideo", indexForProcesingVideo, ".mov");
    removeOld(out);
    auto exporter = session(built.composition, media::ExportPreset::HighestQuality, out, false);
    exporter->videoComposition = built.videoComposition;
    exporter->timeRange = media::TimeRange(media::Time::zero(), built.duration);
    runClipExport(exporter, &ShareViewController::overlapVideoOnBlurBackground, &ShareViewController::mergeAllVideoTogether);
}

void ShareViewController::exportVideoWithoutBlurBackground() {
    foundation::logf("exportVideoWithoutBlurBackground");
    auto clip = processingClip();
    if (!clip) return;
    auto source = passSource(*clip);
    auto s = source ? media::Asset::open(source->string()) : nullptr;
    if (!s) return exportHalted(kFailToLoad);
    ClipGeometry geometry{finalVideoResoultion, videoDisplaySize,
                          ClipCompositions::parseSize(clip->originalVideoSize).value_or(s->presentationSize())};
    auto built = ClipCompositions::withoutBlur(s, *clip, geometry);
    if (!built) return exportHalted(built.error);
    // Without a chosen colour the canvas behind the clip is black.
    CanvasBackground background{videoBackgroundColor.value_or(graphics::Color::black()), videoBackgroundPattern};
    VideoLayers::applyVideoEffectsToComposition(*built.videoComposition, *clip, finalVideoResoultion,
                                                videoDisplaySize, background);
    auto out = indexedFile("FinalVideo", indexForProcesingVideo, ".mov");
    removeOld(out);
    auto exporter = session(built.composition, media::ExportPreset::HighestQuality, out, false);
    exporter->videoComposition = built.videoComposition;
    exporter->timeRange = media::TimeRange(media::Time::zero(), built.duration);
    runClipExport(exporter, &ShareViewController::exportVideoWithoutBlurBackground,
                  &ShareViewController::mergeAllVideoTogether);
}

// ---- Merge

void ShareViewController::mergeAllVideoTogether() {
    foundation::logf("mergeAllVideoTogether");
    std::vector<media::AssetPtr> movies;
    // Must match the pass that ran before: the blurred route writes MergedVideo_<n>.mov, the other
    // FinalVideo_<n>.mov. A wrong base could pick up files left by an earlier export.
    const char* base = usesBlurPass() ? "MergedVideo" : "FinalVideo";
    for (int i = 0; i < static_cast<int>(arrayVideoURLs.size()); ++i) {
        auto movie = media::Asset::open(indexedFile(base, i, ".mov").string());
        if (!movie) return exportHalted(kFailToLoad);
        if (!movie->hasVideoTrack()) return exportHalted(kNoVideoTrack);
        movies.push_back(movie);
    }
    auto built = ClipCompositions::merge(movies, arrayVideoTransitions, transitionDuration, finalVideoResoultion);
    if (!built) return exportHalted(built.error);
    exportMergedMovie(built);
}

// Both routes end here, the step-by-step merge and the single pass. Stickers, text and watermark
// are laid on the composition before the one export that writes VIDEOS/FinalVideo.mov.
void ShareViewController::exportMergedMovie(const BuiltComposition& built) {
    VideoOverlay overlay{arrayStickers, textFieldMeme, watermarkImage, watermarkFrame, videoDisplaySize,
                         foundation::Container::current().documents() / "STICKER"};
    VideoLayers::applyVideoEffectsToFinalComposition(*built.videoComposition, finalVideoResoultion, overlay);
    auto out = folder("VIDEOS") / "FinalVideo.mov";
    removeOld(out);
    // With music chosen another pass follows, so this movie gets the intermediate settings;
    // without it this is the finished file and gets the final ones.
    auto exporter = session(built.composition, media::ExportPreset::HighestQuality, out, !audioURL.has_value());
    exporter->videoComposition = built.videoComposition;
    std::weak_ptr<media::ExportSession> weakSession = exporter;
    runExportStep(ExportStep::forSession(exporter));
    exporter->exportAsynchronously(exportCompletion([weakSession, out](ShareViewController& self) {
        auto s = weakSession.lock();
        if (!s || s->status() != media::ExportStatus::Completed)
            return self.exportHalted(s ? statusReason(*s, "The movie could not be exported.") : "The export was cancelled.");
        // The step is counted before the movie is handed on, either to the music pass or straight
        // to the finished state.
        self.completeExportStep();
        if (self.audioURL) self.addCustomAudioToVideoWithURL(out);
        else self.videoExportingCompleteWithURL(out);
    }));
}

// ---- One pass

// Every clip over its blurred copy, without cut clips or the clip effect
// (whose zoom and fade are laid on each clip's own movie): the steps then
// run on each picture as it is decoded, inside the merge's composition, and
// the movie is encoded once. Other exports go step by step.
bool ShareViewController::rendersInOnePass() const {
    if (!usesBlurPass()) return false;
    // A single clip still qualifies with the transition setting on; from two clips up the setting
    // forces the step-by-step route.
    if (arrayVideoURLs.size() > 1 && foundation::UserDefaults::standard().boolForKey("VideoTransitionEffect")) return false;
    // One clip that is cut, lacks a file or is not a VideoObject sends the whole list step by
    // step, since the choice is made for the export and not per clip.
    return std::all_of(arrayVideoURLs.begin(), arrayVideoURLs.end(), [](const auto& item) {
        auto clip = std::dynamic_pointer_cast<VideoObject>(item);
        return clip && clip->originalURL && !clip->isCut;
    });
}

void ShareViewController::renderInOnePass() {
    foundation::logf("renderInOnePass");
    std::shared_ptr<PooledFilterChain> look;
    // One pooled chain serves all the clips. The look is copied into the factory, so building a
    // chain later does not read the screen's fields. Without a filter the pointer stays null and
    // the step skips it.
    if (usesFilterPass()) look = std::make_shared<PooledFilterChain>([l = clipLook()] { return l.chain(); });
    const foundation::Size R = finalVideoResoultion;
    std::vector<ClipCompositions::MergePiece> pieces;
    for (const auto& item : arrayVideoURLs) {
        auto clip = std::dynamic_pointer_cast<VideoObject>(item);
        auto asset = clip && clip->originalURL ? media::Asset::open(clip->originalURL->string()) : nullptr;
        if (!asset) return exportHalted(kFailToLoad);
        auto videos = asset->tracksWithMediaType(media::MediaType::Video);
        if (videos.empty()) return exportHalted(kNoVideoTrack);
        const auto& v = videos.front();
        ClipGeometry geometry{R, videoDisplaySize,
                              ClipCompositions::parseSize(clip->originalVideoSize).value_or(asset->presentationSize())};
        // Each clip gets its own blur step, because the transforms depend on its track: one places
        // the sharp picture, the other fills the canvas with the blurred copy.
        auto over = std::make_shared<ClipOverBlurStep>(
            backgroundBlurRadius, v->naturalSize, R, ClipCompositions::clipOverBlurTransform(*v, *clip, geometry),
            ClipCompositions::fillTransform(VideoOrientation::uprightTransform(*v), VideoOrientation::uprightSize(*v), R));
        ClipCompositions::MergePiece piece;
        piece.video = v;
        piece.range = ClipCompositions::keptRange(*clip, *v);
        piece.speed = clip->speed;
        // Runs for each decoded picture, filter first and blur second, the same order as the
        // separate passes. It captures shared pointers because it is used after this function has
        // returned. A filter that yields no picture gives null.
        piece.step = [look, over](const graphics::ImagePtr& decoded, const media::Time&) {
            auto picture = look ? look->apply(decoded) : decoded;
            return picture ? over->apply(picture) : nullptr;
        };
        auto sounds = asset->tracksWithMediaType(media::MediaType::Audio);
        if (!sounds.empty()) {
            piece.sound = sounds.front();
            // Sound can start later or end earlier than the picture. If the kept range is 0 to 10
            // and the audio track covers 0 to 9.8, only 0 to 9.8 is taken.
            piece.soundRange = piece.range.intersection(piece.sound->timeRange());
        }
        pieces.push_back(std::move(piece));
    }
    auto built = ClipCompositions::mergePieces(pieces, arrayVideoTransitions, transitionDuration, R);
    if (!built) return exportHalted(built.error);
    exportMergedMovie(built);
}

}  // namespace velta
