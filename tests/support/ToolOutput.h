#pragma once
// Outside tools (ffprobe, ffmpeg, plutil) run through the shell for their
// standard output. A test often asks the same question of the same movie
// several times (its length, its size, the times of its frames); each
// start of ffprobe or ffmpeg loads a few hundred shared libraries, so
// answers about a file are remembered while the file stays as it was.

#include <filesystem>
#include <string>

namespace testsupport {

// What `command` printed on its standard output; `ok` tells whether it
// exited with 0.
std::string commandOutput(const std::string& command, bool* ok = nullptr);

// `text` in single quotes for the shell.
std::string shellQuoted(const std::string& text);

// commandOutput(command) for a command that only reads `file`: run once
// while the file keeps its size and modification time.
std::string fileQueryOutput(const std::string& command, const std::filesystem::path& file);

}  // namespace testsupport
