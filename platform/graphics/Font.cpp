/*
 * Answers questions about a font by passing its name and size to the shared FontRegistry. The
 * three metric accessors each run the whole Pango lookup in metricsOf again, as the Font keeps no
 * result.
 */
#include "platform/graphics/Font.h"

#include <pango/pangocairo.h>

#include "platform/graphics/FontFace.h"
#include "platform/graphics/FontRegistry.h"

namespace graphics {

namespace {

struct Metrics {
    double ascent = 0, descent = 0, height = 0;
};

Metrics metricsOf(const Font& font) {
    FontRegistry& registry = FontRegistry::shared();
    PangoFontDescription* description = font.createPangoDescription();
    PangoContext* context = registry.createPangoContext();
    Metrics m;
    // If no font loads, all metrics stay 0.
    if (PangoFont* loaded = pango_font_map_load_font(registry.pangoFontMap(), context, description)) {
        PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
        // Pango counts in 1/1024 units, so 12288 becomes 12.
        m.ascent = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE);
        m.descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
        m.height = pango_font_metrics_get_height(metrics) / double(PANGO_SCALE);
        // Without a usable line height, ascent 12 and descent 4 give 16.
        if (m.height <= 0) m.height = m.ascent + m.descent;
        pango_font_metrics_unref(metrics);
        g_object_unref(loaded);
    }
    // The context and description are owned here and released whether or not a font was loaded.
    g_object_unref(context);
    pango_font_description_free(description);
    return m;
}

}  // namespace

Font::Font(std::string name, double pointSize) : name_(std::move(name)), pointSize_(pointSize) {}

bool Font::isAvailable() const { return FontRegistry::shared().contains(name_); }

FontFace Font::face() const { return FontRegistry::shared().resolve(name_); }

double Font::ascender() const { return metricsOf(*this).ascent; }
double Font::descender() const { return metricsOf(*this).descent; }
double Font::lineHeight() const { return metricsOf(*this).height; }

PangoFontDescription* Font::createPangoDescription() const {
    return FontRegistry::shared().createDescription(name_, pointSize_);
}

}  // namespace graphics
