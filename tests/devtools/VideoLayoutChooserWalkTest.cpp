// The video layout chooser in the real app, opened by name through
// velta-walk with picked clips as its inputs: its buttons and the twelve
// canvas shapes are on screen.

#include <fstream>
#include <string>

#include "tests/devtools/WalkFixture.h"

namespace {

class VideoLayoutChooserWalkTest : public walktest::WalkFixture {};

TEST_F(VideoLayoutChooserWalkTest, OpensByNameWithItsShapesAndButtons) {
    const auto inputs = dir_ / "inputs.json";
    std::ofstream(inputs) << R"({"arrayVideo": ["/clips/a.mov", "/clips/b.mov"]})";
    auto run = walk({"--grant-photo-access", "--open", "Video/VideoLayoutSelectionViewController", "--inputs",
                     inputs.string()},
                    "wait 1\n"
                    "wait-for Video/VideoLayoutSelectionViewController\n"
                    "expect \"Back\" \"Skip\" \"Original\" \"1:1 (Instagram)\" \"9:16 (Story)\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(VideoLayoutChooserWalkTest, InputsThatAreNotAListOfFilesAreRefused) {
    const auto inputs = dir_ / "inputs.json";
    std::ofstream(inputs) << R"({"arrayVideo": [3]})";
    auto run = walk({"--open", "Video/VideoLayoutSelectionViewController", "--inputs", inputs.string()}, "wait 1\n");
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.errors.find("arrayVideo holds file names only"), std::string::npos) << run.errors;
}

}  // namespace
