/*
 * Turns a notification payload into a media address, and that address into a local file name. The
 * two public functions are separate steps: the caller takes the address from the first and passes
 * it to the second, which isolates the path, decodes its last component, filters the characters
 * and checks the extension's type. A step that fails gives nothing, and no state is kept between
 * calls.
 */
#include "extension/MediaAttachmentAddress.h"

#include <algorithm>
#include <cctype>

#include "platform/notifications/NotificationAttachment.h"

namespace alertwing {

namespace {
constexpr size_t kMaxNameLength = 100;

std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string lowercase(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Decodes only when two hex digits follow, so "a%20b" becomes "a b" while "50%" stays as
        // written. Decoded text is not scanned again: "%2541" gives "%41".
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The path of an http(s) address, or nothing for any other address.
std::optional<std::string> httpPath(const std::string& address) {
    std::string lower = lowercase(address.substr(0, 8));
    size_t schemeEnd;
    if (lower.rfind("https://", 0) == 0) schemeEnd = 8;
    else if (lower.rfind("http://", 0) == 0) schemeEnd = 7;
    else return std::nullopt;
    size_t hostEnd = address.find_first_of("/?#", schemeEnd);
    if (hostEnd == schemeEnd) return std::nullopt;  // no host
    // A host without a path gives an empty text, not nothing: the address is still http(s), but
    // the caller finds no file name in it.
    if (hostEnd == std::string::npos || address[hostEnd] != '/') return std::string();
    size_t pathEnd = address.find_first_of("?#", hostEnd);
    return address.substr(hostEnd, pathEnd == std::string::npos ? std::string::npos : pathEnd - hostEnd);
}

// Refuses an empty type and audio types. "public.mp3" is compared by itself because its name does
// not contain "audio".
bool isPictureOrMovie(const std::string& type) {
    return !type.empty() && type.find("audio") == std::string::npos && type != "public.mp3";
}
}  // namespace

std::optional<std::string> mediaAddressFromUserInfo(const nlohmann::json& userInfo) {
    if (userInfo.is_object()) {
        auto video = userInfo.find("video");
        if (video != userInfo.end() && !video->is_null())
            return video->is_string() ? video->get<std::string>() : std::string();
    }
    if (userInfo.is_object()) {
        auto options = userInfo.find("fcm_options");
        if (options != userInfo.end()) return textAt(*options, "image");
    }
    return std::nullopt;
}

std::optional<std::string> attachmentFileName(const std::string& address) {
    auto path = httpPath(address);
    if (!path) return std::nullopt;
    // The component is cut out before decoding, so an escaped slash does not split it: "a%2Fb.png"
    // decodes to "a/b.png", and the filter below reduces it to "ab.png".
    std::string component = percentDecoded(path->substr(path->rfind('/') == std::string::npos ? 0 : path->rfind('/') + 1));
    std::string name;
    for (unsigned char c : component)
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') name += static_cast<char>(c);
    // Cut first: what is left may then start with a dot, which would hide the file.
    if (name.size() > kMaxNameLength) name.erase(0, name.size() - kMaxNameLength);
    // For a name made only of dots, find_first_not_of returns npos and the whole name is erased,
    // which the missing dot below then turns away.
    name.erase(0, name.find_first_not_of('.'));
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    if (!isPictureOrMovie(notifications::NotificationAttachment::typeForExtension(name.substr(dot + 1))))
        return std::nullopt;
    return name;
}

}  // namespace alertwing
