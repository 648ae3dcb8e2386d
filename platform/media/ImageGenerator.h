#pragma once
// Pictures of an asset's video at chosen times (thumbnails, frame strips).
//
// Every request decodes the exact frame showing at the asked time, which
// satisfies any tolerance. With appliesPreferredTrackTransform the picture
// is turned upright; a non-zero maximumSize scales it down to fit, keeping
// its proportions, in the same pass that converts the decoded frame.
//
// Every generator of one file shares that file's decoder, which reads on
// from where the last request left it (a thumbnail strip asking second by
// second decodes the movie once), and its asynchronous requests run one
// after another, in the order they were made, on a background queue of
// high priority. A file's decoder outlives its generators for a while, so
// a generator made per thumbnail reads on too.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"

namespace media {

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
    // Generates one picture per time, in order, on a background thread
    // (after the requests made before, by any generator of the file); the
    // handler is called there once per time.
    void generateImagesAsynchronously(std::vector<Time> times, Handler handler);
    // Requests not yet started answer Cancelled.
    void cancelAllImageGeneration();

private:
    struct SharedReader;
    explicit ImageGenerator(AssetPtr asset);
    // The pixel size a stored frame of width x height of `track` is
    // decoded at: scaled down as far as the finished picture allows (0 x 0:
    // as stored).
    std::pair<int, int> decodeSize(int width, int height, const AssetTrack& track) const;
    // The frame's box after the track's transform, when it applies.
    foundation::AffineTransform placement(const AssetTrack& track) const;
    graphics::ImagePtr finish(const graphics::Image& frame, const AssetTrack& track) const;
    AssetPtr asset_;
    std::mutex mutex_;  // guards reader_
    std::shared_ptr<SharedReader> reader_;  // the file read last, kept while the generator lives
    std::atomic<unsigned> generation_{0};
};

}  // namespace media
