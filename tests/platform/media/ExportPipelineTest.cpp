// The re-encoding export's stages: frames handed on undrawn or composed,
// in order, and sound whose time was scaled keeping its pitch.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/media/ComposeStage.h"
#include "platform/media/Composition.h"
#include "platform/media/ExportSession.h"
#include "platform/media/FrameCompositor.h"
#include "platform/media/FrameConverter.h"
#include "platform/media/VideoFrameReader.h"
#include "tests/platform/media/ExportFixtures.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/SecondRanges.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace media;
using namespace mediatest;
namespace fs = std::filesystem;

namespace {

// The clip on two video tracks, the first shown over the second: both are
// visible, so every frame is drawn (and shows the top track).
struct Stacked {
    std::shared_ptr<Composition> composition;
    VideoCompositionPtr video;
};
// Puts the same range of the clip on two tracks, both starting at zero. As both layers show the
// same picture, a drawn frame can be compared with the clip's own frame. The clip needs at least
// one video track, and the render size suits the 128 x 96 clips used here.
Stacked stacked(const Asset& clip, const TimeRange& range) {
    Stacked s{Composition::create(), VideoComposition::create()};
    // Goes in before the second track is added, so the clip's own track is the one found at index
    // 0 below.
    s.composition->insertTimeRange(range, clip, Time::zero());
    auto second = s.composition->addMutableTrack(MediaType::Video);
    second->insertTimeRange(range, *clip.tracksWithMediaType(MediaType::Video)[0], Time::zero());
    s.video->renderSize = {128, 96};
    // The instruction runs in composition time: a range that starts at 5/30 s in the clip still
    // starts at zero here.
    auto instruction = VideoCompositionInstruction::create(TimeRange(Time::zero(), range.duration));
    instruction->layerInstructions = {
        VideoCompositionLayerInstruction::create(s.composition->tracksWithMediaType(MediaType::Video)[0]->trackID),
        VideoCompositionLayerInstruction::create(second->trackID)};
    s.video->instructions = {instruction};
    return s;
}

// The Y plane of a YUV frame, row by row.
std::vector<uint8_t> lumaOf(const AVFrame& f) {
    std::vector<uint8_t> out;
    // Rows may be padded: linesize is the step from row to row and can exceed width. Copying just
    // width bytes makes frames with different padding comparable.
    for (int y = 0; y < f.height; ++y) out.insert(out.end(), f.data[0] + y * f.linesize[0], f.data[0] + y * f.linesize[0] + f.width);
    return out;
}

}  // namespace

// Each frame of the clip lights one cell, and the cell read back from an output frame names the
// source frame it shows. That exposes a dropped, repeated or swapped frame, whatever the queue
// length and whether or not the frame was drawn.
TEST(ExportPipelineTest, FramesComeOutInOrderWhateverTheQueueAndPath) {
    testsupport::TempDir dir;
    auto clip = Asset::open(writeCellMovie(dir, "count.mov", 45));
    ASSERT_TRUE(clip);

    struct Case {
        const char* name;
        std::function<std::shared_ptr<ExportSession>(const std::string&)> make;
        std::vector<int> sourceFrames;  // the source frame each output frame shows
    };
    // For example, every(10, 2, 15) gives 10, 12 and so on up to 38.
    auto every = [](int first, int step, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(first + i * step);
        return v;
    };
    auto plain = [&](size_t capacity) {
        // Capacity is captured by value because the factory runs after plain() has returned and
        // its parameter is gone; clip is a local of the test and is still there.
        return [&, capacity](const std::string& out) {
            auto s = quickSession(clip, out);
            s->frameQueueCapacity = capacity;
            return s;
        };
    };
    const std::vector<Case> cases = {
        {"whole clip, queue of 1", plain(1), every(0, 1, 45)},
        {"whole clip, queue of 8", plain(8), every(0, 1, 45)},
        {"10..40 at twice the speed", [&](const std::string& out) {
             auto c = Composition::create();
             // One second from 10/30 s holds source frames 10 to 39. Squeezed into half a second
             // it leaves room for 15 output frames at 30 a second, so every second one is shown.
             c->insertTimeRange(secs(10.0 / 30, 1), *clip, Time::zero());
             c->scaleTimeRange(secs(0, 1), Time(1, 2));
             return quickSession(c, out);
         }, every(10, 2, 15)},
        {"drawn, 5..35, queue of 2", [&](const std::string& out) {
             // One second from 5/30 s holds source frames 5 to 34, and the two layers force each
             // of them to be drawn.
             auto st = stacked(*clip, secs(5.0 / 30, 1));
             auto s = quickSession(st.composition, out);
             s->videoComposition = st.video;
             s->frameQueueCapacity = 2;
             return s;
         }, every(5, 1, 30)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = (dir / ("out" + std::to_string(n++) + ".mov")).string();
        auto session = c.make(out);
        ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
        int w = 0;
        auto frames = decodeGrayFrames(out, &w, nullptr);
        ASSERT_EQ(frames.size(), c.sourceFrames.size());
        // The cell number wraps at 48, but the highest source frame is 44, so each frame of the
        // clip has a cell of its own.
        for (size_t k = 0; k < frames.size(); ++k)
            EXPECT_EQ(litCell(frames[k], w), c.sourceFrames[k] % 48) << "output frame " << k;
    }
}

TEST(ExportPipelineTest, UntouchedFramesGoOnAsDecodedAndComposedOnesMatchTheSerialOrder) {
    testsupport::TempDir dir;
    auto path = writeCellMovie(dir, "count.mov", 30);
    auto clip = Asset::open(path);
    ASSERT_TRUE(clip);
    // A second decoder, independent of the stage, supplies the frames to compare with.
    auto reader = VideoFrameReader::open(path, clip->tracksWithMediaType(MediaType::Video)[0]->segments()[0].streamIndex);
    ASSERT_TRUE(reader);

    // Untouched: each frame is the decoder's own, bit for bit.
    ComposeStage plain(std::make_unique<FrameCompositor>(clip, nullptr), secs(0, 1), Time(1, 30), 128, 96, 2);
    plain.start();
    int k = 0;
    // next() returns null both at the end and on failure, so the error and the count are checked
    // after the loop.
    while (auto f = plain.next()) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(f->drawn);
        EXPECT_EQ(f->time, Time(k, 30));
        auto decoded = reader->decodedFrameAt(Time(k, 30));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(lumaOf(*f->frame), lumaOf(*decoded));
        ++k;
    }
    EXPECT_EQ(plain.error(), "");
    EXPECT_EQ(k, 30);

    // Drawn by several threads at once: the same frames, in the same
    // order, as composing one after the other on this thread.
    auto st = stacked(*clip, secs(0, 1));
    // Composes one frame at a time to give the expected pixels. Each picture goes through a
    // FrameConverter of the stage's size, so that both sides are compared as luma.
    FrameCompositor serial(st.composition, st.video);
    FrameConverter converter(128, 96);
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 30; ++i) {
        auto picture = serial.frameAt(Time(i, 30));
        ASSERT_TRUE(picture);
        expected.push_back(lumaOf(*converter.fromPicture(*picture)));
        // Drawing loses next to nothing against the decoded frame.
        EXPECT_LT(meanDifference(expected.back(), lumaOf(*reader->decodedFrameAt(Time(i, 30)))), 1.5);
    }
    struct Setup { size_t capacity; int threads; };
    // One slot with one thread, then more threads and longer queues: neither may change a pixel or
    // the order.
    for (Setup setup : {Setup{1, 1}, Setup{3, 2}, Setup{8, 4}}) {
        SCOPED_TRACE("capacity " + std::to_string(setup.capacity) + ", threads " + std::to_string(setup.threads));
        ComposeStage drawn(std::make_unique<FrameCompositor>(st.composition, st.video), secs(0, 1), Time(1, 30), 128, 96,
                           setup.capacity, setup.threads);
        drawn.start();
        k = 0;
        while (auto f = drawn.next()) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(f->drawn);
            EXPECT_EQ(f->time, Time(k, 30));
            // Guards the index into expected in case the stage yields a frame too many.
            ASSERT_LT(k, 30);
            EXPECT_EQ(lumaOf(*f->frame), expected[static_cast<size_t>(k)]);
            ++k;
        }
        EXPECT_EQ(drawn.error(), "");
        EXPECT_EQ(k, 30);
    }
}

// Moves the clip so that its pixel (x, y) lands at the frame's origin. With x = 32 the colour
// planes, at half the size, start at sample 16, so the stage can hand on a window of the decoded
// frame; x = 31 would need sample 15.5 and has to be drawn.
TEST(ExportPipelineTest, ACropByWholeEvenPixelsIsAWindowOfTheDecodedFrame) {
    testsupport::TempDir dir;
    auto path = writeCellMovie(dir, "count.mov", 10);
    auto clip = Asset::open(path);
    ASSERT_TRUE(clip);
    auto reader = VideoFrameReader::open(path, clip->tracksWithMediaType(MediaType::Video)[0]->segments()[0].streamIndex);
    ASSERT_TRUE(reader);
    // The 128 x 96 clip moved up and left by (x, y) into a w x h frame.
    struct Case {
        int x, y, w, h;
        bool window;  // handed on undrawn, as the decoder's window
    };
    const Case cases[] = {
        {32, 24, 64, 48, true},
        {0, 48, 128, 48, true},
        {31, 24, 64, 48, false},  // half a colour sample: drawn
        {72, 24, 64, 48, false},  // runs past the frame's right edge: drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        auto video = VideoComposition::create();
        video->renderSize = {double(c.w), double(c.h)};
        video->frameDuration = Time(1, 30);
        auto layer = VideoCompositionLayerInstruction::create(clip->tracksWithMediaType(MediaType::Video)[0]->trackID);
        layer->setTransform(foundation::AffineTransform::translation(-c.x, -c.y), Time::zero());
        auto instruction = VideoCompositionInstruction::create(secs(0, 10.0 / 30));
        instruction->layerInstructions = {layer};
        video->instructions = {instruction};
        ComposeStage stage(std::make_unique<FrameCompositor>(clip, video), secs(0, 10.0 / 30), Time(1, 30), c.w, c.h, 2);
        stage.start();
        int k = 0;
        while (auto f = stage.next()) {
            SCOPED_TRACE(k);
            EXPECT_EQ(f->drawn, !c.window);
            ASSERT_EQ(f->frame->width, c.w);
            ASSERT_EQ(f->frame->height, c.h);
            auto decoded = reader->decodedFrameAt(Time(k, 30));
            ASSERT_TRUE(decoded);
            std::vector<uint8_t> expected;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    // In the last case 72 + 64 = 136 exceeds the width of 128, so columns from 56
                    // on have no source pixel. This check keeps the reads inside the row, and the
                    // 0 put in their place is not compared below.
                    const bool inside = c.x + x < decoded->width && c.y + y < decoded->height;
                    expected.push_back(inside ? decoded->data[0][(c.y + y) * decoded->linesize[0] + c.x + x] : 0);
                }
            if (c.window) {
                EXPECT_EQ(lumaOf(*f->frame), expected);
            } else if (c.x + c.w <= decoded->width) {
                // Reached just for the case at x = 31. Drawing goes through colour conversion, so
                // it is held to a small mean difference, not to equality.
                EXPECT_LT(meanDifference(lumaOf(*f->frame), expected), 1.5);
            }
            ++k;
        }
        EXPECT_EQ(stage.error(), "");
        EXPECT_EQ(k, 10);
    }
}

// Exports the same test pattern once handed on and once drawn, and compares both with the decoded
// source. The drawn path gets the wider limit, 3.0 against 2.0, since it converts colours on top
// of encoding.
TEST(ExportPipelineTest, BothPathsGiveTheSourceFramesWithinTolerance) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.width = 128;
    spec.height = 96;
    spec.video = "testsrc2";
    auto source = makeMovie(dir, "source.mov", spec);
    auto clip = Asset::open(source);
    ASSERT_TRUE(clip);
    int w = 0;
    auto reference = decodeGrayFrames(source, &w, nullptr);
    ASSERT_EQ(reference.size(), 30u);

    auto passed = (dir / "passed.mov").string(), drawn = (dir / "drawn.mov").string();
    auto a = quickSession(clip, passed);
    a->encoderQuality = 12;
    ASSERT_EQ(exportAndWait(a), ExportStatus::Completed) << a->error();
    auto st = stacked(*clip, secs(0, 1));
    auto b = quickSession(st.composition, drawn);
    b->videoComposition = st.video;
    b->encoderQuality = 12;
    ASSERT_EQ(exportAndWait(b), ExportStatus::Completed) << b->error();

    auto fromPassed = decodeGrayFrames(passed, nullptr, nullptr), fromDrawn = decodeGrayFrames(drawn, nullptr, nullptr);
    ASSERT_EQ(fromPassed.size(), reference.size());
    ASSERT_EQ(fromDrawn.size(), reference.size());
    for (size_t k = 0; k < reference.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(meanDifference(fromPassed[k], reference[k]), 2.0);
        EXPECT_LT(meanDifference(fromDrawn[k], reference[k]), 3.0);
    }
}

// Speeds a tone up or slows it down and measures the frequency that comes out. With pitch kept it
// stays 440 Hz; without, it follows the speed: 440 * 2 = 880 and 440 * 0.5 = 220.
TEST(ExportPipelineTest, ScaledSoundKeepsItsPitchUnlessAskedToFollowTheSpeed) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.seconds = 4;
    spec.audio = "sine=frequency=440";
    auto clip = Asset::open(makeMovie(dir, "tone.mov", spec));
    ASSERT_TRUE(clip);

    struct Case { const char* name; double speed; bool keepsPitch; double frequency; };
    const Case cases[] = {
        {"twice as fast", 2.0, true, 440},
        {"half speed", 0.5, true, 440},
        {"twice as fast, tape", 2.0, false, 880},
        {"half speed, tape", 0.5, false, 220},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives 4 / 2 = 2 s or 1.5 / 0.5 = 3 s of output, both long enough to leave a middle part
        // once 0.3 s is cut from each end.
        double sourceSeconds = c.speed > 1 ? 4.0 : 1.5;
        double outSeconds = sourceSeconds / c.speed;
        auto composition = Composition::create();
        ASSERT_TRUE(composition->insertTimeRange(secs(0, sourceSeconds), *clip, Time::zero()));
        composition->scaleTimeRange(secs(0, sourceSeconds), Time::makeWithSeconds(outSeconds, 600));
        auto out = (dir / ("out" + std::to_string(n++) + ".mov")).string();
        auto session = quickSession(composition, out);
        session->audioKeepsPitch = c.keepsPitch;
        ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
        EXPECT_NEAR(probeDuration(out), outSeconds, 0.05);
        // The sound stream is measured apart from the file, because the picture alone could give
        // the file its full length.
        EXPECT_NEAR(std::atof(probeStream(out, "a:0", "duration").c_str()), outSeconds, 0.05);
        auto samples = decodeMonoSamples(out, 0.3, outSeconds - 0.6, 44100);
        // 3 percent of 440 is about 13 Hz, far too little for the octave above or below to pass.
        EXPECT_NEAR(toneFrequency(samples, 44100), c.frequency, c.frequency * 0.03);
        EXPECT_GT(audioPeak(out, 0.3, outSeconds - 0.6), 0.08) << "the tone stays as loud";
    }
}

// Cancels an export in mid-run, once with frames handed on and once with drawn ones. The slow
// encoder and the queue of one frame hold the earlier stages back, so the cancel is likely to meet
// a stage that is waiting.
TEST(ExportPipelineTest, CancellingWhileStagesRunLeavesNothing) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.seconds = 6;
    spec.audio = "sine=frequency=440";
    auto clip = Asset::open(makeMovie(dir, "source.mov", spec));
    ASSERT_TRUE(clip);
    // The output gets a directory of its own: the source movie lies in dir, so a check for an
    // empty directory would fail there.
    fs::create_directory(dir / "out");
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "handed on");
        auto composition = Composition::create();
        ASSERT_TRUE(composition->insertTimeRange(secs(0, 6), *clip, Time::zero()));
        composition->scaleTimeRange(secs(0, 6), Time(4, 1));
        auto session = quickSession(composition, (dir / "out" / (drawn ? "drawn.mov" : "plain.mov")).string());
        session->encoderPreset = "slow";
        session->frameQueueCapacity = 1;
        if (drawn) {
            auto vc = VideoComposition::withPropertiesOfAsset(*composition);
            vc->renderSize = {330, 240};  // wider than the clip: a background strip is drawn
            session->videoComposition = vc;
        }
        // The callback holds its own reference to the promise, which therefore lives on even if
        // the test returns early.
        auto done = std::make_shared<std::promise<void>>();
        session->exportAsynchronously([done] { done->set_value(); });
        auto future = done->get_future();
        auto giveUp = std::chrono::steady_clock::now() + kExportDeadline;
        // Waits until a tenth is done, so the cancel comes while work is under way. It also ends
        // if the export finishes first or the deadline passes; the 1 ms wait_for doubles as the
        // pause between polls.
        while (session->progress() < 0.1f && future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < giveUp) {
        }
        session->cancelExport();
        // A cancelled export must still call its completion; the status is read after that.
        ASSERT_EQ(future.wait_for(kExportDeadline), std::future_status::ready);
        EXPECT_EQ(session->status(), ExportStatus::Cancelled);
    }
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "no movie and no temporary file";
}

namespace {

double meanOf(const std::vector<uint8_t>& v) {
    double sum = 0;
    for (uint8_t x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

}  // namespace

// An export chain decodes each pass's movie for the next one: drawn passes
// in a row must keep the picture's levels, not darken it a little each time.
TEST(ExportPipelineTest, DrawnPassesInARowKeepThePicturesLevels) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.width = 128;
    spec.height = 96;
    spec.video = "testsrc2";
    std::string current = makeMovie(dir, "pass0.mov", spec);
    auto reference = decodeGrayFrames(current, nullptr, nullptr);
    ASSERT_EQ(reference.size(), 30u);
    for (int pass = 1; pass <= 3; ++pass) {
        // Opens the movie written by the pass before, or the generated source on the first pass;
        // current is pointed at this pass's output after that.
        auto clip = Asset::open(current);
        ASSERT_TRUE(clip);
        auto st = stacked(*clip, secs(0, 1));
        current = (dir / ("pass" + std::to_string(pass) + ".mov")).string();
        auto session = quickSession(st.composition, current);
        session->videoComposition = st.video;
        session->encoderQuality = 12;
        ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
    }
    auto after = decodeGrayFrames(current, nullptr, nullptr);
    ASSERT_EQ(after.size(), reference.size());
    for (size_t k = 0; k < reference.size(); k += 7) {
        SCOPED_TRACE(k);
        // The limit covers all three passes together: a drift of 0.5 per pass would add up to 1.5
        // and fail.
        EXPECT_NEAR(meanOf(after[k]), meanOf(reference[k]), 1.2) << "three passes shift the mean level";
    }
}

// A small picture scaled up to fill the frame reaches its edges in its own
// colour: no dark seam where sampling would run past its last pixels.
TEST(ExportPipelineTest, AScaledUpLayerKeepsItsColourToTheEdges) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.width = 32;
    spec.height = 24;
    spec.video = "color";
    spec.extra = "-vf negate";  // white
    auto clip = Asset::open(makeMovie(dir, "grey.mov", spec));
    ASSERT_TRUE(clip);
    auto composition = Composition::create();
    ASSERT_TRUE(composition->insertTimeRange(secs(0, 1), *clip, Time::zero()));
    auto video = VideoComposition::create();
    video->renderSize = {128, 96};
    auto instruction = VideoCompositionInstruction::create(secs(0, 1));
    auto layer = VideoCompositionLayerInstruction::create(composition->tracksWithMediaType(MediaType::Video)[0]->trackID);
    // 32 x 4 = 128 and 24 x 4 = 96, so the layer covers the frame exactly.
    layer->setTransform(foundation::AffineTransform::scale(4, 4), Time::zero());
    instruction->layerInstructions = {layer};
    video->instructions = {instruction};
    FrameCompositor compositor(composition, video);
    auto picture = compositor.frameAt(Time(5, 30));
    ASSERT_TRUE(picture);
    const double centre = picture->colorAt(64, 48).r;
    // Without this a frame that is black throughout would pass, as its edges match its centre.
    EXPECT_GT(centre, 0.9);
    for (auto [x, y] : {std::pair{64, 0}, {64, 95}, {0, 48}, {127, 48}, {0, 0}, {127, 95}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_NEAR(picture->colorAt(x, y).r, centre, 0.02);
    }
}

// A layer's picture step makes the picture that is placed, on whichever
// drawing thread draws the frame, even where the layer alone would be
// handed on undrawn; a step that makes nothing stops the stage with an
// error instead of a frame.
TEST(ExportPipelineTest, APictureStepMakesThePlacedPicture) {
    testsupport::TempDir dir;
    auto clip = Asset::open(writeCellMovie(dir, "count.mov", 30));
    ASSERT_TRUE(clip);
    auto withStep = [&](VideoCompositionLayerInstruction::PictureStep step) {
        auto vc = VideoComposition::withPropertiesOfAsset(*clip);  // one plain layer at the clip's size
        for (auto& instruction : vc->instructions)
            for (auto& layer : instruction->layerInstructions) layer->pictureStep = step;
        return vc;
    };
    // A grey picture of half the size: the top-left quarter over black.
    auto grey = graphics::Image::filled(64, 48, graphics::Color::rgba(0.5, 0.5, 0.5));
    // Atomic because several drawing threads may call the step at once. Both grey and calls are
    // declared before the stage, so they outlive it while its step uses them by reference.
    std::atomic<int> calls{0};
    auto step = [&](const graphics::ImagePtr& decoded, const Time&) {
        ++calls;
        // The step expects the decoded picture at the clip's own 128 pixels; given any other it
        // makes nothing, which stops the stage and shows in the error check below.
        return decoded && decoded->pixelWidth() == 128 ? grey : nullptr;
    };
    ComposeStage stage(std::make_unique<FrameCompositor>(clip, withStep(step)), secs(0, 1), Time(1, 30), 128, 96, 4, 3);
    stage.start();
    int k = 0;
    while (auto f = stage.next()) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(f->drawn);
        auto luma = lumaOf(*f->frame);
        // Luma runs from 16 for black to 235 for white, so half grey is 16 + 219 * 0.5 = 125.5.
        // The index is y * 128 + x: point (20, 20) lies inside the 64 x 48 picture, (100, 80)
        // outside it.
        EXPECT_NEAR(luma[static_cast<size_t>(20 * 128 + 20)], 126, 6) << "the step's grey";
        EXPECT_NEAR(luma[static_cast<size_t>(80 * 128 + 100)], 16, 6) << "black beside it";
        ++k;
    }
    EXPECT_EQ(stage.error(), "");
    EXPECT_EQ(k, 30);
    // Exactly one call per frame, even with three threads.
    EXPECT_EQ(calls.load(), 30);

    ComposeStage failing(std::make_unique<FrameCompositor>(clip, withStep([](const graphics::ImagePtr&, const Time&) {
                             return graphics::ImagePtr();
                         })),
                         secs(0, 1), Time(1, 30), 128, 96, 4, 2);
    failing.start();
    // The very first frame fails, so next() yields nothing, and error() tells this apart from a
    // normal end.
    EXPECT_FALSE(failing.next());
    EXPECT_NE(failing.error(), "");
}
