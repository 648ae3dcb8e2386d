/*
 * Cuts a path into dashes, or visits points along it at a fixed spacing. Both entry points check
 * their numbers, flatten the path with PathMeasure and estimate the amount of work before
 * producing anything. Each contour is then handled by distance along it, with no state carried to
 * the next one.
 */
#include "platform/graphics/PathDash.h"

#include <cmath>

#include "platform/foundation/Log.h"

namespace graphics {

using foundation::Point;

namespace {

// Positions closer than this (relative to the length) count as equal, so
// sums of the interval that land on the end of a path are kept.
double slack(double length) { return 1e-9 * std::max(1.0, length); }

// Also adds up the period. An empty pattern fails because its sum is 0, and a sum that overflows
// fails too; a positive period is what lets the loops in dashContour() end.
bool validPattern(const std::vector<double>& pattern, double& period) {
    period = 0;
    for (double v : pattern) {
        if (!std::isfinite(v) || v < 0) return false;
        period += v;
    }
    return period > 0 && std::isfinite(period);
}

// One dash from distance a to b along the contour.
void addDash(Path& out, const PathContour& c, double a, double b) {
    out.moveTo(c.pointAt(a));
    for (size_t i = 1; i + 1 < c.points.size(); ++i) {
        // Strict on both sides, because the moves and lines to a and b already cover a vertex
        // lying exactly there.
        if (c.distances[i] > a && c.distances[i] < b) out.lineTo(c.points[i]);
    }
    out.lineTo(c.pointAt(b));
}

void dashContour(Path& out, const PathContour& c, const std::vector<double>& pattern, double period, double phase) {
    const double length = c.length();
    if (c.points.size() < 2) return;
    // Where in the pattern the contour starts; a zero-length entry right at
    // that place still counts.
    double offset = std::fmod(phase, period);
    // fmod keeps the sign of the phase. With pattern {6, 4} and phase -3, the offset becomes 7,
    // which skips the 6 and starts 1 into the gap, with 3 left.
    if (offset < 0) offset += period;
    size_t index = 0;
    while (offset > pattern[index] || (offset == pattern[index] && pattern[index] > 0)) {
        offset -= pattern[index];
        index = (index + 1) % pattern.size();
    }
    const double atEnd = length - slack(length);
    double position = 0;
    double remaining = pattern[index] - offset;
    for (;;) {
        bool on = index % 2 == 0;
        if (position >= atEnd) {
            // Only zero-length dashes start where the contour ends.
            if (remaining > 0 || position > length + slack(length)) break;
            // Pattern {0, 5} on a length of 10 puts dots at 0, 5 and 10; the gap of 5 that follows
            // then ends the loop.
            if (on) addDash(out, c, length, length);
        } else if (on) {
            addDash(out, c, position, std::min(position + remaining, length));
        }
        position += remaining;
        index = (index + 1) % pattern.size();
        remaining = pattern[index];
    }
}

bool tooMany(double count, const char* what) {
    if (count <= kMaxDashes) return false;
    foundation::logf("Path %s skipped: %.0f pieces is too many", what, count);
    return true;
}

}  // namespace

Path dashedPath(const Path& path, const std::vector<double>& pattern, double phase, double tolerance) {
    double period = 0;
    if (!validPattern(pattern, period)) return path;
    std::vector<double> lengths = pattern;
    // With an even count, an even index means "on" in every pass: {5} becomes {5, 5} with period
    // 10.
    if (lengths.size() % 2 == 1) {
        lengths.insert(lengths.end(), pattern.begin(), pattern.end());
        period *= 2;
    }
    if (!std::isfinite(phase)) phase = 0;

    PathMeasure measure(path, tolerance);
    // The estimate counts gaps as well as dashes: {6, 4} on a length of 100 gives 20.
    if (tooMany(measure.length() / period * static_cast<double>(lengths.size()), "dashing")) return {};
    Path out;
    for (const auto& c : measure.contours()) dashContour(out, c, lengths, period, phase);
    return out;
}

void forEachPointAtInterval(const Path& path, double interval, const PointVisitor& visit, double tolerance) {
    if (!visit || !(interval > 0) || !std::isfinite(interval)) return;
    PathMeasure measure(path, tolerance);
    if (tooMany(measure.length() / interval, "walk")) return;
    for (const auto& c : measure.contours()) {
        double length = c.length();
        if (!(length > 0)) continue;
        // An open contour includes its end despite rounding, a closed one stops short of it: at
        // interval 2.5 on a length of 10, that gives 5 points or 4.
        double last = c.closed ? length - slack(length) : length + slack(length);
        for (double k = 0;; ++k) {
            // Multiplying instead of adding up keeps rounding errors from growing along a long
            // path.
            double s = k * interval;
            if (c.closed ? s >= last : s > last) break;
            visit(c.pointAt(s), c.tangentAt(s));
        }
    }
}

}  // namespace graphics
