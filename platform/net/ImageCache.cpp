/*
 * Serves pictures from a memory map, then from disk files, and only then over HTTP. load() answers
 * a hit through a block queued on the main loop; a miss parks its completion in waiting_, and the
 * first one parked starts fetch(). A good answer goes through remember() into memory and then to
 * disk, after which finish() gives the result to the parked completions. memory_, recent_ and
 * memoryBytes_ describe the same entries and must change together; no lock guards them.
 */
#include "platform/net/ImageCache.h"

#include <cstdio>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/RunLoop.h"

namespace net {

namespace fs = std::filesystem;

namespace {

uint64_t fnv1a(const std::string& text, uint64_t seed) {
    uint64_t h = seed;
    // Reading bytes as unsigned keeps values above 0x7f from being sign-extended into the upper
    // half of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

ImageCache& ImageCache::shared() {
    static ImageCache* cache = new ImageCache();  // lives for the whole process
    return *cache;
}

ImageCache::ImageCache(HttpClient& client) : client_(client) {}

fs::path ImageCache::diskPath(const std::string& url) {
    char name[40];
    // Two hashes of 16 digits each give a 32-character name, which fits the buffer with its NUL.
    // Changing either seed would orphan the files already on disk.
    std::snprintf(name, sizeof name, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(url, 0xcbf29ce484222325ull)),
                  static_cast<unsigned long long>(fnv1a(url, 0x84222325cbf29ce4ull)));
    return foundation::Container::current().caches() / "ImageCache" / name;
}

void ImageCache::setMemoryLimit(size_t bytes) {
    memoryLimit_ = bytes;
    remember("", nullptr);  // trims
}

// Null bytes mean trim only. Otherwise an older entry for the address is taken out first, so its
// size is not counted twice. With a limit of 10, an old entry of 6 and a new one of 5 total 11, so
// the old one goes; an entry larger than the whole limit is itself dropped.
void ImageCache::remember(const std::string& url, std::shared_ptr<const std::string> bytes) {
    if (bytes) {
        if (auto it = memory_.find(url); it != memory_.end()) {
            memoryBytes_ -= it->second.bytes->size();
            recent_.erase(it->second.position);
            memory_.erase(it);
        }
        recent_.push_front(url);
        memoryBytes_ += bytes->size();
        memory_[url] = {std::move(bytes), recent_.begin()};
    }
    while (memoryBytes_ > memoryLimit_ && !recent_.empty()) {
        auto it = memory_.find(recent_.back());
        memoryBytes_ -= it->second.bytes->size();
        memory_.erase(it);
        recent_.pop_back();
    }
}

std::shared_ptr<const std::string> ImageCache::cachedBytes(const std::string& url) {
    if (auto it = memory_.find(url); it != memory_.end()) {
        // Splicing moves the list node without invalidating iterators, so the stored position
        // stays right.
        recent_.splice(recent_.begin(), recent_, it->second.position);
        return it->second.bytes;
    }
    if (auto bytes = foundation::readFile(diskPath(url))) {
        auto shared = std::make_shared<const std::string>(std::move(*bytes));
        remember(url, shared);
        return shared;
    }
    return nullptr;
}

void ImageCache::remove(const std::string& url) {
    if (auto it = memory_.find(url); it != memory_.end()) {
        memoryBytes_ -= it->second.bytes->size();
        recent_.erase(it->second.position);
        memory_.erase(it);
    }
    std::error_code ec;
    fs::remove(diskPath(url), ec);
}

void ImageCache::removeAll() {
    memory_.clear();
    recent_.clear();
    memoryBytes_ = 0;
    std::error_code ec;
    fs::remove_all(foundation::Container::current().caches() / "ImageCache", ec);
}

void ImageCache::load(const std::string& url, Completion completion) {
    if (auto bytes = cachedBytes(url)) {
        foundation::dispatchMain([url, bytes, completion = std::move(completion)] {
            ImageLoadResult result;
            result.url = url;
            result.bytes = bytes;
            result.fromCache = true;
            if (completion) completion(result);
        });
        return;
    }
    auto& waiting = waiting_[url];
    // An empty completion is parked too, because the count decides whether a request starts.
    waiting.push_back(std::move(completion));
    if (waiting.size() == 1) fetch(url);
}

void ImageCache::fetch(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = maxPictureBytes;
    client_.send(std::move(request), [this, url](const HttpResponse& response) {
        ImageLoadResult result;
        result.url = url;
        result.error = response.error;
        result.errorText = response.errorText;
        // A plain request answered with 404 still counts as ok() in HttpResponse, so it becomes a
        // Status failure here, before anything is cached.
        if (response.ok() && !response.hasSuccessStatus()) {
            result.error = HttpError::Status;
            result.errorText = "The server answered with status " + std::to_string(response.status) + ".";
        }
        if (result.ok()) {
            auto bytes = std::make_shared<const std::string>(response.body);
            result.bytes = bytes;
            remember(url, bytes);
            fs::path file = diskPath(url);
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            foundation::writeFileAtomically(file, *bytes);
        }
        finish(url, result);
    });
}

void ImageCache::finish(const std::string& url, const ImageLoadResult& result) {
    // The waiters leave the map before any is called, so a completion may call load() for the same
    // address without changing the vector being walked.
    auto node = waiting_.extract(url);
    if (node.empty()) return;
    for (auto& completion : node.mapped())
        if (completion) completion(result);
}

}  // namespace net
