#pragma once
// Reading the payload: which media address to attach, and the safe file
// name it is saved under.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace alertwing {

// The address of the media to attach: "video" when present and not null,
// else "fcm_options" -> "image" when present and not null. A "video" that
// is not text is still the choice, and comes back as an empty text, which
// makes no address (the notification goes out unchanged); an "image" that
// is not text counts as absent.
std::optional<std::string> mediaAddressFromUserInfo(const nlohmann::json& userInfo);

// The name the downloaded file is given: the last path component of the
// address (query and fragment dropped, percent-escapes decoded), reduced to
// letters, digits, '-', '_' and '.', without leading dots, at most 100
// characters, ending in a picture or movie extension the system attaches.
// Nothing when the address is not http(s) or yields no such name.
std::optional<std::string> attachmentFileName(const std::string& address);

}  // namespace alertwing
