// Runs the built velta-walk program on fresh containers, the way a person
// checking the app end to end would.

#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using WalkProgramTest = walktest::WalkFixture;
using walktest::kStartUp;

TEST_F(WalkProgramTest, WalksAFreshStartToTheHomeScreen) {
    auto shot = dir_ / "shots" / "home.png";
    auto run = walk({}, kStartUp + "screenshot " + shot.string() + "\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    auto picture = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(picture) << "no screenshot at " << shot << ": " << picture.error;
    EXPECT_GT(picture.image->pixelWidth(), 0);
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

}  // namespace
