// The video-collage export: cell geometry for clips recorded every way up,
// and the share screen exporting real collages of clips and photos.

#include <cmath>
#include <fstream>

#include "model/CollageObject.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/SampleMovie.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "share/export/VideoCollageComposer.h"
#include "share/export/VideoCollageGeometry.h"
#include "tests/share/ChainMovies.h"
#include "tests/share/ExportMovies.h"
#include "tests/share/ShareScreenTest.h"
#include "tests/support/TestColors.h"

namespace velta::sharetest {
namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kMagenta;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;
// What a clip's window is expected to show once its clip has ended. It is far enough from the
// green of that clip to tell the two states apart.
const graphics::Color kPurple = graphics::Color::rgba(0.5, 0, 0.5);

// A track without a file behind it. It carries only the stored size and the turn, which is what
// the geometry cases vary.
media::AssetTrack videoTrack(Size natural, AffineTransform transform) {
    media::AssetTrack track;
    track.naturalSize = natural;
    track.preferredTransform = transform;
    return track;
}

TEST(VideoCollageGeometryTest, CropAndPlacementForEveryOrientation) {
    // Upright size Wv x Hv; crop (x, y, w, h); scale s; cell origin (ox, oy).
    const double x = 30, y = 10, w = 40, h = 20, s = 1.5, ox = 100, oy = 50;
    // The inputs are chosen so that x, y, w and h all differ, and a mix-up of axes or sides
    // changes the result. For the clockwise turn the stored crop is {10, 50, 20, 40} and the
    // translation is (235, 35), since 100 + 180 - 45 = 235 and 50 - 15 = 35.
    struct Case {
        const char* name;
        Size natural;
        AffineTransform transform;
        // The same crop in the stored, unturned picture. For a quarter turn w and h change places.
        Rect naturalCrop;
        // Where the stored origin must go so that the scaled crop starts at the cell's origin.
        Point translation;
    };
    // Upright sizes: 200 x 120 for the stored and half-turned tracks,
    // 120 x 200 for the quarter-turned ones.
    const Case cases[] = {
        {"quarter turn clockwise", {200, 120}, clockwise(200, 120), {y, 120 - w - x, h, w},
         {ox + s * 120 - s * x, oy - s * y}},
        {"quarter turn anticlockwise", {200, 120}, anticlockwise(200, 120), {200 - h - y, x, h, w},
         {ox - s * x, oy + s * 200 - s * y}},
        {"as stored", {200, 120}, {}, {x, y, w, h}, {ox - s * x, oy - s * y}},
        {"half turn", {200, 120}, halfTurn(200, 120), {200 - w - x, 120 - h - y, w, h},
         {ox + s * 200 - s * x, oy + s * 120 - s * y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = videoTrack(c.natural, c.transform);
        Rect crop = VideoCollageGeometry::rectWithVideo(track, {x, y, w, h});
        EXPECT_NEAR(crop.minX(), c.naturalCrop.minX(), 1e-9);
        EXPECT_NEAR(crop.minY(), c.naturalCrop.minY(), 1e-9);
        EXPECT_NEAR(crop.width(), c.naturalCrop.width(), 1e-9);
        EXPECT_NEAR(crop.height(), c.naturalCrop.height(), 1e-9);
        auto place = VideoCollageGeometry::placement(track, {x, y, w, h}, s, {ox, oy});
        EXPECT_NEAR(place.tx, c.translation.x, 1e-9);
        EXPECT_NEAR(place.ty, c.translation.y, 1e-9);
        // The preferred transform's turn, scaled by s.
        EXPECT_NEAR(place.a, c.transform.a * s, 1e-9);
        EXPECT_NEAR(place.b, c.transform.b * s, 1e-9);
        EXPECT_NEAR(place.c, c.transform.c * s, 1e-9);
        EXPECT_NEAR(place.d, c.transform.d * s, 1e-9);
        // The crop's stored corner lands on the cell's corner.
        Point corner = place.apply(Point{crop.minX(), crop.minY()});
        // The whole rect is mapped, and its smallest x and y are compared, because a turn can send
        // the stored corner to another corner of the cell. In the clockwise case (10, 50) goes to
        // (160, 50), while the rect covers x 100 to 160 and y 50 to 80. The single corner serves
        // only the failure messages.
        Rect landed = place.apply(crop);
        EXPECT_NEAR(landed.minX(), ox, 1e-9) << corner.x;
        EXPECT_NEAR(landed.minY(), oy, 1e-9) << corner.y;
        EXPECT_NEAR(landed.width(), w * s, 1e-9);
    }
}

TEST(VideoCollageGeometryTest, WhatACellShowsAndItsWindow) {
    auto cell = std::make_shared<ui::View>(Rect{20, 40, 100, 50});
    EXPECT_EQ(VideoCollageGeometry::cropRect(*cell), Rect()) << "no scroll view, no crop";
    auto scroll = std::make_shared<ui::ScrollView>(Rect{0, 0, 100, 50});
    cell->addSubview(scroll);
    scroll->setContentSize({400, 200});
    // The limit goes up first, so that the zoom of 2 lies within it when it is set.
    scroll->setMaximumZoomScale(4);
    scroll->setZoomScale(2);
    scroll->setContentOffset({10, 20});
    Rect crop = VideoCollageGeometry::cropRect(*cell);
    // The visible part in unzoomed content points: the offset (10, 20) and the 100 x 50 scroll
    // view, each divided by the zoom of 2.
    EXPECT_EQ(crop, (Rect{5, 10, 50, 25}));
    // Here 2 * 3. The next check multiplies the cell's own frame by the same 3, origin included.
    EXPECT_DOUBLE_EQ(VideoCollageGeometry::scale(*cell, crop, 3), 6) << "zoom times k";
    EXPECT_EQ(VideoCollageGeometry::scaledRect(*cell, 3), (Rect{60, 120, 300, 150}));
    // Two pixels in from each edge of the cell's region of a 600 x 300 frame.
    Rect window = VideoCollageGeometry::windowContentsRect({60.5, 120, 300.7, 150}, {600, 300});
    // The result is a fraction of the frame, and its pixels are whole before the division. The
    // left edge 60.5 counts as 61 and becomes 63, and the width 300.7 counts as 300 and becomes
    // 296. The whole numbers 120 and 150 simply become 122 and 146.
    EXPECT_NEAR(window.minX(), 63.0 / 600, 1e-12);
    EXPECT_NEAR(window.minY(), 122.0 / 300, 1e-12);
    EXPECT_NEAR(window.width(), 296.0 / 600, 1e-12);
    EXPECT_NEAR(window.height(), 146.0 / 300, 1e-12);
}

// A scroll view delegate that zooms the scroll view's first subview.
class FirstSubviewZoom : public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& view) override {
        return view.subviews().empty() ? nullptr : view.subviews().front();
    }
};

// Builds collages the way the share screen receives them and exports them for real. addCell() adds
// a view to the canvas and a matching CollageObject to cells_, exportCollage() hands both to a new
// screen, and waitForEnd() pumps it until the export stops. The two lists belong together: a
// cell's tag is a base plus its index in cells_, so a test that empties one must empty the other.
class VideoCollageExportTest : public ShareScreenTest {
protected:
    void SetUp() override {
        ShareScreenTest::SetUp();
        // The size in points that exportCollage() also gives as the display size. The movie is 400
        // x 200, so one point becomes two pixels.
        canvas_ = std::make_shared<ui::View>(Rect{0, 0, 200, 100});
        fs::create_directories(container().documents() / "VIDEOS");
    }

    fs::path solidClip(const std::string& name, graphics::Color color, double seconds) {
        media::SampleMovie movie;
        movie.width = 64;
        movie.height = 64;
        movie.seconds = seconds;
        movie.colors = {color};
        auto path = tempDir_ / name;
        std::string error;
        EXPECT_TRUE(movie.write(path.string(), &error)) << error;
        return path;
    }

    // A cell on the canvas: a scroll view over the media at its upright
    // size, showing all of it (the zoom that fits the cell's width).
    std::shared_ptr<CollageObject> addCell(Rect frame, Size media, uint64_t type,
                                           const std::optional<fs::path>& clip, graphics::ImagePtr photo = nullptr) {
        // Taken before the record is added, so it is the index this cell's record will have. The
        // tag below ties the view to that record.
        int index = static_cast<int>(cells_.size());
        auto cell = std::make_shared<ui::View>(frame);
        cell->setTag(VideoCollageComposer::kCellTagBase + index);
        auto scroll = std::make_shared<ui::ScrollView>(Rect{{0, 0}, frame.size});
        scroll->setDelegate(zoom_);
        auto content = photo ? std::make_shared<ui::ImageView>(photo) : std::make_shared<ui::View>();
        content->setFrame({{0, 0}, media});
        scroll->addSubview(content);
        scroll->setContentSize(media);
        // For a 64 x 64 clip in a 100 x 100 cell this is 100 / 64 = 1.5625, and the clip fills the
        // cell exactly. Media taller than the cell's shape is cut off at the bottom, because the
        // offset stays at the top.
        double fit = frame.size.width / media.width;
        // The limits are set before the zoom, which then equals the minimum.
        scroll->setMinimumZoomScale(fit);
        scroll->setMaximumZoomScale(fit * 2);
        scroll->setZoomScale(fit);
        scroll->setContentOffset({0, 0});
        cell->addSubview(scroll);
        canvas_->addSubview(cell);

        auto record = std::make_shared<CollageObject>();
        record->type = type;
        record->mainURL = clip;
        record->originalVideoSize = foundation::stringFromSize(media);
        record->videoVolume = 1;
        if (clip) {
            // A file that does not open just leaves the times at their defaults. The test with a
            // broken clip needs this, since there the export has to fail and not the building of
            // the cell.
            if (auto asset = media::Asset::open(clip->string())) {
                record->videoStartTime = media::Time::zero();
                record->videoEndTime = asset->duration();
            }
        }
        cells_.push_back(record);
        return record;
    }

    // With wait set to false the screen comes back while it is still exporting, so that a test can
    // look at the planned steps. Such a test calls waitForEnd() itself before it reads the result.
    std::shared_ptr<ShareViewController> exportCollage(double radius, double shadow, bool wait = true,
                                                       graphics::ImagePtr pattern = nullptr) {
        auto screen = push([&](ShareViewController& s) {
            s.videoBackgroundPattern = pattern;
            s.isTool = true;
            s.toolType = "VideoCollage";
            s.viewMain = canvas_;
            s.videoDisplaySize = {200, 100};
            s.finalVideoResoultion = {400, 200};
            s.videoBackgroundColor = kWhite;
            s.LayoutRadius = radius;
            s.LayoutShadow = shadow;
            s.filterIntensity = 1;
            // Appended in the order of cells_, which keeps each record's position equal to the
            // index in its cell's tag.
            for (const auto& c : cells_) s.arrayVideoURLs.push_back(c);
        });
        if (wait) waitForEnd(screen);
        return screen;
    }

    void waitForEnd(const std::shared_ptr<ShareViewController>& screen) {
        // Returns at once for a null or finished screen. The bound of 600 rounds keeps a hung
        // export from blocking the test run.
        for (int i = 0; i < 600 && screen && screen->isExporting(); ++i) {
            foundation::waitForBackgroundIdle();
            loop().runUntil([] { return false; }, 0.02);
            driver_->advance(0.1);
        }
    }

    std::shared_ptr<ui::View> canvas_;
    std::shared_ptr<FirstSubviewZoom> zoom_ = std::make_shared<FirstSubviewZoom>();
    // One record for each cell on the canvas, in the order in which the cells were added.
    std::vector<std::shared_ptr<CollageObject>> cells_;
};

TEST_F(VideoCollageExportTest, AClipAndAPhotoWithRoundedCellsAndShadows) {
    addCell({0, 0, 100, 100}, {64, 64}, CollageObject::kVideo, solidClip("red.mov", kRed, 2));
    addCell({100, 0, 100, 100}, {64, 64}, CollageObject::kPhoto, std::nullopt, graphics::Image::filled(64, 64, kBlue));
    auto screen = exportCollage(10, 4);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->finalVideoURL) << "the collage export finished";
    EXPECT_EQ(*screen->finalVideoURL, container().documents() / "adsas.mov");
    EXPECT_TRUE(screen->isResultReady());
    // A photo has no length of its own, so the 2 s clip alone decides.
    EXPECT_NEAR(probeDuration(*screen->finalVideoURL), 2, 0.1) << "as long as the longest clip";
    EXPECT_EQ(probeVideoSize(*screen->finalVideoURL), (Size{400, 200}));
    EXPECT_EQ(chaintest::probe(*screen->finalVideoURL, "a:0", "codec_name"), "aac")
        << "a collage of silent clips still has a sound track";
    // One moment near each end, to show that the photo and the clip both last through the whole
    // movie.
    for (double at : {0.2, 1.8}) {
        auto frame = uprightFrame(*screen->finalVideoURL, at);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(near(colorAt(*frame, 0.25, 0.5), kRed)) << "the clip in its cell at " << at;
        EXPECT_TRUE(near(colorAt(*frame, 0.75, 0.5), kBlue)) << "the photo in its cell at " << at;
        // Corners rounded by 10 points (20 pixels): the canvas shows there.
        EXPECT_TRUE(near(frame->colorAt(1, 1), kWhite)) << "outside the clip cell's rounded corner";
        // The frame is 400 x 200, so this is one pixel in from the bottom-right corner, as (1, 1)
        // is from the top-left one.
        EXPECT_TRUE(near(frame->colorAt(398, 198), kWhite)) << "outside the photo cell's rounded corner";
        // Half way down the side, where the rounding does not reach. The 12 pixels clear the thin
        // inset at the edge of a cell's window.
        EXPECT_TRUE(near(frame->colorAt(12, 100), kRed)) << "inside the clip cell's edge";
    }
}

TEST_F(VideoCollageExportTest, ClipsOfDifferentLengthsAndTurnedRecordings) {
    // A quarter-turned recording showing its four quadrants upright, and a
    // shorter clip whose window turns purple once it has ended.
    QuadrantMovie turned;
    turned.width = 64;
    turned.height = 36;
    turned.seconds = 2;
    turned.transform = clockwise(64, 36);
    auto turnedPath = tempDir_ / "turned.mov";
    ASSERT_TRUE(writeQuadrantMovie(turnedPath, turned));
    // The media size is the upright one, 36 x 64, although the file stores 64 x 36.
    addCell({0, 0, 100, 100}, {36, 64}, CollageObject::kVideo, turnedPath);
    addCell({100, 0, 100, 100}, {64, 64}, CollageObject::kVideo, solidClip("green.mov", kGreen, 1));
    // The turned clip's cell is 100 points wide: zoomed to fit its width,
    // it shows the top 100 of its 178 points. Show it whole instead by
    // fitting the height.
    auto* scroll = dynamic_cast<ui::ScrollView*>(canvas_->viewWithTag(1000)->subviews().front().get());
    ASSERT_TRUE(scroll);
    // The minimum has to come down first. addCell() set it to 100 / 36, about 2.78, and the zoom
    // wanted here is 100 / 64, about 1.56, which is below that.
    scroll->setMinimumZoomScale(100.0 / 64);
    scroll->setZoomScale(100.0 / 64);
    scroll->setContentOffset({0, 0});
    auto screen = exportCollage(0, 0);
    ASSERT_TRUE(screen && screen->finalVideoURL);
    EXPECT_NEAR(probeDuration(*screen->finalVideoURL), 2, 0.1);
    auto early = uprightFrame(*screen->finalVideoURL, 0.5);
    ASSERT_TRUE(early);
    // The turned clip's window: 36 x 64 scaled by 100/64 and k = 2 is 112.5
    // x 200 pixels at the left.
    const double cw = 112.5 / 400;
    // The samples are taken relative to the clip's window and not the cell, whose right part this
    // narrow clip leaves empty. A quarter and three quarters of 112.5 pixels are about 28 and 84,
    // the middles of the left and right quadrants.
    EXPECT_TRUE(near(colorAt(*early, cw * 0.25, 0.25), kRed)) << "top-left upright";
    EXPECT_TRUE(near(colorAt(*early, cw * 0.75, 0.25), kGreen)) << "top-right upright";
    EXPECT_TRUE(near(colorAt(*early, cw * 0.25, 0.75), kBlue)) << "bottom-left upright";
    EXPECT_TRUE(near(colorAt(*early, cw * 0.75, 0.75), kYellow)) << "bottom-right upright";
    EXPECT_TRUE(near(colorAt(*early, 0.75, 0.5), kGreen)) << "the short clip plays";
    // After the end of the 1 s clip and before the end of the 2 s one, so the two windows must
    // differ in state.
    auto late = uprightFrame(*screen->finalVideoURL, 1.6);
    ASSERT_TRUE(late);
    EXPECT_TRUE(near(colorAt(*late, 0.75, 0.5), kPurple)) << "the short clip has ended";
    EXPECT_TRUE(near(colorAt(*late, cw * 0.25, 0.25), kRed)) << "the long clip still plays";
}

TEST_F(VideoCollageExportTest, LookupPassFiltersOnlyClipsWithALookupInsideDocuments) {
    // A lookup table that makes every colour magenta.
    auto lookups = container().documents() / "FILTER" / "pack" / "LUT";
    fs::create_directories(lookups);
    auto table = lookups / "1.png";
    // With every entry of the table the same, any input colour comes out magenta, so one sample is
    // enough to tell whether a clip was filtered.
    auto png = graphics::ImageCodec::encodePNG(*graphics::Image::filled(512, 512, kMagenta));
    ASSERT_TRUE(png);
    std::ofstream(table, std::ios::binary).write(reinterpret_cast<const char*>(png.bytes.data()),
                                                 static_cast<std::streamsize>(png.bytes.size()));
    auto outside = tempDir_ / "outside.png";
    // A byte-for-byte copy, so the place of the file is the only thing that can make the second
    // lookup be treated differently.
    fs::copy_file(table, outside);

    auto filtered = addCell({0, 0, 100, 100}, {64, 64}, CollageObject::kVideo, solidClip("a.mov", kRed, 1));
    filtered->strFilterLUTPath = table.string();
    filtered->filterIntensity = 1;
    auto refused = addCell({100, 0, 100, 100}, {64, 64}, CollageObject::kVideo, solidClip("b.mov", kGreen, 1));
    refused->strFilterLUTPath = outside.string();
    // Only one point in size, two pixels in the movie, because it lies over the first clip's cell
    // and must not cover the spot sampled there.
    auto photo = addCell({0, 0, 1, 1}, {64, 64}, CollageObject::kPhoto, std::nullopt,
                         graphics::Image::filled(64, 64, kBlue));
    photo->strFilterLUTPath = table.string();  // a photo cell is never filtered

    // Not waited for, since the list of cells to filter and the number of steps are checked while
    // the export is still under way.
    auto screen = exportCollage(0, 0, false);
    ASSERT_TRUE(screen);
    // The clip with the outside lookup is counted too. Its table is turned down when its step
    // comes, not when the steps are planned.
    EXPECT_EQ(screen->filteredCollageCells().size(), 2u);
    EXPECT_EQ(screen->totalMethods, 3) << "two lookup steps and the composition";
    waitForEnd(screen);
    ASSERT_TRUE(screen->finalVideoURL);
    ASSERT_TRUE(filtered->filteredURL);
    EXPECT_EQ(*filtered->filteredURL, container().documents() / "VIDEOS" / "FilteredVideo_0.m4v");
    // The refused clip ends up pointing at its own recording, while the photo, which has no lookup
    // step, keeps an empty filteredURL.
    EXPECT_EQ(refused->filteredURL, refused->mainURL) << "a lookup outside Documents is not read";
    EXPECT_FALSE(photo->filteredURL);
    EXPECT_NEAR(screen->lastProgress, 1, 1e-9) << "every step, the skipped one included, counted as done";
    auto frame = uprightFrame(*screen->finalVideoURL, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(near(colorAt(*frame, 0.25, 0.5), kMagenta)) << "the filtered clip";
    EXPECT_TRUE(near(colorAt(*frame, 0.75, 0.5), kGreen)) << "the refused one plays unfiltered";
}

TEST_F(VideoCollageExportTest, FailuresEndInTheStoppedState) {
    // The cells are built by a function and not in the table itself, because each case has to
    // start from an empty canvas.
    struct Case {
        const char* name;
        std::function<void()> cells;
    };
    const Case cases[] = {
        {"a clip that cannot be read",
         [this] {
             std::ofstream(tempDir_ / "broken.mov") << "not a movie";
             addCell({0, 0, 100, 100}, {64, 64}, CollageObject::kVideo, tempDir_ / "broken.mov");
         }},
        {"no clip at all",
         [this] {
             // The length of a collage comes from its clips, so a photo alone gives the movie no
             // length.
             addCell({0, 0, 100, 100}, {64, 64}, CollageObject::kPhoto, std::nullopt,
                     graphics::Image::filled(64, 64, kBlue));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Records and views go together, so that the next cell gets index 0 and the first tag
        // again.
        cells_.clear();
        // Walks over a copy, because removing a view changes the canvas's own list during the
        // loop.
        for (auto sub : std::vector<ui::ViewPtr>(canvas_->subviews())) sub->removeFromSuperview();
        c.cells();
        auto screen = exportCollage(0, 0);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isStopped());
        EXPECT_FALSE(screen->finalVideoURL);
        EXPECT_FALSE(screen->btnPlay->isHidden()) << "the restart button shows";
        nav_->popViewController(false);
        driver_->settle();
    }
}

}  // namespace
// Each clip at its own intensity; the canvas's pattern in the gaps.
TEST_F(VideoCollageExportTest, EachClipAtItsOwnIntensityOverThePattern) {
    auto lookups = container().documents() / "FILTER" / "pack" / "LUT";
    fs::create_directories(lookups);
    auto table = lookups / "1.png";
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(512, 512, kMagenta), table, nullptr));
    // The two cells cover only the top-left quarter of the 200 x 100 canvas, which leaves the rest
    // to the background.
    auto full = addCell({0, 0, 50, 50}, {64, 64}, CollageObject::kVideo, solidClip("a.mov", kRed, 1));
    full->strFilterLUTPath = table.string();
    full->filterIntensity = 1;
    // Same colour, same table as the first clip: only the intensity differs. The screen's own
    // filterIntensity is 1 in exportCollage(), so this clip stays red only if the cell's 0 is the
    // value used.
    auto none = addCell({50, 0, 50, 50}, {64, 64}, CollageObject::kVideo, solidClip("b.mov", kRed, 1));
    none->strFilterLUTPath = table.string();
    none->filterIntensity = 0;
    auto screen = exportCollage(0, 0, true, graphics::Image::filled(8, 8, kGreen));
    ASSERT_TRUE(screen && screen->finalVideoURL);
    auto frame = uprightFrame(*screen->finalVideoURL, 0.5);
    ASSERT_TRUE(frame);
    // In pixels the first two samples are (50, 50) and (150, 50), the centres of the two 100 x 100
    // cells. The third is (300, 100), outside both, where green also shows that the pattern wins
    // over the white background colour.
    EXPECT_TRUE(near(colorAt(*frame, 0.125, 0.25), kMagenta)) << "intensity 1";
    EXPECT_TRUE(near(colorAt(*frame, 0.375, 0.25), kRed)) << "intensity 0";
    EXPECT_TRUE(near(colorAt(*frame, 0.75, 0.5), kGreen)) << "the pattern where no cell is";
}

}  // namespace velta::sharetest
