/*
 * Builds one category of near-identical birthday designs in a loop, varying only the number in the
 * texts, the id, the background tint and the page height.
 */
#include "resources/packs/TemplateSearchSamples.h"

#include <string>

#include "resources/packs/TemplatePictures.h"

namespace packs {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

TemplateCategorySample TemplateSearchSamples::bday() {
    TemplateCategorySample category{14, "Bday", 4, {}};
    for (int i = 0; i < kCount; ++i) {
        // Indexes 0, 3, 6 and so on get the tall page, so 1401 and 1404 are portrait; the layers
        // end at y 990 and fit both heights.
        TemplateDesign d(kFirstId + i, "Bday Card " + std::to_string(i + 1), Size{1080, i % 3 == 0 ? 1350.0 : 1080.0});
        const double hue = double(i) / kCount;
        d.setBackground(Color::rgba(0.95, 0.75 + 0.2 * hue, 0.8 - 0.3 * hue));
        d.add(Part::Photo, Rect(90, 90, 900, 700));
        const int frame = d.add(Part::Overlay, Rect(60, 60, 960, 760));
        d.usePicture(frame, "overlayImage", "frame.png", TemplatePictures::frame(240, 190, 12, Color::whiteColor()));
        d.addText(TemplateText("Happy Bday " + std::to_string(i + 1), "", 80, Color::black()), Rect(90, 850, 900, 140));
        category.templates.push_back(std::move(d));
    }
    return category;
}

}  // namespace packs
