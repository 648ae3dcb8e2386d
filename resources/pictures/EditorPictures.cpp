// The photo editor's own resource pictures: the thirteen frames
// "Frame_1" to "Frame_13" (a decorated band round a transparent middle,
// made to be stretched over a photo with half their side as the inset),
// the lookup tables of the look effects "LUTSet1-1" to "LUTSet1-4",
// "LUTSet2-1" and "LUTSet2-2" (512 x 512 pixels: 64 tiles of 64 x 64,
// red across, green down, blue by tile), and "WaterdropsImage" (light
// glass with darker drops, drawn with the darken blend over a photo).

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <string>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;
using graphics::Context;

// ---- Frames.

void frame(Context& c, Size s, int n) {
    static const uint32_t colours[13] = {0xffffff, 0x1c1c1e, 0xd4af37, 0xc0392b, 0x2e86de, 0x27ae60, 0x8e44ad,
                                         0xf39c12, 0xe84393, 0x16a085, 0x7f8c8d, 0xfdcb6e, 0x6c5ce7};
    const Color colour = hex(colours[(n - 1) % 13]);
    const double band = s.width * 0.25;  // the part that ends up round the photo
    c.setFillColor(colour);
    graphics::Path bandPath;
    bandPath.addRect({0, 0, s.width, s.height});
    bandPath.addRect({band, band, s.width - 2 * band, s.height - 2 * band});
    c.fillPath(bandPath, graphics::FillRule::EvenOdd);
    // Each frame its own trim: a fine inner line, a double line, or beads.
    const Color trim = n % 2 ? hex(0x000000, 0.35) : hex(0xffffff, 0.6);
    c.setStrokeColor(trim);
    c.setLineWidth(std::max(1.0, band * 0.08));
    switch (n % 3) {
        case 0: c.strokeRect({band * 0.5, band * 0.5, s.width - band, s.height - band}); break;
        case 1:
            c.strokeRect({band * 0.3, band * 0.3, s.width - band * 0.6, s.height - band * 0.6});
            c.strokeRect({band * 0.75, band * 0.75, s.width - band * 1.5, s.height - band * 1.5});
            break;
        default:
            c.setFillColor(trim);
            for (double t = band * 0.5; t < s.width; t += band * 0.5) {
                const double r = band * 0.12;
                c.fillEllipse({t - r, band * 0.5 - r, 2 * r, 2 * r});
                c.fillEllipse({t - r, s.height - band * 0.5 - r, 2 * r, 2 * r});
                c.fillEllipse({band * 0.5 - r, t - r, 2 * r, 2 * r});
                c.fillEllipse({s.width - band * 0.5 - r, t - r, 2 * r, 2 * r});
            }
    }
}

// ---- Lookup tables: `look` maps straight (r, g, b) in 0..1.

using Look = std::function<Color(double, double, double)>;

void lookupTable(Context& c, const Look& look) {
    const auto& image = c.image();
    cairo_surface_flush(image->surface());
    const int w = image->pixelWidth(), h = image->pixelHeight();
    auto level = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // In table cells of 512 x 512, whatever the picture's scale.
            const int tx = px * 512 / w, ty = py * 512 / h;
            const int q = (ty / 64) * 8 + tx / 64;
            const Color out = look((tx % 64) / 63.0, (ty % 64) / 63.0, q / 63.0);
            image->row(py)[px] = 0xff000000u | level(out.r) << 16 | level(out.g) << 8 | level(out.b);
        }
    image->markDirty();
}

double lum(double r, double g, double b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }

PictureSpec table(const std::string& name, Look look) {
    return {name, {256, 256}, [look](Context& c, Size, int) { lookupTable(c, look); }};
}

// ---- Water drops.

void waterdrops(Context& c, Size s, int) {
    c.setFillColor(hex(0xf4f7fa));
    c.fillRect({0, 0, s.width, s.height});
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8 & 0xffff) / 65535.0;
    };
    for (int i = 0; i < 70; ++i) {
        const double x = next() * s.width, y = next() * s.height, r = 3 + next() * 12;
        c.setFillColor(hex(0x8a9aa8, 0.55));
        c.fillEllipse({x - r, y - r * 1.15, 2 * r, 2.3 * r});
        c.setFillColor(hex(0xffffff, 0.8));
        c.fillEllipse({x - r * 0.45, y - r * 0.7, r * 0.5, r * 0.5});
    }
}

}  // namespace

std::vector<PictureSpec> editorPictures() {
    std::vector<PictureSpec> out;
    for (int n = 1; n <= 13; ++n)
        out.push_back({"Frame_" + std::to_string(n), {120, 120}, [n](Context& c, Size s, int) { frame(c, s, n); }});
    for (int n = 1; n <= 13; ++n)  // the frame strip's thumbnails
        out.push_back({"FrameThumb_" + std::to_string(n), {50, 50}, [n](Context& c, Size s, int) { frame(c, s, n); }});
    out.push_back(table("LUTSet1-1", [](double r, double g, double b) {  // warm
        return Color::rgba(0.06 + 0.94 * r, 0.02 + 0.92 * g, 0.85 * b);
    }));
    out.push_back(table("LUTSet1-2", [](double r, double g, double b) {  // cool
        return Color::rgba(0.85 * r, 0.04 + 0.94 * g, 0.1 + 0.9 * b);
    }));
    out.push_back(table("LUTSet1-3", [](double r, double g, double b) {  // silver
        const double l = std::pow(lum(r, g, b), 0.9);
        return Color::rgba(l, l, l * 1.02);
    }));
    out.push_back(table("LUTSet1-4", [](double r, double g, double b) {  // punchy magenta
        auto s = [](double v) { return v * v * (3 - 2 * v); };
        return Color::rgba(s(r) * 0.95 + 0.05, s(g) * 0.8, s(b) * 0.9 + 0.1);
    }));
    out.push_back(table("LUTSet2-1", [](double r, double g, double b) {  // faded
        return Color::rgba(0.12 + 0.78 * r, 0.1 + 0.78 * g, 0.14 + 0.72 * b);
    }));
    out.push_back(table("LUTSet2-2", [](double r, double g, double b) {  // teal and orange
        const double l = lum(r, g, b);
        return Color::rgba(std::clamp(r + 0.2 * (l - 0.4), 0.0, 1.0), g,
                           std::clamp(b + 0.25 * (0.5 - l), 0.0, 1.0));
    }));
    out.push_back({"WaterdropsImage", {200, 300}, waterdrops});
    return out;
}

const PictureGroup registeredEditorPictures(editorPictures);

}  // namespace pictures
