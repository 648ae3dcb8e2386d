#include "platform/graphics/TextRenderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Blur.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/GlyphStrokeCache.h"

namespace graphics {

namespace {

using foundation::Point;
using foundation::Rect;

constexpr double kMaxShadowPixels = 4096.0 * 4096.0;

struct GlyphRun {
    PangoLayoutRun* run;
    Point origin;  // the left end of the run's baseline, in user space
    const TextAttributes* attributes;
};

std::vector<GlyphRun> glyphRuns(const TextLayout& layout, Point origin) {
    std::vector<GlyphRun> runs;
    PangoLayoutIter* it = pango_layout_get_iter(layout.pangoLayout());
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;  // the end of a line
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(it, nullptr, &logical);
        double x = origin.x + layout.offsetX() + logical.x / double(PANGO_SCALE);
        double y = origin.y + pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
        runs.push_back({run, {x, y}, &layout.text().attributesAt(static_cast<size_t>(run->item->offset))});
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return runs;
}

double strokeWidthOf(const TextAttributes& a) { return std::fabs(a.outline.width) / 100.0 * a.font.pointSize(); }

void setTextColor(cairo_t* cr, Color c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Strokes the outline of each glyph of a run on its own: from the kept
// masks when the drawing is upright, else as paths.
void strokeGlyphByGlyph(cairo_t* cr, PangoFont* font, PangoGlyphString* glyphs, Point origin, double width) {
    PangoGlyphString* one = pango_glyph_string_new();
    pango_glyph_string_set_size(one, 1);
    one->log_clusters[0] = 0;
    double advance = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        const Point at{origin.x + advance + glyph.geometry.x_offset / double(PANGO_SCALE),
                       origin.y + glyph.geometry.y_offset / double(PANGO_SCALE)};
        if (glyph.glyph != PANGO_GLYPH_EMPTY && !(glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) &&
            GlyphStrokeCache::shared().stroke(cr, font, glyph.glyph, at, width)) {
            // drawn from its mask
        } else if (glyph.glyph != PANGO_GLYPH_EMPTY) {
            one->glyphs[0] = glyph;
            cairo_new_path(cr);
            cairo_move_to(cr, origin.x + advance, origin.y);
            pango_cairo_glyph_string_path(cr, font, one);
            cairo_stroke(cr);
        }
        advance += glyph.geometry.width / double(PANGO_SCALE);
    }
    pango_glyph_string_free(one);
}

// Draws one run's glyphs: the fill unless the outline is stroke-only, then
// the outline. With `useOwnColors` false the current source paints both.
void drawRun(cairo_t* cr, const GlyphRun& g, bool useOwnColors) {
    const TextAttributes& a = *g.attributes;
    PangoFont* font = g.run->item->analysis.font;
    if (a.outline.fills()) {
        if (useOwnColors) setTextColor(cr, a.color);
        cairo_move_to(cr, g.origin.x, g.origin.y);
        pango_cairo_show_glyph_string(cr, font, g.run->glyphs);
    }
    if (a.outline.strokes() && strokeWidthOf(a) > 0) {
        if (useOwnColors) setTextColor(cr, a.outline.color);
        cairo_set_line_width(cr, strokeWidthOf(a));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Cairo strokes many small paths far faster than one long one. Where
        // neighbouring strokes overlap, painting them one by one shows only
        // with a translucent colour: then the run is stroked as one path.
        bool opaque = !useOwnColors || a.outline.color.a >= 1;
        if (opaque) strokeGlyphByGlyph(cr, font, g.run->glyphs, g.origin, strokeWidthOf(a));
        else {
            cairo_new_path(cr);
            cairo_move_to(cr, g.origin.x, g.origin.y);
            pango_cairo_glyph_string_path(cr, font, g.run->glyphs);
            cairo_stroke(cr);
        }
    }
}

// Where a shadow mask lies and how many of its pixels make a user unit. When
// the target's transform only scales and moves, the mask's pixels are made to
// coincide with the target's, so the shadow is placed without resampling.
struct MaskGrid {
    Rect area;
    double scaleX = 1, scaleY = 1;
    int width = 0, height = 0;
};

MaskGrid maskGrid(cairo_t* cr, const Rect& area) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dsx = 1, dsy = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &dsx, &dsy);
    MaskGrid grid;
    if (m.xy == 0 && m.yx == 0 && m.xx != 0 && m.yy != 0) {
        auto snap = [](double a, double b, double scale, double offset, double deviceScale, double& start,
                       double& length, int& pixels) {
            double p0 = (scale * a + offset) * deviceScale, p1 = (scale * b + offset) * deviceScale;
            // A whole pixel missed by rounding errors (a text placed at a
            // third of a point at scale 3) counts as that pixel.
            double lo = std::floor(std::min(p0, p1) + 1e-6), hi = std::ceil(std::max(p0, p1) - 1e-6);
            double u0 = (lo / deviceScale - offset) / scale, u1 = (hi / deviceScale - offset) / scale;
            start = std::min(u0, u1);
            length = std::fabs(u1 - u0);
            pixels = static_cast<int>(hi - lo);
        };
        snap(area.minX(), area.maxX(), m.xx, m.x0, dsx, grid.area.origin.x, grid.area.size.width, grid.width);
        snap(area.minY(), area.maxY(), m.yy, m.y0, dsy, grid.area.origin.y, grid.area.size.height, grid.height);
        // The target's own pixels per unit: worked out from the snapped area
        // they would differ in the last bits from place to place.
        grid.scaleX = std::fabs(m.xx) * dsx;
        grid.scaleY = std::fabs(m.yy) * dsy;
    } else {
        double s = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx)) * std::max(dsx, dsy);
        grid.area = area;
        grid.scaleX = grid.scaleY = s;
        grid.width = static_cast<int>(std::ceil(area.width() * s));
        grid.height = static_cast<int>(std::ceil(area.height() * s));
    }
    // A shadow need not be sharper than a sane number of pixels.
    double pixels = double(grid.width) * grid.height;
    if (!(pixels <= kMaxShadowPixels) || !std::isfinite(grid.scaleX) || !std::isfinite(grid.scaleY)) {
        double s = std::sqrt(kMaxShadowPixels / (area.width() * area.height()));
        grid.area = area;
        grid.scaleX = grid.scaleY = s;
        grid.width = static_cast<int>(std::ceil(area.width() * s));
        grid.height = static_cast<int>(std::ceil(area.height() * s));
    }
    return grid;
}

Rect outset(const Rect& r, double d) { return {r.origin.x - d, r.origin.y - d, r.size.width + 2 * d, r.size.height + 2 * d}; }

std::atomic<uint64_t> shadowBlurs{0};

// What decides a shadow mask's pixels (see TextShadowCache.h), as bytes,
// and the fonts it names by address.
struct MaskKey {
    std::string bytes;
    std::vector<PangoFont*> fonts;

    template <class T>
    void add(T value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
};

// Places are kept to 1/1024 of a mask pixel, as they come out of
// transforms that may differ in the last bits after a move.
int64_t onMaskGrid(double userUnits, double pixelsPerUnit) { return std::llround(userUnits * pixelsPerUnit * 1024); }

MaskKey maskKey(const MaskGrid& grid, double sigmaPixels, const std::vector<GlyphRun>& runs, const TextShadow& shadow) {
    MaskKey key;
    key.add(grid.width);
    key.add(grid.height);
    key.add(grid.scaleX);
    key.add(grid.scaleY);
    key.add(sigmaPixels);
    for (const GlyphRun& g : runs) {
        if (!(g.attributes->shadow == shadow)) continue;
        const TextAttributes& a = *g.attributes;
        PangoFont* font = g.run->item->analysis.font;
        key.fonts.push_back(font);
        key.add(font);
        key.add(onMaskGrid(g.origin.x - grid.area.origin.x, grid.scaleX));
        key.add(onMaskGrid(g.origin.y - grid.area.origin.y, grid.scaleY));
        key.add(a.outline.fills());
        key.add(a.outline.strokes());
        key.add(strokeWidthOf(a));
        key.add(a.color.a);
        key.add(a.outline.color.a);
        const PangoGlyphString* glyphs = g.run->glyphs;
        key.add(glyphs->num_glyphs);
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            key.add(glyph.glyph);
            key.add(glyph.geometry.width);
            key.add(glyph.geometry.x_offset);
            key.add(glyph.geometry.y_offset);
        }
    }
    return key;
}

// The coverage of the runs that cast `shadow` (colour alpha included) on
// the grid, blurred; nullptr when no mask can be made.
cairo_surface_t* blurredMask(const MaskGrid& grid, double sigmaPixels, const std::vector<GlyphRun>& runs,
                             const TextShadow& shadow) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, grid.width, grid.height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return nullptr;
    }
    cairo_surface_set_device_scale(mask, grid.scaleX, grid.scaleY);
    cairo_t* mcr = cairo_create(mask);
    cairo_translate(mcr, -grid.area.origin.x, -grid.area.origin.y);
    for (const GlyphRun& g : runs)
        if (g.attributes->shadow == shadow) drawRun(mcr, g, true);
    cairo_destroy(mcr);
    cairo_surface_flush(mask);
    Blur::gaussian(cairo_image_surface_get_data(mask), grid.width, grid.height, cairo_image_surface_get_stride(mask), 1,
                   sigmaPixels);
    cairo_surface_mark_dirty(mask);
    shadowBlurs.fetch_add(1, std::memory_order_relaxed);
    return mask;
}

// The shadow of the runs that cast `shadow`: their glyphs' coverage (colour
// alpha included) blurred and painted in the shadow colour at the offset.
// A mask kept in `cache` for the same glyphs on the same grid is painted
// again instead.
void drawShadow(cairo_t* cr, const TextLayout& layout, Point origin, const std::vector<GlyphRun>& runs,
                const TextShadow& shadow, TextShadowCache* cache) {
    if (shadow.color.a <= 0) return;
    double maxStroke = 0;
    for (const GlyphRun& g : runs) maxStroke = std::max(maxStroke, strokeWidthOf(*g.attributes));
    double blur = std::isfinite(shadow.blur) ? std::clamp(shadow.blur, 0.0, 1000.0) : 0;
    double sigma = blur / 2;
    Rect ink = layout.inkBounds();
    ink.origin.x += origin.x;
    ink.origin.y += origin.y;
    MaskGrid grid = maskGrid(cr, outset(ink, maxStroke + 3 * sigma + 2));
    if (grid.width <= 0 || grid.height <= 0 || !std::isfinite(sigma)) return;
    const double sigmaPixels = sigma * std::sqrt(grid.scaleX * grid.scaleY);

    cairo_surface_t* mask = nullptr;
    MaskKey key;
    if (cache) {
        key = maskKey(grid, sigmaPixels, runs, shadow);
        if ((mask = cache->find(key.bytes))) cairo_surface_reference(mask);
    }
    if (!mask) {
        if (!(mask = blurredMask(grid, sigmaPixels, runs, shadow))) return;
        if (cache) cache->keep(std::move(key.bytes), mask, key.fonts);
    }
    setTextColor(cr, shadow.color);
    double dx = std::isfinite(shadow.offset.width) ? shadow.offset.width : 0;
    double dy = std::isfinite(shadow.offset.height) ? shadow.offset.height : 0;
    cairo_mask_surface(cr, mask, grid.area.origin.x + dx, grid.area.origin.y + dy);
    cairo_surface_destroy(mask);
}

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    double x = r.minX(), y = r.minY(), w = r.width(), h = r.height();
    double rad = std::isfinite(radius) ? std::clamp(radius, 0.0, std::min(w, h) / 2) : 0;
    cairo_new_path(cr);
    if (rad <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_arc(cr, x + w - rad, y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, x + rad, y + h - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, x + rad, y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void drawContent(cairo_t* cr, const TextLayout& layout, Point origin, const TextDrawOptions& options,
                 const Rect& box) {
    std::vector<GlyphRun> runs = glyphRuns(layout, origin);
    const TextBackground& background = options.background;
    if (options.knockOut) {
        cairo_push_group(cr);
        roundedRect(cr, box, background.cornerRadius);
        setTextColor(cr, background.color);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (const GlyphRun& g : runs) drawRun(cr, g, false);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        return;
    }
    if (background.color.a > 0) {
        roundedRect(cr, box, background.cornerRadius);
        setTextColor(cr, background.color);
        cairo_fill(cr);
    }
    std::vector<TextShadow> shadows;
    for (const GlyphRun& g : runs)
        if (g.attributes->shadow && std::find(shadows.begin(), shadows.end(), *g.attributes->shadow) == shadows.end())
            shadows.push_back(*g.attributes->shadow);
    if (options.shadowCache) options.shadowCache->beginDrawing();
    for (const TextShadow& shadow : shadows) drawShadow(cr, layout, origin, runs, shadow, options.shadowCache);
    if (options.shadowCache) options.shadowCache->endDrawing();
    for (const GlyphRun& g : runs) drawRun(cr, g, true);
}

void drawWithOpacity(cairo_t* cr, const TextLayout& layout, Point origin, const TextDrawOptions& options,
                     const Rect& box) {
    double opacity = std::isfinite(options.opacity) ? std::clamp(options.opacity, 0.0, 1.0) : 1;
    if (opacity <= 0) return;
    cairo_save(cr);
    if (opacity < 1) cairo_push_group(cr);
    drawContent(cr, layout, origin, options, box);
    if (opacity < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

void drawInRect(cairo_t* cr, const AttributedString& text, const Rect& rect, const TextDrawOptions& options) {
    TextLayout layout(text, rect.width());
    Point origin{rect.minX(), rect.minY()};
    if (options.centreVertically) origin.y += (rect.height() - layout.size().height) / 2;
    Rect box = options.background.fillsRect ? Rect(rect.minX(), rect.minY(), rect.width(), rect.height())
                                            : TextRenderer::backgroundRect(layout, origin, options);
    drawWithOpacity(cr, layout, origin, options, box);
}

// Runs a drawing in a transparency layer when the context's alpha, blend mode
// or shadow must apply to the text as one picture.
void inContext(Context& context, const std::function<void(cairo_t*)>& draw) {
    bool plain = context.alpha() >= 1 && context.blendMode() == BlendMode::Normal && !context.shadow();
    if (!plain) context.beginTransparencyLayer();
    draw(context.cairoContext());
    if (!plain) context.endTransparencyLayer();
}

}  // namespace

uint64_t TextRenderer::shadowBlursMade() { return shadowBlurs.load(std::memory_order_relaxed); }

Rect TextRenderer::backgroundRect(const TextLayout& layout, Point origin, const TextDrawOptions& options) {
    Rect box = layout.bounds();
    box.origin.x += origin.x;
    box.origin.y += origin.y;
    double padding = std::isfinite(options.background.padding) ? std::max(0.0, options.background.padding) : 0;
    return outset(box, padding);
}

void TextRenderer::draw(cairo_t* cr, const TextLayout& layout, Point origin, const TextDrawOptions& options) {
    drawWithOpacity(cr, layout, origin, options, backgroundRect(layout, origin, options));
}

void TextRenderer::draw(cairo_t* cr, const AttributedString& text, const Rect& rect, const TextDrawOptions& options) {
    drawInRect(cr, text, rect, options);
}

void TextRenderer::draw(Context& context, const AttributedString& text, const Rect& rect,
                        const TextDrawOptions& options) {
    inContext(context, [&](cairo_t* cr) { drawInRect(cr, text, rect, options); });
}

void TextRenderer::draw(Context& context, const TextLayout& layout, Point origin, const TextDrawOptions& options) {
    inContext(context, [&](cairo_t* cr) { draw(cr, layout, origin, options); });
}

}  // namespace graphics
