/*
 * Works out what an animation shows at a movie time. progressAt turns the time into a place from 0
 * to 1 in the key frames, allowing for repeats, reversal, fills and easing. keyIndexAt finds the
 * key frame there; valueAt then blends numbers, while contentsAt picks a picture. An empty result
 * tells the layer to keep the value it had.
 */
#include "platform/media/LayerAnimation.h"

#include <cmath>

namespace media {

namespace {

// y of the cubic Bezier timing curve (0,0)-(x1,y1)-(x2,y2)-(1,1) at x.
double bezier(double x, double x1, double y1, double x2, double y2) {
    auto coord = [](double t, double p1, double p2) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // With x1 and x2 within 0..1, x never falls as the parameter grows, so halving the interval
    // closes in on the parameter that gives this x; the curve's y there is the result.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (coord(t, x1, x2) < x) lo = t; else hi = t;
    }
    return coord(t, y1, y2);
}

double applyTiming(TimingFunction f, double x) {
    switch (f) {
        case TimingFunction::EaseIn: return bezier(x, 0.42, 0, 1, 1);
        case TimingFunction::EaseOut: return bezier(x, 0, 0, 0.58, 1);
        case TimingFunction::EaseInEaseOut: return bezier(x, 0.42, 0, 0.58, 1);
        default: return x;
    }
}

}  // namespace

LayerAnimation LayerAnimation::basic(std::string keyPath, double from, double to, double beginTime, double duration) {
    LayerAnimation a;
    a.keyPath = std::move(keyPath);
    a.values = {from, to};
    a.beginTime = beginTime;
    a.duration = duration;
    return a;
}

LayerAnimation LayerAnimation::animatedContents(const graphics::Image& picture) {
    LayerAnimation a;
    a.keyPath = "contents";
    a.discrete = true;
    a.repeatCount = std::numeric_limits<double>::infinity();
    a.removedOnCompletion = false;
    double total = 0;
    for (double d : picture.delays()) total += d;
    double at = 0;
    for (size_t i = 0; i < picture.frames().size(); ++i) {
        a.contents.push_back(picture.frames()[i]);
        // Each picture starts at the sum of the delays before it: delays of 0.1, 0.3 and 0.1 s
        // give key times 0, 0.2 and 0.8.
        a.keyTimes.push_back(total > 0 ? at / total : static_cast<double>(i) / picture.frames().size());
        at += i < picture.delays().size() ? picture.delays()[i] : 0;
    }
    a.duration = total > 0 ? total : 0.1 * static_cast<double>(picture.frames().size());
    return a;
}

std::optional<double> LayerAnimation::progressAt(double t) const {
    if (!(duration > 0)) return std::nullopt;
    double begin = beginTime <= BeginTimeAtZero ? 0 : beginTime;
    double cycle = autoreverses ? 2 * duration : duration;
    double repeats = repeatCount > 0 ? repeatCount : 1;
    double active = std::isinf(repeats) ? std::numeric_limits<double>::infinity() : repeats * cycle;
    double local = t - begin;
    if (local < 0) {
        if (!fillsBackwards) return std::nullopt;
        local = 0;
    }
    if (local >= active) {
        if (!fillsForwards && removedOnCompletion) return std::nullopt;
        local = active;
        double within = std::fmod(active, cycle);
        // An end on a cycle boundary gives remainder 0, which must read as the last key frame, or
        // as the first when the way back has finished. A duration of 2 repeated 1.5 times ends at
        // remainder 1, so p = 0.5.
        double p = within == 0 ? (autoreverses ? 0.0 : 1.0) : within / duration;
        if (p > 1) p = 2 - p;
        return applyTiming(timing, p);
    }
    double within = std::fmod(local, cycle) / duration;
    // On the way back of a reversing cycle, 1.25 becomes 0.75.
    if (within > 1) within = 2 - within;
    return applyTiming(timing, within);
}

size_t LayerAnimation::keyIndexAt(double p, size_t count, double* fraction) const {
    *fraction = 0;
    if (count <= 1) return 0;
    auto keyTime = [&](size_t i) { return i < keyTimes.size() ? keyTimes[i] : static_cast<double>(i) / (count - 1); };
    // Finds the last key frame whose time has come: with times 0, 0.2 and 0.8, p = 0.5 gives index
    // 1 and fraction 0.5.
    size_t i = 0;
    while (i + 1 < count && keyTime(i + 1) <= p) ++i;
    if (i + 1 < count) {
        double span = keyTime(i + 1) - keyTime(i);
        *fraction = span > 0 ? (p - keyTime(i)) / span : 0;
    }
    return i;
}

std::optional<double> LayerAnimation::valueAt(double t) const {
    if (values.empty()) return std::nullopt;
    auto p = progressAt(t);
    if (!p) return std::nullopt;
    double f;
    size_t i = keyIndexAt(*p, values.size(), &f);
    if (discrete || i + 1 >= values.size()) return values[i];
    return values[i] + (values[i + 1] - values[i]) * f;
}

graphics::ImagePtr LayerAnimation::contentsAt(double t) const {
    if (contents.empty()) return nullptr;
    auto p = progressAt(t);
    if (!p) return nullptr;
    double f;
    return contents[keyIndexAt(*p, contents.size(), &f)];
}

}  // namespace media
