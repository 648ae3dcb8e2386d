// Builds the local back end's sample content (see BackendContent.h):
//   velta_make_backend_content <content folder>           the sample packs
//   velta_make_backend_content --large <content folder>   only the large pack
// The sample: three still sticker packs (one of tintable shapes), an
// animated sticker pack, and a filter, a background, an overlay and two font
// packs, all drawn by our own code or copied from Debian's font packages;
// and the design-template catalogues, the sample and the hostile one
// (TemplateSamples.h), and the selfie camera's stickers
// (SelfieStickerSamples.h), and the song catalogue with the top-songs feed's
// previews (SongSamples.h).
// The large pack ("BIG PACK", for the install benchmark) holds 300 noise
// stickers: 600 pictures in Thumb/ and Main/, about 20 MB.

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "resources/packs/AnimatedStickers.h"
#include "resources/packs/BackendContent.h"
#include "resources/packs/ColorLook.h"
#include "resources/packs/EmojiStickers.h"
#include "resources/packs/FilterPackBuilder.h"
#include "resources/packs/FontPackBuilder.h"
#include "resources/packs/GifStickerPackBuilder.h"
#include "resources/packs/NoiseStickers.h"
#include "resources/packs/Overlays.h"
#include "resources/packs/Patterns.h"
#include "resources/packs/PicturePackBuilder.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/PopArtStickers.h"
#include "resources/packs/SelfieStickerSamples.h"
#include "resources/packs/SongSamples.h"
#include "resources/packs/TemplateSamples.h"
#include "platform/graphics/ImageCodec.h"

namespace {

using foundation::Json;
using namespace packs;

constexpr int kThumbSide = 150;
constexpr int kStickerSide = 256;
constexpr int kDrawnStickerSide = 400;
constexpr int kAnimatedSide = 200;
constexpr int kLargeCount = 300, kLargeSide = 122, kLargeThumbSide = 64;
constexpr const char* kDate = "2026-01-05 10:30:00";  // a 12-hour time, as the app reads it

// Holds a pack as a function rather than a value, so making the list of recipes draws nothing; the
// work starts when a thread in main calls build.
struct Recipe {
    std::function<ContentPack()> build;
};

// Makes a pack's manifest entry with every value as a string, numbers and flags included: a count
// of 12 is stored as "12". The defaults describe a coloured, still sticker pack, so other kinds
// must pass their own flags.
Json entry(const std::string& id, const std::string& displayName, const std::string& description, size_t count,
           const char* isColor = "1", const char* isGIF = "0") {
    return {{"id", id},           {"displayName", displayName}, {"description", description},
            {"count", std::to_string(count)}, {"date", kDate},  {"isColor", isColor}, {"isGIF", isGIF}};
}

// The list must not be empty, since the pack's own picture is cut from its first sticker. The
// count goes both into the entry and into the visible description. The null pictures and empty
// bytes at the end are slots that the animated or font packs fill.
ContentPack stickerPack(const std::string& id, const std::string& name, const std::string& title,
                        const std::vector<graphics::ImagePtr>& stickers, const char* isColor) {
    auto picture = Pictures::thumbnail(*stickers.front(), 200, 200);
    return {"stickers", entry(id, title, title + ": " + std::to_string(stickers.size()) + " stickers", stickers.size(), isColor),
            PicturePackBuilder::build(name, *picture, stickers, kThumbSide), nullptr, nullptr, {}};
}

// One-colour shapes the editors tint: every sticker's alpha in black.
std::vector<graphics::ImagePtr> silhouettes(const std::vector<graphics::ImagePtr>& stickers) {
    std::vector<graphics::ImagePtr> out;
    for (const auto& s : stickers) {
        // Works on a copy, so the caller's coloured stickers keep their pixels.
        auto copy = s->copy();
        for (int y = 0; y < copy->pixelHeight(); ++y) {
            uint32_t* row = copy->row(y);
            // The mask keeps the top byte, which is alpha, and zeroes the three colour bytes:
            // 0x80402010 becomes 0x80000000. Half-transparent edge pixels therefore stay half
            // transparent and the outline remains smooth.
            for (int x = 0; x < copy->pixelWidth(); ++x) row[x] &= 0xFF000000u;  // premultiplied black
        }
        // The pixels were changed through raw row pointers, so the image has to be told that its
        // content is new.
        copy->markDirty();
        out.push_back(std::move(copy));
    }
    return out;
}

std::vector<std::string> partyEmoji() {
    return {"\U0001F382", "\U0001F388", "\U0001F381", "\U0001F37E", "\U0001F942", "\U0001F370",
            "\U0001F36D", "\U0001F31F", "\U0001F973", "\U0001F3A4", "\U0001F57A", "\U0001F483"};
}

std::vector<std::string> animatedEmoji() {
    return {"\U0001F60D", "\U0001F525", "\U0001F496", "\U0001F389", "\U0001F44D", "\U0001F602"};
}

// One set of stills feeds everything here: the animations are made from them, and the first still
// also gives the pack's picture. The first animation is encoded once more as the preview, whose
// bytes are moved into the pack.
ContentPack animatedPack() {
    auto stills = EmojiStickers::render(animatedEmoji(), kAnimatedSide);
    auto stickers = AnimatedStickers::animate(stills);
    auto preview = graphics::ImageCodec::encodeGIF(*stickers.front());
    // Thrown on the pack's worker thread; the future carries it to main, which prints it and ends
    // with status 1.
    if (!preview) throw std::runtime_error("GIF MOOD preview: " + preview.error);
    return {"stickers", entry("104", "Gif Mood", "Animated faces and hearts", stickers.size(), "1", "1"),
            GifStickerPackBuilder::build("GIF MOOD", *Pictures::thumbnail(*stills.front(), 200, 200), stickers, kThumbSide),
            stills.front(), nullptr, std::move(preview.bytes)};
}

// Each look is a name and a function from one colour to another. Nested calls run from the inside
// out, so "mono" raises the contrast before it removes the saturation; swapping them can change
// the result.
std::vector<ColorLook> filmLooks() {
    using namespace looks;
    return {
        {"mono", [](RGB c) { return saturation(contrast(c, 2.5), 0); }},
        {"sepia", [](RGB c) { return splitTone(saturation(c, 0), {0.06, 0.02, -0.06}, {0.08, 0.03, -0.08}, 1.0); }},
        {"cool fade", [](RGB c) { return fade(bend(c, -0.05, 0, 0.08), 0.08, 0.95); }},
        {"warm punch", [](RGB c) { return contrast(bend(c, 0.08, 0.02, -0.06), 3.0); }},
        {"teal orange", [](RGB c) { return splitTone(c, {-0.08, 0.03, 0.08}, {0.09, 0.02, -0.09}, 1.0); }},
        {"matte", [](RGB c) { return fade(saturation(c, 0.8), 0.12, 0.9); }},
    };
}

// Shared by backgrounds and overlays. The caller supplies the finished entry, and the list must
// hold at least one picture because the first becomes the list image.
ContentPack picturePack(const std::string& folder, const Json& e, const std::string& name,
                        const std::vector<graphics::ImagePtr>& pictures) {
    auto picture = Pictures::thumbnail(*pictures.front(), BackendContent::kListWidth, BackendContent::kListHeight);
    return {folder, e, PicturePackBuilder::build(name, *picture, pictures, kThumbSide), nullptr, nullptr, {}};
}

ContentPack fontPack(const std::string& id, const std::string& name, const std::string& title,
                     const std::vector<std::string>& fonts) {
    // The second sample grows by 120 pixels for each font, so a pack of two fonts gets one of 600
    // by 240.
    return {"fonts", entry(id, title, title + " fonts", fonts.size(), "0", "0"), FontPackBuilder::build(name, fonts),
            FontPackBuilder::sample(fonts, BackendContent::kTrendWidth, BackendContent::kTrendHeight),
            FontPackBuilder::sample(fonts, 600, 120 * static_cast<int>(fonts.size())), {}};
}

// The order here is the order within each manifest, whichever thread finishes first. Ids and pack
// names are written by hand and have to stay distinct.
std::vector<Recipe> sampleRecipes() {
    return {
        {[] { return stickerPack("101", "PARTY TIME", "Party Time", EmojiStickers::render(partyEmoji(), kStickerSide), "1"); }},
        {[] { return stickerPack("102", "COMIC BOOM", "Comic Boom", PopArtStickers::drawAll(kDrawnStickerSide), "1"); }},
        {[] {
             // The "0" marks the pack as not coloured, matching the black shapes that silhouettes
             // returns.
             return stickerPack("103", "SILHOUETTES", "Silhouettes",
                                silhouettes(PopArtStickers::drawAll(kDrawnStickerSide)), "0");
         }},
        {animatedPack},
        {[] {
             auto looks = filmLooks();
             // The count follows the list, but the word "Six" in the description does not and must
             // be edited when a look is added or removed.
             return ContentPack{"filters", entry("201", "Film Looks", "Six film colour looks", looks.size(), "0", "0"),
                                FilterPackBuilder::build("FILM LOOKS", looks), nullptr, nullptr, {}};
         }},
        {[] {
             std::vector<graphics::ImagePtr> tiles;
             for (const auto& p : Patterns::drawAll()) tiles.push_back(p.tile);
             return picturePack("backgrounds", entry("301", "Pattern Party", "Seamless patterns", tiles.size(), "0", "0"),
                                "PATTERN PARTY", tiles);
         }},
        {[] { return fontPack("401", "ROUNDED", "Rounded", {"Comfortaa-Regular", "Comfortaa-Bold"}); }},
        {[] { return fontPack("402", "DISPLAY", "Display", {"BebasNeueRegular", "LeagueSpartan-Black"}); }},
        {[] {
             std::vector<graphics::ImagePtr> pictures;
             for (const auto& o : Overlays::drawAll()) pictures.push_back(o.picture);
             return picturePack("overlays", entry("501", "Light And Dust", "Leaks, flares and grain", pictures.size(), "0", "0"),
                                "LIGHT AND DUST", pictures);
         }},
    };
}

std::vector<Recipe> largeRecipes() {
    return {{[] {
        auto stickers = NoiseStickers::draw(kLargeCount, kLargeSide, 600);
        auto picture = Pictures::thumbnail(*stickers.front(), 200, 200);
        return ContentPack{"stickers", entry("199", "Big Pack", "A large pack for timing installs", stickers.size()),
                           PicturePackBuilder::build("BIG PACK", *picture, stickers, kLargeThumbSide), nullptr, nullptr, {}};
    }}};
}

}  // namespace

int main(int argc, char** argv) {
    // The flag counts only with a folder after it. A lone "--large" has argc 2 and starts with a
    // dash, so it falls through to the usage message instead of becoming a folder name.
    bool large = argc == 3 && std::strcmp(argv[1], "--large") == 0;
    if (!(argc == 2 && argv[1][0] != '-') && !large) {
        std::fprintf(stderr, "usage: %s [--large] <content folder>\n", argv[0]);
        return 2;
    }
    // The folder is the last argument in both accepted forms.
    const std::filesystem::path root = argv[argc - 1];
    const auto recipes = large ? largeRecipes() : sampleRecipes();

    // Packs share nothing, so each is built on its own thread; manifests
    // list them in recipe order.
    std::vector<std::future<Json>> jobs;
    // Sized before any thread starts, so the vector never reallocates and each job writes only its
    // own element, which needs no lock.
    std::vector<std::string> folders(recipes.size());
    // The index is captured by value because the loop goes on changing it while jobs run. The rest
    // is captured by reference, so root, recipes and folders must outlive the jobs; the loop below
    // waits for them all.
    for (size_t i = 0; i < recipes.size(); ++i)
        jobs.push_back(std::async(std::launch::async, [&, i] {
            ContentPack pack = recipes[i].build();
            folders[i] = pack.folder;
            return BackendContent::writePack(root, pack);
        }));
    // All five folders are named up front so that each gets a manifest even without packs: a large
    // run writes one sticker entry and four empty lists.
    std::map<std::string, std::vector<Json>> manifests = {
        {"stickers", {}}, {"filters", {}}, {"backgrounds", {}}, {"fonts", {}}, {"overlays", {}}};
    int status = 0;
    // Waits in recipe order, not finishing order. A failure is noted and the loop goes on, so one
    // run reports every pack that failed.
    for (size_t i = 0; i < jobs.size(); ++i) {
        try {
            // Rethrows whatever the job threw. It must also come before folders[i] is read, since
            // only then has the worker surely finished writing that element.
            Json e = jobs[i].get();
            manifests[folders[i]].push_back(std::move(e));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velta_make_backend_content: %s\n", e.what());
            status = 1;
        }
    }
    // Stops before any manifest is written, so a failed run does not list packs that were not
    // completed. Pack files written by the other jobs are left in place.
    if (status != 0) return status;
    try {
        for (const auto& [folder, entries] : manifests) BackendContent::writeManifest(root, folder, entries);
        // The templates, selfie stickers and songs belong to the sample alone; a large run ends
        // with its manifests.
        if (!large) {
            TemplateSamples::write(root, "templates", TemplateSamples::sample());
            TemplateSamples::write(root, "hostile-templates", TemplateSamples::hostile());
            SelfieStickerSamples::write(root);
            SongSamples::write(root);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velta_make_backend_content: %s\n", e.what());
        return 1;
    }
    return 0;
}
