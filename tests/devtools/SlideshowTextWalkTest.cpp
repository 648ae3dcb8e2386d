// The slideshow's text through the real program: "Hello" typed on the
// second of three slides, made white and given an outline from the text
// menu, shows in the saved movie's frame for that slide, outlined in black,
// and on no other slide; its style kept as a favourite there gives a text
// of the same style on the video collage.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/Collage.h"
#include "model/Text.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

class SlideshowTextWalkTest : public walktest::WalkFixture {
protected:
    fs::path photo(const std::string& name, Color colour) {
        fs::create_directories(pictures());
        auto file = pictures() / name;
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(300, 200, colour), file, 0.95));
        return file;
    }
    fs::path clip() {
        auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        media::SampleMovie sample;
        sample.seconds = 1;
        auto file = videos / "clip.mov";
        std::string why;
        EXPECT_TRUE(sample.write(file.string(), &why)) << why;
        return file;
    }
};

// The frame a player shows at `seconds`, with no tolerance either side (a
// slide's one picture lasts the whole slide).
graphics::ImagePtr frameOfSlideAt(const fs::path& movie, double seconds) {
    auto asset = media::Asset::open(movie.string());
    if (!asset) return nullptr;
    auto generator = media::ImageGenerator::create(asset);
    generator->requestedTimeToleranceBefore = media::Time::zero();
    generator->requestedTimeToleranceAfter = media::Time::zero();
    return generator->copyImageAtTime(media::Time::makeWithSeconds(seconds, 600));
}

// What a box of a frame holds: dark pixels (the outline) and light ones
// (the white letters).
struct BoxPixels {
    int dark = 0, light = 0;
};

// The box, in fractions of the frame, where a new text sits: the middle of
// its slide.
BoxPixels pixelsInTextBox(const graphics::Image& frame) {
    BoxPixels seen;
    const int w = frame.pixelWidth(), h = frame.pixelHeight();
    for (int y = int(h * 0.35); y < int(h * 0.65); ++y)
        for (int x = int(w * 0.2); x < int(w * 0.8); ++x) {
            auto c = frame.colorAt(x, y);
            if (c.r < 0.25 && c.g < 0.25 && c.b < 0.25) ++seen.dark;
            if (c.r > 0.8 && c.g > 0.8 && c.b > 0.8) ++seen.light;
        }
    return seen;
}

TEST_F(SlideshowTextWalkTest, AnOutlinedTextShowsOnItsSlidesFrameOnlyAndItsFavouriteStylesACollageText) {
    auto red = photo("red.jpg", Color::rgba(1, 0, 0));
    auto green = photo("green.jpg", Color::rgba(0, 1, 0));
    auto white = photo("white.jpg", Color::rgba(1, 1, 1));
    auto run = walk({}, walktest::kToMoreTools +
                            "tap \"Slide Show\"\nwait 2\n"
                            "pick " + red.string() + " " + green.string() + " " + white.string() + "\n"
                            "wait-for Slideshow/ImageOrderInstructionViewController\nwait 1\n"
                            "tap \"Let me try !\"\n"
                            "wait-for Slideshow/ImageOrderViewController\nwait 1\n"
                            "tap \"Done\"\n"
                            "wait-for Slideshow/SlideShowViewController\nwait 2\n"
                            "tap \"Next\"\nwait 1\nexpect \"2 / 3\"\n"
                            "tap \"Edit\"\nwait-for Slideshow/SlideshowInstructionViewController\nwait 1\n"
                            "tap \"Let me try !\"\nwait-for Slideshow/SlideShowViewController\nwait 1\n"
                            "tap \"Text\"\nwait 1\n"
                            "type \"Hello\"\nwait 1\ntap \"Done Typing\"\nwait 1\n"
                            "tap \"Text Color\"\nwait 1\ntap \"C0\"\nwait 1\ntap \"Done\"\nwait 1\n"  // white letters
                            "tap \"Outline\"\nwait 1\n"
                            // The text's heart (its lower left handle: the new text sits
                            // mid-slide, at 146, 401 on the default phone) keeps its style
                            // as a favourite; the toast saying so holds the touches while
                            // it shows. Then Done closes the outline, the text menu and
                            // the edit panel.
                            "tap-at 146 401\nwait-for-title \"Added to Favourite \u2764\uFE0F\"\nwait 2.5\n"
                            "tap \"Done\"\nwait 1\ntap \"Done\"\nwait 1\ntap \"Done\"\nwait 1\n"
                            "tap \"Save\"\n"
                            "wait-for Comman/ShareViewController\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movie = container(1) / "Documents" / "VIDEOS" / "final_slideshow.mp4";
    ASSERT_TRUE(fs::exists(movie)) << run.errors;

    struct Case {
        double second;
        Color slide;
        bool text;
    };
    const Case cases[] = {{1, Color::rgba(1, 0, 0), false}, {3, Color::rgba(0, 1, 0), true},
                          {5, Color::rgba(1, 1, 1), false}};
    for (const auto& c : cases) {
        auto frame = frameOfSlideAt(movie, c.second);
        ASSERT_TRUE(frame) << c.second;
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.1), c.slide))
            << "the slide of the frame at " << c.second << " s";
        auto box = pixelsInTextBox(*frame);
        if (c.text) {
            EXPECT_GT(box.dark, 20) << "the outline in the frame at " << c.second << " s";
            EXPECT_GT(box.light, 20) << "the letters in the frame at " << c.second << " s";
        } else {
            EXPECT_EQ(box.dark, 0) << "no text in the frame at " << c.second << " s";
        }
    }

    // The favourite, on the video collage of the same app.
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    auto movieClip = clip();
    auto collage = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\nwait 1\n"
                        "tap \"Collage\"\nwait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
                        "pick " + red.string() + " " + movieClip.string() + "\nwait 1\n"
                        "tap \"Layout 1\"\nwait-for FreeCollage/VideoCollageViewController\nwait-for-title \"Play\"\nwait 1\n"
                        "tap \"Text\"\nwait 1\ntap \"\u2661\"\nwait 1\ntap \"Favourite 1\"\nwait 1\n"
                        "tap \"Done\"\nwait 1\n"
                        "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n");
    ASSERT_EQ(collage.status, 0) << collage.errors;
    auto drafts = storedDrafts(2);
    ASSERT_EQ(drafts.size(), 1u) << collage.errors;
    ASSERT_TRUE(drafts[0]->draftCollage);
    const auto& texts = drafts[0]->draftCollage->arrayText;
    ASSERT_EQ(texts.size(), 1u) << "the favourite's text, and no blank one";
    const auto& text = *texts[0];
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.TextOutlineWidth, 2.5);
    ASSERT_TRUE(text.TextOutlineColor);
    EXPECT_TRUE(velta::chaintest::near(*text.TextOutlineColor, Color::black(), 0.05));
    ASSERT_TRUE(text.TextColor);
    EXPECT_TRUE(velta::chaintest::near(*text.TextColor, Color::rgba(1, 1, 1), 0.05));
}

}  // namespace
