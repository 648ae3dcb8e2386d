#pragma once
// How a picture or movie is asked of the ImageManager, and the keys of the
// information that comes with each answer.

#include <functional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"

namespace photos {

// Answer information keys (values: std::string for the error and file,
// bool for the flags, int for the request id).
inline constexpr const char* kImageErrorKey = "PHImageErrorKey";
inline constexpr const char* kImageResultIsDegradedKey = "PHImageResultIsDegradedKey";
inline constexpr const char* kImageCancelledKey = "PHImageCancelledKey";
inline constexpr const char* kImageResultIsInCloudKey = "PHImageResultIsInCloudKey";
inline constexpr const char* kImageResultRequestIDKey = "PHImageResultRequestIDKey";
inline constexpr const char* kImageFileURLKey = "PHImageFileURLKey";

// Asks for the picture at its full size.
inline const foundation::Size kImageManagerMaximumSize{-1, -1};

enum class ContentMode { AspectFit = 0, AspectFill = 1 };
// Opportunistic: asynchronous requests answer twice (a quick degraded
// picture, then the final one); synchronous ones once. HighQualityFormat:
// once, final. FastFormat: once, quickly scaled.
enum class DeliveryMode { Opportunistic = 0, HighQualityFormat = 1, FastFormat = 2 };
// None: the picture at its own size. Fast: about the target size.
// Exact: fit gives the fitted size, fill exactly the target's proportions.
enum class ImageResizeMode { None = 0, Fast = 1, Exact = 2 };
// Current: with edits (slow-motion movies come as a composition);
// Unadjusted / Original: the file as recorded.
enum class RequestVersion { Current = 0, Unadjusted = 1, Original = 2 };

// progress 0..1; error "" unless the transfer failed; set *stop to cancel.
using ProgressHandler =
    std::function<void(double progress, const std::string& error, bool* stop, const foundation::UserInfo& info)>;

struct ImageRequestOptions {
    bool synchronous = false;
    DeliveryMode deliveryMode = DeliveryMode::Opportunistic;
    ImageResizeMode resizeMode = ImageResizeMode::Fast;
    RequestVersion version = RequestVersion::Current;
    bool networkAccessAllowed = false;
    ProgressHandler progressHandler;  // items not stored locally
};

struct VideoRequestOptions {
    RequestVersion version = RequestVersion::Current;
    DeliveryMode deliveryMode = DeliveryMode::Opportunistic;
    bool networkAccessAllowed = false;
    ProgressHandler progressHandler;
};

// True when `key` holds true in `info`.
inline bool infoFlag(const foundation::UserInfo& info, const char* key) {
    auto it = info.find(key);
    if (it == info.end()) return false;
    const bool* b = std::any_cast<bool>(&it->second);
    return b && *b;
}

// The text at `key` ("" when absent).
inline std::string infoString(const foundation::UserInfo& info, const char* key) {
    auto it = info.find(key);
    if (it == info.end()) return "";
    const std::string* s = std::any_cast<std::string>(&it->second);
    return s ? *s : "";
}

}  // namespace photos
