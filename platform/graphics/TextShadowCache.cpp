/*
 * Keeps one reference to each mask and to its fonts. beginDrawing clears the used marks, find and
 * keep set them, and endDrawing lets go whatever is still unmarked.
 */
#include "platform/graphics/TextShadowCache.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace graphics {

TextShadowCache::~TextShadowCache() { clear(); }

void TextShadowCache::release(Mask& mask) {
    if (mask.surface) cairo_surface_destroy(mask.surface);
    mask.surface = nullptr;
    for (PangoFont* font : mask.fonts) g_object_unref(font);
    mask.fonts.clear();
}

void TextShadowCache::clear() {
    for (Mask& mask : masks_) release(mask);
    masks_.clear();
}

void TextShadowCache::beginDrawing() {
    for (Mask& mask : masks_) mask.used = false;
}

void TextShadowCache::endDrawing() {
    auto unused = std::stable_partition(masks_.begin(), masks_.end(), [](const Mask& m) { return m.used; });
    // Mask has no destructor, so its references must be given back before erase drops the entry.
    for (auto it = unused; it != masks_.end(); ++it) release(*it);
    masks_.erase(unused, masks_.end());
}

cairo_surface_t* TextShadowCache::find(std::string_view key) {
    for (Mask& mask : masks_) {
        if (mask.key == key) {
            mask.used = true;
            return mask.surface;
        }
    }
    return nullptr;
}

void TextShadowCache::keep(std::string key, cairo_surface_t* surface, const std::vector<PangoFont*>& fonts) {
    // Starts out marked as used, or the endDrawing of the same drawing would drop it again.
    Mask mask{std::move(key), cairo_surface_reference(surface), fonts, true};
    for (PangoFont* font : mask.fonts) g_object_ref(font);
    masks_.push_back(std::move(mask));
}

}  // namespace graphics
