/*
 * Turns the lengths of a movie and its music into the pieces of music to insert, in movie order.
 * Lengths that are not numeric or not above zero give no pieces, which also guarantees that the
 * repeating loop advances.
 */
#include "share/export/MusicLayout.h"

#include <cmath>

namespace velta {

using media::Time;
using media::TimeRange;

Time MusicLayout::wholeSecondOffset(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return Time::zero();
    return Time(static_cast<int64_t>(std::trunc(seconds)), 1);
}

std::vector<MusicLayout::Piece> MusicLayout::pieces(const Time& movie, const Time& music, double offsetSeconds) {
    std::vector<Piece> out;
    if (!movie.isNumeric() || !music.isNumeric() || movie <= Time::zero() || music <= Time::zero()) return out;
    if (movie > music) {
        // A 10 s movie over 4 s of music gets copies at 0, 4 and 8 s, the last one 2 s long.
        for (Time cursor = Time::zero(); cursor < movie;) {
            Time length = Time::min(music, movie - cursor);
            out.push_back({TimeRange(Time::zero(), length), cursor});
            cursor = cursor + length;
        }
        return out;
    }
    Time offset = wholeSecondOffset(offsetSeconds);
    if (offset >= music) offset = Time::zero();
    Time length = Time::min(movie, music - offset);
    out.push_back({TimeRange(offset, length), Time::zero()});
    return out;
}

}  // namespace velta
