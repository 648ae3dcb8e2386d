#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editors/photo/PhotoEditPipeline.h"
#include "tests/kit/PipelinePictures.h"

namespace {

using namespace pipelinetest;
using velta::PhotoAdjustments;
using velta::PhotoEditPipeline;

// The editor keeps one pipeline for the screen's life and re-runs it on
// every change: each run must match a pipeline built for that state
// alone, and must leave the pictures of earlier runs (still on screen)
// untouched.
TEST(PhotoEditPipelineRerunTest, AKeptPipelineMatchesAFreshOneAfterEveryChange) {
    auto table = invertingTable();
    auto otherTable = lookupTable([](double r, double g, double b) { return Color::rgba(g, b, r); });
    auto overlay = solid(4, 4, Color::rgba(0.9, 0.2, 0.4));
    using Step = std::function<void(PhotoEditPipeline&)>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"brightness", [](PhotoEditPipeline& p) { p.adjustments.valueBrightness = 0.1; }},
        {"brightness moves", [](PhotoEditPipeline& p) { p.adjustments.valueBrightness = -0.15; }},
        {"lookup", [&](PhotoEditPipeline& p) { p.lutImageForFilter = table; p.filterIntensity = 0.7; }},
        {"intensity", [](PhotoEditPipeline& p) { p.filterIntensity = 0.3; }},
        {"another lookup", [&](PhotoEditPipeline& p) { p.lutImageForFilter = otherTable; }},
        {"contrast and vignette", [](PhotoEditPipeline& p) { p.adjustments.valueContrast = 0.85; p.adjustments.valueVigneta = 2.2; }},
        {"overlay", [&](PhotoEditPipeline& p) { p.lutImageForOverlay = overlay; p.overlayType = 9; }},
        {"blend type", [](PhotoEditPipeline& p) { p.overlayType = 12; }},
        {"focus", [](PhotoEditPipeline& p) { p.adjustments.valueSelectiveBlur = 0.3; }},
        {"vignette white to black", [](PhotoEditPipeline& p) { p.adjustments.valueVigneta = 0.9; }},
        {"brightness back to default", [](PhotoEditPipeline& p) { p.adjustments.valueBrightness = 0; }},
        {"effect replaces the lookup", [](PhotoEditPipeline& p) {
             p.lutImageForFilter = nullptr; p.selectedFilterCategory = "EFFECT"; p.selectedFilterRow = 14;
         }},
        {"everything off", [](PhotoEditPipeline& p) {
             p.adjustments = PhotoAdjustments(); p.lutImageForOverlay = nullptr; p.selectedFilterRow = 0;
         }},
    };
    PhotoEditPipeline kept;
    kept.subImage = photo();
    kept.mainImageSize = {64, 48};
    std::vector<std::pair<ImagePtr, ImagePtr>> shown;  // each run's picture and a copy taken at once
    std::vector<Step> applied;
    for (const auto& [name, step] : steps) {
        step(kept);
        applied.push_back(step);
        auto picture = kept.universalImageEdit().picture;
        ASSERT_TRUE(picture) << name;
        PhotoEditPipeline fresh;
        fresh.subImage = kept.subImage;
        fresh.mainImageSize = kept.mainImageSize;
        for (const auto& earlier : applied) earlier(fresh);
        auto expected = fresh.universalImageEdit().picture;
        EXPECT_EQ(maxDifference(*picture, *expected), 0) << name;
        shown.emplace_back(picture, picture->copy());
    }
    for (const auto& [picture, copy] : shown) EXPECT_EQ(maxDifference(*picture, *copy), 0);
}

// Framed runs of a kept pipeline, with pictures let go or held by the
// screen and working copies of two sizes: each run matches a fresh
// pipeline and a picture still held is never drawn over.
TEST(PhotoEditPipelineRerunTest, FramedRunsMatchAFreshPipelineAndLeaveHeldPicturesAlone) {
    auto ring = Image::create(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ring->row(y)[x] = x < 10 || y < 10 || x >= 30 || y >= 30 ? pack(Color::rgba(0.1, 0.2, 0.9)) : 0u;
    ring->markDirty();
    auto resources = [ring](const std::string& name) { return name == "Frame_5" ? ring : ImagePtr(); };
    auto configure = [&](PhotoEditPipeline& p, const ImagePtr& subImage, double brightness) {
        p.resourcePicture = resources;
        p.subImage = subImage;
        p.mainImagePixelSize = {static_cast<double>(subImage->pixelWidth()), static_cast<double>(subImage->pixelHeight())};
        p.selectedIndexFrame = 5;
        p.adjustments.valueBrightness = brightness;
    };
    auto wide = photo(64, 48), tall = photo(50, 70);
    PhotoEditPipeline kept;
    ImagePtr held, heldCopy;
    const std::vector<std::pair<ImagePtr, double>> runs = {
        {wide, 0.1}, {wide, 0.15}, {wide, -0.1}, {tall, 0.1}, {wide, 0.05}, {tall, 0}, {wide, 0}};
    for (size_t i = 0; i < runs.size(); ++i) {
        configure(kept, runs[i].first, runs[i].second);
        auto picture = kept.universalImageEdit().picture;
        PhotoEditPipeline fresh;
        configure(fresh, runs[i].first, runs[i].second);
        auto expected = fresh.universalImageEdit().picture;
        ASSERT_TRUE(picture && expected) << i;
        EXPECT_EQ(maxDifference(*picture, *expected), 0) << i;
        if (i == 1) {  // the screen keeps this one on show
            held = picture;
            heldCopy = picture->copy();
        }
    }
    EXPECT_EQ(maxDifference(*held, *heldCopy), 0);
}

}  // namespace
