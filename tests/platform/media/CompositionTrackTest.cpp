/*
 * Edits composition tracks and compares the resulting segments with a list worked out by hand.
 * Each segment maps a range of the track's own time, the target, to a range of the source, or is
 * an empty gap. Inserting, removing and scaling split, shift or stretch segments, which stay in
 * order from time zero without holes between them. In the traces, secs(a, b) is a range that
 * starts at a and lasts b seconds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/media/Composition.h"
#include "tests/platform/media/SecondRanges.h"

using namespace media;

namespace {

// A source track: 10 s of "clip.mov" stream 0.
AssetTrack sourceTrack() {
    AssetTrack t;
    t.mediaType = MediaType::Video;
    TrackSegment seg;
    seg.path = "clip.mov";
    seg.streamIndex = 0;
    seg.source = seg.target = TimeRange(Time::zero(), Time(10, 1));
    t.setSegments({seg});
    return t;
}

using mediatest::secs;

// For a gap the source fields are placeholders and are not compared.
struct Piece { double targetStart, targetDur, sourceStart, sourceDur; bool gap; };

void expectPieces(const CompositionTrack& track, const std::vector<Piece>& want) {
    const auto& segs = track.segments();
    // Stops before the loop when the counts differ, since it indexes both lists by the size of
    // want.
    ASSERT_EQ(segs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(segs[i].target.start.seconds(), want[i].targetStart, 1e-6) << i;
        EXPECT_NEAR(segs[i].target.duration.seconds(), want[i].targetDur, 1e-6) << i;
        EXPECT_EQ(segs[i].isEmpty(), want[i].gap) << i;
        if (!want[i].gap) {
            EXPECT_NEAR(segs[i].source.start.seconds(), want[i].sourceStart, 1e-6) << i;
            EXPECT_NEAR(segs[i].source.duration.seconds(), want[i].sourceDur, 1e-6) << i;
        }
    }
}

}  // namespace

TEST(CompositionTrackTest, EditsLayOutSegments) {
    auto source = sourceTrack();
    struct Case {
        const char* name;
        std::function<void(CompositionTrack&)> edit;
        std::vector<Piece> want;
    };
    const std::vector<Case> cases = {
        {"insert then insert before pushes later",
         [&](CompositionTrack& t) {
             t.insertTimeRange(secs(2, 3), source, Time::zero());
             // Source 0..1 takes target 0..1, and the piece already there moves from 0..3 to 1..4.
             t.insertTimeRange(secs(0, 1), source, Time::zero());
         },
         {{0, 1, 0, 1, false}, {1, 3, 2, 3, false}}},
        {"insert in the middle splits",
         [&](CompositionTrack& t) {
             t.insertTimeRange(secs(0, 4), source, Time::zero());
             // The cut falls at 2: source 0..2 stays, 8..9 lands at 2..3, and source 2..4 moves to
             // 3..5.
             t.insertTimeRange(secs(8, 1), source, Time(2, 1));
         },
         {{0, 2, 0, 2, false}, {2, 1, 8, 1, false}, {3, 2, 2, 2, false}}},
        {"insert past the end leaves a gap",
         [&](CompositionTrack& t) { t.insertTimeRange(secs(0, 1), source, Time(3, 1)); },
         {{0, 3, 0, 0, true}, {3, 1, 0, 1, false}}},
        {"remove closes the hole",
         [&](CompositionTrack& t) {
             t.insertTimeRange(secs(0, 6), source, Time::zero());
             // Cutting 1..3 leaves source 0..1 and 3..6, the second now starting at target 1.
             t.removeTimeRange(secs(1, 2));
         },
         {{0, 1, 0, 1, false}, {1, 3, 3, 3, false}}},
        {"scale slows a middle range and shifts the rest",
         [&](CompositionTrack& t) {
             t.insertTimeRange(secs(0, 6), source, Time::zero());
             // Target 2..4 becomes 2..6, showing source 2..4 at half speed, and the last piece
             // moves from 4 to 6.
             t.scaleTimeRange(secs(2, 2), Time(4, 1));
         },
         {{0, 2, 0, 2, false}, {2, 4, 2, 2, false}, {6, 2, 4, 2, false}}},
        {"scale speeds up across two pieces",
         [&](CompositionTrack& t) {
             t.insertTimeRange(secs(0, 2), source, Time::zero());
             t.insertTimeRange(secs(5, 2), source, Time(2, 1));
             // Four seconds shrink to two, so each 2 s piece lasts 1 s. They stay separate because
             // one ends at source 2 and the other starts at source 5.
             t.scaleTimeRange(secs(0, 4), Time(2, 1));
         },
         {{0, 1, 0, 2, false}, {1, 1, 5, 2, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto composition = Composition::create();
        auto track = composition->addMutableTrack(MediaType::Video);
        c.edit(*track);
        expectPieces(*track, c.want);
    }
}

TEST(CompositionTrackTest, SpeedChangeMapsTimesIntoTheSource) {
    auto source = sourceTrack();
    auto composition = Composition::create();
    auto track = composition->addMutableTrack(MediaType::Video);
    ASSERT_TRUE(track->insertTimeRange(secs(4, 3), source, Time::zero()));
    track->scaleTimeRange(secs(0, 3), Time(1, 1));  // three times as fast
    // Scaling the whole segment must not split it. The times below are fractions and are compared
    // exactly, with no tolerance.
    ASSERT_EQ(track->segments().size(), 1u);
    EXPECT_EQ(track->segments()[0].sourceTimeAt(Time(1, 2)), Time(11, 2));  // 4 + 0.5 * 3
    EXPECT_EQ(composition->duration(), Time(1, 1));
}

TEST(CompositionTrackTest, RejectsRangesOutsideTheSourceOrOfAnotherKind) {
    auto source = sourceTrack();
    auto composition = Composition::create();
    auto audio = composition->addMutableTrack(MediaType::Audio);
    std::string error;
    // A video source does not fit an audio track.
    EXPECT_FALSE(audio->insertTimeRange(secs(0, 1), source, Time::zero(), &error));
    auto video = composition->addMutableTrack(MediaType::Video);
    // Source 9..11 runs past the 10 s that exist; the refused insert must leave the track empty.
    EXPECT_FALSE(video->insertTimeRange(secs(9, 2), source, Time::zero(), &error));
    EXPECT_TRUE(video->segments().empty());
    EXPECT_NE(video->trackID, audio->trackID);
}
