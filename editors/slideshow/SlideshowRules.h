#pragma once
// The slideshow's arithmetic, kept apart from its screens so tests call it
// directly.
//
// Formats: 0 Square, 1 Portrait (9:16), 2 Landscape (16:9); any other value
// is Landscape. The slide area's width = multiplier x its height.
//
// Order screen tiles: d = (W - (c - 1) x s) / c for c columns and spacing
// s; the width is floor(d); the height is the width (Square),
// floor(d x 16 / 9) (Portrait) or floor(d x 9 / 16) (Landscape); every
// floor taken in single precision. Columns: 4 (6 on iPad) for Square and
// Portrait, 3 (4 on iPad) for Landscape. Item 0 is the add tile, item i
// shows photo i - 1.
//
// Slide preparation for a slide area of V points at screen scale s and a
// photo of pw x ph pixels:
//   size   (pw, ph) when the photo is smaller than V x s in either
//          direction; else the longer side of the photo scaled to V x s
//          (width for landscape, height otherwise), the other side in
//          proportion (single precision, floored);
//   zoom   a = V.w / w, b = V.h / h: min(a, b) when fitting, max(a, b) when
//          filling;
//   offset zero when fitting; when filling, the centre
//          ((w x zoom - V.w) / 2, (h x zoom - V.h) / 2).
//
// Timing: seconds per slide are kept at one decimal and never below 0.1.
// Slide k (from 0) starts at trunc(d x k) / 30 s where d = float(seconds) x
// 30; a movie of n slides ends at trunc(d x n) / 30 s, so the last slide
// lasts as long as every other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace velta::SlideshowRules {

inline constexpr uint64_t kSquare = 0, kPortrait = 1, kLandscape = 2;
inline constexpr int kFramesPerSecond = 30;
inline constexpr double kMinimumSlideSeconds = 0.1;

// The slide area's width over its height for a format.
double aspectMultiplier(uint64_t format);
// The largest rectangle of that aspect inside `area`, centred in it.
foundation::Rect slideArea(uint64_t format, const foundation::Rect& area);

int orderColumns(uint64_t format, bool pad);
foundation::Size orderTileSize(uint64_t format, bool pad, double gridWidth, double spacing);

struct SlidePlacement {
    foundation::Size sizeForSlideShow;  // pixels to ask the library for
    double minimumZoomScale = 1;
    foundation::Point offset;
};
SlidePlacement placeSlide(foundation::Size slideArea, double screenScale, int pixelWidth, int pixelHeight,
                          bool isAspectFit);

// The speed slider's value as kept: one decimal, at least 0.1.
double roundedSlideSeconds(double value);
// "Total Time : %.1f [ %.1f / Slide ]".
std::string speedTitle(double secondsPerSlide, size_t slides);
// Where slide k starts, in thirtieths of a second.
int64_t slideStartFrames(double secondsPerSlide, size_t k);

// The order screen's list after a move of grid item `from` to grid item
// `to` (both counted with the add tile at 0); an item 0 on either side
// changes nothing.
template <class T>
bool moveOrderItem(std::vector<T>& list, size_t from, size_t to) {
    if (from == 0 || to == 0 || from > list.size() || to > list.size() || from == to) return false;
    T moved = list[from - 1];
    list.erase(list.begin() + std::ptrdiff_t(from - 1));
    list.insert(list.begin() + std::ptrdiff_t(to - 1), moved);
    return true;
}

// At least this many photos always stay on the order screen and in the editor.
inline constexpr size_t kFewestPhotos = 2;
inline bool canDelete(size_t photos) { return photos > kFewestPhotos; }

}  // namespace velta::SlideshowRules
