#pragma once
// Saves every photo of a batch, composed as BatchPicture says, into the
// album "Ridud Uvudar", strictly one photo after another: a photo is
// fetched, composed and saved, and the next one starts from that save's
// answer, so the album receives the pictures in list order and only one
// full-size picture exists at a time.
//
// The progress indicator blocks the screen from the start; the first
// photo starts 0.1 s after it shows. The export never stalls: a photo that
// cannot be fetched (an error, only a degraded picture, an item deleted
// meanwhile) or composed counts as failed and the next one starts; so does
// a save whose answer names no saved item, and a save that has not
// answered within kSaveTimeout (its late answer is ignored). After the
// last photo the indicator always goes, the toast says "Images Saved." or
// how many pictures could not be saved, and `finished` runs (the screen
// leaves).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "tools/gridsplit/BatchPicture.h"

namespace velta {

class BatchExport : public std::enable_shared_from_this<BatchExport> {
public:
    static constexpr const char* kAlbum = "Ridud Uvudar";
    static constexpr const char* kStartText =
        "Exporting..\nDue to multiple photos it takes some time for exporting...";
    static constexpr const char* kStepFormat =
        "Exporting %lu of %lu\nDue to multiple photos it takes some time for exporting...";
    static constexpr const char* kSavedText = "Images Saved.";
    static constexpr const char* kFailedFormat = "%lu of %lu pictures could not be saved.";
    static constexpr double kStartDelay = 0.1;
    static constexpr double kSaveTimeout = 60;

    // Where photos come from and pictures go. fetch answers the photo at
    // the target size in pixels (nullptr when it cannot); save answers once
    // with whether an item was saved, on the main queue.
    struct Services {
        std::function<graphics::ImagePtr(const photos::AssetPtr&, foundation::Size)> fetch;
        std::function<void(const graphics::ImagePtr&, std::function<void(bool saved)>)> save;
    };
    // The photo library (synchronous, network allowed, fast resizing, an
    // error or a degraded answer gives nothing) and AppDelegate's album saving.
    static Services libraryServices();

    static std::shared_ptr<BatchExport> create(std::vector<photos::AssetPtr> assets, const BatchLook& look,
                                               const BatchSize& size, double fetchSide, Services services,
                                               std::function<void()> finished);

    // Shows the indicator and starts the first photo kStartDelay later.
    void start();
    size_t processingIndex() const { return processingIndex_; }
    size_t failures() const { return failures_; }
    bool isRunning() const { return running_; }

    // The final toast for `failed` of `total` pictures not saved.
    static std::string messageFor(size_t failed, size_t total);
    static std::string progressText(size_t index, size_t total);

private:
    BatchExport(std::vector<photos::AssetPtr> assets, const BatchLook& look, const BatchSize& size, double fetchSide,
                Services services, std::function<void()> finished);
    void exportImages();
    void saved(size_t index, bool ok);
    void next();
    void finish();

    std::vector<photos::AssetPtr> assets_;
    BatchFilters filters_;
    BatchSize size_;
    double fetchSide_;
    Services services_;
    std::function<void()> finished_;
    size_t processingIndex_ = 0;
    size_t failures_ = 0;
    bool running_ = false;
    bool waiting_ = false;  // a save of processingIndex_ is out
    std::shared_ptr<foundation::Timer> timeout_;
};

}  // namespace velta
