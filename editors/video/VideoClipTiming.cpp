/*
 * Converts between a clip's record, times in its file and seconds of playback. A clip keeps either
 * the range between its two times or, with isCut set, everything outside it, and the length and
 * time conversions branch on that. Cell counts and widths divide the playable length by the speed,
 * while the time conversions leave speed out.
 */
#include "editors/video/VideoClipTiming.h"

#include <cmath>

#include "platform/media/Asset.h"

namespace velta {

// Zero, negative, infinite and not-a-number speeds all count as 1, so callers can divide by the
// result.
double VideoClipTiming::speedOf(const VideoObject& clip) {
    return clip.speed > 0 && std::isfinite(clip.speed) ? clip.speed : 1.0;
}

double VideoClipTiming::fileDuration(const VideoObject& clip) { return clip.isCut ? clip.fileLength : 0; }

void VideoClipTiming::readFileLength(VideoObject& clip) {
    auto asset = clip.originalURL ? media::Asset::open(clip.originalURL->string()) : nullptr;
    double length = asset ? asset->duration().seconds() : 0;
    clip.fileLength = std::isfinite(length) ? length : 0;
}

// With a range of 3 s to 5 s in a 10 s file, a trimmed clip plays 2 s and a cut one 8 s. A cut
// clip therefore needs the real file duration; 0 would make its length 0.
double VideoClipTiming::playableSeconds(const VideoObject& clip, double fileDuration) {
    double kept = clip.videoEndTime.seconds() - clip.videoStartTime.seconds();
    if (!std::isfinite(kept)) kept = 0;
    double length = clip.isCut ? fileDuration - kept : kept;
    return std::isfinite(length) && length > 0 ? length : 0;
}

size_t VideoClipTiming::cellCount(const VideoObject& clip, double fileDuration) {
    float cells = std::ceil(float(playableSeconds(clip, fileDuration)) / float(speedOf(clip)));
    return cells > 0 ? size_t(cells) : 0;
}

// 7 s at 2x plays 3.5 s: cells 0 to 2 are full width and cell 3 is half. A whole number of seconds
// leaves no fraction, so its last cell is full too.
double VideoClipTiming::cellWidth(const VideoObject& clip, double fileDuration, size_t cell) {
    size_t count = cellCount(clip, fileDuration);
    if (cell + 1 < count) return kCellWidth;
    double played = playableSeconds(clip, fileDuration) / speedOf(clip);
    double fraction = played - std::floor(played);
    return fraction > 0 ? fraction * kCellWidth : kCellWidth;
}

double VideoClipTiming::playedSeconds(const VideoObject& clip, double t) {
    double start = clip.videoStartTime.seconds(), end = clip.videoEndTime.seconds();
    if (!clip.isCut) return t - start;
    // With 3 s to 5 s cut out, file time 6 is 4 s into playback.
    return t < end ? t : t - end + start;
}

// The inverse of playedSeconds, after truncating to 1/600 s. With 3 s to 5 s cut out, 4 played
// seconds map to file time 6, while exactly 3 stays at 3, the end of the first part.
media::Time VideoClipTiming::fileTimeForPlayed(const VideoObject& clip, double played) {
    double start = clip.videoStartTime.seconds(), end = clip.videoEndTime.seconds();
    media::Time t{int64_t(played * 600), 600};
    double seconds = t.seconds();
    if (!clip.isCut) return media::Time::makeWithSeconds(seconds + start, 600);
    if (seconds > start) return media::Time::makeWithSeconds(seconds + (end - start), 600);
    return t;
}

}  // namespace velta
