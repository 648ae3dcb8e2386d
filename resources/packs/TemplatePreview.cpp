/*
 * Turns a template's JSON components into a small picture. The render method picks the scale and
 * fills the background, then Painter walks the component tree from parent -1, drawing a component
 * before its children. Frames are relative to the parent, so the canvas is moved to a component's
 * corner before its content and again before its children. Masks are the exception: their children
 * go to a separate layer that is cut to shape first.
 */
#include "resources/packs/TemplatePreview.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/foundation/GeometryStrings.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextRenderer.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/TemplatePictures.h"

using foundation::Json;
using foundation::Rect;
using graphics::Color;

namespace packs {

namespace {

// A missing key, a value that is not a string and the text "-2" all read as empty, so callers
// handle one kind of absence.
std::string field(const Json& c, const char* key) {
    auto it = c.find(key);
    return it != c.end() && it->is_string() && *it != "-2" ? it->get<std::string>() : std::string();
}

double numberField(const Json& c, const char* key) {
    std::string text = field(c, key);
    // Text that does not start with a number also gives 0, unlike the std::stoi calls below, which
    // throw on it.
    return text.empty() ? 0 : std::atof(text.c_str());
}

// Needs four numbers parted by blanks, such as "1 0.5 0 1"; with fewer there is no colour and the
// caller picks its own default.
std::optional<Color> colorField(const Json& c, const char* key) {
    std::istringstream in(field(c, key));
    Color color;
    if (!(in >> color.r >> color.g >> color.b >> color.a)) return std::nullopt;
    return color;
}

class Painter {
public:
    Painter(const TemplateDesign& design, double scale) : design_(design), k_(scale) {}

    // Called by render for the top level, by draw for ordinary parents and by drawMasked for a
    // mask's layer. A component whose chain of parents does not lead to -1 is not reached, so it
    // is not drawn.
    void drawChildren(graphics::Context& c, int parent) {
        std::vector<const Json*> children;
        for (const auto& component : design_.components())
            if (std::stoi(field(component, "parentTemplateId")) == parent) children.push_back(&component);
        // Lower indexes are painted first and end up underneath; the stable sort keeps components
        // with equal indexes in the design's order.
        std::stable_sort(children.begin(), children.end(), [](const Json* a, const Json* b) {
            return std::stoi(field(*a, "indexOfComponent")) < std::stoi(field(*b, "indexOfComponent"));
        });
        for (const Json* child : children) draw(c, *child);
    }

private:
    Rect frameOf(const Json& c) const {
        Rect f = foundation::rectFromString(field(c, "frame"));
        return Rect(f.origin.x * k_, f.origin.y * k_, f.size.width * k_, f.size.height * k_);
    }

    graphics::ImagePtr picture(const Json& c, const char* key) const {
        auto it = design_.pictures().find(field(c, key));
        return it == design_.pictures().end() ? nullptr : it->second;
    }

    void draw(graphics::Context& c, const Json& component) {
        const Rect frame = frameOf(component);
        // A frame under one pixel after scaling is skipped together with its children. At a scale
        // of 0.4 that means anything narrower or lower than 2.5 template units.
        if (frame.size.width < 1 || frame.size.height < 1) return;
        c.save();
        c.translate(frame.origin.x, frame.origin.y);
        const Rect local(0, 0, frame.size.width, frame.size.height);
        switch (static_cast<Part>(std::stoi(field(component, "type")))) {
            case Part::Text: drawText(c, component, local); break;
            case Part::Photo: drawPhoto(c, component, local); break;
            case Part::Overlay:
                if (auto p = picture(component, "overlayImage")) c.drawImage(*p, local);
                break;
            case Part::Mask: drawMasked(c, component, local); break;
            case Part::Backdrop: drawBackdrop(c, component, local); break;
            case Part::Box: drawBox(c, component, local); break;
            case Part::Blend:
                if (auto p = picture(component, "overlayImage")) {
                    c.setBlendMode(graphics::BlendMode::Screen);
                    c.setAlpha(0.9);
                    c.drawImage(*p, local);
                }
                break;
        }
        // Restoring here drops the blend mode and alpha of a Blend part, so its children are drawn
        // normally; the corner has to be set again for them.
        c.restore();
        // A mask's children were already drawn in drawMasked; a second pass would paint them uncut
        // over the result.
        if (static_cast<Part>(std::stoi(field(component, "type"))) != Part::Mask) {
            c.save();
            c.translate(frame.origin.x, frame.origin.y);
            drawChildren(c, std::stoi(field(component, "id")));
            c.restore();
        }
    }

    void drawText(graphics::Context& c, const Json& t, const Rect& local) {
        if (auto background = colorField(t, "backgroundColor")) {
            c.setFillColor(*background);
            c.fillRect(local);
        }
        std::string font = field(t, "textFontName");
        // Font sizes are in template units, so 48 at a scale of 0.4 is drawn at 19.2 pixels.
        // Without a font name the system font stands in.
        graphics::TextAttributes attributes(graphics::Font(font.empty() ? graphics::Font::kSystemFontName : font,
                                                           numberField(t, "textFontSize") * k_),
                                            colorField(t, "textColor").value_or(Color::black()));
        attributes.outline.width = numberField(t, "textOutlineWidth");
        attributes.outline.color = colorField(t, "textOutlineColor").value_or(Color::whiteColor());
        graphics::ParagraphStyle paragraph;
        const std::string alignment = field(t, "textAlignment");
        paragraph.alignment = alignment == "1"    ? graphics::TextAlignment::Left
                              : alignment == "-1" ? graphics::TextAlignment::Right
                                                  : graphics::TextAlignment::Center;
        graphics::TextRenderer::draw(c, graphics::AttributedString(field(t, "textDefault"), attributes, paragraph),
                                     local);
    }

    void clipRounded(graphics::Context& c, const Json& component, const Rect& local) {
        graphics::Path shape;
        shape.addRoundedRect(local, numberField(component, "cornerRadius") * k_);
        c.clip(shape);
    }

    void drawPhoto(graphics::Context& c, const Json& slot, const Rect& local) {
        c.save();
        clipRounded(c, slot, local);
        auto p = picture(slot, "defaultImage");
        // A slot with no picture, or one naming a picture the design does not hold, shows the
        // sample scene. It is made on first need and reused for the painter's other empty slots.
        if (!p) p = scene_ ? scene_ : (scene_ = TemplatePictures::scene(512, 512));
        c.drawImage(*Pictures::thumbnail(*p, int(std::ceil(local.size.width)), int(std::ceil(local.size.height))),
                    local);
        c.restore();
        // Stroked after the restore, so the rounded clip does not cut off the outer half of the
        // line.
        if (double border = numberField(slot, "borderWidth"); border > 0) {
            c.setStrokeColor(colorField(slot, "borderColor").value_or(Color::clear()));
            c.setLineWidth(border * k_);
            c.strokeRect(local);
        }
    }

    // The children drawn apart, then kept only where the mask is opaque.
    void drawMasked(graphics::Context& c, const Json& component, const Rect& local) {
        // The layer's origin is the mask's corner, which is what the children's frames are
        // relative to. Rounding up keeps a part-covered last pixel, so 130.5 becomes 131.
        const int w = int(std::ceil(local.size.width)), h = int(std::ceil(local.size.height));
        auto layer = Pictures::canvas(w, h, false);
        drawChildren(*layer, std::stoi(field(component, "id")));
        auto content = layer->makeImage();
        // With no mask picture the children are shown uncut, bounded by the layer alone.
        if (auto mask = picture(component, "maskImage")) {
            auto fitted = Pictures::thumbnail(*mask, w, h);
            for (int y = 0; y < h; ++y) {
                uint32_t* row = content->row(y);
                const uint32_t* m = fitted->row(y);
                for (int x = 0; x < w; ++x) {
                    const uint32_t a = m[x] >> 24;
                    uint32_t px = row[x], out = 0;
                    // Scales all four bytes by the mask's alpha, colour included, as premultiplied
                    // pixels need. A byte of 200 under alpha 128 becomes (25600 + 127) / 255 =
                    // 100; alpha 255 leaves it as it was and alpha 0 clears it.
                    for (int shift = 0; shift < 32; shift += 8) out |= ((((px >> shift) & 0xFF) * a + 127) / 255) << shift;
                    row[x] = out;
                }
            }
            // The rows were written directly, so the image has to be told before it is drawn.
            content->markDirty();
        }
        c.drawImage(*content, local);
    }

    void drawBackdrop(graphics::Context& c, const Json& component, const Rect& local) {
        if (auto background = colorField(component, "backgroundColor")) {
            c.setFillColor(*background);
            c.fillRect(local);
        }
    }

    void drawBox(graphics::Context& c, const Json& box, const Rect& local) {
        // A size of zero both ways means no shadow; setting it anyway would still leave a blurred
        // rim.
        if (auto size = foundation::sizeFromString(field(box, "shadowSize")); size.width != 0 || size.height != 0)
            c.setShadow(size, 5, Color::rgba(0, 0, 0, 0.5));
        c.setFillColor(colorField(box, "backgroundColor").value_or(Color::rgba(0.95, 0.95, 0.97)));
        graphics::Path shape;
        shape.addRoundedRect(local, numberField(box, "cornerRadius"));
        c.fillPath(shape);
        c.clearShadow();
    }

    // Held by reference, so the design must outlive the painter.
    const TemplateDesign& design_;
    double k_;
    graphics::ImagePtr scene_;
};

}  // namespace

graphics::ImagePtr TemplatePreview::render(const TemplateDesign& design, int longSide) {
    // A 1080 x 1350 design at 540 gives a scale of 0.4 and a picture of 432 x 540.
    const double k = longSide / std::max(design.size().width, design.size().height);
    const int w = int(std::lround(design.size().width * k)), h = int(std::lround(design.size().height * k));
    auto c = Pictures::canvas(w, h, true);
    auto background = design.object()["backgroundColor"].get<std::string>();
    std::istringstream in(background);
    Color color = Color::whiteColor();
    // A failed read may have changed some channels already, so white is set afresh.
    if (!(in >> color.r >> color.g >> color.b >> color.a)) color = Color::whiteColor();
    c->setFillColor(color.withAlpha(1));
    c->fillAll();
    Painter(design, k).drawChildren(*c, -1);
    return c->makeImage();
}

}  // namespace packs
