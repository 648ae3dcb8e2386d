#pragma once
// Turns one picked library video into a file the video editors open:
// a slow-motion item (which the library hands over as a composition) is
// exported at the highest quality as a QuickTime movie to
// Documents/SLOMO/mergeSlowMoVideo-N.mov, N a random number from 0 to 999
// drawn again while a file of that name exists (never overwriting one);
// any other item gives its own file. The completion runs on the main
// queue, 0.1 s after the library or the export answered, exactly once:
// with the file, or with nothing when there is no item, no file, every
// name is taken or the export did not complete.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/media/ExportSession.h"
#include "platform/photos/Asset.h"

namespace velta {

class SlowMotionExport : public std::enable_shared_from_this<SlowMotionExport> {
public:
    using Completion = std::function<void(std::optional<std::filesystem::path> file)>;
    static constexpr int kNameCount = 1000;
    static constexpr double kHandOverDelay = 0.1;

    static std::filesystem::path slomoFolder();
    // A free name in `folder`: random draws first, then the first free one
    // in order; nothing when all are taken.
    static std::optional<std::filesystem::path> uniqueOutputPath(const std::filesystem::path& folder);

    // Asks the library for the item's movie (unedited, fast, no network)
    // and hands it to exportMovie.
    static void start(const photos::AssetPtr& asset, Completion completion);
    // A movie the library handed over: a composition is exported, a file
    // passes through, nothing gives nothing.
    static void exportMovie(const media::AssetPtr& movie, Completion completion);

private:
    void exportComposition(const media::AssetPtr& movie);
    void finish(std::optional<std::filesystem::path> file);

    Completion completion_;
    std::shared_ptr<media::ExportSession> session_;
};

}  // namespace velta
