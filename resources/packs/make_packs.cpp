// Builds the app's built-in content packs as store-style zips:
//   velta_make_packs <output folder> [pack name ...]
// With no names, every pack is built. Each pack's zip holds the folder named
// after the pack at its top, laid out as a store pack of its kind.

#include <cstdio>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "resources/packs/ColorLook.h"
#include "resources/packs/FilterPackBuilder.h"
#include "resources/packs/EmojiStickers.h"
#include "resources/packs/Overlays.h"
#include "resources/packs/PackArchive.h"
#include "resources/packs/Patterns.h"
#include "resources/packs/PicturePackBuilder.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/PopArtStickers.h"

namespace {

struct PackRecipe {
    const char* name;
    std::function<packs::PackArchive()> build;
};

// Picture sizes, in pixels.
constexpr int kPackPictureWidth = 270, kPackPictureHeight = 150;  // filter, background and overlay tabs
constexpr int kStickerPackPictureSide = 200;
constexpr int kThumbSide = 150;
constexpr int kEmojiStickerSide = 256;  // about twice the font's own bitmaps
constexpr int kDrawnStickerSide = 400;

packs::PackArchive backgroundPack(const std::string& name) {
    using namespace packs;
    auto patterns = Patterns::drawAll();
    std::vector<graphics::ImagePtr> tiles;
    for (const auto& p : patterns) tiles.push_back(p.tile);
    return PicturePackBuilder::build(name, *Patterns::packPicture(patterns, kPackPictureWidth, kPackPictureHeight),
                                     tiles, kThumbSide);
}

packs::PackArchive overlayPack(const std::string& name) {
    using namespace packs;
    auto overlays = Overlays::drawAll();
    std::vector<graphics::ImagePtr> pictures;
    for (const auto& o : overlays) pictures.push_back(o.picture);
    return PicturePackBuilder::build(name, *Overlays::packPicture(overlays, kPackPictureWidth, kPackPictureHeight),
                                     pictures, kThumbSide);
}

// A sticker pack's own picture is its first sticker.
packs::PackArchive stickerPack(const std::string& name, const std::vector<graphics::ImagePtr>& stickers) {
    using namespace packs;
    auto picture = Pictures::thumbnail(*stickers.front(), kStickerPackPictureSide, kStickerPackPictureSide);
    return PicturePackBuilder::build(name, *picture, stickers, kThumbSide);
}

std::vector<PackRecipe> recipes() {
    using namespace packs;
    return {
        {"BASIC", [] { return backgroundPack("BASIC"); }},
        {"COLOR", [] { return FilterPackBuilder::build("COLOR", colorPackLooks()); }},
        {"BRIGHT", [] { return FilterPackBuilder::build("BRIGHT", brightPackLooks()); }},
        {"SELFIE FUN",
         [] { return stickerPack("SELFIE FUN", EmojiStickers::render(EmojiStickers::selfieFun(), kEmojiStickerSide)); }},
        {"EMOJI", [] { return stickerPack("EMOJI", EmojiStickers::render(EmojiStickers::faces(), kEmojiStickerSide)); }},
        {"POP ART", [] { return stickerPack("POP ART", PopArtStickers::drawAll(kDrawnStickerSide)); }},
        {"FREE", [] { return overlayPack("FREE"); }},
    };
}

// Builds and writes one pack; the error, or nothing.
std::string buildPack(const PackRecipe& recipe, const std::string& folder) {
    try {
        packs::PackArchive pack = recipe.build();
        std::string error;
        if (!pack.writeZip(folder, &error)) return std::string(recipe.name) + ": " + error;
    } catch (const std::exception& e) {
        return std::string(recipe.name) + ": " + e.what();
    }
    return {};
}

bool wanted(const std::string& name, const std::vector<std::string>& names) {
    if (names.empty()) return true;
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [pack name ...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> names(argv + 2, argv + argc);
    const auto all = recipes();
    for (const auto& n : names) {
        bool known = false;
        for (const auto& r : all) known = known || n == r.name;
        if (!known) {
            std::fprintf(stderr, "unknown pack \"%s\"\n", n.c_str());
            return 2;
        }
    }
    // Packs share nothing, so each is built on its own thread.
    std::vector<std::future<std::string>> jobs;
    for (const auto& recipe : all)
        if (wanted(recipe.name, names)) jobs.push_back(std::async(std::launch::async, buildPack, recipe, folder));
    int status = 0;
    for (auto& job : jobs) {
        std::string error = job.get();
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
