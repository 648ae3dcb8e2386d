#pragma once
// Writes an asset (a file or a composition) to a new movie or sound file
// in the background: composed video re-encoded as H.264 with the mixed
// sound as AAC, or the source's own streams copied (passthrough).
//
// The file is written under a temporary name and renamed into place when
// complete; a failed or cancelled export leaves nothing at outputPath.
// The completion runs on a background thread.
//
// A re-encode decodes and composes on one thread while it encodes on
// another, with a few frames between them (memory stays the same whatever
// the length). Frames that show one source frame untouched (no transform,
// crop, blend or burnt-in layer, at the render size) go to the encoder as
// decoded, in YUV, without drawing; only the others are drawn in RGB.
// Sound whose time was scaled keeps its pitch (audioKeepsPitch).
//
// Encoder settings (x264, H.264 High, yuv420p):
// - A finished movie: encoderQuality 18 with encoderPreset "medium" (the
//   defaults), which is visually transparent at a moderate size.
// - A file that a later pass decodes and encodes again (an intermediate):
//   call useIntermediateQuality(), i.e. CRF 10 with preset "ultrafast".
//   Measured on 1080p test pictures, sharp-edged and with film grain:
//   "ultrafast" at CRF 10 keeps 2 to 10 dB more PSNR against its source
//   than "veryfast" at CRF 10 (49.9 against 47.7 dB with grain) for a
//   quarter to a half of the encoder's time, in files 1.3 to 1.8 times
//   the size, which a file that lives for one export can afford.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/AudioMix.h"
#include "platform/media/ExportPreset.h"
#include "platform/media/FileType.h"
#include "platform/media/VideoComposition.h"

namespace media {

enum class ExportStatus { Unknown, Waiting, Exporting, Completed, Failed, Cancelled };

class ExportSession : public std::enable_shared_from_this<ExportSession> {
public:
    static std::shared_ptr<ExportSession> create(AssetPtr asset, ExportPreset preset);
    // The presets that can export `asset`.
    static std::vector<ExportPreset> exportPresetsCompatibleWithAsset(const Asset& asset);

    std::string outputPath;
    FileType outputFileType = FileType::QuickTimeMovie;
    TimeRange timeRange;  // invalid: the whole asset
    VideoCompositionPtr videoComposition;
    AudioMixPtr audioMix;
    bool shouldOptimizeForNetworkUse = false;
    // x264 speed preset used when re-encoding ("ultrafast" .. "veryslow").
    std::string encoderPreset = "medium";
    // x264 constant quality (CRF) used when re-encoding: 0 is lossless, 51
    // the worst, 18 visually transparent; each 6 steps down about doubles
    // the size.
    int encoderQuality = 18;
    // Sets encoderQuality and encoderPreset for an intermediate file (above).
    void useIntermediateQuality();
    static constexpr int kIntermediateQuality = 10;
    static constexpr const char* kIntermediatePreset = "ultrafast";
    // Sped-up or slowed-down sound keeps its pitch (a time stretch); off,
    // it follows the speed as a tape does (what the preview players do).
    bool audioKeepsPitch = true;
    // How many composed frames may wait for the encoder (at least 1).
    size_t frameQueueCapacity = 4;

    void exportAsynchronously(std::function<void()> completion);
    void cancelExport();

    ExportStatus status() const;
    std::string error() const;
    // 0 to 1.
    float progress() const { return progress_.load(); }
    AssetPtr asset() const { return asset_; }
    ExportPreset presetName() const { return preset_; }

private:
    ExportSession(AssetPtr asset, ExportPreset preset) : asset_(std::move(asset)), preset_(preset) {}
    bool run(std::string* error);
    bool runPassthrough(const TimeRange& range, std::string* error);
    bool runReencode(const TimeRange& range, std::string* error);
    void finishWith(ExportStatus status, const std::string& error);

    AssetPtr asset_;
    ExportPreset preset_;
    std::atomic<float> progress_{0};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    ExportStatus status_ = ExportStatus::Unknown;
    std::string error_;
};

}  // namespace media
