#pragma once
// The sample top-songs feed the back end serves (SongEndpoints.cpp).

#include <optional>
#include <string>

#include "devtools/backend/ContentFolder.h"
#include "platform/foundation/Json.h"

namespace backend {

// {"feed": {"entry": [...]}} of the content's top songs, with file
// addresses under `contentBase`; nothing (with `error`) when the content's
// manifest cannot be read.
std::optional<foundation::Json> topSongsFeed(const ContentFolder& content, const std::string& contentBase,
                                             std::string* error);

}  // namespace backend
