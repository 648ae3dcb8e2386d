/*
 * Produces sample songs by running ffmpeg for the tones, painting gradients for the pictures and
 * listing everything in one JSON manifest. SongSamples::write walks two fixed tables, and for each
 * row it makes the files and adds the matching JSON entry. The manifest is written last, so a
 * failed tone or picture throws before the manifest is touched. An ffmpeg command with AAC
 * encoding must be reachable through the shell's search path.
 */
#include "resources/packs/SongSamples.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "resources/packs/BackendContent.h"
#include "resources/packs/Gradient.h"

namespace packs {

namespace {

namespace fs = std::filesystem;
using foundation::Json;

// The fileName is used both for the file on disk and in the manifest, so the two cannot drift
// apart. The frequency is in hertz.
struct SampleSong {
    const char* id;
    const char* name;
    const char* fileName;
    int frequency;
};

// The name also becomes the picture's file name, so it has to be usable as one.
struct SampleCategory {
    const char* name;
    graphics::Color top, bottom;
    std::vector<SampleSong> songs;
};

// There is no file name here because both files are named after the id, as in "1001.m4a" and
// "1001.png". Ids therefore have to be unique within the table.
struct SampleTopSong {
    const char* id;
    const char* name;
    const char* artist;
    int frequency;
};

graphics::Color songRgb(int r, int g, int b) { return graphics::Color::rgba(r / 255.0, g / 255.0, b / 255.0); }

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<SampleCategory>& categories() {
    static const std::vector<SampleCategory> list = {
        {"Happy", songRgb(255, 196, 0), songRgb(255, 90, 40),
         {{"1", "Sunny Steps", "Happy_Sunny_Steps.m4a", 523}, {"2", "Bright Morning", "Happy_Bright_Morning.m4a", 659},
          {"3", "Skip Along", "Happy_Skip_Along.m4a", 784}}},
        {"Calm", songRgb(60, 160, 220), songRgb(20, 40, 120),
         {{"4", "Still Water", "Calm_Still_Water.m4a", 262}, {"5", "Evening Air", "Calm_Evening_Air.m4a", 330}}},
        {"Energetic", songRgb(240, 40, 120), songRgb(90, 0, 160),
         {{"6", "Fast Lane", "Energetic_Fast_Lane.m4a", 880}, {"7", "Jump Up", "Energetic_Jump_Up.m4a", 988}}},
    };
    return list;
}

const std::vector<SampleTopSong>& topSongs() {
    static const std::vector<SampleTopSong> list = {
        {"1001", "Summer Lights", "The Sample Band", 440},
        {"1002", "City Rain", "Test Pattern", 494},
        {"1003", "Open Road", "Loopback Trio", 587},
    };
    return list;
}

// Inside single quotes the shell takes every character literally except the quote itself. That one
// is written by closing the string, adding an escaped quote and reopening it, so it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// An AAC tone in an M4A file, written beside `target` and renamed into place.
void writeTone(const fs::path& target, int frequency, double seconds, const std::string& title) {
    // Creates the folder on first use. SongSamples::write calls this before writePicture for the
    // same folder, and writePicture has no such step in its own body.
    fs::create_directories(target.parent_path());
    // The temporary file lies in the target's own folder, so the final rename stays within one
    // file system.
    fs::path partial = target.parent_path() / (".partial-" + target.filename().string());
    char tone[128];
    // The longest text from the current tables has about 50 characters, well within the buffer; a
    // longer one would be cut off, not overrun it.
    std::snprintf(tone, sizeof tone, "sine=frequency=%d:sample_rate=44100:duration=%.2f", frequency, seconds);
    // The tone goes in unquoted because it consists of fixed text and numbers without shell
    // characters, while title and path are quoted. The -y flag replaces a leftover partial file,
    // and 2>&1 sends ffmpeg's messages into the pipe.
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i " + std::string(tone) +
                          " -c:a aac -b:a 64k -f ipod -metadata title=" + shellQuoted(title) + " " +
                          shellQuoted(partial.string()) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start ffmpeg");
    // The output is read to its end before pclose, so ffmpeg cannot block on a full pipe, and its
    // messages are kept for the exception.
    std::string printed;
    char chunk[256];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) printed.append(chunk, n);
    int status = ::pclose(pipe);
    std::error_code ec;
    // The exit code has meaning only once WIFEXITED holds, so that test comes first. The file must
    // exist too, even after exit code 0. Passing ec keeps the cleanup from throwing in place of
    // the ffmpeg message.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::is_regular_file(partial, ec)) {
        fs::remove(partial, ec);
        throw std::runtime_error("ffmpeg could not make " + target.string() + ": " + printed);
    }
    // Only a finished file ever gets the target name, and an earlier file of that name is replaced
    // in one step.
    fs::rename(partial, target);
}

void writePicture(const fs::path& target, int width, int height, graphics::Color top, graphics::Color bottom) {
    auto image = graphics::Image::create(width, height);
    {
        // The block ends the context's life before the image it draws into is encoded.
        graphics::Context context(image);
        // The axis runs from corner to corner, so the top colour starts at the upper left and the
        // bottom colour ends at the lower right.
        Gradient::linear(context, {0, 0, double(width), double(height)}, {0, 0}, {double(width), double(height)},
                         {{0, top}, {1, bottom}});
    }
    auto png = graphics::ImageCodec::encodePNG(*image);
    if (png.bytes.empty()) throw std::runtime_error("cannot encode " + target.string());
    BackendContent::writeFile(target, png.bytes);
}

}  // namespace

void SongSamples::write(const fs::path& root) {
    Json catalogue = Json::array();
    for (const auto& category : categories()) {
        Json songs = Json::array();
        for (const auto& song : category.songs) {
            writeTone(root / "songs" / song.fileName, song.frequency, kSongSeconds, song.name);
            songs.push_back({{"id", song.id}, {"name", song.name}, {"fileName", song.fileName}});
        }
        writePicture(root / "songs" / (std::string(category.name) + ".png"), 320, 160, category.top, category.bottom);
        catalogue.push_back({{"name", category.name}, {"songs", songs}});
    }
    Json top = Json::array();
    for (const auto& song : topSongs()) {
        writeTone(root / "topsongs" / (std::string(song.id) + ".m4a"), song.frequency, kPreviewSeconds, song.name);
        writePicture(root / "topsongs" / (std::string(song.id) + ".png"), 100, 100, songRgb(221, 29, 91), songRgb(40, 0, 60));
        top.push_back({{"id", song.id}, {"name", song.name}, {"artist", song.artist}});
    }
    std::string text = foundation::prettyJson(Json{{"Category", catalogue}, {"TopSongs", top}});
    BackendContent::writeFile(root / (std::string(kManifest) + ".json"), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace packs
