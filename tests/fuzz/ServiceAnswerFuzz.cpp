// The answers of the outside services: the free-photo lists (latest and
// search) and the store's update lookup. Any body gives records or
// nothing; every record kept has an id that is one safe path component,
// whose cache file stays inside Documents/UNSPLASH.

#include "app/AppUpdateCheck.h"
#include "input/FreePhotoService.h"
#include "platform/foundation/Container.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace velta;

namespace {

void readPhotoList(const std::string& body, bool search) {
    net::HttpResponse response;
    response.status = 200;
    response.body = body;
    auto records = FreePhotoService::recordsOf(response, search);
    if (!records) return;
    const auto folder = foundation::Container::current().documents() / FreePhotoService::kFolder;
    for (const auto& record : *records) {
        const std::string id = FreePhotoService::idOf(record);
        auto path = id.empty() ? std::nullopt : FreePhotoService::cachePath(id);
        if (!path || path->parent_path() != folder) fuzzsupport::violated("a kept photo whose id is no file name", id);
        (void)FreePhotoService::urlOf(record, "thumb");
        (void)FreePhotoService::urlOf(record, "regular");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useScratchContainer();
    const std::string body(fuzzsupport::text(data, size));
    readPhotoList(body, false);
    readPhotoList(body, true);
    if (auto offer = AppUpdateCheck::offerFromAnswer(body, "3.3.2"); offer && offer->version == "3.3.2")
        fuzzsupport::violated("the running version offered as an update");
    return 0;
}
