#pragma once
// Pictures of an asset's video at chosen times (thumbnails, frame strips).
//
// Every request decodes the exact frame showing at the asked time, which
// satisfies any tolerance. With appliesPreferredTrackTransform the picture
// is turned upright; a non-zero maximumSize scales it down to fit, keeping
// its proportions.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"

namespace media {

class VideoFrameReader;

enum class ImageGeneratorResult { Succeeded, Failed, Cancelled };

class ImageGenerator : public std::enable_shared_from_this<ImageGenerator> {
public:
    static std::shared_ptr<ImageGenerator> create(AssetPtr asset);
    ~ImageGenerator();

    bool appliesPreferredTrackTransform = false;
    foundation::Size maximumSize;
    Time requestedTimeToleranceBefore = Time::positiveInfinity();
    Time requestedTimeToleranceAfter = Time::positiveInfinity();

    // The picture at `t`, or nullptr with `error` set. `actualTime` gets the
    // start of the frame returned.
    graphics::ImagePtr copyImageAtTime(const Time& t, Time* actualTime = nullptr, std::string* error = nullptr);

    using Handler = std::function<void(const Time& requested, graphics::ImagePtr image, const Time& actual,
                                       ImageGeneratorResult result, const std::string& error)>;
    // Generates one picture per time, in order, on a background thread;
    // the handler is called there once per time.
    void generateImagesAsynchronously(std::vector<Time> times, Handler handler);
    // Requests not yet started answer Cancelled.
    void cancelAllImageGeneration();

private:
    explicit ImageGenerator(AssetPtr asset);
    graphics::ImagePtr finish(const graphics::Image& frame, const AssetTrack& track) const;
    AssetPtr asset_;
    std::mutex mutex_;
    std::string readerPath_;
    int readerStream_ = -1;
    std::unique_ptr<VideoFrameReader> reader_;
    std::atomic<unsigned> generation_{0};
};

}  // namespace media
