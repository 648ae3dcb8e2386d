/*
 * Runs a batch of photos through fetch, compose and save as a chain of main run loop turns.
 * start() queues exportImages(), whose outcome arrives in saved(); next() then moves the index and
 * queues the following photo until finish() reports. processingIndex_ tells a current answer from
 * a stale one, and running_ shuts out answers after the end. Queued steps, the timer and the save
 * answer hold the object weakly, so the caller must keep it alive for the whole run.
 */
#include "tools/gridsplit/BatchExport.h"

#include <cstdio>

#include "app/AppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

// The casts match the %lu in both formats, since size_t is not unsigned long on all platforms.
// Text beyond 255 characters is cut off, not overrun.
std::string formatted(const char* format, size_t a, size_t b) {
    char text[256];
    std::snprintf(text, sizeof text, format, static_cast<unsigned long>(a), static_cast<unsigned long>(b));
    return text;
}

}  // namespace

std::string BatchExport::messageFor(size_t failed, size_t total) {
    return failed == 0 ? kSavedText : formatted(kFailedFormat, failed, total);
}

// The index counts from 0 and the text from 1: index 0 of 5 reads "Exporting 1 of 5".
std::string BatchExport::progressText(size_t index, size_t total) { return formatted(kStepFormat, index + 1, total); }

BatchExport::Services BatchExport::libraryServices() {
    Services services;
    services.fetch = [](const photos::AssetPtr& asset, foundation::Size target) -> graphics::ImagePtr {
        if (!asset) return nullptr;
        photos::ImageRequestOptions options;
        // The handler below writes to a local by reference, so it has to run before requestImage
        // returns; the synchronous option is what provides that.
        options.synchronous = true;
        options.networkAccessAllowed = true;
        options.resizeMode = photos::ImageResizeMode::Fast;
        graphics::ImagePtr picture;
        photos::ImageManager::defaultManager().requestImage(
            *asset, target, photos::ContentMode::AspectFit, options,
            [&picture](graphics::ImagePtr image, const foundation::UserInfo& info) {
                // Leaving early keeps picture null, which exportImages() counts as a failed photo.
                if (info.count(photos::kImageErrorKey) || photos::infoFlag(info, photos::kImageResultIsDegradedKey))
                    return;
                picture = std::move(image);
            });
        return picture;
    };
    services.save = [](const graphics::ImagePtr& picture, std::function<void(bool)> done) {
        AppDelegate::shared()->saveMediaToAlbumWithComplection(
            picture, kAlbum,
            [done](std::optional<std::filesystem::path>, const std::string& identifier, photos::AssetPtr asset) {
                // Both an identifier and an asset are required before the photo counts as saved.
                done(!identifier.empty() && asset != nullptr);
            });
    };
    return services;
}

std::shared_ptr<BatchExport> BatchExport::create(std::vector<photos::AssetPtr> assets, const BatchLook& look,
                                                 const BatchSize& size, double fetchSide, Services services,
                                                 std::function<void()> finished) {
    // make_shared cannot reach the private constructor. The object must be owned by a shared_ptr,
    // because shared_from_this() is used from start() on.
    return std::shared_ptr<BatchExport>(
        new BatchExport(std::move(assets), look, size, fetchSide, std::move(services), std::move(finished)));
}

BatchExport::BatchExport(std::vector<photos::AssetPtr> assets, const BatchLook& look, const BatchSize& size,
                         double fetchSide, Services services, std::function<void()> finished)
    : assets_(std::move(assets)),
      filters_(look),
      size_(size),
      fetchSide_(fetchSide),
      services_(std::move(services)),
      finished_(std::move(finished)) {}

// A second call during a run is ignored. After finish() a new call starts over from the first
// photo with the failure count cleared.
void BatchExport::start() {
    if (running_) return;
    running_ = true;
    processingIndex_ = 0;
    failures_ = 0;
    ui::ProgressHUD::show(kStartText, true);
    std::weak_ptr<BatchExport> weak = shared_from_this();
    foundation::RunLoop::main().after(kStartDelay, [weak] {
        if (auto me = weak.lock()) me->exportImages();
    });
}

void BatchExport::exportImages() {
    // An empty list ends here, before assets_ is indexed.
    if (processingIndex_ >= assets_.size()) return finish();
    ui::ProgressHUD::show(progressText(processingIndex_, assets_.size()), true);
    graphics::ImagePtr picture;
    {
        // The fetched photo goes with this block: only the composed picture
        // is held while it is saved.
        auto photo = services_.fetch ? services_.fetch(assets_[processingIndex_], {fetchSide_, fetchSide_}) : nullptr;
        if (photo) picture = BatchPicture::compose(photo, filters_, size_);
    }
    if (!picture || !services_.save) {
        foundation::logLine("Batch export: photo " + std::to_string(processingIndex_ + 1) + " could not be made");
        // No save is out, so waiting_ is still false and there is no timer to cancel; saved() just
        // counts the failure and moves on.
        return saved(processingIndex_, false);
    }
    waiting_ = true;
    const size_t index = processingIndex_;
    std::weak_ptr<BatchExport> weak = shared_from_this();
    // The timer is armed before save is called, so even an answer given inside save finds a timer
    // to cancel. It carries the index of its own photo and cannot fail a later one.
    timeout_ = foundation::RunLoop::main().after(kSaveTimeout, [weak, index] {
        if (auto me = weak.lock()) me->saved(index, false);
    });
    services_.save(picture, [weak, index](bool ok) {
        auto me = weak.lock();
        if (!me) return;
        // The answer may come inside save(); the next photo starts on a
        // later turn so the picture just saved is let go first.
        foundation::RunLoop::main().async([weak, index, ok] {
            if (auto again = weak.lock()) again->saved(index, ok);
        });
    });
}

// The answer for photo `index`: counted once, ignored when it comes late.
void BatchExport::saved(size_t index, bool ok) {
    // Whichever comes first, answer or timeout, moves the index on through next(), so the other no
    // longer matches. If index 4 times out, its late answer finds processingIndex_ at 5 and is
    // dropped.
    if (!running_ || index != processingIndex_) return;
    if (waiting_) {
        waiting_ = false;
        if (timeout_) timeout_->invalidate();
        timeout_.reset();
    }
    if (!ok) ++failures_;
    next();
}

void BatchExport::next() {
    // The index moves at once but the work waits for another turn, so a long row of failures does
    // not nest calls ever deeper.
    ++processingIndex_;
    if (processingIndex_ >= assets_.size()) return finish();
    std::weak_ptr<BatchExport> weak = shared_from_this();
    foundation::RunLoop::main().async([weak] {
        if (auto me = weak.lock()) me->exportImages();
    });
}

void BatchExport::finish() {
    if (!running_) return;
    // Cleared before finished_ runs, so the callback sees isRunning() as false and may call
    // start() again.
    running_ = false;
    ui::ProgressHUD::dismiss();
    ui::Toast::show(messageFor(failures_, assets_.size()));
    if (finished_) finished_();
}

}  // namespace velta
