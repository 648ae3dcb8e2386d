#pragma once
// The free-photo service as the local back end plays it, under /unsplash:
//   GET /unsplash/photos?order_by=latest[&page=P][&per_page=N]&client_id=K
//       a JSON array of photo records, newest first, N to a page (default 10)
//   GET /unsplash/search/photos?query=W[&page=P][&per_page=N]&client_id=K
//       {"total", "total_pages", "results": [...]}: the records whose
//       description holds W (ignoring case)
//   GET /unsplash/pictures/<id>-thumb.jpg, /unsplash/pictures/<id>-regular.jpg
//       the photo's pictures, JPEG, drawn by code when first asked for
// A record: {"id", "description", "width", "height", "urls": {"thumb",
// "regular"}}. A list request without the expected client_id answers 401
// with {"errors": ["OAuth error: The access token is invalid"]}.
//
// The sample photos: "sample-portrait" (a warm head-and-shoulders figure on
// a blue backdrop, which person segmentation cuts out), "sample-plain" (one
// flat colour, where segmentation finds nobody) and gradients in several
// colours. Every list request is recorded on stderr as
//   velta-backend: record freePhotos {"client_id":"...","page":"1",...}
// with the query fields it carried, and every picture request as
//   velta-backend: record freePhotoPicture {"file":"sample-sea-regular.jpg"}

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace backend {

struct FreePhotoAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class FreePhotoFeed {
public:
    // The client identifier the feed accepts unless told another.
    static constexpr const char* kSampleKey = "5a3c1e0f9b7d2468ace13579bdf02468ace13579bdf02468ace13579bdf0246a";
    static constexpr int kDefaultPageSize = 10;

    explicit FreePhotoFeed(std::string key = kSampleKey);

    // `segments`: the decoded path after "unsplash"; `query`: decoded query
    // fields; `base`: "http://<host>/unsplash/".
    FreePhotoAnswer answer(const std::vector<std::string>& segments, const std::map<std::string, std::string>& query,
                           const std::string& base) const;

    // The sample photos' ids, newest first.
    static std::vector<std::string> sampleIds();

private:
    FreePhotoAnswer list(const std::map<std::string, std::string>& query, const std::string& base, bool search) const;
    FreePhotoAnswer picture(const std::string& file) const;

    std::string key_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> pictures_;  // file name -> JPEG bytes
};

}  // namespace backend
