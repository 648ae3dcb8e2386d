// A phone's portrait clip (stored 640 x 360 with a quarter-turn rotation
// tag) in the real program: the video editor's preview and a video
// collage's cell show it the way the saved movie holds it, upright.
// Each check shrinks the preview's canvas (or cell) and the movie's first
// frame to a few dozen grey cells and compares them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;
using foundation::Rect;
using graphics::Color;

// The grid both pictures are shrunk to: a few dozen cells.
constexpr int kColumns = 9, kRows = 16;
// Grey levels (0..255) the two may differ by on average: encoding and
// scaling move them by a few; a clip shown sideways, by far more than this.
constexpr double kAgreement = 20;

class PhoneClipWalkTest : public walktest::WalkFixture {
protected:
    // A one-second clip of four coloured quarters, encoded 640 x 360 and
    // then tagged to be shown turned a quarter, as phones store portrait
    // video.
    fs::path phoneClip() {
        auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        auto stored = dir_ / "stored.mov", clip = videos / "phone.mov";
        const std::string encode =
            "ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=640x360:r=30:d=1 -vf "
            "drawbox=x=320:y=0:w=320:h=180:color=lime:t=fill,drawbox=x=0:y=180:w=320:h=180:color=blue:t=fill,"
            "drawbox=x=400:y=200:w=200:h=140:color=yellow:t=fill -c:v libx264 -pix_fmt yuv420p '" +
            stored.string() + "'";
        const std::string tag =
            "ffmpeg -nostdin -v error -y -i '" + stored.string() + "' -c copy -metadata:s:v rotate=90 '" + clip.string() + "'";
        EXPECT_EQ(std::system(encode.c_str()), 0);
        EXPECT_EQ(std::system(tag.c_str()), 0);
        EXPECT_EQ(velta::chaintest::probe(clip, "v:0", "width"), "640");
        return clip;
    }
    // A library photo of one colour.
    fs::path photo(Color color) {
        fs::create_directories(pictures());
        auto file = pictures() / "photo.jpg";
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, color), file, 0.95));
        return file;
    }

    // The box (in the picture's pixels) of the first band of rows from the
    // top in which most pixels are strongly coloured: the canvas, where the
    // clip's coloured quarters show, above the editor's controls.
    static Rect colouredBox(const graphics::Image& shot) {
        auto coloured = [&](int x, int y) {
            Color c = shot.colorAt(x, y);
            return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3;
        };
        int top = -1, bottom = -1, left = shot.pixelWidth(), right = -1;
        for (int y = 0; y < shot.pixelHeight(); ++y) {
            int count = 0, first = -1, last = -1;
            for (int x = 0; x < shot.pixelWidth(); ++x) {
                if (!coloured(x, y)) continue;
                ++count;
                if (first < 0) first = x;
                last = x;
            }
            const bool band = count > shot.pixelWidth() / 3;
            if (band && top < 0) top = y;
            if (!band && top >= 0) break;
            if (band) bottom = y, left = std::min(left, first), right = std::max(right, last);
        }
        if (top < 0) return {};
        return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
    }
    // The mean grey of each of kColumns x kRows cells of `box` (pixels).
    static std::vector<double> greyCells(const graphics::Image& picture, Rect box) {
        std::vector<double> cells;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int x0 = int(box.minX() + box.width() * column / kColumns);
                const int x1 = int(box.minX() + box.width() * (column + 1) / kColumns);
                const int y0 = int(box.minY() + box.height() * row / kRows);
                const int y1 = int(box.minY() + box.height() * (row + 1) / kRows);
                double sum = 0;
                int count = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x, ++count) {
                        Color c = picture.colorAt(x, y);
                        sum += (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * 255;
                    }
                cells.push_back(count ? sum / count : 0);
            }
        }
        return cells;
    }
    // How far `box` of the screenshot is from `part` (fractions) of the
    // movie's first frame: the mean difference of their grey cells.
    static double difference(const graphics::Image& shot, Rect box, const fs::path& movie, Rect part) {
        auto frame = velta::chaintest::frameAt(movie, 0);
        EXPECT_TRUE(frame) << movie;
        if (!frame) return 255;
        const double w = frame->pixelWidth(), h = frame->pixelHeight();
        auto a = greyCells(shot, box);
        auto b = greyCells(*frame, {part.minX() * w, part.minY() * h, part.width() * w, part.height() * h});
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
        return sum / double(a.size());
    }
};

TEST_F(PhoneClipWalkTest, TheVideoEditorsPreviewShowsTheClipAsTheMovieHoldsIt) {
    const auto clip = phoneClip();
    turnAutoSaveOff();
    const auto shot = dir_ / "preview.png";
    auto run = walk({}, walktest::kStartUp + "tap \"Edit Video\"\nwait 2\npick " + clip.string() +
                            "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
                            "tap \"9:16 (Story)\"\nwait-for Video/VideoEditorViewController\nwait 2\n"
                            "screenshot " + shot.string() + "\n" + walktest::kSaveThroughShare);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    auto preview = decode(shot);
    ASSERT_TRUE(preview);
    const Rect canvas = colouredBox(*preview);
    ASSERT_GT(canvas.width(), 100) << "no canvas showing the clip";
    // A 9:16 canvas, all of it the clip (upright, the clip is 9:16 too).
    EXPECT_NEAR(canvas.width() / canvas.height(), 9.0 / 16, 0.02);
    EXPECT_LT(difference(*preview, canvas, movies.front(), {0, 0, 1, 1}), kAgreement);
}

TEST_F(PhoneClipWalkTest, AVideoCollageCellShowsTheClipAsTheMovieHoldsIt) {
    const auto clip = phoneClip();
    const auto cyan = photo(Color::rgba(0, 0.8, 0.8));
    turnAutoSaveOff();
    const auto shot = dir_ / "collage.png";
    auto run = walk({}, walktest::kStartUp +
                            "tap \"Collage\"\nwait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
                            "pick " + clip.string() + " " + cyan.string() + "\nwait 1\n"
                            "tap \"Layout 1\"\nwait-for FreeCollage/VideoCollageViewController\n"
                            "wait-for-title \"Play\"\nwait 1\n"
                            "screenshot " + shot.string() + "\n" + walktest::kSaveThroughShare);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts.front()->draftCollage);
    auto cells = walktest::cellBoxes(*drafts.front()->draftCollage);
    ASSERT_EQ(cells.size(), 2u);
    auto preview = decode(shot);
    ASSERT_TRUE(preview);
    // The canvas: the clip's cell and the photo's fill it.
    const Rect canvas = colouredBox(*preview);
    ASSERT_GT(canvas.width(), 100) << "no canvas showing the clip";
    const Rect cell{cells[0].x, cells[0].y, cells[0].w, cells[0].h};  // the clip, picked first
    const Rect inShot{canvas.minX() + cell.minX() * canvas.width(), canvas.minY() + cell.minY() * canvas.height(),
                      cell.width() * canvas.width(), cell.height() * canvas.height()};
    EXPECT_LT(difference(*preview, inShot, movies.front(), cell), kAgreement);
}

}  // namespace
