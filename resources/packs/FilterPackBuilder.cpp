/*
 * Turns a list of colour looks into a pack archive. build makes one LookupTable per look, and
 * those tables then supply the tab icon, the recoloured sample thumbnails and the table pictures.
 * The sample scene is drawn once at twice the thumbnail side, and both the icon and the thumbnails
 * are scaled down from it.
 */
#include "resources/packs/FilterPackBuilder.h"

#include <stdexcept>

#include "platform/graphics/ImageOps.h"
#include "resources/packs/LookupTable.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/SampleScene.h"

using foundation::Rect;

namespace packs {

namespace {

// The tab picture: the scene in vertical bands, each through another look.
graphics::ImagePtr icon(const graphics::Image& scene, const std::vector<LookupTable>& tables) {
    auto wide = Pictures::thumbnail(scene, FilterPackBuilder::kIconWidth, FilterPackBuilder::kIconHeight);
    auto context = Pictures::canvas(FilterPackBuilder::kIconWidth, FilterPackBuilder::kIconHeight, true);
    const size_t bands = std::min<size_t>(tables.size(), 4);
    // Needs at least one table, which the empty check in build ensures. Four or more looks give
    // bands of 270 / 4 = 67.5, two give 135.
    const double bandWidth = double(FilterPackBuilder::kIconWidth) / bands;
    for (size_t i = 0; i < bands; ++i) {
        // The whole picture is recoloured and the clip keeps one band of it, so neighbouring bands
        // join into one continuous scene.
        auto looked = tables[i].apply(*wide);
        context->save();
        context->clipToRect(Rect(i * bandWidth, 0, bandWidth, FilterPackBuilder::kIconHeight));
        context->drawImage(*looked, Rect(0, 0, FilterPackBuilder::kIconWidth, FilterPackBuilder::kIconHeight));
        context->restore();
    }
    return context->makeImage();
}

}  // namespace

PackArchive FilterPackBuilder::build(const std::string& name, const std::vector<ColorLook>& looks) {
    if (looks.empty()) throw std::invalid_argument("a filter pack needs looks");
    auto scene = SampleScene::draw(kThumbSide * 2);
    auto thumbScene = Pictures::thumbnail(*scene, kThumbSide, kThumbSide);

    std::vector<LookupTable> tables;
    for (const auto& look : looks) tables.emplace_back(look.map);

    PackArchive pack(name);
    pack.addPNG(name + ".png", *icon(*scene, tables));
    for (size_t i = 0; i < tables.size(); ++i) {
        std::string n = std::to_string(i + 1);
        pack.addJPEG("THUMB/" + n + ".JPG", *tables[i].apply(*thumbScene), 0.88);
    }
    // Same order as the thumbnails: THUMB/3.JPG and LUT/3.png both come from looks[2].
    for (size_t i = 0; i < tables.size(); ++i) pack.addPNG("LUT/" + std::to_string(i + 1) + ".png", *tables[i].picture());
    return pack;
}

}  // namespace packs
