/*
 * Plans the crop, trim, cut and speed exports without running them. A planner takes the source's
 * tracks and length, lays them into a new composition, and describes how the picture is placed in
 * the frame. Crop, trim and speed start from a copy of the whole source, while cut assembles its
 * own two parts. Instruction ranges are in composition time, so they must follow any change of
 * length made to the tracks.
 */
#include "share/export/SingleToolExport.h"

#include <cmath>

#include "share/export/VideoOrientation.h"

namespace velta::SingleToolExport {

using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;
using media::Time;
using media::TimeRange;

namespace {

struct Source {
    std::shared_ptr<media::AssetTrack> video, audio;
    Time duration;
};

// Takes the first video track and the first sound track; `audio` stays null for a silent movie,
// and later steps test for that. `error` must point at a string, since a refusal writes its reason
// there.
std::optional<Source> sourceTracks(const media::Asset& asset, std::string* error) {
    Source s;
    auto video = asset.tracksWithMediaType(media::MediaType::Video);
    if (video.empty()) {
        *error = "The movie has no video track";
        return std::nullopt;
    }
    s.video = video.front();
    auto audio = asset.tracksWithMediaType(media::MediaType::Audio);
    if (!audio.empty()) s.audio = audio.front();
    s.duration = asset.duration();
    // Later steps divide this length and build ranges from it, so it has to be numeric and above
    // zero.
    if (!s.duration.isNumeric() || s.duration <= Time::zero()) {
        *error = "The movie has no length";
        return std::nullopt;
    }
    return s;
}

// A composition with one video track (and one sound track when the source
// has sound) holding [0, D] of the source at 0.
struct Tracks {
    media::CompositionPtr composition;
    std::shared_ptr<media::CompositionTrack> video, audio;
};

std::optional<Tracks> wholeSource(const Source& s, std::string* error) {
    Tracks t{media::Composition::create(), nullptr, nullptr};
    t.video = t.composition->addMutableTrack(media::MediaType::Video);
    if (!t.video->insertTimeRange(TimeRange(Time::zero(), s.duration), *s.video, Time::zero(), error))
        return std::nullopt;
    if (s.audio) {
        t.audio = t.composition->addMutableTrack(media::MediaType::Audio);
        // The range starts at 0 and not at the sound track's own start, so sound that begins late
        // keeps its delay against the picture.
        auto range = s.audio->timeRange();
        if (!t.audio->insertTimeRange(TimeRange(Time::zero(), range.end()), *s.audio, Time::zero(), error))
            return std::nullopt;
    }
    return t;
}

// One instruction over `range` placing the composition's video track by
// `transform` from time 0.
media::VideoCompositionPtr singleInstruction(const Tracks& t, const TimeRange& range, const AffineTransform& transform,
                                             Size renderSize) {
    auto layer = media::VideoCompositionLayerInstruction::create(t.video->trackID);
    layer->setTransform(transform, Time::zero());
    auto instruction = media::VideoCompositionInstruction::create(range);
    instruction->layerInstructions.push_back(layer);
    auto composition = media::VideoComposition::create();
    // One frame every 1/30 s, whatever the rate of the source.
    composition->frameDuration = Time(1, 30);
    composition->renderSize = renderSize;
    composition->instructions.push_back(instruction);
    return composition;
}

// Accepts a range that touches both ends of the movie; one where `end` equals `start` is refused
// as empty.
bool validRange(Time start, Time end, Time duration, std::string* error) {
    if (!start.isNumeric() || !end.isNumeric() || start < Time::zero() || end > duration || end <= start) {
        *error = "The time range lies outside the movie";
        return false;
    }
    return true;
}

}  // namespace

std::optional<ToolExportPlan> crop(const media::Asset& asset, Rect cropRect, std::string* error) {
    auto s = sourceTracks(asset, error);
    if (!s) return std::nullopt;
    Size shown = VideoOrientation::uprightSize(*s->video);
    // The comparisons are strict, so a rectangle that only touches an edge does not overlap: on a
    // picture 1920 wide, one starting at x = 1920 is refused. A rectangle partly outside is
    // accepted and keeps its full size as the render size.
    bool overlaps = cropRect.minX() < shown.width && cropRect.maxX() > 0 && cropRect.minY() < shown.height &&
                    cropRect.maxY() > 0;
    // Written as a negated "greater than" so that a NaN size is refused too.
    if (!(cropRect.size.width > 0 && cropRect.size.height > 0) || !overlaps) {
        *error = "The crop rectangle holds nothing of the picture";
        return std::nullopt;
    }
    auto t = wholeSource(*s, error);
    if (!t) return std::nullopt;
    // The shift comes after the turn because the rectangle is in displayed pixels. With an origin
    // of (100, 50), the displayed pixel at (100, 50) lands on the frame's (0, 0).
    AffineTransform place = VideoOrientation::uprightTransform(*s->video).concat(
        AffineTransform::translation(-cropRect.minX(), -cropRect.minY()));
    ToolExportPlan plan;
    plan.composition = t->composition;
    plan.videoComposition = singleInstruction(*t, TimeRange(Time::zero(), s->duration), place, cropRect.size);
    plan.overlay = true;
    return plan;
}

std::optional<ToolExportPlan> trim(const media::Asset& asset, Time start, Time end, std::string* error) {
    auto s = sourceTracks(asset, error);
    if (!s || !validRange(start, end, s->duration, error)) return std::nullopt;
    auto t = wholeSource(*s, error);
    if (!t) return std::nullopt;
    ToolExportPlan plan;
    plan.composition = t->composition;
    plan.videoComposition = singleInstruction(*t, TimeRange(Time::zero(), s->duration), VideoOrientation::uprightTransform(*s->video),
                                              VideoOrientation::uprightSize(*s->video));
    // Start and end stay in source time, since the composition still holds the whole movie and
    // only this range narrows the export.
    plan.timeRange = TimeRange::fromTimeToTime(start, end);
    plan.overlay = true;
    return plan;
}

// Cutting 3 to 5 s out of a 10 s movie keeps [0, 3] and [5, 10], puts the second part at 3 s and
// gives 8 s.
std::optional<ToolExportPlan> cut(const media::Asset& asset, Time start, Time end, std::string* error) {
    auto s = sourceTracks(asset, error);
    if (!s) return std::nullopt;
    Time videoEnd = s->video->timeRange().end();
    if (!validRange(start, end, s->duration, error)) return std::nullopt;
    // Judged by the picture's end: sound that runs on past it does not make a movie by itself.
    if (start == Time::zero() && end >= videoEnd) {
        *error = "The cut removes the whole movie";
        return std::nullopt;
    }
    TimeRange first(Time::zero(), start);
    // The movie can be longer than its video track, so `end` may lie past videoEnd; the maximum
    // then makes this part empty instead of negative.
    TimeRange second = TimeRange::fromTimeToTime(end, Time::max(end, videoEnd));
    auto composition = media::Composition::create();
    auto video = composition->addMutableTrack(media::MediaType::Video);
    std::shared_ptr<media::CompositionTrack> audio;
    if (s->audio) audio = composition->addMutableTrack(media::MediaType::Audio);
    // Sound is cut at the same times as the picture, which keeps the two in step across the join.
    // A silent source has a null sound track and is skipped.
    for (const auto& [track, source] : {std::pair{video, s->video}, std::pair{audio, s->audio}}) {
        if (!track) continue;
        if (!first.isEmpty() && !track->insertTimeRange(first, *source, Time::zero(), error)) return std::nullopt;
        if (!second.isEmpty() && !track->insertTimeRange(second, *source, start, error)) return std::nullopt;
    }
    Tracks t{composition, video, audio};
    AffineTransform upright = VideoOrientation::uprightTransform(*s->video);
    Size shown = VideoOrientation::uprightSize(*s->video);
    ToolExportPlan plan;
    plan.composition = composition;
    plan.videoComposition = singleInstruction(t, first, upright, shown);
    // The second instruction starts where the first ends, at the join: 0 to 3 s and 3 to 8 s in
    // the example above.
    auto tail = singleInstruction(t, TimeRange(start, second.duration), upright, shown);
    plan.videoComposition->instructions.push_back(tail->instructions.front());
    plan.timeRange = TimeRange(Time::zero(), start + second.duration);
    plan.overlay = true;
    return plan;
}

std::optional<ToolExportPlan> speed(const media::Asset& asset, double rate, std::string* error) {
    // NaN fails the first test and infinity the second, which would otherwise scale the movie to
    // no length.
    if (!(rate > 0) || !std::isfinite(rate)) {
        *error = "The speed must be above 0";
        return std::nullopt;
    }
    auto s = sourceTracks(asset, error);
    if (!s) return std::nullopt;
    auto t = wholeSource(*s, error);
    if (!t) return std::nullopt;
    TimeRange whole(Time::zero(), s->duration);
    // A 10 s movie at speed 4 becomes 2.5 s, held as 1500/600; at 0.5 it becomes 20 s.
    Time scaled = Time::makeWithSeconds(s->duration.seconds() / rate, 600);
    // Both tracks map the same source range to the same new length, so sound and picture stay
    // together.
    t->video->scaleTimeRange(whole, scaled);
    if (t->audio) t->audio->scaleTimeRange(whole, scaled);
    ToolExportPlan plan;
    plan.composition = t->composition;
    plan.videoComposition = singleInstruction(*t, TimeRange(Time::zero(), scaled), VideoOrientation::uprightTransform(*s->video),
                                              VideoOrientation::uprightSize(*s->video));
    plan.timeRange = TimeRange(Time::zero(), scaled);
    plan.overlay = true;
    return plan;
}

}  // namespace velta::SingleToolExport
