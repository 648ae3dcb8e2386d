/*
 * Paints the square background tiles and a banded preview of them. Patterns::drawAll runs a table
 * of painter functions, giving each a fresh opaque canvas, and collects the resulting images with
 * their titles; packPicture then takes such a list and shows its first few tiles side by side. The
 * painters keep their edges seamless in different ways: some repeat scattered shapes through
 * wrapped, some use periods that divide the 512-pixel side, and the blends compute pixels from
 * whole cosine periods. Painters with random shapes pick them before calling wrapped, because its
 * repeated runs must draw identical shapes.
 */
#include "resources/packs/Patterns.h"

#include <cmath>
#include <functional>

#include "resources/packs/Pictures.h"
#include "resources/packs/Random.h"
#include "resources/packs/Shapes.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;
using graphics::Context;

namespace packs {

namespace {

constexpr double kPatternSide = Patterns::kTileSide;

Color patternHex(uint32_t rgb, double alpha = 1) {
    return Color::rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

// Mixes red, green and blue linearly: t = 0 gives a and t = 1 gives b. The alphas of a and b are
// not read.
Color mixColor(Color a, Color b, double t) {
    return Color::rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

// Runs `draw` once for the tile and once for each of its eight neighbours'
// offsets, so shapes crossing an edge reappear at the opposite edge.
void wrapped(Context& c, const std::function<void()>& draw) {
    // Offsets rise in the same order at both edges, so overlapping shapes stack alike there. With
    // A at x = 510 and B at x = 2, B's copy at 514 is drawn after A on the right, and B is drawn
    // after A's copy at -2 on the left. The callback runs nine times, so it must not draw new
    // random numbers.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            c.save();
            c.translate(dx * kPatternSide, dy * kPatternSide);
            draw();
            c.restore();
        }
}

// Call this once before the shapes and outside wrapped: repeated there, the run at offset 0 would
// paint over the copies that earlier runs brought in from neighbouring tiles.
void background(Context& c, Color color) {
    c.setFillColor(color);
    c.fillRect(Rect(0, 0, kPatternSide, kPatternSide));
}

void polkaDots(Context& c) {
    background(c, patternHex(0xFF8A7A));
    c.setFillColor(patternHex(0xFFF6EE));
    wrapped(c, [&] {
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // Odd rows shift by half the 64 period. Eight rows is an even number, so the
                // alternation continues from row 7 into row 0 of the tile below.
                double x = i * 64 + (j % 2) * 32 + 16, y = j * 64 + 16;
                c.fillEllipse(Rect(x - 13, y - 13, 26, 26));
            }
    });
}

void candyStripes(Context& c) {
    background(c, patternHex(0xFFFFFF));
    c.setStrokeColor(patternHex(0x9ADBC5));
    // Across the diagonal a stripe is 30 wide, but along an axis it takes 30 * sqrt(2), about 42
    // of each 64, leaving about 22 white.
    c.setLineWidth(30);
    // Lines x + y = k * 64: a period of 64 along both axes divides the tile.
    for (int k = -2; k <= 18; ++k) c.strokeLine({k * 64.0 + 64, -64}, {k * 64.0 - kPatternSide - 64, kPatternSide + 64});
}

void gingham(Context& c) {
    background(c, patternHex(0xFFFFFF));
    // The colour is translucent so that crossings come out darker: two layers at 0.45 cover 1 -
    // 0.55 * 0.55, about 0.70.
    c.setFillColor(patternHex(0xE2475A, 0.45));
    for (int i = 0; i < 8; ++i) c.fillRect(Rect(i * 64, 0, 32, kPatternSide));
    for (int j = 0; j < 8; ++j) c.fillRect(Rect(0, j * 64, kPatternSide, 32));
}

void chevron(Context& c) {
    background(c, patternHex(0xFFF4DC));
    c.setStrokeColor(patternHex(0x2F3E63));
    c.setLineWidth(14);
    c.setLineJoin(graphics::LineJoin::Miter);
    for (int j = -1; j <= 8; ++j) {
        graphics::Path zig;
        double y = j * 64 + 32;
        // The first segment starts at mid-height and so has a different slope from the rest, but
        // it spans x = -64 to -32, outside the tile. The zigzag itself repeats every 64, eight
        // times per tile.
        zig.moveTo({-64, y});
        for (int i = -1; i <= 8; ++i) {
            zig.lineTo({i * 64.0 + 32, y - 20});
            zig.lineTo({i * 64.0 + 64, y + 20});
        }
        c.strokePath(zig);
    }
}

void hearts(Context& c) {
    background(c, patternHex(0xFFD6E0));
    wrapped(c, [&] {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                double x = i * 128 + (j % 2) * 64 + 32, y = j * 128 + 40;
                c.setFillColor(patternHex((i + j) % 3 == 0 ? 0xFF4F7B : 0xFF7FA0));
                c.save();
                c.translate(x, y);
                // The remainder runs from 0 to 4, so the turn is one of five steps from -0.24 to
                // 0.24 radians; i = 0, j = 0 gives -0.24. Rotating after the translation turns
                // each heart about its own position.
                c.rotate(((i * 3 + j) % 5 - 2) * 0.12);
                c.fillPath(Shapes::heart({0, 0}, 46));
                c.restore();
            }
    });
}

void starryNight(Context& c) {
    background(c, patternHex(0x1B2A49));
    // The constant seed keeps the star layout repeatable. Adding, removing or reordering the draws
    // below changes the stars that follow.
    Random random(7);
    struct Star {
        double x, y, r, turn;
        bool big;
    };
    std::vector<Star> stars;
    for (int i = 0; i < 70; ++i) {
        bool big = i < 14;
        // Values in a braced list are evaluated left to right, which fixes the order of the draws.
        // Small stars take a turn too, although only big ones use it, so each star uses the same
        // number of draws.
        stars.push_back({random.range(0, kPatternSide), random.range(0, kPatternSide), big ? random.range(12, 20) : random.range(1.5, 3.5),
                         random.range(0, 1.2), big});
    }
    wrapped(c, [&] {
        for (const auto& s : stars) {
            if (s.big) {
                c.setFillColor(patternHex(0xFFD45C));
                c.fillPath(Shapes::star({s.x, s.y}, s.r, s.r * 0.45, 5, s.turn));
            } else {
                c.setFillColor(patternHex(0xFFFFFF, 0.8));
                c.fillEllipse(Rect(s.x - s.r, s.y - s.r, 2 * s.r, 2 * s.r));
            }
        }
    });
}

void confetti(Context& c) {
    background(c, patternHex(0xFFFDF7));
    const uint32_t colors[] = {0xFF5C8A, 0x3EC1D3, 0xFFC93C, 0x8E7CC3, 0x5BD17C, 0xFF8A3D};
    Random random(11);
    struct Piece {
        double x, y, w, h, turn;
        Color color;
        bool round;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < 90; ++i)
        pieces.push_back({random.range(0, kPatternSide), random.range(0, kPatternSide), random.range(8, 18), random.range(4, 8),
                          random.range(0, M_PI), patternHex(colors[random.below(6)]), random.unit() < 0.3});
    wrapped(c, [&] {
        for (const auto& p : pieces) {
            c.setFillColor(p.color);
            // Round pieces use h as a radius and ignore w and turn, so h = 4 to 8 gives circles 8
            // to 16 across.
            if (p.round) {
                c.fillEllipse(Rect(p.x - p.h, p.y - p.h, 2 * p.h, 2 * p.h));
                continue;
            }
            c.save();
            c.translate(p.x, p.y);
            c.rotate(p.turn);
            graphics::Path piece;
            piece.addRoundedRect(Rect(-p.w / 2, -p.h / 2, p.w, p.h), 2);
            c.fillPath(piece);
            c.restore();
        }
    });
}

void waves(Context& c) {
    background(c, patternHex(0xDFF3FB));
    c.setLineWidth(10);
    c.setLineCap(graphics::LineCap::Round);
    for (int j = -1; j <= 8; ++j) {
        graphics::Path wave;
        double y = j * 64 + 32;
        for (int i = 0; i <= 128; ++i) {
            // 128 steps of 4.5 take x from -32 to 544, which keeps the round line ends outside the
            // tile. The sine repeats every 128, four whole periods in 512, so the heights match at
            // both edges.
            double x = -32 + i * (kPatternSide + 64) / 128.0;
            Point p{x, y + 12 * std::sin(2 * M_PI * x / 128)};
            if (i == 0)
                wave.moveTo(p);
            else
                wave.lineTo(p);
        }
        // With eight rows the two colours also alternate across the seam: j = -1 gives a remainder
        // of -1 and takes the light colour, just like j = 7.
        c.setStrokeColor(patternHex(j % 2 == 0 ? 0x3E9FD3 : 0x8FD0EE));
        c.strokePath(wave);
    }
}

// Smooth blends made from cosines of whole periods, so they tile as well.
void sunsetBlend(Context& c) {
    const Color a = patternHex(0xFFC6A5), b = patternHex(0xC9A7EB), d = patternHex(0xFF9AA2);
    Pictures::fillPixels(c, [&](int x, int y) {
        // Moving 512 along x or y adds a full turn to the angle, so the colour is unchanged. t is
        // 0 where x + y = 0 and 1 where x + y = 256; u does the same along the other diagonal and
        // adds at most 35% of d.
        double t = 0.5 - 0.5 * std::cos(2 * M_PI * (x + y) / kPatternSide);
        double u = 0.5 - 0.5 * std::cos(2 * M_PI * (x - y) / kPatternSide);
        return mixColor(mixColor(a, b, t), d, 0.35 * u);
    });
}

void aquaBlend(Context& c) {
    const Color a = patternHex(0xB8F2E6), b = patternHex(0x5EA8E0);
    Pictures::fillPixels(c, [&](int x, int y) {
        double t = (0.5 - 0.5 * std::cos(2 * M_PI * x / kPatternSide)) * (0.5 - 0.5 * std::cos(2 * M_PI * y / kPatternSide));
        // The product is 0 along x = 0 and y = 0 and 1 at the centre. The square root widens the
        // middle colour: at (128, 128) both factors are 0.5, t is 0.25 and the mix is 0.5.
        return mixColor(a, b, std::sqrt(t));
    });
}

void plaid(Context& c) {
    background(c, patternHex(0x2E5E4E));
    struct Band {
        double at, width;
        uint32_t color;
        double alpha;
    };
    const Band bands[] = {{0, 48, 0x1E2F4F, 0.6}, {96, 12, 0xD94C4C, 0.75}, {160, 48, 0x1E2F4F, 0.6},
                          {214, 4, 0xF2D16B, 0.9}};
    // Two repeats of a 256-wide sett across the tile, both directions.
    for (int rep = 0; rep < 2; ++rep)
        for (const auto& b : bands) {
            // The 0.7 thins each band, since the vertical and horizontal sets overlap: 0.6 becomes
            // 0.42, and two such layers cover about 0.66.
            c.setFillColor(patternHex(b.color, b.alpha * 0.7));
            c.fillRect(Rect(rep * 256 + b.at, 0, b.width, kPatternSide));
            c.fillRect(Rect(0, rep * 256 + b.at, kPatternSide, b.width));
        }
}

// Splits each 64-pixel cell along one diagonal into two triangles with separately drawn colours.
// The cells cover the whole tile, so no background is needed, and cell borders fall on the tile
// edges, so no shape has to wrap.
void triangles(Context& c) {
    const uint32_t colors[] = {0xFADADD, 0xCDEAC0, 0xBEE3F8, 0xFFF1B5, 0xE3D5F5, 0xFFD8B8};
    Random random(23);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            double x = i * 64, y = j * 64;
            graphics::Path up, down;
            up.moveTo({x, y});
            up.lineTo({x + 64, y});
            up.lineTo({x, y + 64});
            up.close();
            down.moveTo({x + 64, y});
            down.lineTo({x + 64, y + 64});
            down.lineTo({x, y + 64});
            down.close();
            c.setFillColor(patternHex(colors[random.below(6)]));
            c.fillPath(up);
            c.setFillColor(patternHex(colors[random.below(6)]));
            c.fillPath(down);
        }
}

void terrazzo(Context& c) {
    background(c, patternHex(0xF5EFE6));
    const uint32_t colors[] = {0xE07A5F, 0x3D405B, 0x81B29A, 0xF2CC8F, 0xB5838D};
    Random random(31);
    struct Fleck {
        double x, y, r;
        int corners;
        double turn;
        Color color;
    };
    std::vector<Fleck> flecks;
    for (int i = 0; i < 80; ++i)
        flecks.push_back({random.range(0, kPatternSide), random.range(0, kPatternSide), random.range(4, 16), 3 + random.below(3),
                          random.range(0, M_PI), patternHex(colors[random.below(5)])});
    wrapped(c, [&] {
        for (const auto& f : flecks) {
            c.setFillColor(f.color);
            // Three to five corners with the second radius at 0.8 of the first give chunky chips,
            // where the 0.45 in starryNight gives pointed stars.
            c.fillPath(Shapes::star({f.x, f.y}, f.r, f.r * 0.8, f.corners, f.turn));
        }
    });
}

void checkerboard(Context& c) {
    background(c, patternHex(0xFFFFFF));
    c.setFillColor(patternHex(0xE6E6EA));
    // An even number of cells per side keeps the colours alternating over the seam: cell 7 is
    // followed by cell 0 of the next tile.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            if ((i + j) % 2 == 0) c.fillRect(Rect(i * 64, j * 64, 64, 64));
}

}  // namespace

std::vector<Pattern> Patterns::drawAll() {
    // The table order is the order of the returned patterns.
    const std::vector<std::pair<std::string, std::function<void(Context&)>>> painters = {
        {"polka dots", polkaDots}, {"candy stripes", candyStripes}, {"gingham", gingham},
        {"chevron", chevron},      {"hearts", hearts},              {"starry night", starryNight},
        {"confetti", confetti},    {"waves", waves},                {"sunset blend", sunsetBlend},
        {"aqua blend", aquaBlend}, {"plaid", plaid},                {"triangles", triangles},
        {"terrazzo", terrazzo},    {"checkerboard", checkerboard},
    };
    std::vector<Pattern> out;
    for (const auto& [title, paint] : painters) {
        // A new canvas per pattern keeps line widths, joins and colours set by one painter from
        // reaching the next.
        auto context = Pictures::canvas(kTileSide, kTileSide, true);
        paint(*context);
        out.push_back({title, context->makeImage()});
    }
    return out;
}

graphics::ImagePtr Patterns::packPicture(const std::vector<Pattern>& patterns, int width, int height) {
    auto context = Pictures::canvas(width, height, true);
    // Fewer than four patterns give wider bands; with none, the loop is skipped and the canvas is
    // returned with nothing drawn on it.
    const size_t bands = std::min<size_t>(patterns.size(), 4);
    const double bandWidth = double(width) / bands;
    for (size_t i = 0; i < bands; ++i) {
        // Saving and restoring drops each band's clip. Without it the clips would intersect and
        // leave nothing of the later bands. The 0.25 scale shows a 512 tile at 128 pixels.
        context->save();
        context->clipToRect(Rect(i * bandWidth, 0, bandWidth, height));
        context->setFillPaint(graphics::Paint::tiled(patterns[i].tile, 0.25));
        context->fillAll();
        context->restore();
    }
    return context->makeImage();
}

}  // namespace packs
