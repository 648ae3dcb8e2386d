#pragma once
// An animation of one layer property over movie time, evaluated at each
// frame of an export. beginTime is in movie seconds (0 and
// BeginTimeAtZero both mean the movie's first frame).
//
// Key paths: "opacity", "transform.scale", "transform.rotation" (radians)
// and "contents" (pictures, shown one after the other).

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace media {

constexpr double BeginTimeAtZero = 1e-100;

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut };

struct LayerAnimation {
    std::string keyPath;
    double beginTime = 0;
    double duration = 0.25;
    // Key frames: keyTimes in 0..1 (spread evenly when empty) and values
    // (numbers, or pictures for "contents").
    std::vector<double> keyTimes;
    std::vector<double> values;
    std::vector<graphics::ImagePtr> contents;
    bool discrete = false;  // jump between key frames instead of blending
    TimingFunction timing = TimingFunction::Linear;
    double repeatCount = 0;  // infinity repeats for ever
    bool autoreverses = false;
    bool removedOnCompletion = true;
    bool fillsForwards = false;   // keep the last value after the end
    bool fillsBackwards = false;  // show the first value before the start

    static LayerAnimation basic(std::string keyPath, double from, double to, double beginTime, double duration);
    // The frames of an animated picture as key-framed contents, looping.
    static LayerAnimation animatedContents(const graphics::Image& animatedPicture);

    // The number at movie time t (nullopt when the animation has no effect then).
    std::optional<double> valueAt(double t) const;
    // The picture at movie time t.
    graphics::ImagePtr contentsAt(double t) const;

private:
    // Where in the key frames (0..1) the animation is at t, or nullopt.
    std::optional<double> progressAt(double t) const;
    size_t keyIndexAt(double p, size_t count, double* fraction) const;
};

}  // namespace media
