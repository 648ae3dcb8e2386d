#pragma once
// Re-encodes one picked library video into a working copy the editors use:
// Documents/VIDEOS/lowQuality-N.mov, N a random number from 0 to 999,
// QuickTime, fitted into 1920 x 1080, optimised for network use.
//
// N is drawn again while a file of that name exists (a draft's clip may
// hold it); when every name is taken the export fails. The completion runs
// on the main queue, once, with the written file or the failure; a failed
// or cancelled export leaves no file of that name.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/ExportSession.h"
#include "platform/photos/Asset.h"

namespace velta {

class PickedVideoExport : public std::enable_shared_from_this<PickedVideoExport> {
public:
    using Completion = std::function<void(bool completed, const std::filesystem::path& file, const std::string& error)>;
    static constexpr int kNameCount = 1000;  // lowQuality-0.mov .. lowQuality-999.mov

    // Documents/VIDEOS of the current container.
    static std::filesystem::path videosFolder();
    // A name in `folder` that no file holds: random draws first, then the
    // first free one in order; nothing when all kNameCount are taken.
    static std::optional<std::filesystem::path> uniqueOutputPath(const std::filesystem::path& folder);

    // Asks the photo library for the movie and exports it.
    void start(const photos::AssetPtr& asset, Completion completion);
    void cancel();
    // 0 to 1 (0 until the export has started).
    float progress() const;
    const std::shared_ptr<media::ExportSession>& session() const { return session_; }
    bool wasCancelled() const { return cancelled_; }

private:
    void exportMovie(const media::AssetPtr& movie);
    void finish(bool completed, const std::filesystem::path& file, const std::string& error);

    Completion completion_;
    std::shared_ptr<media::ExportSession> session_;
    bool cancelled_ = false;
    bool finished_ = false;
};

}  // namespace velta
