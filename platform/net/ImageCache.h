#pragma once
// Picture bytes by address, kept in memory (least recently used first out)
// and on disk under the container's Library/Caches/ImageCache/. Decoding the
// bytes into a picture, and showing a placeholder meanwhile, is the caller's.
//
// Call from the main thread; completions come on the main thread, never
// before load() returns. Loads of one address while it is being fetched
// share one request. Only complete 2xx answers are cached.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace net {

struct ImageLoadResult {
    std::string url;
    std::shared_ptr<const std::string> bytes;  // null on failure
    bool fromCache = false;
    HttpError error = HttpError::None;
    std::string errorText;

    bool ok() const { return error == HttpError::None; }
};

class ImageCache {
public:
    using Completion = std::function<void(const ImageLoadResult&)>;

    static ImageCache& shared();
    explicit ImageCache(HttpClient& client = HttpClient::shared());

    void load(const std::string& url, Completion completion);
    // Memory, then disk; null when neither holds the address.
    std::shared_ptr<const std::string> cachedBytes(const std::string& url);
    // Forgets one address, in memory and on disk.
    void remove(const std::string& url);
    // Forgets everything, in memory and on disk.
    void removeAll();

    // The disk file for an address: a hash of it, never a part of it.
    static std::filesystem::path diskPath(const std::string& url);

    void setMemoryLimit(size_t bytes);
    size_t maxPictureBytes = 32u << 20;  // larger answers fail with TooLarge
    double timeoutSeconds = 60;

private:
    void remember(const std::string& url, std::shared_ptr<const std::string> bytes);
    void finish(const std::string& url, const ImageLoadResult& result);
    void fetch(const std::string& url);

    HttpClient& client_;
    size_t memoryLimit_ = 64u << 20;
    size_t memoryBytes_ = 0;
    std::list<std::string> recent_;  // most recent first
    struct Held {
        std::shared_ptr<const std::string> bytes;
        std::list<std::string>::iterator position;
    };
    std::map<std::string, Held> memory_;
    std::map<std::string, std::vector<Completion>> waiting_;
};

}  // namespace net
