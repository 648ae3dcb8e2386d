#pragma once
// One song's download, shared by the song list and the top-songs feed: the
// song's `progress` is 0.01 the moment it starts, then the fraction
// received, 1 once the file is in place, and back to 0 after a failure
// (logged "Error: %@"; nothing is left at the destination). Only http(s)
// addresses are fetched; the body goes to a temporary file beside
// `destination` when the whole body came with a 2xx status, and is renamed
// over `destination` only when it decodes as sound: a body that does not
// (a picture or a page served as a song) is deleted.
// `changed` runs on the main queue after every change of `progress`;
// `failed`, when given, once after a download that did not complete, with
// the reason.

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

enum class SongDownloadFailure {
    NotFetched,  // the body did not arrive whole
    NotSound,    // it arrived but holds no sound the app can decode
};

// Whether `file` holds sound the app can play: its first sound stream opens
// and yields samples. `why` says what failed otherwise.
bool decodesAsSound(const std::filesystem::path& file, std::string& why);

std::shared_ptr<net::HttpTask> startSongDownload(const std::shared_ptr<StickerClass>& song,
                                                 const std::filesystem::path& destination,
                                                 std::function<void()> changed,
                                                 std::function<void(SongDownloadFailure)> failed = nullptr);

}  // namespace velta::songs
