/*
 * Builds ffmpeg command lines around generated lavfi sources and runs them through the shell. The
 * two writers only put arguments together and leave the rest to runFfmpeg, which makes the folder,
 * runs the command, gathers its output and judges the result. Paths and titles are quoted first,
 * while the argument string reaches the shell as it stands.
 */
#include "tests/support/SoundFiles.h"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {

namespace {

// One shell word, whatever the text holds.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds \'
    // and opens it again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// Runs ffmpeg with `arguments` writing `path`; false with what it printed
// when it fails.
bool runFfmpeg(const std::string& arguments, const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // popen reads standard output only, so 2>&1 is what brings ffmpeg's messages into `printed`;
    // -y overwrites an existing file instead of asking.
    std::string command = "ffmpeg -nostdin -v error -y " + arguments + " " + shellQuoted(path.string()) + " 2>&1";
    std::string printed;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (error) *error = "cannot start ffmpeg";
        return false;
    }
    char chunk[512];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) printed.append(chunk, n);
    int status = ::pclose(pipe);
    // A zero exit is not enough: the file must exist too.
    bool ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::is_regular_file(path, ec);
    if (!ok && error) *error = command.substr(0, 300) + ": " + printed;
    return ok;
}

bool writeToneFile(const std::filesystem::path& path, double seconds, const std::string& title, std::string* error) {
    char tone[96];
    std::snprintf(tone, sizeof tone, "sine=frequency=440:sample_rate=8000:duration=%.3f", seconds);
    std::string arguments = "-f lavfi -i " + std::string(tone);
    if (!title.empty()) arguments += " -metadata title=" + shellQuoted(title);
    return runFfmpeg(arguments, path, error);
}

bool writeManySoundTrackMovie(const std::filesystem::path& path, int soundTracks, double seconds, std::string* error) {
    char inputs[256];
    std::snprintf(inputs, sizeof inputs,
                  "-f lavfi -i color=c=red:s=64x64:r=30:d=%.3f -f lavfi -i sine=frequency=440:sample_rate=8000:duration=%.3f",
                  seconds, seconds);
    std::string arguments = std::string(inputs) + " -map 0:v";
    // Repeating the map adds the same input again as another track; 0 leaves the movie silent.
    for (int i = 0; i < soundTracks; ++i) arguments += " -map 1:a";
    arguments += " -c:v libx264 -pix_fmt yuv420p -c:a pcm_s16le";
    return runFfmpeg(arguments, path, error);
}

}  // namespace testsupport
