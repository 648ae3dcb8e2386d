// Addresses from outside: any text as a request address (the network
// layer's split and its log form), as a pack's download address (first
// line the pack's name, the rest its address, the way a store answer gives
// them) and as the media address of a notification (text, or a payload in
// JSON). What comes out is safe to use: a log form without the query, a
// download address of printable ASCII only, a file name of letters,
// digits, '-', '_' and '.' that does not start with a dot.

#include <cctype>
#include <cstddef>
#include <string>

#include "extension/MediaAttachmentAddress.h"
#include "kit/PackInstaller.h"
#include "platform/foundation/Json.h"
#include "platform/net/Url.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void checkRequestAddress(const std::string& text) {
    auto url = net::Url::parse(text);
    if (!url) return;
    (void)url->isLoopback();
    if (url->logForm().find_first_of("?#") != std::string::npos)
        fuzzsupport::violated("a log form with a query or fragment", url->logForm());
}

void checkPackAddress(const std::string& text) {
    const size_t line = text.find('\n');
    if (line == std::string::npos) return;
    velta::StickerClass pack;
    pack.itemType = 1;
    pack.strName = text.substr(0, line);
    pack.strUrl = text.substr(line + 1);
    auto address = velta::PackInstaller::downloadAddress(pack);
    if (!address) return;
    for (unsigned char c : *address)
        if (c <= 0x20 || c >= 0x7f) fuzzsupport::violated("a download address with a byte it may not hold", *address);
}

void checkAttachmentName(const std::string& address) {
    auto name = alertwing::attachmentFileName(address);
    if (!name) return;
    bool safe = !name->empty() && name->size() <= 100 && name->front() != '.';
    for (unsigned char c : *name) safe = safe && (std::isalnum(c) || c == '-' || c == '_' || c == '.');
    if (!safe) fuzzsupport::violated("an attachment name that is no safe file name", *name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const std::string text(fuzzsupport::text(data, size));
    checkRequestAddress(text);
    checkPackAddress(text);
    checkAttachmentName(text);
    if (auto payload = foundation::parseJson(text))
        if (auto address = alertwing::mediaAddressFromUserInfo(*payload)) checkAttachmentName(*address);
    return 0;
}
