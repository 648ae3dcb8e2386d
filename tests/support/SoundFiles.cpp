#include "tests/support/SoundFiles.h"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {

namespace {

// One shell word, whatever the text holds.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

bool writeToneFile(const std::filesystem::path& path, double seconds, const std::string& title, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    char tone[96];
    std::snprintf(tone, sizeof tone, "sine=frequency=440:sample_rate=8000:duration=%.3f", seconds);
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i " + std::string(tone);
    if (!title.empty()) command += " -metadata title=" + shellQuoted(title);
    command += " " + shellQuoted(path.string()) + " 2>&1";
    std::string printed;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (error) *error = "cannot start ffmpeg";
        return false;
    }
    char chunk[512];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) printed.append(chunk, n);
    int status = ::pclose(pipe);
    bool ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::is_regular_file(path, ec);
    if (!ok && error) *error = command + ": " + printed;
    return ok;
}

}  // namespace testsupport
