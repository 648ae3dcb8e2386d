#pragma once
// Writes an asset (a file or a composition) to a new movie or sound file
// in the background: composed video re-encoded as H.264 with the mixed
// sound as AAC, or the source's own streams copied (passthrough).
//
// The file is written under a temporary name and renamed into place when
// complete; a failed or cancelled export leaves nothing at outputPath.
// The completion runs on a background thread.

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
    // x264 speed preset used when re-encoding.
    std::string encoderPreset = "medium";
    // x264 constant quality (lower keeps more; 18 is visually transparent).
    int encoderQuality = 18;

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
