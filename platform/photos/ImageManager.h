#pragma once
// Pictures and movies of library items, sized for their use.
//
// requestImage answers with a picture and an information map (keys in
// ImageRequestOptions.h). Synchronous requests answer on the calling
// thread before returning. Asynchronous ones decode on a background queue
// and answer on the main queue: opportunistic delivery first gives a small
// degraded picture (PHImageResultIsDegradedKey true), then the final one.
// Every request ends with exactly one final answer: the picture, nothing
// with PHImageErrorKey, or nothing with PHImageCancelledKey after
// cancelImageRequest.
//
// Items not stored locally answer nothing with an error (and
// PHImageResultIsInCloudKey) unless network access is allowed; then the
// transfer is simulated: the progress handler hears 0.25, 0.5, 0.75 and 1
// (on a background queue for asynchronous requests) before the picture.
//
// requestAVAsset answers on a background queue with a movie asset: the
// file itself, or for a slow-motion item (current version) a composition
// whose middle half plays at a quarter speed, which callers export first.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Asset.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageRequestOptions.h"

namespace photos {

using ImageRequestID = int;
inline constexpr ImageRequestID kInvalidImageRequestID = 0;

class ImageManager {
public:
    using ImageResultHandler = std::function<void(graphics::ImagePtr image, const foundation::UserInfo& info)>;
    using VideoResultHandler = std::function<void(media::AssetPtr movie, const foundation::UserInfo& info)>;

    static ImageManager& defaultManager();

    ImageRequestID requestImage(const Asset& asset, foundation::Size targetSize, ContentMode contentMode,
                                const ImageRequestOptions& options, ImageResultHandler handler);
    ImageRequestID requestAVAsset(const Asset& asset, const VideoRequestOptions& options, VideoResultHandler handler);
    // The request answers nothing with PHImageCancelledKey, unless it has
    // already given its final answer.
    void cancelImageRequest(ImageRequestID requestID);

    // The final picture for `image` at `targetSize` (exposed for tests).
    static graphics::ImagePtr resized(const graphics::Image& image, foundation::Size targetSize,
                                      ContentMode contentMode, ImageResizeMode resizeMode);

    struct Request;

private:
    std::shared_ptr<Request> makeRequest();
    // Gives one answer (on the main queue, a background queue, or at once);
    // a final answer closes the request.
    static void answer(const std::shared_ptr<Request>& request, graphics::ImagePtr image, media::AssetPtr movie,
                       foundation::UserInfo info, bool final, bool synchronous);
    void finish(const std::shared_ptr<Request>& request);
    static bool download(const Asset& asset, bool networkAllowed, const ProgressHandler& progress, Request& request,
                         foundation::UserInfo* failure);
    // `limit`: the size the picture is shrunk to afterwards (a JPEG is then
    // decoded no larger than it needs to be).
    static graphics::ImagePtr loadPicture(const Asset& asset, std::string* error, const graphics::DecodeLimit& limit = {});
    static media::AssetPtr loadMovie(const Asset& asset, RequestVersion version, std::string* error);

    std::mutex mutex_;
    std::map<ImageRequestID, std::shared_ptr<Request>> requests_;
    std::atomic<ImageRequestID> nextID_{1};
};

}  // namespace photos
