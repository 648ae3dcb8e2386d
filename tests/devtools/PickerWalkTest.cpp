// The media picker opened by name in the real app over a library of real
// files: the walk's `pick` step taps photo, video and photo and then Done,
// and the picker answers in that order with the video re-encoded into the
// container's Documents/VIDEOS.

#include <regex>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

class PickerWalkTest : public walktest::WalkFixture {
protected:
    // The Videos folder of the walk's own library.
    fs::path videos() { return dir_ / "home" / "Videos"; }

    fs::path writePhoto(const std::string& name) {
        fs::create_directories(pictures());
        auto path = pictures() / name;
        auto image = graphics::Image::filled(60, 40, graphics::Color::rgba(0, 0, 1));
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, path, 0.9));
        return path;
    }
    // The log lines the standalone picker wrote for its answers.
    static std::vector<std::string> answers(const std::string& errors) {
        std::vector<std::string> lines;
        std::regex line("Media picker answered: (.*)");
        for (std::sregex_iterator it(errors.begin(), errors.end(), line), end; it != end; ++it)
            lines.push_back((*it)[1]);
        return lines;
    }
};

TEST_F(PickerWalkTest, PicksPhotoVideoPhotoAndAnswersInThatOrder) {
    auto first = writePhoto("first.jpg");
    auto second = writePhoto("second.jpg");
    fs::create_directories(videos());
    media::SampleMovie sample;
    sample.seconds = 1;
    std::string error;
    ASSERT_TRUE(sample.write((videos() / "clip.mov").string(), &error)) << error;

    auto run = walk({"--grant-photo-access", "--open", "TavorinMediaPicker/MultiplePicks"},
                    "wait-for TavorinMediaPicker/MultiplePicks\n"
                    "wait 1\n"
                    "pick " + first.string() + " " + (videos() / "clip.mov").string() + " " + second.string() + "\n"
                    "wait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto lines = answers(run.errors);
    ASSERT_EQ(lines.size(), 3u) << run.errors;
    EXPECT_EQ(lines[0], "photo " + first.string());
    std::smatch video;
    ASSERT_TRUE(std::regex_match(lines[1], video, std::regex("video (.*/Documents/VIDEOS/lowQuality-[0-9]+\\.mov)")))
        << lines[1];
    EXPECT_TRUE(fs::exists(video[1].str()));
    EXPECT_TRUE(fs::path(video[1].str()).string().starts_with(lastContainer().string()));
    EXPECT_EQ(lines[2], "photo " + second.string());
}

TEST_F(PickerWalkTest, PickingAFileThatIsNotShownFailsTheStep) {
    writePhoto("shown.jpg");
    auto run = walk({"--grant-photo-access", "--open", "TavorinMediaPicker/TavorinMediaPickerController"},
                    "wait-for TavorinMediaPicker/TavorinMediaPickerController\n"
                    "pick " + (pictures() / "missing.jpg").string() + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("missing.jpg is not among the items showing"), std::string::npos) << run.errors;
    EXPECT_TRUE(answers(run.errors).empty());
}

// From home, the picker answers a single photo and its presenter closes it
// at once: the step ends there and the photo editor comes up.
TEST_F(PickerWalkTest, APhotoPickedFromHomeClosesThePickerAndOpensTheEditor) {
    auto photo = writePhoto("home.jpg");
    auto run = walk({}, walktest::kStartUp +
                            "tap \"Edit Photo\"\n"
                            "wait-for TavorinMediaPicker/TavorinMediaPickerController\n"
                            "wait 1\n"
                            "pick " + photo.string() + "\n"
                            "wait-for Image/ImageEditorViewController\n");
    EXPECT_EQ(run.status, 0) << run.errors;
}

// The selection badges number the picks 1, 2, 3 in pick order; taking one
// back renumbers the picks after it.
TEST_F(PickerWalkTest, SelectionBadgesNumberThePicksAndRenumberWhenOneIsTakenBack) {
    writePhoto("a.jpg");
    writePhoto("b.jpg");
    writePhoto("c.jpg");
    auto run = walk({"--grant-photo-access", "--open", "TavorinMediaPicker/MultiplePicks"},
                    "wait-for TavorinMediaPicker/MultiplePicks\nwait 1\n"
                    "tap \"c.jpg\"\ntap \"a.jpg\"\ntap \"b.jpg\"\nwait 1\n"
                    "expect \"1\"\nexpect \"2\"\nexpect \"3\"\n"
                    "tap \"c.jpg\"\nwait 1\n"  // the first pick taken back
                    "expect \"1\"\nexpect \"2\"\nexpect-absent \"3\"\n"
                    "tap \"c.jpg\"\nwait 1\n"  // picked again: now the third
                    "expect \"3\"\n");
    EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
