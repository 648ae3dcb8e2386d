#pragma once
// Small real sound files for tests, made with the ffmpeg command.

#include <filesystem>
#include <string>

namespace testsupport {

// A steady 440 Hz tone of `seconds`, in the format the name's extension
// says (".m4a": AAC, ".wav": PCM ...), with a title tag when `title` is
// given. False, with what ffmpeg printed in `error`, when it fails.
bool writeToneFile(const std::filesystem::path& path, double seconds, const std::string& title = "",
                   std::string* error = nullptr);

// A movie of `seconds` with a small red H.264 picture and `soundTracks`
// PCM sound tracks, each the same tone (".mov").
bool writeManySoundTrackMovie(const std::filesystem::path& path, int soundTracks, double seconds,
                              std::string* error = nullptr);

}  // namespace testsupport
