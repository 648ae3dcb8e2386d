/*
 * Sends small generated movies through chains of filters and checks the colours, times and frame
 * counts that come out at the far end. A test writes a movie into tempDir_, links targets behind a
 * MovieSource, starts it and then pumps loop() until a completion or a flag says the work is done.
 * Frame i of the counting movie has red 8i, green 255 - 8i and blue 0, so one logged colour tells
 * both which frame arrived and which filter it met. File sources run through to their end, while
 * item sources follow a player that the tests move along with advance(). The later tests end the
 * chain in a MovieWriterTarget and look at the file it leaves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/MovieWriterTarget.h"
#include "platform/imaging/PictureSource.h"
#include "platform/media/Asset.h"
#include "platform/media/Player.h"
#include "platform/media/VideoFrameReader.h"
#include "tests/platform/imaging/TestMovies.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// Keeps what reaches the end of a chain: the centre colour and the time.
class FrameLog : public Input {
public:
    void receiveFrame(const Frame& frame, int) override {
        auto picture = frame.materialize();
        // A fatal assertion in here only leaves this method: the frame goes unlogged, and the
        // frame count checked later comes out short as well.
        ASSERT_TRUE(picture);
        // Counting frames are one flat colour, so the centre pixel speaks for the whole picture.
        colours.push_back(picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2));
        times.push_back(frame.time);
    }
    // Both vectors grow by one entry per frame, so index i means the same frame in each. They
    // carry no lock; the tests on files read them once the completion has run or the background is
    // idle.
    std::vector<graphics::Color> colours;
    std::vector<double> times;
};

class MovieSourceTest : public MovieTest {
protected:
    // A lookup filter fed the channel-rotating table, behind `source`.
    std::shared_ptr<LookupFilter> lookupBehind(Output& source) {
        // Input 0 of the lookup takes the picture and input 1 the table. The table is sent before
        // the movie source is linked, so the first movie frame already finds it in place.
        auto lookup = std::make_shared<LookupFilter>(1.0);
        tableSource_ = PictureSource::make(channelRotatingTable());
        tableSource_->addTarget(lookup, 1);
        tableSource_->processImage();
        source.addTarget(lookup, 0);
        return lookup;
    }
    // Keeps the table's source alive after lookupBehind returns; a second call in the same test
    // would replace it.
    std::shared_ptr<PictureSource> tableSource_;
};

TEST_F(MovieSourceTest, EveryFrameOfAFileGoesThroughTheChainThenTheCompletionRuns) {
    auto source = MovieSource::createWithPath(writeMovie(tempDir_, "count.mov", 12));
    auto lookup = lookupBehind(*source);
    auto log = std::make_shared<FrameLog>();
    lookup->addTarget(log);
    std::vector<bool> completions;
    size_t framesAtCompletion = 0;
    source->completionBlock = [&](bool finished) {
        completions.push_back(finished);
        // The count is taken inside the completion, because a count read after the loop could not
        // tell whether frames still arrived behind it.
        framesAtCompletion = log->colours.size();
    };

    ASSERT_TRUE(source->startProcessing()) << source->error();
    // The loop has not been pumped since the first start, so no completion has been handled yet
    // and the second start must be turned down.
    EXPECT_FALSE(source->startProcessing()) << "already running";
    ASSERT_TRUE(loop().runUntil([&] { return !completions.empty(); }));
    // Runs whatever is still queued, so that a second completion would show up in the vector
    // compared below.
    loop().drain();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(source->isProcessing());
    EXPECT_DOUBLE_EQ(source->progress(), 1.0);
    ASSERT_EQ(log->colours.size(), 12u) << "one frame through the chain for each frame of the movie";
    EXPECT_EQ(framesAtCompletion, 12u) << "the completion comes after the last frame";
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Red 8i, green 255 - 8i, blue 0 comes out as red 0, green 8i, blue 255 - 8i.
        EXPECT_TRUE(nearLevels(log->colours[i], 0, 8 * i, 255 - 8 * i)) << log->colours[i].r * 255 << ","
                                                                         << log->colours[i].g * 255 << ","
                                                                         << log->colours[i].b * 255;
        // At 30 frames a second, frame 6 belongs at 0.2. The tolerance covers rounding only; being
        // off by a single frame would show as 0.033.
        EXPECT_NEAR(log->times[i], i / 30.0, 1e-6);
    }
}

TEST_F(MovieSourceTest, UnreadableFilesFailAtStartWithoutACompletion) {
    std::ofstream(tempDir_ / "notes.mov") << "not a movie at all";
    // Two ways to fail: the first file exists but holds plain text, the second was never written.
    for (const auto& path : {(tempDir_ / "notes.mov").string(), (tempDir_ / "missing.mov").string()}) {
        SCOPED_TRACE(path);
        auto source = MovieSource::createWithPath(path);
        int completions = 0;
        source->completionBlock = [&](bool) { ++completions; };
        EXPECT_FALSE(source->startProcessing());
        EXPECT_FALSE(source->error().empty());
        EXPECT_FALSE(source->isProcessing());
        // A completion could still be on its way from the background or in the loop's queue, so
        // both are emptied before the count of zero means anything.
        foundation::waitForBackgroundIdle();
        loop().drain();
        EXPECT_EQ(completions, 0);
    }
}

// Holds the worker inside the chain at its third frame until the source is
// asked to end, so the end always comes while that frame is in the chain,
// however fast the machine decodes.
class GatedFrameLog : public FrameLog {
public:
    explicit GatedFrameLog(const MovieSource& source) : source_(source) {}
    void receiveFrame(const Frame& frame, int index) override {
        FrameLog::receiveFrame(frame, index);
        // The base class has already logged the frame, so a size of 3 means the third one. The log
        // is never cleared, and a restarted run counts on from 4, so the gate does not close
        // again.
        if (colours.size() != 3 || released_) return;
        arrived_ = true;
        const uint64_t run = source_.runCount();
        while (source_.runCount() == run) std::this_thread::yield();
        released_ = true;
    }
    // Written on the worker and polled by the test's thread, hence atomic; released_ is touched
    // only inside receiveFrame and can be a plain bool.
    std::atomic<bool> arrived_{false};
    bool released_ = false;

private:
    // Only a reference, so the source must outlive every receiveFrame call on this log.
    const MovieSource& source_;
};

TEST_F(MovieSourceTest, EndingProcessingStopsFramesAndTheCompletion) {
    auto source = MovieSource::createWithPath(writeMovie(tempDir_, "count.mov", 30));
    auto log = std::make_shared<GatedFrameLog>(*source);
    source->addTarget(log);
    int completions = 0;
    source->completionBlock = [&](bool) { ++completions; };
    ASSERT_TRUE(source->startProcessing());
    ASSERT_TRUE(loop().runUntil([&] { return log->arrived_.load(); }));
    source->endProcessing();  // the third frame comes out of the chain first
    foundation::waitForBackgroundIdle();
    loop().drain();
    EXPECT_EQ(log->colours.size(), 3u) << "no frame after the end";
    EXPECT_EQ(completions, 0);
    // Started again, it reads the movie from the start.
    ASSERT_TRUE(source->startProcessing());
    ASSERT_TRUE(loop().runUntil([&] { return completions == 1; }));
    // The log still holds the three frames of the first run, so index 3 is the first frame of the
    // second one: frame 0, which is pure green with no filter in between.
    ASSERT_EQ(log->colours.size(), 3u + 30);
    EXPECT_TRUE(nearLevels(log->colours[3], 0, 255, 0));
}

TEST_F(MovieSourceTest, TwoSourcesOnOnePlayerItemFeedTwoChainsAtPlaySpeed) {
    // Thirty frames keep the counting colour in range: the last, frame 29, has red 232 and green
    // 23.
    auto item = media::PlayerItem::createWithPath(writeMovie(tempDir_, "count.mov", 30));
    auto player = media::Player::create(item);
    ASSERT_TRUE(loop().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }));
    ASSERT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay) << item->error();

    auto looked = MovieSource::createWithPlayerItem(item);
    auto inverted = MovieSource::createWithPlayerItem(item);
    auto lookup = lookupBehind(*looked);
    auto invert = std::make_shared<InvertFilter>();
    inverted->addTarget(invert);
    auto lookedLog = std::make_shared<FrameLog>(), invertedLog = std::make_shared<FrameLog>();
    lookup->addTarget(lookedLog);
    invert->addTarget(invertedLog);
    int lookedEnds = 0, invertedEnds = 0;
    // Adding the bool counts only ends reported as finished; an end reported with false would
    // leave the counter at 0.
    looked->completionBlock = [&](bool finished) { lookedEnds += finished; };
    inverted->completionBlock = [&](bool finished) { invertedEnds += finished; };
    ASSERT_TRUE(looked->startProcessing());
    ASSERT_TRUE(inverted->startProcessing());

    // Started on the paused item, both chains show the frame it shows.
    ASSERT_EQ(lookedLog->colours.size(), 1u);
    ASSERT_EQ(invertedLog->colours.size(), 1u);
    player->play();
    // Frame 15 is due at exactly 0.5, and the small extra puts the clock just past it. Frames 0 to
    // 15 make the sixteen expected.
    advance(0.5 + 1e-6);
    EXPECT_EQ(lookedLog->colours.size(), 16u) << "frames at play speed: 1 to 15 after half a second";
    EXPECT_NEAR(looked->progress(), 0.5, 1e-6);
    // Brings the clock to 1.1 seconds, beyond the end of a movie of 30 frames at 30 a second.
    advance(0.6);
    ASSERT_EQ(lookedLog->colours.size(), 30u) << "frames 1 to 29 follow frame 0";
    ASSERT_EQ(invertedLog->colours.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(nearLevels(lookedLog->colours[i], 0, 8 * i, 255 - 8 * i));
        // Inverting turns each level v into 255 - v: frame 4 goes in as 32, 223, 0 and comes out
        // as 223, 32, 255.
        EXPECT_TRUE(nearLevels(invertedLog->colours[i], 255 - 8 * i, 8 * i, 255));
        EXPECT_NEAR(lookedLog->times[i], i / 30.0, 1e-6);
    }
    EXPECT_EQ(lookedEnds, 1);
    EXPECT_EQ(invertedEnds, 1);

    // Ended, a source takes no more frames; the other goes on.
    inverted->endProcessing();
    // The player has run to its end, so it goes back to the start to have frames to play. Both
    // logs stand at 30 here, which lets the counts below tell the ended source from the running
    // one.
    player->seekToTime(media::Time::zero());
    player->play();
    advance(0.2);
    EXPECT_EQ(invertedLog->colours.size(), 30u);
    EXPECT_GT(lookedLog->colours.size(), 30u);
}

TEST_F(MovieSourceTest, AWriterRecordsTheChainTurnedByItsInputRotation) {
    // Frame i: the counting colour on the left half, white on the right.
    auto movie = writeMovie(tempDir_, "count.mov", 10, 64, 48, [](int i) {
        auto img = graphics::Image::filled(64, 48, graphics::Color::whiteColor());
        uint32_t left = countingColor(i).premultipliedPixel();
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x) img->row(y)[x] = left;
        // Pixels were written straight into the rows, so the image has to be told before others
        // draw from it.
        img->markDirty();
        return img;
    });
    auto source = MovieSource::createWithPath(movie);
    auto lookup = lookupBehind(*source);
    auto out = (tempDir_ / "filtered.mov").string();
    // A quarter turn swaps the sides, so the 64 x 48 movie is recorded as 48 x 64.
    auto writer = MovieWriterTarget::create(out, 48, 64);
    ASSERT_TRUE(writer);
    writer->setInputRotation(InputRotation::Right);
    lookup->addTarget(writer);
    bool written = false;
    source->completionBlock = [&](bool finished) {
        EXPECT_TRUE(finished);
        // The writer leaves the chain before it is closed. Finishing is not immediate: the file is
        // complete only when the inner callback sets written, which is what the loop waits for.
        lookup->removeTarget(writer);
        writer->finishRecording([&] { written = true; });
    };
    // The writer starts before the source, so the recording is already open when frame 0 comes;
    // all ten frames are counted below.
    ASSERT_TRUE(writer->startRecording()) << writer->error();
    ASSERT_TRUE(source->startProcessing());
    ASSERT_TRUE(loop().runUntil([&] { return written; }));
    ASSERT_EQ(writer->status(), media::AssetWriterStatus::Completed) << writer->error();
    EXPECT_EQ(writer->framesWritten(), 10);

    auto asset = media::Asset::open(out);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->naturalSize().width, 48);
    EXPECT_EQ(asset->naturalSize().height, 64);
    EXPECT_TRUE(asset->tracksWithMediaType(media::MediaType::Audio).empty());
    // The reader wants a stream index, which is found through the first segment of the file's
    // video track.
    auto reader = media::VideoFrameReader::open(out, asset->tracksWithMediaType(media::MediaType::Video).front()->segments().front().streamIndex);
    ASSERT_TRUE(reader);
    for (int i : {0, 4, 9}) {
        auto frame = reader->frameAt(media::Time(i, 30));
        // The two halves meet at row 32. Rows 12 and 52 each lie 20 rows away from it, clear of
        // any colour the encoder smears across the edge.
        ASSERT_TRUE(frame);
        // Turned a quarter clockwise: the left half is on top.
        EXPECT_TRUE(nearLevels(frame->colorAt(24, 12), 0, 8 * i, 255 - 8 * i, 8)) << i;
        EXPECT_TRUE(nearLevels(frame->colorAt(24, 52), 255, 255, 255, 8)) << i;
    }
}

TEST_F(MovieSourceTest, AWriterTakesTheSoundOfItsAudioSource) {
    auto movie = writeMovieWithSound(tempDir_, "tone.mov", 1.0);
    ASSERT_FALSE(movie.empty()) << "the ffmpeg command is needed";
    auto source = MovieSource::createWithPath(movie);
    auto out = (tempDir_ / "with-sound.mov").string();
    auto writer = MovieWriterTarget::create(out, 64, 48);
    // The chain brings the writer pictures, so the sound takes its own way in: the writer gets the
    // path of the movie and reads the sound from there.
    writer->setAudioSourcePath(movie);
    source->addTarget(writer);
    bool written = false;
    source->completionBlock = [&](bool) { writer->finishRecording([&] { written = true; }); };
    ASSERT_TRUE(writer->startRecording()) << writer->error();
    ASSERT_TRUE(source->startProcessing());
    ASSERT_TRUE(loop().runUntil([&] { return written; }));
    ASSERT_EQ(writer->status(), media::AssetWriterStatus::Completed) << writer->error();
    auto asset = media::Asset::open(out);
    ASSERT_TRUE(asset);
    auto audio = asset->tracksWithMediaType(media::MediaType::Audio);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_NEAR(audio.front()->timeRange().duration.seconds(), 1.0, 0.1);
    EXPECT_NEAR(asset->duration().seconds(), 1.0, 0.1);
}

TEST_F(MovieSourceTest, ACancelledOrEmptyRecordingLeavesNoFile) {
    auto out = tempDir_ / "never.mov";
    auto cancelled = MovieWriterTarget::create(out.string(), 64, 48);
    ASSERT_TRUE(cancelled->startRecording());
    Frame frame;
    frame.image = graphics::Image::filled(64, 48, countingColor(3));
    // The frame is handed over directly, with no source or chain, so that something has been
    // recorded before the cancel.
    cancelled->receiveFrame(frame, 0);
    cancelled->cancelRecording();
    EXPECT_EQ(cancelled->status(), media::AssetWriterStatus::Cancelled);

    auto empty = MovieWriterTarget::create(out.string(), 64, 48);
    ASSERT_TRUE(empty->startRecording());
    bool done = false;
    // The callback has to come even when the recording fails, or the wait below would never be
    // satisfied.
    empty->finishRecording([&] { done = true; });
    ASSERT_TRUE(loop().runUntil([&] { return done; }));
    EXPECT_EQ(empty->status(), media::AssetWriterStatus::Failed) << "nothing recorded is no success";
    EXPECT_FALSE(empty->error().empty());
    // Both recordings were given this path, and both have ended by now.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
