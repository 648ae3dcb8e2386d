#pragma once
// Runs the built velta-walk program on fresh containers, the way a person
// checking the app end to end would: each run gets a container and a home of
// its own (so the photo library is an empty temporary one).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace walktest {

namespace fs = std::filesystem;

struct WalkRun {
    int status = -1;
    std::string errors;
    long peakKilobytes = 0;  // the run's largest resident memory
};

class WalkFixture : public ::testing::Test {
protected:
    // Runs velta-walk with `args` and the script `text`, with a home of its
    // own (so the photo library is an empty temporary one). `settings`, when
    // given, is the container's Settings.json.
    WalkRun walk(std::vector<std::string> args, const std::string& text, const std::string& settings = "") {
        return finishWalk(startWalk(std::move(args), text, settings));
    }
    // walk() in two halves, for a test that acts on the running program:
    // startWalk() starts it and returns its process id (-1 when it could
    // not start); finishWalk() waits for it to exit.
    pid_t startWalk(std::vector<std::string> args, const std::string& text, const std::string& settings = "") {
        auto script = dir_ / "walk.txt";
        std::ofstream(script) << text;
        auto container = dir_ / ("container" + std::to_string(++runs_));
        if (!settings.empty()) {
            fs::create_directories(container);
            std::ofstream(container / "Settings.json") << settings;
        }
        std::vector<std::string> argv = {VELTA_WALK_EXECUTABLE, "--container", container.string(), "--check-every-screen"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(script.string());
        std::vector<std::string> env = {"HOME=" + (dir_ / "home").string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string()};
        env.insert(env.end(), environment_.begin(), environment_.end());
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0) env.push_back(v);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (!workingDirectory_.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory_.c_str());
        auto cargs = pointers(argv), cenv = pointers(env);
        pid_t pid = 0;
        const bool started = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started ? pid : -1;
    }
    WalkRun finishWalk(pid_t pid) {
        WalkRun run;
        int status = 0;
        struct rusage usage {};
        if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.peakKilobytes = usage.ru_maxrss;
        std::ifstream in(errorsFile());
        run.errors.assign(std::istreambuf_iterator<char>(in), {});
        expectNoLayoutFaults(run.errors);
        return run;
    }
    // Where a run's standard error goes.
    fs::path errorsFile() const { return dir_ / "errors.txt"; }
    // Every screen a walk reaches is checked as check-layout checks it: a
    // fault found on the way fails the test that walked there.
    static void expectNoLayoutFaults(const std::string& errors) {
        std::string faults;
        for (size_t at = 0; (at = errors.find("layout: ", at)) != std::string::npos;) {
            const size_t end = errors.find('\n', at);
            if (at == 0 || errors[at - 1] == '\n') faults += "\n  " + errors.substr(at + 8, end - at - 8);
            at = end == std::string::npos ? errors.size() : end;
        }
        EXPECT_TRUE(faults.empty()) << "the walk reached screens with layout faults:" << faults;
    }
    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (auto& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    // The container of the last run.
    fs::path lastContainer() const { return container(runs_); }
    // The container of run `run` (the first run is 1).
    fs::path container(int run) const { return dir_ / ("container" + std::to_string(run)); }
    // The photo library the runs share: Pictures in their home.
    fs::path pictures() const { return dir_ / "home" / "Pictures"; }
    // The app's stored settings in the container of run `run`.
    fs::path preferences(int run) const {
        return container(run) / "Library" / "Preferences" / (foundation::Bundle::identifier() + ".plist");
    }

    // Stores AutoSave off for run `run`, before it starts: the share screen
    // then saves only when asked, so each album file comes from a tap.
    void turnAutoSaveOff(int run = 1) {
        fs::create_directories(preferences(run).parent_path());
        foundation::UserDefaults defaults(preferences(run));
        ASSERT_TRUE(defaults.setBool("AutoSave", false));
        ASSERT_TRUE(defaults.synchronize());
    }
    // The files saved into the app's album, by name.
    std::vector<fs::path> albumFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(pictures() / "Ridud Uvudar", ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The movies among them.
    std::vector<fs::path> albumMovies() const {
        std::vector<fs::path> movies;
        for (const auto& file : albumFiles())
            if (file.extension() == ".mp4" || file.extension() == ".mov") movies.push_back(file);
        return movies;
    }
    // The drafts run `run` stored in its settings, read in its container
    // (where their addresses lead); none when there are none.
    velta::DraftArchive::DraftList storedDrafts(int run = 1) const {
        if (fs::is_directory(container(run))) foundation::Container::configure(container(run));
        foundation::UserDefaults defaults(preferences(run));
        auto data = defaults.dataForKey("Draft");
        if (!data) return {};
        auto list = velta::DraftArchive::draftsFromData(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        return list.value_or(velta::DraftArchive::DraftList{});
    }

    // A picture file read back; a failure to read it fails the test.
    static graphics::ImagePtr decode(const fs::path& file) {
        auto decoded = graphics::ImageCodec::decodeFile(file);
        EXPECT_TRUE(decoded) << file << ": " << decoded.error;
        return decoded ? decoded.image : nullptr;
    }
    // A screenshot's colour at a point given in screen points; clear when
    // there is no screenshot.
    static graphics::Color shotColor(const graphics::ImagePtr& shot, double x, double y) {
        if (!shot) return graphics::Color::clear();
        const double scale = shot->pixelWidth() / foundation::Device::current().screenSize.width;
        return shot->colorAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    // A picture's colour at fractions of its width and height.
    static graphics::Color at(const graphics::Image& picture, double fx, double fy) {
        return picture.colorAt(static_cast<int>(fx * picture.pixelWidth()), static_cast<int>(fy * picture.pixelHeight()));
    }
    // The addresses the system layer was asked to open, in order.
    static std::vector<std::string> openedAddresses(const std::string& log) {
        std::vector<std::string> out;
        const std::string marker = "System openURL: ";
        for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
            size_t end = log.find('\n', at);
            auto json = foundation::parseJson(log.substr(at + marker.size(), end - at - marker.size()));
            if (json && json->contains("url")) out.push_back((*json)["url"].get<std::string>());
        }
        return out;
    }
    // The largest difference of two colours in one channel, in steps of 255.
    static int distance(graphics::Color a, graphics::Color b) {
        auto level = [](double channel) { return static_cast<int>(std::lround(channel * 255)); };
        return std::max({std::abs(level(a.r) - level(b.r)), std::abs(level(a.g) - level(b.g)),
                         std::abs(level(a.b) - level(b.b))});
    }

    testsupport::TempDir dir_;
    int runs_ = 0;  // each run starts on a fresh container
    // Runs start in this folder when it is set (relative paths in a script
    // land there), else in the test's own.
    fs::path workingDirectory_;
    // Variables added to each run's environment ("NAME=value"; $DISPLAY is
    // otherwise left out, so runs are headless).
    std::vector<std::string> environment_;
};

// A fresh start up to the home screen; the welcome pages turn with a finger
// dragged right to left.
inline const std::string kStartUp =
    "tap \"OK\"\n"
    "wait-for Main/OnboardingViewController\n"
    "drag 350 400 40 400\ndrag 350 400 40 400\ndrag 350 400 40 400\n"
    "drag 350 400 40 400\ndrag 350 400 40 400\n"
    "wait 8\n"
    "tap \"Skip For Now\"\n"
    "wait-for Home/HomeSelectionViewController\n";

// From a fresh start to the "More Tools" screen.
inline const std::string kToMoreTools = kStartUp + "tap \"More Tools\"\nwait-for Home/HomeViewController\nwait 2\n";

// From a screen with the music panel's "Tracks": the catalogue's "Sunny
// Steps" downloaded and chosen, back on `screen`.
inline std::string chooseSunnySteps(const std::string& screen) {
    return "tap \"Tracks\"\nwait-for Video/SongCategoryViewController\nwait 1\n"
           "tap \"Happy\"\nwait 1\n"
           "tap \"Sunny Steps\"\n"  // downloads it: its button turns to play
           "wait-for-title \"\u25B6\uFE0E\"\nwait 1\n"
           "tap \"Sunny Steps\"\nwait 1\n"  // and chooses it
           "wait-for " + screen + "\nwait 1\n";
}

// An editor's Save, then the share screen's once the result is ready.
inline const std::string kSaveThroughShare =
    "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 1\n"
    "wait-for-title \"Instagram\"\n"
    "tap \"Save\"\nwait 3\n";

// The default screen's scale (390 x 844 points at 3 pixels a point).
inline constexpr double kScale = 3;

// Colours of the photos the walks open: muted, so filters and adjustments
// visibly move them.
inline const graphics::Color kPhotoBlue = graphics::Color::rgba(40 / 255.0, 60 / 255.0, 160 / 255.0);
inline const graphics::Color kPhotoOrange = graphics::Color::rgba(200 / 255.0, 120 / 255.0, 60 / 255.0);
inline const graphics::Color kPhotoGreen = graphics::Color::rgba(40 / 255.0, 170 / 255.0, 70 / 255.0);

// A fresh start, "Edit Photo" and `photo` picked: the photo editor open
// on it.
inline std::string editorOn(const std::filesystem::path& photo) {
    return kStartUp + "tap \"Edit Photo\"\nwait 2\n"
           "pick " + photo.string() + "\n"
           "wait-for Image/ImageEditorViewController\nwait 2\n";
}

// A collage layout's cell as fractions of the canvas.
struct CellBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// A stored collage draft's cells, in cell order.
inline std::vector<CellBox> cellBoxes(const velta::Collage& collage) {
    std::vector<CellBox> boxes;
    for (const auto& frame : collage.arrSelectedFrames.value_or(std::vector<std::string>{})) {
        std::istringstream in(frame);
        std::string part;
        std::vector<double> numbers;
        while (std::getline(in, part, '_')) numbers.push_back(std::stod(part) / 320);
        if (numbers.size() == 4) boxes.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
    }
    return boxes;
}

}  // namespace walktest
