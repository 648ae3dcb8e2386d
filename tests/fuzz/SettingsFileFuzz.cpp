// The container's Settings.json, read at start over the bundle's
// defaults: any bytes are taken or ignored, and the addresses the app
// builds from the settings stay safe: the back end is reached over https
// (plain http only on the loopback host), the free-photo service only
// over http(s).

#include <fstream>

#include "app/AppUpdateCheck.h"
#include "input/FreePhotoService.h"
#include "model/BackEndRequest.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Url.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace velta;

namespace {

void checkBackEnd() {
    const std::string address = BackEndRequest::address("login");
    auto url = net::Url::parse(address);
    if (url && url->scheme == "http" && !url->isLoopback()) fuzzsupport::violated("passwords over plain http", address);
}

void checkFreePhotos() {
    const std::string origin = FreePhotoService::serviceAddress();
    if (origin.empty()) return;
    auto url = net::Url::parse(FreePhotoService::latestAddress(1));
    if (!url || !url->isHttp()) fuzzsupport::violated("a free-photo address that is not http(s)", origin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useScratchContainer();
    {
        std::ofstream out(foundation::Container::current().root() / "Settings.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    foundation::Settings::reload();
    (void)foundation::Settings::all();
    checkBackEnd();
    checkFreePhotos();
    (void)AppUpdateCheck::lookupURL();
    return 0;
}
