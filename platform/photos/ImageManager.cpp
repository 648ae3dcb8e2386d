/*
 * Turns requests for pictures and movies of library items into calls of the caller's handler. Each
 * request becomes a shared Request, kept in requests_ under its id so that a cancel can find it,
 * while the work holds its own reference. The work fetches the item if needed, loads it, shapes it
 * and passes the outcome to answer, which picks the thread. Worker and cancel may race to give the
 * final answer, and Request::claim settles which one wins. mutex_ guards the map and
 * Request::mutex the finished flag; the two are never held together.
 */
#include "platform/photos/ImageManager.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "platform/media/Composition.h"
#include "platform/media/ImageGenerator.h"

namespace photos {

using foundation::UserInfo;

// Shared by the map, the worker and queued answers, so it lives until the last of them lets go.
// cancelled only tells the worker to stop early; finished decides whether a handler may still be
// called.
struct ImageManager::Request {
    ImageRequestID id = kInvalidImageRequestID;
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    bool finished = false;
    bool answersOnMain = true;
    ImageResultHandler imageHandler;
    VideoResultHandler videoHandler;

    // True when an answer may still be given; a final answer closes the request.
    bool claim(bool final) {
        // Test and set happen under one lock, so of two racing final answers only the first gets
        // true. A degraded answer leaves the request open, but is itself refused once a final one
        // has gone through.
        std::lock_guard lock(mutex);
        if (finished) return false;
        if (final) finished = true;
        return true;
    }
};

namespace {

UserInfo errorInfo(const std::string& message) {
    UserInfo info;
    info[kImageErrorKey] = message;
    return info;
}

UserInfo cancelledInfo() {
    UserInfo info;
    info[kImageCancelledKey] = true;
    return info;
}

}  // namespace

// The claim is made when the answer is delivered, not when it is queued. A cancel that comes in
// between therefore still wins, and the queued picture is dropped.
void ImageManager::answer(const std::shared_ptr<Request>& request, graphics::ImagePtr image, media::AssetPtr movie,
                          UserInfo info, bool final, bool synchronous) {
    info[kImageResultRequestIDKey] = request->id;
    auto give = [request, image = std::move(image), movie = std::move(movie), info = std::move(info), final] {
        if (!request->claim(final)) return;
        // Leaves the map before the handler runs, so a handler that cancels its own id finds
        // nothing to cancel.
        if (final) defaultManager().finish(request);
        if (request->imageHandler) request->imageHandler(image, info);
        if (request->videoHandler) request->videoHandler(movie, info);
    };
    if (synchronous) give();
    else if (request->answersOnMain) foundation::dispatchMain(std::move(give));
    else foundation::dispatchBackground(std::move(give));
}

ImageManager& ImageManager::defaultManager() {
    static ImageManager manager;
    return manager;
}

std::shared_ptr<ImageManager::Request> ImageManager::makeRequest() {
    auto request = std::make_shared<Request>();
    request->id = nextID_++;
    std::lock_guard lock(mutex_);
    requests_[request->id] = request;
    return request;
}

void ImageManager::finish(const std::shared_ptr<Request>& request) {
    std::lock_guard lock(mutex_);
    requests_.erase(request->id);
}

void ImageManager::cancelImageRequest(ImageRequestID requestID) {
    std::shared_ptr<Request> request;
    {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(requestID);
        if (it == requests_.end()) return;
        request = it->second;
        requests_.erase(it);
    }
    // Set before the claim so that the worker stops at its next check; work already past its last
    // check runs on, and its answers are refused.
    request->cancelled = true;
    // Closed now: answers the worker has already queued are dropped.
    if (!request->claim(true)) return;
    UserInfo info = cancelledInfo();
    info[kImageResultRequestIDKey] = request->id;
    // Calls the handlers directly rather than through answer, which would refuse a request that is
    // already claimed.
    auto give = [request, info] {
        if (request->imageHandler) request->imageHandler(nullptr, info);
        if (request->videoHandler) request->videoHandler(nullptr, info);
    };
    if (request->answersOnMain) foundation::dispatchMain(std::move(give));
    else foundation::dispatchBackground(std::move(give));
}

// Returns true when the item can be read. On false, failure holds the information to answer with:
// the error and in-cloud keys when network access is denied, or the cancelled key after a stop or
// a cancel.
bool ImageManager::download(const Asset& asset, bool networkAllowed, const ProgressHandler& progress,
                            Request& request, UserInfo* failure) {
    if (asset.locallyAvailable) return true;
    if (!networkAllowed) {
        *failure = errorInfo("The item is not stored on this device and network access is not allowed");
        (*failure)[kImageResultIsInCloudKey] = true;
        return false;
    }
    for (double p : {0.25, 0.5, 0.75, 1.0}) {
        if (request.cancelled) break;
        bool stop = false;
        if (progress) progress(p, "", &stop, UserInfo{});
        if (stop) request.cancelled = true;
    }
    // Tested again after the loop, since a stop at the last step (1.0) has no further pass to
    // catch it.
    if (request.cancelled) {
        *failure = cancelledInfo();
        return false;
    }
    return true;
}

// A movie gives its frame at time zero, turned by the track's preferred transform; limit applies
// only to still pictures. Stills come back with their orientation normalized, so resized measures
// the picture as it is shown.
graphics::ImagePtr ImageManager::loadPicture(const Asset& asset, std::string* error, const graphics::DecodeLimit& limit) {
    if (asset.isVideo()) {
        auto movie = media::Asset::open(asset.filePath.string(), error);
        if (!movie) return nullptr;
        auto generator = media::ImageGenerator::create(movie);
        generator->appliesPreferredTrackTransform = true;
        return generator->copyImageAtTime(media::Time::zero(), nullptr, error);
    }
    auto decoded = graphics::ImageCodec::decodeFile(asset.filePath, limit);
    if (!decoded) {
        *error = decoded.error.empty() ? "The picture cannot be read" : decoded.error;
        return nullptr;
    }
    return decoded.image->normalizedOrientation();
}

// Keeps the picture's proportions except in Exact fill, and does not enlarge. For a 4000x3000
// picture and a 200x200 target, fit gives s = min(0.05, 0.0667) = 0.05 and so 200x150; fill in
// Fast mode gives 0.0667 and 267x200, which covers the target; Exact fill gives 200x200.
graphics::ImagePtr ImageManager::resized(const graphics::Image& image, foundation::Size target, ContentMode mode,
                                         ImageResizeMode resizeMode) {
    double w = image.pixelWidth(), h = image.pixelHeight();
    bool maximum = target.width <= 0 || target.height <= 0;
    if (maximum || resizeMode == ImageResizeMode::None || w <= 0 || h <= 0) return image.copy();
    auto quality = resizeMode == ImageResizeMode::Exact ? graphics::ResizeQuality::High : graphics::ResizeQuality::Bilinear;
    if (resizeMode == ImageResizeMode::Exact && mode == ContentMode::AspectFill) {
        // The target's proportions, never larger than the picture covers.
        double k = std::min({1.0, w / target.width, h / target.height});
        // A 6000x3000 target for a 4000x3000 picture gives k = min(1, 0.667, 1), so 4000x2000: the
        // 2:1 shape is kept and the size gives way. No side goes below 1.
        foundation::Size size{std::max(1.0, std::round(target.width * k)), std::max(1.0, std::round(target.height * k))};
        return graphics::ImageOps::resize(image, size, graphics::ResizeMode::Fill, quality);
    }
    double s = mode == ContentMode::AspectFit ? std::min(target.width / w, target.height / h)
                                              : std::max(target.width / w, target.height / h);
    s = std::min(s, 1.0);  // never enlarged
    foundation::Size size{std::max(1.0, std::round(w * s)), std::max(1.0, std::round(h * s))};
    if (size.width == w && size.height == h) return image.copy();
    return graphics::ImageOps::resize(image, size, graphics::ResizeMode::Stretch, quality);
}

ImageRequestID ImageManager::requestImage(const Asset& asset, foundation::Size targetSize, ContentMode contentMode,
                                          const ImageRequestOptions& options, ImageResultHandler handler) {
    auto request = makeRequest();
    request->imageHandler = std::move(handler);
    bool sync = options.synchronous;
    auto work = [request, asset, targetSize, contentMode, options, sync] {
        UserInfo failure;
        if (!download(asset, options.networkAccessAllowed, options.progressHandler, *request, &failure)) {
            answer(request, nullptr, nullptr, failure, true, sync);
            return;
        }
        // After a successful download this is set by cancelImageRequest, which gives the cancelled
        // answer itself, so nothing is answered here.
        if (request->cancelled) return;
        std::string error;
        graphics::DecodeLimit limit;
        if (options.resizeMode != ImageResizeMode::None)
            limit = {targetSize.width, targetSize.height, contentMode == ContentMode::AspectFill};
        auto picture = loadPicture(asset, &error, limit);
        auto final = picture ? resized(*picture, targetSize, contentMode, options.resizeMode) : nullptr;
        if (!final) {
            foundation::logf("Photo library: no picture for %s: %s", asset.localIdentifier.c_str(), error.c_str());
            answer(request, nullptr, nullptr, errorInfo(error.empty() ? "The picture cannot be made" : error), true, sync);
            return;
        }
        if (!sync && options.deliveryMode == DeliveryMode::Opportunistic) {
            // A final picture of 200x150 gives a degraded one of 50x38 (37.5 rounds up). It is
            // sent as not final, so the request stays open for the next answer.
            foundation::Size small{std::max(1.0, std::round(final->pixelWidth() / 4.0)),
                                   std::max(1.0, std::round(final->pixelHeight() / 4.0))};
            UserInfo degraded;
            degraded[kImageResultIsDegradedKey] = true;
            answer(request, graphics::ImageOps::resize(*final, small, graphics::ResizeMode::Stretch,
                                                       graphics::ResizeQuality::Fast),
                   nullptr, degraded, false, sync);
        }
        UserInfo info;
        info[kImageResultIsDegradedKey] = false;
        if (asset.isImage()) info[kImageFileURLKey] = asset.filePath.string();
        answer(request, final, nullptr, info, true, sync);
    };
    ImageRequestID id = request->id;
    if (sync) work();
    else foundation::dispatchBackground(std::move(work));
    return id;
}

media::AssetPtr ImageManager::loadMovie(const Asset& asset, RequestVersion version, std::string* error) {
    auto movie = media::Asset::open(asset.filePath.string(), error);
    if (!movie || !asset.slowMotion || version != RequestVersion::Current) return movie;
    // The slowed middle half of a high-frame-rate recording.
    media::Time duration = movie->duration();
    auto composition = media::Composition::create();
    if (!composition->insertTimeRange({media::Time::zero(), duration}, *movie, media::Time::zero(), error))
        return nullptr;
    // For 8 seconds, quarter is 2 and half is 4: the stretch from 2 to 6 is scaled to 16 seconds,
    // and the whole then lasts 20.
    media::Time quarter = duration.multipliedByRatio(1, 4);
    media::Time half = duration.multipliedByRatio(1, 2);
    composition->scaleTimeRange({quarter, half}, half.multipliedByRatio(4, 1));
    return composition;
}

ImageRequestID ImageManager::requestAVAsset(const Asset& asset, const VideoRequestOptions& options,
                                            VideoResultHandler handler) {
    auto request = makeRequest();
    request->videoHandler = std::move(handler);
    request->answersOnMain = false;
    foundation::dispatchBackground([request, asset, options] {
        UserInfo failure;
        if (!asset.isVideo()) {
            // The last argument is true because this already runs on a background queue, so the
            // handler is called in place.
            answer(request, nullptr, nullptr, errorInfo("The item is not a movie"), true, true);
        } else if (download(asset, options.networkAccessAllowed, options.progressHandler, *request, &failure)) {
            std::string error;
            auto movie = loadMovie(asset, options.version, &error);
            answer(request, nullptr, movie, movie ? UserInfo{} : errorInfo("The movie cannot be read: " + error), true,
                   true);
        } else {
            answer(request, nullptr, nullptr, failure, true, true);
        }
    });
    return request->id;
}

}  // namespace photos
