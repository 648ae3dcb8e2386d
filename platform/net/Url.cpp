/*
 * Splits an address into parts with libcurl's URL parser and recognises loopback hosts. parse()
 * copies each part out through part(), where a missing one becomes an empty string, and returns
 * nothing when the scheme or host is empty. User name, password and fragment are not read, so
 * logForm() cannot print them; it leaves out the query itself.
 */
#include "platform/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace net {
namespace {

std::string part(CURLU* handle, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    // libcurl allocated this string, so it has to be released with curl_free.
    curl_free(value);
    return text;
}

}  // namespace

std::optional<Url> Url::parse(const std::string& text) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    // Any scheme is accepted here so that the caller can refuse it by name.
    CURLUcode rc = curl_url_set(handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    std::optional<Url> url;
    if (rc == CURLUE_OK) {
        Url u;
        u.scheme = part(handle, CURLUPART_SCHEME);
        std::transform(u.scheme.begin(), u.scheme.end(), u.scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        u.host = part(handle, CURLUPART_HOST);
        u.port = part(handle, CURLUPART_PORT);
        u.path = part(handle, CURLUPART_PATH);
        if (u.path.empty()) u.path = "/";
        u.query = part(handle, CURLUPART_QUERY);
        if (!u.scheme.empty() && !u.host.empty()) url = std::move(u);
    }
    curl_url_cleanup(handle);
    return url;
}

std::string Url::logForm() const {
    std::string text = scheme + "://" + host;
    if (!port.empty()) text += ":" + port;
    return text + path;
}

bool Url::isLoopbackHost(const std::string& host) {
    std::string h = host;
    for (auto& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (h == "localhost" || h == "::1" || h == "[::1]") return true;
    // 127.0.0.0/8 as a dotted address only: "127.0.0.1.example.com" is a name.
    in_addr address{};
    return inet_pton(AF_INET, h.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace net
