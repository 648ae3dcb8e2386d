/*
 * Copies a picture into a flat float array and boils it down to single numbers or yes-or-no
 * answers that tests compare with limits. Callers build a Pixels once and pass it to several
 * measurements, none of which changes it. The lookup-table functions find their cells by fixed 512
 * x 512 arithmetic without bounds checks, so callers check the size beforehand.
 */
#include "tests/packs/PictureChecks.h"

#include <algorithm>
#include <cmath>

namespace packchecks {

namespace {

// Takes the worst of the three channels, while the function below averages them; alpha is left out
// of both. For (0.2, 0.5, 0.9) and (0.3, 0.5, 0.6) this gives 0.3 and the mean gives about 0.13.
double channelDistance(const float* a, const float* b) {
    return std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])});
}

double meanChannelDistance(const float* a, const float* b) {
    return (std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2])) / 3;
}

// The cell for red r, green g and blue level q.
const float* cell(const Pixels& table, int r, int g, int q) { return table.at((q % 8) * 64 + r, (q / 8) * 64 + g); }

// Mean difference between two columns (or rows) of a picture.
double lineDifference(const Pixels& p, int a, int b, bool columns) {
    const int length = columns ? p.height : p.width;
    double sum = 0;
    for (int i = 0; i < length; ++i)
        sum += columns ? meanChannelDistance(p.at(a, i), p.at(b, i)) : meanChannelDistance(p.at(i, a), p.at(i, b));
    return sum / length;
}

// The picture sets its own yardstick. Columns of grey 0, 0.1, 0.2, 0.1 wrap with a jump of 0.1, no
// larger than those inside, and pass; 0, 0.1, 0.2, 0.3 wrap with 0.3 against 0.1 and fail.
bool seamlessAlong(const Pixels& p, bool columns) {
    const int count = columns ? p.width : p.height;
    double largest = 0;
    for (int i = 0; i + 1 < count; ++i) largest = std::max(largest, lineDifference(p, i, i + 1, columns));
    return lineDifference(p, count - 1, 0, columns) <= largest + 0.01;
}

}  // namespace

Pixels::Pixels(const graphics::Image& picture) : width(picture.pixelWidth()), height(picture.pixelHeight()) {
    // The cast comes first so that the product is worked out in size_t and can't overflow an int.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            graphics::Color c = picture.colorAt(x, y);
            float* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = float(c.r), p[1] = float(c.g), p[2] = float(c.b), p[3] = float(c.a);
        }
}

bool isOpaque(const Pixels& picture) {
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] < 1) return false;
    return true;
}

Distance distanceFromIdentity(const Pixels& table) {
    Distance d;
    double sum = 0;
    for (int q = 0; q < 64; ++q)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                // For r = 63, g = 0, q = 9 the colour is (1, 0, 0.143), and cell looks at x = 1 *
                // 64 + 63 = 127, y = 1 * 64 + 0 = 64.
                const float stands[3] = {r / 63.f, g / 63.f, q / 63.f};
                const float* c = cell(table, r, g, q);
                d.max = std::max(d.max, channelDistance(c, stands));
                sum += meanChannelDistance(c, stands);
            }
    d.mean = sum / (64.0 * 64 * 64);
    return d;
}

double largestNeighbourStep(const Pixels& table) {
    double largest = 0;
    for (int q = 0; q < 64; ++q)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                const float* c = cell(table, r, g, q);
                if (r < 63) largest = std::max(largest, channelDistance(c, cell(table, r + 1, g, q)));
                if (g < 63) largest = std::max(largest, channelDistance(c, cell(table, r, g + 1, q)));
                // Neighbours in blue lie in different tiles: from q = 7 to 8 the place jumps from
                // the end of the first tile row to the start of the second. Hence cells are
                // compared, not adjacent pixels.
                if (q < 63) largest = std::max(largest, channelDistance(c, cell(table, r, g, q + 1)));
            }
    return largest;
}

double meanDifference(const Pixels& a, const Pixels& b) {
    // 1 is the largest difference possible, so pictures of unequal size count as wholly different,
    // and the loop never reads past the smaller one.
    if (a.width != b.width || a.height != b.height) return 1;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) sum += meanChannelDistance(&a.rgba[i], &b.rgba[i]);
    return sum / (double(a.width) * a.height);
}

bool tilesSeamlessly(const Pixels& tile) { return seamlessAlong(tile, true) && seamlessAlong(tile, false); }

double coveredFraction(const Pixels& picture) {
    size_t covered = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] > 0.5f) ++covered;
    return double(covered) / (double(picture.width) * picture.height);
}

double brightnessSpread(const Pixels& picture) {
    const size_t count = picture.rgba.size() / 4;
    double mean = 0, squares = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        double v = 0.2126 * picture.rgba[i] + 0.7152 * picture.rgba[i + 1] + 0.0722 * picture.rgba[i + 2];
        mean += v;
        squares += v * v;
    }
    mean /= count;
    // Variance as the mean of squares minus the square of the mean. Half black and half white
    // gives 0.5 - 0.25, so a spread of 0.5. For a flat picture rounding can push the result just
    // below 0, and the max keeps sqrt from returning NaN.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

}  // namespace packchecks
