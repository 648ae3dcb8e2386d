/*
 * Turns a file on disk into an attachment by checks made in turn: the extension must map to a
 * type, the path must be a non-empty regular file, and the size must fit that type's limit. The
 * extension table and the two type predicates belong together: a type that neither predicate names
 * falls under the 50 MiB limit, so a new picture or sound type has to be added to its predicate as
 * well. The contents of the file are not read here.
 */
#include "platform/notifications/NotificationAttachment.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

namespace notifications {

namespace {
constexpr uintmax_t kMiB = 1024 * 1024;

const std::map<std::string, std::string>& typesByExtension() {
    static const std::map<std::string, std::string> types = {
        {"jpg", "public.jpeg"},        {"jpeg", "public.jpeg"},     {"png", "public.png"},
        {"gif", "com.compuserve.gif"}, {"heic", "public.heic"},     {"mp4", "public.mpeg-4"},
        {"m4v", "com.apple.m4v-video"}, {"mov", "com.apple.quicktime-movie"},
        {"mpg", "public.mpeg"},        {"mpeg", "public.mpeg"},     {"avi", "public.avi"},
        {"mp3", "public.mp3"},         {"m4a", "com.apple.m4a-audio"}, {"wav", "com.microsoft.waveform-audio"},
        {"aif", "public.aiff-audio"},  {"aiff", "public.aiff-audio"},
    };
    return types;
}

bool isAudio(const std::string& type) {
    return type == "public.mp3" || type == "com.apple.m4a-audio" || type == "com.microsoft.waveform-audio" ||
           type == "public.aiff-audio";
}
bool isPicture(const std::string& type) {
    return type == "public.jpeg" || type == "public.png" || type == "com.compuserve.gif" || type == "public.heic";
}
}  // namespace

std::string NotificationAttachment::typeForExtension(std::string extension) {
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    // tolower needs a value in the unsigned char range, hence the parameter type. ".JPG" has lost
    // its dot by now, becomes "jpg" and is found as "public.jpeg".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = typesByExtension().find(extension);
    return it == typesByExtension().end() ? std::string() : it->second;
}

// An empty or unknown type also gets 50 MiB, so a caller has to rule those out first, as
// attachmentWithIdentifier does.
uintmax_t NotificationAttachment::sizeLimitForType(const std::string& type) {
    if (isAudio(type)) return 5 * kMiB;
    if (isPicture(type)) return 10 * kMiB;
    return 50 * kMiB;
}

std::optional<NotificationAttachment> NotificationAttachment::attachmentWithIdentifier(
    const std::string& identifier, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<NotificationAttachment> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string type = typeForExtension(file.extension().string());
    if (type.empty()) return fail("Unrecognized attachment file type");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("Invalid attachment file URL");
    uintmax_t size = std::filesystem::file_size(file, ec);
    // ec is tested along with the size because a failed file_size returns the largest uintmax_t
    // value, not 0.
    if (ec || size == 0) return fail("Invalid attachment file URL");
    // A file exactly at the limit passes. A 6 MiB .mp3 is refused, while a 6 MiB .png is accepted.
    if (size > sizeLimitForType(type)) return fail("Attachment file is too large");
    return NotificationAttachment(identifier, file, type);
}

}  // namespace notifications
