// Rendering a nine-photo free collage for export at quality 3 (longer side
// 3072 pixels), run by hand:
//   bench_editors_collage_render [runs]
//
// The scene is the one the free collage lays for nine photos: a 375 x 500
// point canvas in the collage's colour, 3 x 3 cells with a 15 point margin,
// each photo (a 4000 x 3000 JPEG, decoded once before any timing) shown
// aspect-filled at the largest size fitting its cell, with a 5 point white
// border and the photo views' shadow. Timed:
//   - the export: the canvas rendered through ui::snapshot at the export
//     scale, as the editor does, with pictures the renderer has not seen
//     at that size yet (each run gets fresh copies of the decoded pictures,
//     made before timing);
//   - the same render again on the same views (what kept reductions save);
//   - reference, in the same run: the same scene drawn straight into a
//     Cairo surface of the same size, each photo scaled from its full
//     picture with Cairo's default filter, its border stroked and its
//     shadow laid as an unblurred offset rectangle.
// Target: the export within 1.5 x the reference. The mean differences of
// the pictures are printed, to show they are the same scene.

#include <cairo.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "bench/support/Timing.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"

namespace {

constexpr int kPhotos = 9, kColumns = 3, kRows = 3;
constexpr int kPictureWidth = 4000, kPictureHeight = 3000;
constexpr double kCanvasWidth = 375, kCanvasHeight = 500;
constexpr double kMargin = 15, kBorder = 5;
constexpr int kQuality = 3;
const graphics::Color kCanvasColour = graphics::Color::rgba(0.908, 229.0 / 255, 217.0 / 255, 1);

using benchsupport::Times;
using benchsupport::timed;

// A camera-like picture: gradients with fine texture in every block.
graphics::ImagePtr decodedPhoto(int seed) {
    auto image = benchsupport::cameraLikePicture(kPictureWidth, kPictureHeight, seed);
    auto jpeg = graphics::ImageCodec::encodeJPEG(*image, 0.85);
    auto decoded = graphics::ImageCodec::decode(jpeg.bytes);
    if (!decoded) {
        std::fprintf(stderr, "cannot decode the JPEG: %s\n", decoded.error.c_str());
        std::exit(1);
    }
    return decoded.image;
}

// Where photo i goes: the box of its cell less the margin, the largest
// size of the picture's aspect inside it, centred on the cell.
foundation::Rect photoFrame(int i, const graphics::Image& picture) {
    double cellW = kCanvasWidth / kColumns, cellH = kCanvasHeight / kRows;
    double boxW = cellW - 2 * kMargin, boxH = cellH - 2 * kMargin;
    double aspect = double(picture.pixelWidth()) / picture.pixelHeight();
    double w = boxW, h = boxW / aspect;
    if (h > boxH) h = boxH, w = boxH * aspect;
    int column = i / kRows, row = i % kRows;
    double cx = column * cellW + cellW / 2, cy = row * cellH + cellH / 2;
    return {cx - w / 2, cy - h / 2, w, h};
}

ui::ViewPtr collageCanvas(const std::vector<graphics::ImagePtr>& pictures) {
    auto canvas = std::make_shared<ui::View>(foundation::Rect{0, 0, kCanvasWidth, kCanvasHeight});
    canvas->setBackgroundColor(kCanvasColour);
    canvas->setOpaque(true);
    for (int i = 0; i < kPhotos; ++i) {
        const auto& picture = pictures[size_t(i)];
        auto view = std::make_shared<ui::ImageView>(photoFrame(i, *picture));
        view->setImage(picture);
        view->setHighlightedImage(picture);
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setBorderWidth(kBorder);
        view->setBorderColor(graphics::Color::whiteColor());
        ui::Shadow shadow;
        shadow.offset = {0.5, 0.5};
        shadow.radius = 1;
        shadow.opacity = 0.5;
        view->setShadow(shadow);
        canvas->addSubview(view);
    }
    return canvas;
}

// The same scene drawn with Cairo alone.
graphics::ImagePtr drawWithCairo(const std::vector<graphics::ImagePtr>& pictures, double scale) {
    int width = int(std::lround(kCanvasWidth * scale)), height = int(std::lround(kCanvasHeight * scale));
    auto target = graphics::Image::create(width, height);
    cairo_t* cr = cairo_create(target->surface());
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, kCanvasColour.r, kCanvasColour.g, kCanvasColour.b);
    cairo_paint(cr);
    for (int i = 0; i < kPhotos; ++i) {
        const auto& picture = *pictures[size_t(i)];
        auto frame = photoFrame(i, picture);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_rectangle(cr, frame.origin.x + 0.5, frame.origin.y + 0.5, frame.width(), frame.height());
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, frame.origin.x, frame.origin.y, frame.width(), frame.height());
        cairo_clip(cr);
        cairo_translate(cr, frame.origin.x, frame.origin.y);
        cairo_scale(cr, frame.width() / picture.pixelWidth(), frame.height() / picture.pixelHeight());
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, kBorder);
        cairo_rectangle(cr, frame.origin.x + kBorder / 2, frame.origin.y + kBorder / 2, frame.width() - kBorder,
                        frame.height() - kBorder);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    target->markDirty();
    return target;
}

std::vector<graphics::ImagePtr> copies(const std::vector<graphics::ImagePtr>& pictures) {
    std::vector<graphics::ImagePtr> fresh;
    for (const auto& picture : pictures) fresh.push_back(picture->copy());
    return fresh;
}

double meanDifference(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return 255;
    double sum = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int shift : {0, 8, 16}) sum += std::abs(int(a.row(y)[x] >> shift & 255) - int(b.row(y)[x] >> shift & 255));
    return sum / (3.0 * a.pixelWidth() * a.pixelHeight());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    benchsupport::BenchContainer container;
    std::printf("decoding %d pictures of %d x %d (before timing)\n", kPhotos, kPictureWidth, kPictureHeight);
    std::vector<graphics::ImagePtr> pictures;
    for (int i = 0; i < kPhotos; ++i) pictures.push_back(decodedPhoto(i));
    double scale = kQuality * 1024 / std::max(kCanvasWidth, kCanvasHeight);

    std::vector<Times> exports, again, reference;
    graphics::ImagePtr exported, rendered, direct;
    double repeatDifference = 0;
    for (int run = 0; run < runs; ++run) {
        auto fresh = copies(pictures);
        auto canvas = collageCanvas(fresh);
        exports.push_back(timed([&] { exported = ui::snapshot(*canvas, scale); }));
        again.push_back(timed([&] { rendered = ui::snapshot(*canvas, scale); }));
        repeatDifference = std::max(repeatDifference, meanDifference(*exported, *rendered));
        reference.push_back(timed([&] { direct = drawWithCairo(fresh, scale); }));
        std::printf("run %d: export %7.1f ms (cpu %7.1f)   again %6.1f ms (cpu %6.1f)   Cairo %7.1f ms (cpu %7.1f)\n",
                    run + 1, exports.back().wall * 1000, exports.back().cpu * 1000, again.back().wall * 1000,
                    again.back().cpu * 1000, reference.back().wall * 1000, reference.back().cpu * 1000);
    }
    auto median = [](const std::vector<Times>& times, double Times::*field) {
        std::vector<double> v;
        for (const auto& t : times) v.push_back(t.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double e = median(exports, &Times::wall), a = median(again, &Times::wall), r = median(reference, &Times::wall);
    double ec = median(exports, &Times::cpu), rc = median(reference, &Times::cpu);
    std::printf("picture %d x %d pixels (scale %.3f)\n", exported->pixelWidth(), exported->pixelHeight(), scale);
    std::printf("median wall: export %.1f ms, again %.1f ms, Cairo %.1f ms; export / Cairo = %.2f (target 1.5): %s\n",
                e * 1000, a * 1000, r * 1000, e / r, e / r <= 1.5 ? "met" : "NOT met");
    std::printf("median processor time: export %.1f ms, Cairo %.1f ms (x%.2f)\n", ec * 1000, rc * 1000, ec / rc);
    std::printf("mean pixel difference export vs Cairo: %.2f of 255; render again vs export: %.2f\n",
                meanDifference(*exported, *direct), repeatDifference);
    return 0;
}
