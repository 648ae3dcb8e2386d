#pragma once
// Measurements the pack tests make on pictures. Colours are straight, in 0..1.

#include <vector>

#include "platform/graphics/Image.h"

namespace packchecks {

// A picture's straight colours, read once: r, g, b, a per pixel, row by row.
struct Pixels {
    explicit Pixels(const graphics::Image& picture);
    int width = 0, height = 0;
    std::vector<float> rgba;
    const float* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The largest change allowed between neighbouring cells of a lookup table:
// six times the step of the identity table (1/63).
inline constexpr double kSmoothStepLimit = 6.0 / 63.0;

struct Distance {
    double max = 0, mean = 0;
};

bool isOpaque(const Pixels& picture);
// How far a 512 x 512 lookup table's cells lie from the colours they stand
// for (8 x 8 tiles of 64 x 64: blue picks the tile, red grows across, green down).
Distance distanceFromIdentity(const Pixels& table);
// The largest channel change between cells that are neighbours in red,
// green or blue.
double largestNeighbourStep(const Pixels& table);
// The mean channel difference between two pictures of the same size.
double meanDifference(const Pixels& a, const Pixels& b);
// Whether the jump from the last column to the first (and last row to the
// first) is no larger than the picture's own largest jump between neighbours.
bool tilesSeamlessly(const Pixels& tile);
// The share of pixels more than half opaque.
double coveredFraction(const Pixels& picture);
// The standard deviation of the pixels' brightness.
double brightnessSpread(const Pixels& picture);

}  // namespace packchecks
