/*
 * Paints a glyph's outline from a kept coverage mask, stroking it only when no matching mask
 * exists. stroke() reduces the drawing state to a key of font, glyph, width, scale and sub-pixel
 * phase, has makeMask fill a miss, and paints the mask at a whole device pixel. The masks live in
 * one process-wide state behind a mutex. The lock covers lookup and creation but not painting, so
 * stroke() takes its own reference to the surface before letting go.
 */
#include "platform/graphics/GlyphStrokeCache.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace graphics {

// The cache's key and entry (shared with GlyphStrokeCacheState below, so not
// file-local).
struct GlyphStrokeKey {
    std::string font;  // the face and size Pango describes
    PangoGlyph glyph;
    // Rounded to whole numbers so that tiny floating-point differences still find the same mask: a
    // width of 1.5 pixels is stored as 96.
    long width64;      // stroke width in 1/64 device pixels
    long scale64;      // device pixels per user unit, in 1/64
    int phaseX, phaseY;  // quarter pixels
    // Has to compare each field that shapes the mask; one left out would let different strokes
    // share a mask.
    bool operator<(const GlyphStrokeKey& o) const {
        return std::tie(font, glyph, width64, scale64, phaseX, phaseY) <
               std::tie(o.font, o.glyph, o.width64, o.scale64, o.phaseX, o.phaseY);
    }
};

// A plain value with no destructor: the cache state owns the surface reference and releases it in
// clear().
struct GlyphStrokeMask {
    cairo_surface_t* surface = nullptr;  // A8, device pixels
    int left = 0, top = 0;               // its corner from the glyph origin's whole pixel
};

namespace {

std::string describe(PangoFont* font) {
    PangoFontDescription* d = pango_font_describe_with_absolute_size(font);
    char* text = pango_font_description_to_string(d);
    std::string s = text ? text : "";
    g_free(text);
    pango_font_description_free(d);
    return s;
}

// Draws the stroke into a new A8 surface just large enough for it. The scale is device pixels per
// user unit, the width is in user units, and the phases are fractions of a device pixel.
GlyphStrokeMask makeMask(PangoFont* font, PangoGlyph glyph, double scale, double width, double phaseX, double phaseY) {
    PangoRectangle ink;
    pango_font_get_glyph_extents(font, glyph, &ink, nullptr);
    // Half the line width lies outside the outline, and two more pixels leave room for soft edges:
    // width 2 at scale 3 pads by 5 pixels.
    const double pad = width * scale / 2 + 2;
    const double x0 = ink.x / double(PANGO_SCALE) * scale, y0 = ink.y / double(PANGO_SCALE) * scale;
    const double x1 = x0 + ink.width / double(PANGO_SCALE) * scale, y1 = y0 + ink.height / double(PANGO_SCALE) * scale;
    GlyphStrokeMask mask;
    // Rounded down here and up on the far side, so the whole-pixel box covers the padded ink.
    // These offsets are often negative, as ink usually starts above the baseline.
    mask.left = static_cast<int>(std::floor(x0 + phaseX - pad));
    mask.top = static_cast<int>(std::floor(y0 + phaseY - pad));
    const int w = static_cast<int>(std::ceil(x1 + phaseX + pad)) - mask.left;
    const int h = static_cast<int>(std::ceil(y1 + phaseY + pad)) - mask.top;
    mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(w, 1), std::max(h, 1));
    cairo_t* cr = cairo_create(mask.surface);
    // Translating before scaling keeps phase and corner in device pixels; the glyph origin lands
    // at phase minus corner.
    cairo_translate(cr, phaseX - mask.left, phaseY - mask.top);
    cairo_scale(cr, scale, scale);
    PangoGlyphString* one = pango_glyph_string_new();
    pango_glyph_string_set_size(one, 1);
    // Zeroed geometry, so the glyph's path starts exactly at the origin with no offset.
    PangoGlyphInfo info{};
    info.glyph = glyph;
    one->glyphs[0] = info;
    one->log_clusters[0] = 0;
    cairo_move_to(cr, 0, 0);
    pango_cairo_glyph_string_path(cr, font, one);
    pango_glyph_string_free(one);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask.surface);
    return mask;
}

}  // namespace

struct GlyphStrokeCacheState {
    std::mutex mutex;
    std::map<GlyphStrokeKey, GlyphStrokeMask> masks;
    size_t bytes = 0;

    ~GlyphStrokeCacheState() { clear(); }
    void clear() {
        // Gives up only the cache's references. A surface that another thread is painting from
        // survives until that thread drops its own.
        for (auto& [key, mask] : masks) cairo_surface_destroy(mask.surface);
        masks.clear();
        bytes = 0;
    }
};

GlyphStrokeCache& GlyphStrokeCache::shared() {
    static GlyphStrokeCache cache;
    return cache;
}

namespace {
GlyphStrokeCacheState& state() {
    static GlyphStrokeCacheState s;
    return s;
}
}  // namespace

bool GlyphStrokeCache::stroke(cairo_t* cr, PangoFont* font, PangoGlyph glyph, foundation::Point origin, double width) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dsx = 1, dsy = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &dsx, &dsy);
    // Both the matrix and the surface's device scale count: a matrix scale of 1.5 on a surface of
    // scale 2 makes 3 pixels per unit.
    const double sx = m.xx * dsx, sy = m.yy * dsy;
    // Refuses rotation, skew, flips, unequal scales and more than 64 pixels per unit. The form
    // !(sx > 0) also catches NaN.
    if (m.xy != 0 || m.yx != 0 || !(sx > 0) || std::fabs(sx - sy) > 1e-9 || !std::isfinite(sx) || sx > 64)
        return false;
    // The glyph origin in device pixels, split into a whole pixel and a phase.
    double ux = origin.x, uy = origin.y;
    cairo_user_to_device(cr, &ux, &uy);
    const double dx = ux * dsx, dy = uy * dsy;  // cairo_user_to_device stops short of the device scale
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    const double fx = std::floor(dx), fy = std::floor(dy);
    // Rounds to the nearest quarter, giving 0 to 4. A fraction of 0.9 gives 4, a full pixel, which
    // the mask itself carries, so fx needs no adjustment. As floor rounds down, -0.3 splits into
    // pixel -1 and phase 3.
    const int phaseX = static_cast<int>(std::floor((dx - fx) * 4 + 0.5)), phaseY = static_cast<int>(std::floor((dy - fy) * 4 + 0.5));

    GlyphStrokeKey key{describe(font), glyph, std::lround(width * sx * 64), std::lround(sx * 64), phaseX, phaseY};
    cairo_surface_t* surface = nullptr;
    int left = 0, top = 0;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.masks.find(key);
        if (it == s.masks.end()) {
            GlyphStrokeMask mask = makeMask(font, glyph, sx, width, phaseX / 4.0, phaseY / 4.0);
            const size_t size = static_cast<size_t>(cairo_image_surface_get_stride(mask.surface)) *
                                cairo_image_surface_get_height(mask.surface);
            // Cleared before the new mask is counted and inserted, so it is not dropped with the
            // old ones. `it` is set afresh below, as clearing leaves it invalid.
            if (s.bytes + size > kBudgetBytes) s.clear();
            s.bytes += size;
            it = s.masks.emplace(std::move(key), mask).first;
        }
        // Taken under the lock; without it, a clear() from another thread could free the surface
        // before it is painted.
        surface = cairo_surface_reference(it->second.surface);
        left = it->second.left;
        top = it->second.top;
    }
    cairo_save(cr);
    // Resets the matrix and cancels the device scale, so one mask pixel covers one device pixel.
    // The offsets are whole numbers, so the mask is not resampled.
    cairo_identity_matrix(cr);
    cairo_scale(cr, 1 / dsx, 1 / dsy);
    cairo_mask_surface(cr, surface, fx + left, fy + top);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace graphics
