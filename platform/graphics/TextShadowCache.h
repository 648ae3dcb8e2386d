#pragma once
// The blurred masks of a text's shadows, kept from one drawing to the next
// by whoever draws the same text again and again (a text layer drawn frame
// after frame while it moves). A mask is made by what decides its pixels:
// the glyphs of each run that casts the shadow (font, glyphs, their places
// relative to the mask's pixel grid), their outline width and the alpha of
// their colours, the mask's size and scale, and the blur. The shadow's
// colour and offset and where the text lies are applied when the mask is
// painted, so a moved or recoloured text reuses its mask; a text drawn
// upright and moved by part of a pixel gets a new one.
//
// Keeps the masks of the shadows of the last drawing made with it. Used by
// one thread at a time.
//
//   graphics::TextShadowCache shadows;
//   graphics::TextDrawOptions options;
//   options.shadowCache = &shadows;
//   graphics::TextRenderer::draw(context, layout, origin, options);

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoFont PangoFont;

namespace graphics {

class TextShadowCache {
public:
    TextShadowCache() = default;
    ~TextShadowCache();
    TextShadowCache(const TextShadowCache&) = delete;
    TextShadowCache& operator=(const TextShadowCache&) = delete;

    // Lets every kept mask go.
    void clear();
    size_t maskCount() const { return masks_.size(); }

    // ---- For TextRenderer.
    // A drawing starts: masks it does not use are let go when it ends.
    void beginDrawing();
    void endDrawing();
    // The kept mask made for `key` (marked as used), or nullptr.
    cairo_surface_t* find(std::string_view key);
    // Keeps `mask` (a reference is taken) for `key`; `fonts` are the fonts
    // the key names by address, held so that no other font takes their
    // address while the mask is kept.
    void keep(std::string key, cairo_surface_t* mask, const std::vector<PangoFont*>& fonts);

private:
    struct Mask {
        std::string key;
        cairo_surface_t* surface = nullptr;
        std::vector<PangoFont*> fonts;
        bool used = false;
    };
    static void release(Mask& mask);

    std::vector<Mask> masks_;
};

}  // namespace graphics
