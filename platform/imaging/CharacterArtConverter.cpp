/*
 * Redraws a picture as a grid of coloured characters, or returns the grid as text. Both routes go
 * through cells, which averages the pixels under each grid position and picks a glyph by
 * brightness. For an image, cellSize first measures the glyphs to fix the grid, then each glyph is
 * drawn once as a mask and stamped in the colour of its cell.
 */
#include "platform/imaging/CharacterArtConverter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {
namespace {

// The caller owns the layout and must unref it; the description can be freed at once because the
// layout keeps its own copy. The text is one byte, so a glyph has to be ASCII to be valid UTF-8.
PangoLayout* layoutFor(cairo_t* cr, const graphics::Font& font, char c) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = font.createPangoDescription();
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, std::string(1, c).c_str(), 1);
    return layout;
}

}  // namespace

std::pair<int, int> CharacterArtConverter::cellSize(double scale) const {
    graphics::Font f = font.withSize(font.pointSize() * scale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    // Starting at 1 keeps convert from dividing by zero when the glyphs measure nothing or there
    // are none.
    int w = 1, h = 1;
    for (char c : glyphs) {
        PangoLayout* layout = layoutFor(cr, f, c);
        int lw = 0, lh = 0;
        pango_layout_get_pixel_size(layout, &lw, &lh);
        w = std::max(w, lw);
        h = std::max(h, lh);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return {w, h};
}

std::vector<CharacterArtConverter::Cell> CharacterArtConverter::cells(const graphics::Image& picture, int columns, int rows) const {
    std::vector<Cell> out(static_cast<size_t>(columns) * rows);
    if (glyphs.empty()) return out;
    cairo_surface_flush(picture.surface());
    const int W = picture.pixelWidth(), H = picture.pixelHeight();
    parallelRows(rows, [&](int r0, int r1) {
        std::vector<float> row(static_cast<size_t>(W) * 4);
        for (int r = r0; r < r1; ++r) {
            int y0 = r * H / rows, y1 = std::max(y0 + 1, (r + 1) * H / rows);
            std::vector<double> sum(static_cast<size_t>(columns) * 4, 0.0);
            std::vector<int> n(static_cast<size_t>(columns), 0);
            for (int y = y0; y < y1; ++y) {
                unpackRow(picture.row(y), row.data(), W);
                for (int x = 0; x < W; ++x) {
                    size_t c = static_cast<size_t>(std::min(columns - 1, x * columns / W));
                    // Weighted by alpha, so transparent pixels do not tint the average; dividing
                    // by the alpha sum below undoes the weight.
                    for (int k = 0; k < 3; ++k) sum[c * 4 + k] += row[4 * static_cast<size_t>(x) + k] * row[4 * static_cast<size_t>(x) + 3];
                    sum[c * 4 + 3] += row[4 * static_cast<size_t>(x) + 3];
                    n[c]++;
                }
            }
            for (int c = 0; c < columns; ++c) {
                double a = sum[static_cast<size_t>(c) * 4 + 3];
                graphics::Color col = a > 0 ? graphics::Color::rgba(sum[c * 4] / a, sum[c * 4 + 1] / a, sum[c * 4 + 2] / a)
                                            : graphics::Color::clear();
                // The mean alpha scales the brightness, so a half transparent white cell counts as
                // 0.5. A column holds no pixels when columns exceeds W and x skips it, hence the
                // divisor of at least 1.
                double l = std::clamp(kLumaR * col.r + kLumaG * col.g + kLumaB * col.b, 0.0, 1.0) * (a / std::max(1, n[c]));
                double v = reverseLuminance ? 1 - l : l;
                // With 10 glyphs, v = 0.25 gives 2.25 and picks index 2; v = 1 picks the last.
                char g = glyphs[static_cast<size_t>(std::lround(v * (glyphs.size() - 1)))];
                out[static_cast<size_t>(r) * columns + c] = {col.withAlpha(1), g};
            }
        }
    });
    return out;
}

std::vector<std::string> CharacterArtConverter::characterGrid(const graphics::Image& picture, int columns, int rows) const {
    std::vector<std::string> grid;
    if (columns <= 0 || rows <= 0) return grid;
    auto cs = cells(picture, columns, rows);
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c) line += cs[static_cast<size_t>(r) * columns + c].glyph;
        grid.push_back(line);
    }
    return grid;
}

graphics::ImagePtr CharacterArtConverter::convert(const graphics::Image& picture) const {
    const int W = picture.pixelWidth(), H = picture.pixelHeight();
    auto out = graphics::Image::filled(W, H, backgroundColor, picture.scale());
    if (!out || glyphs.empty()) return out;
    // The cells follow the stored pixels, so the result needs the same orientation to be shown the
    // same way up.
    out->setOrientation(picture.orientation());
    auto [cw, ch] = cellSize(picture.scale());
    int columns = std::max(1, W / cw), rows = std::max(1, H / ch);
    auto cs = cells(picture, columns, rows);

    // Each glyph is rendered once into an alpha mask, then stamped.
    graphics::Font f = font.withSize(font.pointSize() * picture.scale());
    std::map<char, cairo_surface_t*> masks;
    for (char g : glyphs) {
        // A repeated glyph would otherwise replace its surface in the map and leak the first.
        if (masks.count(g)) continue;
        cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, cw, ch);
        cairo_t* mc = cairo_create(m);
        PangoLayout* layout = layoutFor(mc, f, g);
        int lw = 0, lh = 0;
        pango_layout_get_pixel_size(layout, &lw, &lh);
        cairo_move_to(mc, (cw - lw) / 2.0, (ch - lh) / 2.0);
        pango_cairo_show_layout(mc, layout);
        g_object_unref(layout);
        cairo_destroy(mc);
        masks[g] = m;
    }
    cairo_t* cr = cairo_create(out->surface());
    // The remainder is split evenly: W = 105 with cells 10 wide leaves 5, so 2.5 on each side.
    const double offX = (W - columns * cw) / 2.0, offY = (H - rows * ch) / 2.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = cs[static_cast<size_t>(r) * columns + c];
            if (cell.glyph == ' ') continue;
            cairo_set_source_rgb(cr, cell.colour.r, cell.colour.g, cell.colour.b);
            // The mask's alpha lets the source colour through, so one mask serves cells of
            // different colours.
            cairo_mask_surface(cr, masks[cell.glyph], offX + c * cw, offY + r * ch);
        }
    cairo_destroy(cr);
    for (auto& [g, m] : masks) cairo_surface_destroy(m);
    cairo_surface_flush(out->surface());
    return out;
}

}  // namespace imaging
