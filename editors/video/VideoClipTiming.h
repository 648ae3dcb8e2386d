#pragma once
// The arithmetic of a clip's played time, shared by the video editor's
// preview, its seek strip and its labels.
//
// A clip keeps the range start..end of its file, or with isCut the whole
// file without that range. Its playable length P is end - start, or
// duration - (end - start) when cut; at speed s it plays P / s seconds. The
// seek strip shows it as ceil(P / s) cells of 50 points (computed in
// single precision); the last cell is the fraction's width (a whole
// cell when the fraction is 0).
//
// A speed that is not a positive finite number plays as 1.

#include <cstddef>

#include "model/VideoObject.h"
#include "platform/media/Time.h"

namespace velta {

class VideoClipTiming {
public:
    static constexpr double kCellWidth = 50;

    // The clip's speed, 1 when it is not a positive finite number.
    static double speedOf(const VideoObject& clip);
    // The clip file's length in seconds when the clip is cut (the only
    // case that needs it), else 0: the length kept with the clip, never
    // read from the file here.
    static double fileDuration(const VideoObject& clip);
    // Reads the file's length into the clip (a clip loaded from a draft
    // comes without it); 0 when the file cannot be read.
    static void readFileLength(VideoObject& clip);
    // P in seconds; `fileDuration` is the file's length (only cut clips use it).
    static double playableSeconds(const VideoObject& clip, double fileDuration);
    static size_t cellCount(const VideoObject& clip, double fileDuration);
    static double cellWidth(const VideoObject& clip, double fileDuration, size_t cell);
    // The played position in seconds of the file time `t` (the position
    // label and the strip follow it; a cut clip runs on across the jump).
    static double playedSeconds(const VideoObject& clip, double t);
    // The file time a strip position `played` (seconds of played content of
    // this clip, before speed) stands for, at timescale 600, truncated.
    static media::Time fileTimeForPlayed(const VideoObject& clip, double played);
};

}  // namespace velta
