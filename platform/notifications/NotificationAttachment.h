#pragma once
// A picture, movie or sound file attached to a notification. The system
// accepts a file only when it exists, its extension names a supported type
// and it is within that type's size limit; the type comes from the extension.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace notifications {

class NotificationAttachment {
public:
    // The attachment for `file`, or nothing with `error` set.
    static std::optional<NotificationAttachment> attachmentWithIdentifier(
        const std::string& identifier, const std::filesystem::path& file, std::string* error = nullptr);

    // The type identifier for a file extension ("public.jpeg", "public.mpeg-4" ...),
    // empty when the extension is not one the system attaches.
    static std::string typeForExtension(std::string extension);
    // The largest file the system attaches for a type.
    static uintmax_t sizeLimitForType(const std::string& type);

    const std::string& identifier() const { return identifier_; }
    const std::filesystem::path& url() const { return url_; }
    const std::string& type() const { return type_; }

private:
    NotificationAttachment(std::string identifier, std::filesystem::path url, std::string type)
        : identifier_(std::move(identifier)), url_(std::move(url)), type_(std::move(type)) {}
    std::string identifier_;
    std::filesystem::path url_;
    std::string type_;
};

}  // namespace notifications
