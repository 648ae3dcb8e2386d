#pragma once
// One song's download, shared by the song list and the top-songs feed: the
// song's `progress` is 0.01 the moment it starts, then the fraction
// received, 1 once the file is in place, and back to 0 after a failure
// (logged "Error: %@"; nothing is left at the destination). Only http(s)
// addresses are fetched; the body goes to a temporary file that is renamed
// over `destination` only when the whole body came with a 2xx status.
// `changed` runs on the main queue after every change of `progress`;
// `failed`, when given, once after a download that did not complete.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/StickerClass.h"
#include "platform/net/HttpTask.h"

namespace velta::songs {

// `address` with every character an address cannot carry percent-escaped as
// UTF-8; escapes already in it ("%20") are kept, not escaped again.
std::string escapedAddress(std::string_view address);

std::shared_ptr<net::HttpTask> startSongDownload(const std::shared_ptr<StickerClass>& song,
                                                 const std::filesystem::path& destination,
                                                 std::function<void()> changed,
                                                 std::function<void()> failed = nullptr);

}  // namespace velta::songs
