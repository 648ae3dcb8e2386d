/*
 * Computes slide layout, photo sizes and slide timing without keeping any state, so each result
 * depends on its arguments alone. aspectMultiplier shapes slideArea, and orderColumns feeds
 * orderTileSize. The movie writer passes its slide time through roundedSlideSeconds first, then
 * uses slideStartFrames for every time in the movie.
 */
#include "editors/slideshow/SlideshowRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velta::SlideshowRules {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

double aspectMultiplier(uint64_t format) {
    if (format == kSquare) return 1.0;
    if (format == kPortrait) return 0.5625;
    return 16.0 / 9.0;
}

Rect slideArea(uint64_t format, const Rect& area) {
    double ratio = aspectMultiplier(format);
    double width = area.size.width, height = width / ratio;
    // Full width is tried first. Portrait in 400 x 600 would need a height of 711, so the height
    // becomes 600 and the width 337.5, floored to 337.
    if (height > area.size.height) {
        height = area.size.height;
        width = height * ratio;
    }
    width = std::floor(width);
    height = std::floor(height);
    return {area.origin.x + (area.size.width - width) / 2, area.origin.y + (area.size.height - height) / 2, width,
            height};
}

int orderColumns(uint64_t format, bool pad) {
    if (format == kSquare || format == kPortrait) return pad ? 6 : 4;
    return pad ? 4 : 3;
}

Size orderTileSize(uint64_t format, bool pad, double gridWidth, double spacing) {
    int columns = orderColumns(format, pad);
    float d = float((gridWidth - (columns - 1) * spacing) / columns);
    float width = std::floor(d);
    float height = width;
    // Starts from the unfloored d: a 321 wide grid with 4 columns and spacing 5 gives d = 76.5, so
    // width 76 but height 136, where 76 would give 135.
    if (format == kPortrait) height = std::floor(d * 16.0f / 9.0f);
    else if (format != kSquare) height = std::floor(d * 9.0f / 16.0f);
    return {width, height};
}

SlidePlacement placeSlide(Size area, double scale, int pw, int ph, bool isAspectFit) {
    SlidePlacement place;
    // Empty sizes return the default placement with zoom 1, which keeps the divisions below from
    // meeting zero.
    if (pw <= 0 || ph <= 0 || area.width <= 0 || area.height <= 0) return place;
    Size size;
    if (area.width * scale > pw || area.height * scale > ph) {
        size = {double(pw), double(ph)};
    } else if (pw > ph) {
        float width = float(area.width * scale);
        size = {std::floor(width), std::floor(width * (float(ph) / float(pw)))};
    } else {
        float height = float(area.height * scale);
        size = {std::floor(height * (float(pw) / float(ph))), std::floor(height)};
    }
    place.sizeForSlideShow = size;
    // A 4000 x 3000 photo in a 375 x 375 area at scale 2 is asked for at 750 x 562. Fitting takes
    // zoom 0.5; filling takes 0.667 and scrolls about 62.7 points sideways to the centre.
    double a = area.width / size.width, b = area.height / size.height;
    place.minimumZoomScale = isAspectFit ? std::min(a, b) : std::max(a, b);
    if (!isAspectFit)
        place.offset = Point{(size.width * place.minimumZoomScale - area.width) / 2,
                             (size.height * place.minimumZoomScale - area.height) / 2};
    return place;
}

double roundedSlideSeconds(double value) {
    char text[32];
    // Rounds through the same format speedTitle prints, so the kept value is the one shown: 2.46
    // becomes 2.5, and 0.04 becomes 0.0 and is raised to 0.1.
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::max(kMinimumSlideSeconds, std::atof(text));
}

std::string speedTitle(double seconds, size_t slides) {
    char text[96];
    float total = float(seconds) * float(slides);
    std::snprintf(text, sizeof text, "Total Time : %.1f [ %.1f / Slide ]", double(total), seconds);
    return text;
}

int64_t slideStartFrames(double seconds, size_t k) {
    double frameDuration = double(float(seconds)) * kFramesPerSecond;
    // Truncates after multiplying, so the loss stays below one frame. At 0.7 s, slide 1 starts at
    // 20 and slide 10 at 209, not 200.
    return int64_t(frameDuration * double(k));
}

}  // namespace velta::SlideshowRules
