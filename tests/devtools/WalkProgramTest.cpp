// Runs the built velta-walk program on fresh containers, the way a person
// checking the app end to end would.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/kit/DefaultsFileReader.h"

namespace {

using WalkProgramTest = walktest::WalkFixture;
using walktest::kStartUp;
namespace fs = std::filesystem;

TEST_F(WalkProgramTest, WalksAFreshStartToTheHomeScreen) {
    auto shot = dir_ / "shots" / "home.png";
    auto run = walk({}, kStartUp + "screenshot " + shot.string() + "\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    auto picture = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(picture) << "no screenshot at " << shot << ": " << picture.error;
    EXPECT_GT(picture.image->pixelWidth(), 0);
}

// The README's example walk: the indented lines after its introduction,
// without their indent; empty when the README has none.
constexpr const char* kReadmeExampleIntro = "For example, from a fresh container to home:";

std::string readmeExample() {
    std::ifstream in(fs::path(VELTA_SOURCE_DIR) / "README.md");
    std::string line, script;
    bool found = false;
    while (std::getline(in, line)) {
        if (!found) {
            found = line.find(kReadmeExampleIntro) != std::string::npos;
            continue;
        }
        if (line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
        else if (!line.empty() || !script.empty()) break;
    }
    return script;
}

// Run as the README gives it, from a folder of its own: the documentation
// and the program cannot drift apart.
TEST_F(WalkProgramTest, TheReadmeExampleWalksAFreshStartHome) {
    const std::string script = readmeExample();
    ASSERT_NE(script.find("wait-for Home/HomeSelectionViewController"), std::string::npos)
        << "README.md has no example walk home after \"" << kReadmeExampleIntro << "\":\n" << script;
    workingDirectory_ = dir_ / "reader";
    fs::create_directories(workingDirectory_);
    auto run = walk({}, script);
    EXPECT_EQ(run.status, 0) << script << run.errors;
    auto picture = graphics::ImageCodec::decodeFile(workingDirectory_ / "home.png");
    ASSERT_TRUE(picture) << "the example's screenshot: " << picture.error;
    EXPECT_EQ(picture.image->pixelWidth(), int(foundation::Device::current().screenSize.width * walktest::kScale));
}

TEST_F(WalkProgramTest, GrantedAccessSkipsTheQuestion) {
    auto run = walk({"--grant-photo-access"}, "wait-for Main/OnboardingViewController\n");
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST_F(WalkProgramTest, FailuresNameTheLineAndStopTheWalk) {
    struct Case {
        std::vector<std::string> args;
        const char* script;
        int status;
        const char* error;  // part of what it prints
    };
    const Case cases[] = {
        {{}, "tap \"OK\"\ntap \"No Such Button\"\n", 1, ":2: tap: nothing titled \"No Such Button\""},
        {{}, "wait-for Home/HomeSelectionViewController\n", 1, ":1: wait-for: Home/HomeSelectionViewController did not come"},
        {{}, "pick /tmp/a.jpg\n", 1, ":1: pick: no media picker is showing"},
        {{}, "tap OK\nwobble\n", 2, ":2: unknown step: wobble"},
        {{"--open", "Nowhere/NoSuchScreen"}, "wait 1\n", 2, "no screen is registered as Nowhere/NoSuchScreen"},
        {{"--frobnicate"}, "wait 1\n", 2, "unknown or incomplete option --frobnicate"},
    };
    for (const auto& c : cases) {
        auto run = walk(c.args, c.script);
        EXPECT_EQ(run.status, c.status) << c.script << run.errors;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.script << "\nprinted: " << run.errors;
    }
}

TEST_F(WalkProgramTest, OpensARegisteredScreenByName) {
    // The title of the welcome page is a label: tapping it is allowed and harmless.
    const std::pair<const char*, const char*> cases[] = {
        {"Main/OnboardingViewController", "tap \"Welcome\"\n"},
        {"Platform/CropScreen", "tap \"Done\"\n"},
        {"Platform/PlayerScreen", "wait 1\n"},
    };
    for (const auto& [screen, steps] : cases) {
        auto run = walk({"--grant-photo-access", "--open", screen},
                        std::string("wait-for ") + screen + "\n" + steps + "wait-for " + screen + "\n");
        EXPECT_EQ(run.status, 0) << screen << "\n" << run.errors;
    }
}

// The sheets' demo screen: the bottom sheet's choice comes back after it
// closes, also when the screen asking is covered by another, and a colour
// typed into the colour sheet comes back and is remembered in the defaults.
TEST_F(WalkProgramTest, TapsThroughTheSheetsDemo) {
    auto shot = dir_ / "shots" / "sheets.png";
    auto run = walk({"--grant-photo-access", "--open", "Kit/SheetsDemo"},
                    "wait-for Kit/SheetsDemo\n"
                    "tap \"Open Sheet\"\nwait 1\ntap \"Discard\"\nwait 1\n"
                    "tap \"Chosen: Discard\"\n"
                    "tap \"Sheet Over A Screen\"\nwait 1\ntap \"Yes\"\nwait 1\ntap \"Back\"\nwait 1\n"
                    "tap \"Chosen: Yes\"\n"
                    "tap \"Open Colour Picker\"\nwait 1\ntap \"Hex colour\"\ntype \"#00FF00\"\n"
                    "tap \"Select\"\nwait 1\n"
                    "tap \"Colour: 00FF00\"\n"
                    "screenshot " + shot.string() + "\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    auto picture = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(picture) << "no screenshot at " << shot << ": " << picture.error;

    fs::path defaults;
    for (const auto& entry : fs::directory_iterator(dir_ / ("container" + std::to_string(runs_)) / "Library" / "Preferences"))
        if (entry.path().extension() == ".plist") defaults = entry.path();
    ASSERT_FALSE(defaults.empty()) << "no defaults file";
    auto recent = velta::kittest::colorsInDefaultsFile(defaults, "RecentPickedColor");
    ASSERT_TRUE(recent) << "no readable RecentPickedColor in " << defaults;
    EXPECT_EQ(*recent, (std::vector<velta::kittest::Rgba>{{0, 1, 0, 1}}));
}

TEST_F(WalkProgramTest, TheBlendCanvasErasesTheBlendWhereAFingerDrags) {
    // The canvas is 370 points square at (10, 100) on a 390-point-wide
    // screen; the stroke runs across its middle (y 285).
    const auto before = dir_ / "shots" / "before.png", erased = dir_ / "shots" / "erased.png",
               switched = dir_ / "shots" / "switched.png";
    auto run = walk({"--grant-photo-access", "--open", "Kit/BlendCanvas"},
                    "wait-for Kit/BlendCanvas\n"
                    "screenshot " + before.string() + "\n"
                    "tap \"Eraser\"\n"
                    "drag 60 285 330 285\n"
                    "screenshot " + erased.string() + "\n"
                    "tap \"Mode\"\n"
                    "screenshot " + switched.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto first = graphics::ImageCodec::decodeFile(before), second = graphics::ImageCodec::decodeFile(erased),
         third = graphics::ImageCodec::decodeFile(switched);
    ASSERT_TRUE(first && second && third) << first.error << second.error << third.error;
    const double scale = first.image->pixelWidth() / 390.0;
    auto colour = [&](const graphics::ImageResult& shot, double x, double y) {
        return shot.image->colorAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    auto same = [](graphics::Color a, graphics::Color b) {
        return std::abs(a.r - b.r) < 2.0 / 255 && std::abs(a.g - b.g) < 2.0 / 255 && std::abs(a.b - b.b) < 2.0 / 255;
    };
    for (double x : {100.0, 195.0, 290.0}) {
        SCOPED_TRACE(x);
        // On the stroke the photo shows: the blend is gone whatever the mode.
        EXPECT_FALSE(same(colour(first, x, 285), colour(second, x, 285)));
        EXPECT_TRUE(same(colour(second, x, 285), colour(third, x, 285)));
        // Away from it the blend stays, and follows the mode.
        EXPECT_TRUE(same(colour(first, x, 150), colour(second, x, 150)));
        EXPECT_FALSE(same(colour(second, x, 150), colour(third, x, 150)));
    }
}

}  // namespace
