/*
 * Turns opened files and clip records into compositions ready for export: tracks with pictures and
 * sound, plus a video composition that places each track in the render frame. The builders work
 * alike: find the tracks, insert the ranges, scale them by the speed, then cover the whole length
 * with one instruction. Merging goes through mergePieces, which merge() feeds with whole movies. A
 * builder returns a failure result as soon as a track is missing or an insert fails, so a
 * half-built composition never reaches the caller. No state is kept between calls.
 */
#include "share/export/ClipCompositions.h"

#include <cmath>

#include "platform/foundation/GeometryStrings.h"
#include "share/export/MusicLayout.h"
#include "share/export/VideoLayers.h"
#include "share/export/VideoOrientation.h"
#include "share/export/VideoTransition.h"

namespace velta {

using foundation::AffineTransform;
using foundation::Size;
using media::MediaType;
using media::Time;
using media::TimeRange;

namespace {

// Further tracks of the same type are ignored; null means the file has none, and callers have to
// test for that.
std::shared_ptr<media::AssetTrack> firstTrack(const media::Asset& asset, MediaType type) {
    auto tracks = asset.tracksWithMediaType(type);
    return tracks.empty() ? nullptr : tracks.front();
}

// The composition stays null, which makes the result convert to false; callers test the result and
// then read its error.
BuiltComposition failure(std::string why) {
    BuiltComposition b;
    b.error = std::move(why);
    return b;
}

// One instruction has to span the whole movie, so callers pass a range from zero to the final
// length. The order of `layers` is the stacking order, topmost first.
media::VideoCompositionPtr oneInstruction(const TimeRange& range, Size render,
                                          std::vector<media::LayerInstructionPtr> layers) {
    auto video = media::VideoComposition::create();
    video->renderSize = render;
    video->frameDuration = Time(1, 30);
    auto instruction = media::VideoCompositionInstruction::create(range);
    instruction->layerInstructions = std::move(layers);
    video->instructions.push_back(instruction);
    return video;
}

// The clip's own sound, or silence, over [0, length) of the movie, played at `speed`.
bool addSound(media::Composition& composition, const std::shared_ptr<media::AssetTrack>& sound, const TimeRange& kept,
              double speed, const Time& length, std::string* error) {
    // The track is added even when there is no sound to put on it, so that the silent branch has
    // somewhere to place its empty range.
    auto track = composition.addMutableTrack(MediaType::Audio);
    // Only sound inside the kept range counts. When the sound ends before the kept part begins,
    // the intersection is empty and the clip is treated as silent.
    TimeRange range = sound ? kept.intersection(sound->timeRange()) : TimeRange();
    if (sound && !range.isEmpty()) {
        if (!track->insertTimeRange(range, *sound, Time::zero(), error)) return false;
        track->scaleTimeRange(TimeRange(Time::zero(), range.duration), ClipCompositions::scaled(range.duration, speed));
        // A sound shorter than the picture ends in silence.
        Time end = track->timeRange().end();
        // With [2 s, 8 s) kept of a clip whose sound stops at 5 s, 3 s are heard at speed 1 and 3
        // s of silence follow. The sound can come out longer than the picture only through
        // rounding in scaled(), and that excess is cut off.
        if (end < length) track->insertEmptyTimeRange(TimeRange(end, length - end));
        else if (end > length) track->removeTimeRange(TimeRange(length, end - length));
    } else {
        track->insertEmptyTimeRange(TimeRange(Time::zero(), length));
    }
    return true;
}

// `range` of `source` at 0 on a new track of `composition`, played at `speed`.
bool addPicture(media::Composition& composition, const media::AssetTrack& source, const TimeRange& range, double speed,
                std::shared_ptr<media::CompositionTrack>* made, std::string* error) {
    // The range goes in at its natural length first and is stretched or squeezed afterwards, so
    // the scaled range must be the one just inserted at zero. `made` is set only on success;
    // callers need its track ID for the layer instruction.
    auto track = composition.addMutableTrack(MediaType::Video);
    if (!track->insertTimeRange(range, source, Time::zero(), error)) return false;
    track->scaleTimeRange(TimeRange(Time::zero(), range.duration), ClipCompositions::scaled(range.duration, speed));
    *made = track;
    return true;
}

}  // namespace

// An infinite speed also counts as 1, since dividing by it would leave a clip of no length.
double ClipCompositions::effectiveSpeed(double speed) { return std::isfinite(speed) && speed > 0 ? speed : 1; }

// Speed 1 returns the length untouched, without a trip through seconds, so callers can compare it
// exactly with the original. Otherwise the finer of the two timescales is kept: 10 s at speed 2
// gives 5 s, counted in 1/600 s or in the length's own units if those are smaller.
Time ClipCompositions::scaled(const Time& length, double speed) {
    double sp = effectiveSpeed(speed);
    if (sp == 1) return length;
    int32_t scale = std::max(length.timescale, kTimescale);
    return Time::makeWithSeconds(length.seconds() / sp, scale);
}

std::optional<Size> ClipCompositions::parseSize(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto size = foundation::sizeFromString(*text);
    // Written as a negated test so that a NaN side is rejected as well.
    if (!(size.width > 0 && size.height > 0)) return std::nullopt;
    return size;
}

// Keeps what lies before and after the cut and closes the gap. Cutting 3 s to 5 s out of a 10 s
// clip puts [0, 3) at 0 and [5, 10) at 3, which makes 8 s.
BuiltComposition ClipCompositions::cutClip(const media::AssetPtr& source, const Time& start, const Time& end) {
    auto video = firstTrack(*source, MediaType::Video);
    if (!video) return failure("The clip has no video track.");
    Time d = video->timeRange().duration;
    // Both ends are clamped to the track, and `to` never falls before `from`. An end earlier than
    // the start therefore removes nothing: start 6 s and end 2 s give from = to = 6 s.
    Time from = Time::max(Time::zero(), Time::min(start, d));
    Time to = Time::max(from, Time::min(end, d));
    auto composition = media::Composition::create();
    auto track = composition->addMutableTrack(MediaType::Video);
    std::string error;
    auto sound = firstTrack(*source, MediaType::Audio);
    auto soundTrack = sound ? composition->addMutableTrack(MediaType::Audio) : nullptr;
    struct Part { TimeRange range; Time at; };
    const Part parts[] = {{TimeRange(Time::zero(), from), Time::zero()}, {TimeRange::fromTimeToTime(to, d), from}};
    for (const auto& part : parts) {
        // A cut that begins at zero or reaches the end leaves one part empty, and that part is
        // skipped.
        if (part.range.isEmpty()) continue;
        if (!track->insertTimeRange(part.range, *video, part.at, &error)) return failure(error);
        if (soundTrack) {
            // The sound may be shorter than the picture: a part is given sound only as far as it
            // lasts, and a part wholly past its end gets none.
            auto range = part.range.intersection(sound->timeRange());
            if (!range.isEmpty() && !soundTrack->insertTimeRange(range, *sound, part.at, &error)) return failure(error);
        }
    }
    Time length = from + (d - to);
    // Reached when the cut covers the whole clip; both parts were skipped then and the tracks are
    // empty.
    if (length <= Time::zero()) return failure("Nothing of the clip is left after the cut.");
    auto layer = media::VideoCompositionLayerInstruction::create(track->trackID);
    layer->setTransform(VideoOrientation::uprightTransform(*video), Time::zero());
    BuiltComposition b;
    b.videoComposition = oneInstruction(TimeRange(Time::zero(), length), VideoOrientation::uprightSize(*video), {layer});
    b.composition = composition;
    b.duration = length;
    return b;
}

// The steps apply in the order written: upright, scale, rotate about the middle of the bounds,
// move to the centre. Canvas points become render pixels through k. With a canvas 360 wide, a
// render width of 1080, bounds of 360 x 640 and centre (180, 320), k is 3, the pivot is (540, 960)
// and the final move is (0, 0).
AffineTransform ClipCompositions::clipOverBlurTransform(const media::AssetTrack& v, const VideoObject& clip,
                                                        const ClipGeometry& g) {
    const Size R = g.renderSize, O = g.uprightSize;
    // A canvas of unknown width is taken to have the render frame's own pixels.
    const double k = g.canvasSize.width > 0 ? R.width / g.canvasSize.width : 1;
    const double zoom = clip.zoomLevel > 0 ? clip.zoomLevel : 1;
    const double s = zoom * std::min(R.width / O.width, R.height / O.height);
    const double bw = k * clip.videoBounds.width(), bh = k * clip.videoBounds.height();
    // Only the angle is read from the canvas transform; its uniform scale and its translation have
    // no effect here, because zoom and centre are recorded separately. For a = 0, b = 1 the angle
    // is 90 degrees.
    const double angle = std::atan2(clip.transform.b, clip.transform.a);
    return VideoOrientation::uprightTransform(v)
        .concat(AffineTransform::scale(s, s))
        .concat(AffineTransform::translation(-bw / 2, -bh / 2))
        .concat(AffineTransform::rotation(angle))
        .concat(AffineTransform::translation(bw / 2, bh / 2))
        .concat(AffineTransform::translation(k * clip.videoCenter.x - bw / 2, k * clip.videoCenter.y - bh / 2));
}

// Taking the larger ratio covers R on both sides. An upright size of 1080 x 1920 in a 1920 x 1080
// frame gives m = 1.78 and a picture of 1920 x 3413, which is moved up by about 1167 so that equal
// strips are lost above and below.
AffineTransform ClipCompositions::fillTransform(const AffineTransform& upright, Size U, Size R) {
    const double m = std::max(R.width / U.width, R.height / U.height);
    return upright.concat(AffineTransform::scale(m, m))
        .concat(AffineTransform::translation(-(U.width * m - R.width) / 2, -(U.height * m - R.height) / 2));
}

// The record is limited to the track: 2 s to 12 s of a 10 s file plays [2 s, 10 s). A range wholly
// outside, such as 12 s to 15 s, leaves nothing and falls back to the whole track, so a non-empty
// track never gives an empty range.
TimeRange ClipCompositions::keptRange(const VideoObject& clip, const media::AssetTrack& video) {
    TimeRange whole = video.timeRange();
    if (clip.isCut || !clip.videoStartTime.isNumeric() || !clip.videoEndTime.isNumeric()) return whole;
    TimeRange kept = TimeRange::fromTimeToTime(clip.videoStartTime, clip.videoEndTime).intersection(whole);
    return kept.isEmpty() ? whole : kept;
}

// Front and back are two video tracks that start at zero and run at the same speed, so each
// picture lies over its own blurred copy. Sound comes from the source alone.
BuiltComposition ClipCompositions::overClipBlur(const media::AssetPtr& source, const media::AssetPtr& blurred,
                                                const VideoObject& clip, const ClipGeometry& g) {
    auto v = firstTrack(*source, MediaType::Video);
    auto bg = firstTrack(*blurred, MediaType::Video);
    if (!v || !bg) return failure("The clip has no video track.");
    const double sp = effectiveSpeed(clip.speed);
    const TimeRange kept = ClipCompositions::keptRange(clip, *v);
    const Time length = scaled(kept.duration, sp);
    auto composition = media::Composition::create();
    std::string error;
    std::shared_ptr<media::CompositionTrack> front, back;
    if (!addPicture(*composition, *v, kept, sp, &front, &error)) return failure(error);
    if (!addSound(*composition, firstTrack(*source, MediaType::Audio), kept, sp, length, &error)) return failure(error);
    // The blurred copy has the source's timeline.
    TimeRange behind = kept.intersection(bg->timeRange());
    // A copy that shares no time with the kept range is played from its own beginning to end,
    // since an empty insert would leave no backdrop.
    if (behind.isEmpty()) behind = bg->timeRange();
    if (!addPicture(*composition, *bg, behind, sp, &back, &error)) return failure(error);

    const AffineTransform fg = clipOverBlurTransform(*v, clip, g);
    const AffineTransform bt = fillTransform(VideoOrientation::uprightTransform(*bg), VideoOrientation::uprightSize(*bg),
                                             g.renderSize);
    auto frontLayer = media::VideoCompositionLayerInstruction::create(front->trackID);
    frontLayer->setTransform(fg, Time::zero());
    auto backLayer = media::VideoCompositionLayerInstruction::create(back->trackID);
    backLayer->setTransform(bt, Time::zero());
    BuiltComposition b;
    b.composition = composition;
    // The front layer has to come first, or the backdrop would cover the clip.
    b.videoComposition = oneInstruction(TimeRange(Time::zero(), length), g.renderSize, {frontLayer, backLayer});
    b.duration = length;
    return b;
}

// Same tracks and timing as overClipBlur, but with one picture and no canvas placement: the
// geometry's canvas size and the clip's centre and rotation are not used here.
BuiltComposition ClipCompositions::withoutBlur(const media::AssetPtr& source, const VideoObject& clip,
                                               const ClipGeometry& g) {
    auto v = firstTrack(*source, MediaType::Video);
    if (!v) return failure("The clip has no video track.");
    const double sp = effectiveSpeed(clip.speed);
    const TimeRange kept = ClipCompositions::keptRange(clip, *v);
    const Time length = scaled(kept.duration, sp);
    auto composition = media::Composition::create();
    std::string error;
    std::shared_ptr<media::CompositionTrack> track;
    if (!addPicture(*composition, *v, kept, sp, &track, &error)) return failure(error);
    if (!addSound(*composition, firstTrack(*source, MediaType::Audio), kept, sp, length, &error)) return failure(error);
    const Size R = g.renderSize, O = g.uprightSize;
    const double zoom = clip.zoomLevel > 0 ? clip.zoomLevel : 1;
    const double s = zoom * std::min(R.width / O.width, R.height / O.height);
    auto layer = media::VideoCompositionLayerInstruction::create(track->trackID);
    layer->setTransform(VideoOrientation::uprightTransform(*v).concat(AffineTransform::scale(s, s)), Time::zero());
    BuiltComposition b;
    b.composition = composition;
    b.videoComposition = oneInstruction(TimeRange(Time::zero(), length), R, {layer});
    b.duration = length;
    return b;
}

// Checks each clip and describes it as a piece; speed and picture step keep their defaults, so
// nothing is retimed. One clip that is null or lacks a video track fails the whole merge.
BuiltComposition ClipCompositions::merge(const std::vector<media::AssetPtr>& clips, const std::vector<int>& transitions,
                                         double transitionSeconds, Size renderSize) {
    if (clips.empty()) return failure("There is no clip to export.");
    std::vector<MergePiece> pieces;
    for (const auto& clip : clips) {
        auto v = clip ? firstTrack(*clip, MediaType::Video) : nullptr;
        if (!v) return failure("The clip has no video track.");
        MergePiece piece;
        piece.video = v;
        piece.range = TimeRange(Time::zero(), v->timeRange().duration);
        piece.rest = VideoOrientation::uprightTransform(*v);
        piece.sound = firstTrack(*clip, MediaType::Audio);
        // Sound beyond the end of the picture is dropped here, before the merge.
        if (piece.sound) piece.soundRange = TimeRange(Time::zero(), Time::min(piece.range.duration, piece.sound->timeRange().duration));
        pieces.push_back(std::move(piece));
    }
    return mergePieces(pieces, transitions, transitionSeconds, renderSize);
}

namespace {

// The piece's sound (or silence) over [at, at + length) of `track`.
bool addPieceSound(media::CompositionTrack& track, const ClipCompositions::MergePiece& piece, const Time& at,
                   const Time& length, std::string* error) {
    // `heard` is the time the sound fills in the movie, after the speed change. For a 4 s picture
    // at speed 2 the length is 2 s: a 5 s sound fills 2.5 s and loses the last 0.5 s, while a 3 s
    // sound fills 1.5 s and is followed by 0.5 s of silence.
    Time heard = Time::zero();
    if (piece.sound && !piece.soundRange.isEmpty()) {
        if (!track.insertTimeRange(piece.soundRange, *piece.sound, at, error)) return false;
        heard = piece.soundRange.duration;
        if (ClipCompositions::effectiveSpeed(piece.speed) != 1) {
            heard = ClipCompositions::scaled(heard, piece.speed);
            track.scaleTimeRange(TimeRange(at, piece.soundRange.duration), heard);
        }
        if (heard > length) {
            track.removeTimeRange(TimeRange(at + length, heard - length));
            heard = length;
        }
    }
    if (heard < length) track.insertEmptyTimeRange(TimeRange(at + heard, length - heard));
    return true;
}

}  // namespace

// Lays the pieces along one time line, moving `cursor` to the start of each. Each piece has its
// own picture and sound track, because neighbours may overlap and one track cannot play two ranges
// at once.
BuiltComposition ClipCompositions::mergePieces(const std::vector<MergePiece>& pieces,
                                               const std::vector<int>& transitions, double transitionSeconds,
                                               Size renderSize) {
    if (pieces.empty()) return failure("There is no clip to export.");
    auto composition = media::Composition::create();
    std::vector<media::LayerInstructionPtr> layers;
    std::vector<Time> lengths;
    for (const auto& piece : pieces) {
        if (!piece.video) return failure("The clip has no video track.");
        // All lengths are worked out before anything is placed, since the overlap at a gap depends
        // on the piece after it too.
        lengths.push_back(scaled(piece.range.duration, piece.speed));
    }
    // The overlap at gap i, in 1/600 s (truncated).
    auto overlapAt = [&](size_t gap) {
        // Asked twice for each gap, once by the outgoing and once by the incoming piece. Both get
        // the same value, so their two animations cover the same stretch of the movie.
        if (pieces.size() < 2 || VideoTransition::typeAtGap(transitions, gap) == VideoTransition::kNone) return Time::zero();
        double t = VideoTransition::clampedDuration(transitionSeconds, lengths[gap].seconds(), lengths[gap + 1].seconds());
        // Truncating keeps the overlap from growing past the clamped duration.
        return Time(static_cast<int64_t>(std::trunc(t * kTimescale)), kTimescale);
    };
    Time cursor = Time::zero();
    std::string error;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const MergePiece& piece = pieces[i];
        const Time d = lengths[i];
        auto videoTrack = composition->addMutableTrack(MediaType::Video);
        if (!videoTrack->insertTimeRange(piece.range, *piece.video, cursor, &error)) return failure(error);
        if (d != piece.range.duration) videoTrack->scaleTimeRange(TimeRange(cursor, piece.range.duration), d);
        auto soundTrack = composition->addMutableTrack(MediaType::Audio);
        if (!addPieceSound(*soundTrack, piece, cursor, d, &error)) return failure(error);

        auto layer = media::VideoCompositionLayerInstruction::create(videoTrack->trackID);
        layer->pictureStep = piece.step;
        layer->setTransform(piece.rest, cursor);
        layer->setOpacity(1, cursor);
        // Earlier pieces lie above later ones, so each is switched off at its end and cannot cover
        // what follows.
        layer->setOpacity(0, cursor + d);
        const Time start = cursor;
        // The first piece has nothing coming in and the last has nothing going out, so the movie
        // begins and ends without a transition.
        const Time outgoing = i + 1 < pieces.size() ? overlapAt(i) : Time::zero();
        const Time incoming = i > 0 ? overlapAt(i - 1) : Time::zero();
        // Runs after the resting transform and opacity are set, as the animation changes them for
        // its own time range only.
        if (outgoing > Time::zero())
            VideoLayers::addAnimation(VideoTransition::typeAtGap(transitions, i), piece.rest, *layer,
                                      TimeRange(start + d - outgoing, outgoing), true, start, renderSize);
        if (incoming > Time::zero())
            VideoLayers::addAnimation(VideoTransition::typeAtGap(transitions, i - 1), piece.rest, *layer,
                                      TimeRange(start, incoming), false, start, renderSize);
        // Pieces of 4 s and 3 s with a 1 s transition start at 0 and 3 s, and the cursor ends at 6
        // s. After the last piece nothing is subtracted, so the cursor is the movie's length.
        cursor = cursor + d - outgoing;
        layers.push_back(layer);
    }
    BuiltComposition b;
    b.composition = composition;
    b.videoComposition = oneInstruction(TimeRange(Time::zero(), cursor), renderSize, layers);
    b.duration = cursor;
    return b;
}

// Copies the movie's picture unchanged and puts its own sound and the music on separate tracks, so
// that the mix can set their volumes independently.
BuiltComposition ClipCompositions::withMusic(const media::AssetPtr& movie, const Music& music, MusicGeometry geometry,
                                             Size renderSize) {
    auto v = firstTrack(*movie, MediaType::Video);
    if (!v) return failure("The movie has no video track.");
    Time vd = v->timeRange().duration;
    Time movieLength = movie->duration();
    auto composition = media::Composition::create();
    std::string error;
    auto track = composition->addMutableTrack(MediaType::Video);
    if (!track->insertTimeRange(TimeRange(Time::zero(), vd), *v, Time::zero(), &error)) return failure(error);
    auto own = composition->addMutableTrack(MediaType::Audio);
    if (auto sound = firstTrack(*movie, MediaType::Audio)) {
        if (!own->insertTimeRange(sound->timeRange(), *sound, Time::zero(), &error)) return failure(error);
    } else {
        // The empty range keeps the movie's own track present for a silent movie too, at the
        // movie's full length.
        own->insertEmptyTimeRange(TimeRange(Time::zero(), movieLength));
    }
    auto musicTrack = composition->addMutableTrack(MediaType::Audio);
    auto song = music.music ? firstTrack(*music.music, MediaType::Audio) : nullptr;
    if (song) {
        // MusicLayout decides which stretches of the song go where; without a song the music track
        // simply stays empty.
        for (const auto& piece : MusicLayout::pieces(movieLength, song->timeRange().duration, music.offsetSeconds))
            if (!musicTrack->insertTimeRange(piece.source, *song, piece.at, &error)) return failure(error);
    }
    auto mix = media::AudioMix::create();
    auto ownVolume = media::AudioMixInputParameters::create(own->trackID);
    // Set once at zero, the volume holds for the whole movie.
    ownVolume->setVolume(music.movieVolume, Time::zero());
    auto musicVolume = media::AudioMixInputParameters::create(musicTrack->trackID);
    musicVolume->setVolume(music.musicVolume, Time::zero());
    mix->inputParameters = {ownVolume, musicVolume};

    // Only the Chain geometry uses the size passed in, and only if both sides are positive;
    // otherwise the movie's own upright size is the frame.
    Size render = geometry == MusicGeometry::Chain && renderSize.width > 0 && renderSize.height > 0
                      ? renderSize
                      : VideoOrientation::uprightSize(*v);
    auto layer = media::VideoCompositionLayerInstruction::create(track->trackID);
    layer->setTransform(VideoOrientation::uprightTransform(*v), Time::zero());
    BuiltComposition b;
    b.composition = composition;
    b.videoComposition = oneInstruction(TimeRange(Time::zero(), vd), render, {layer});
    b.audioMix = mix;
    b.duration = vd;
    return b;
}

}  // namespace velta
