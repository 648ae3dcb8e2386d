#pragma once
// Where the user's music goes under a finished movie.
//
// With M the movie's length, A the music's and o the offset in whole
// seconds (the fraction dropped, never negative):
// - music longer than or as long as the movie: [o, o + M) of the music
//   from the movie's start, clipped at the music's end (an offset at or
//   past that end starts from the music's beginning instead);
// - music shorter than the movie: the music from its beginning, laid back
//   to back from the movie's start, the last copy cut at the movie's end;
//   the offset is not used.

#include <vector>

#include "platform/media/TimeRange.h"

namespace velta {

struct MusicLayout {
    struct Piece {
        media::TimeRange source;  // in the music
        media::Time at;           // in the movie
    };
    static media::Time wholeSecondOffset(double seconds);
    static std::vector<Piece> pieces(const media::Time& movie, const media::Time& music, double offsetSeconds);
};

}  // namespace velta
