/*
 * Builds the design-template catalogues in memory and writes them out. Small helpers add
 * components and their pictures to a TemplateDesign, one function per template fills it in, and
 * sample or hostile groups the results into categories. The write method then goes through a
 * catalogue, storing packages, previews and fonts, and finishes with the JSON that lists the
 * templates. Frames are in template units and relative to the parent, so a child's position makes
 * sense only together with its parent's.
 */
#include "resources/packs/TemplateSamples.h"
#include "resources/packs/TemplateSearchSamples.h"

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "platform/graphics/ImageCodec.h"
#include "resources/packs/BackendContent.h"
#include "resources/packs/TemplatePictures.h"
#include "resources/packs/TemplatePreview.h"

namespace fs = std::filesystem;
using foundation::Json;
using foundation::Rect;
using foundation::Size;
using graphics::Color;
using Mask = packs::TemplatePictures::MaskShape;

namespace packs {

namespace {

// The longer side in pixels: a 1080 x 1920 story gets a preview of 304 x 540.
constexpr int kPreviewSide = 540;
constexpr double kPreviewQuality = 0.88;
// Sits beside the catalogue folders under the root, so catalogues written to the same root share
// it.
constexpr const char* kFontFolder = "template-fonts";

// Takes channels from 0 to 255 and brings them to the 0 to 1 that Color uses; 250 becomes about
// 0.98. Alpha is already on that scale.
Color sampleRgb(int r, int g, int b, double a = 1) { return Color::rgba(r / 255.0, g / 255.0, b / 255.0, a); }

const Color kPink = sampleRgb(250, 84, 115), kWhite = Color::whiteColor();

// Component values are stored as text, numbers included, which is how the preview reads them back.
// An earlier value under the same key is replaced.
void set(TemplateDesign& d, int id, const char* key, const std::string& value) { d.component(id)[key] = value; }
void setColor(TemplateDesign& d, int id, const char* key, Color c) { set(d, id, key, TemplateDesign::colorText(c)); }

// A photo slot inside a mask of the given shape, filling it.
int maskedSlot(TemplateDesign& d, const Rect& frame, Mask shape, const std::string& file) {
    const int mask = d.add(Part::Mask, frame);
    d.usePicture(mask, "maskImage", file,
                 TemplatePictures::mask(shape, int(frame.size.width), int(frame.size.height)));
    // The photo starts at (0, 0) because its frame is relative to the mask. The id returned below
    // is the mask's, not the photo's.
    d.add(Part::Photo, Rect(0, 0, frame.size.width, frame.size.height), mask);
    return mask;
}

// A picture over the whole design, at half its size.
int overlay(TemplateDesign& d, Part type, const std::string& file, graphics::ImagePtr picture) {
    const int id = d.add(type, Rect(0, 0, d.size().width, d.size().height));
    d.usePicture(id, "overlayImage", file, std::move(picture));
    return id;
}

// Full-size overlays are drawn at half resolution and stretched over the design: 1080 x 1350 takes
// a picture of 540 x 675.
int halfWidth(const TemplateDesign& d) { return int(d.size().width / 2); }
int halfHeight(const TemplateDesign& d) { return int(d.size().height / 2); }

// Every component type, with parents and children.
TemplateDesign partyShowcase() {
    TemplateDesign d(101, "Party Showcase", Size{1080, 1350});
    d.setBackground(sampleRgb(253, 244, 230));
    // Covers the whole design with an opaque colour, so the background set above is hidden in the
    // preview.
    const int backdrop = d.add(Part::Backdrop, Rect(0, 0, 1080, 1350));
    setColor(d, backdrop, "backgroundColor", sampleRgb(250, 225, 210));
    const int box = d.add(Part::Box, Rect(60, 60, 960, 1230));
    // At 0.9 the white lets a little of the backdrop through.
    setColor(d, box, "backgroundColor", kWhite.withAlpha(0.9));
    set(d, box, "cornerRadius", "24");
    set(d, box, "shadowSize", "{0, 6}");
    set(d, box, "userInteraction", "1");  // its photo slot takes taps
    // Placed inside the box: (40, 40) here is (100, 100) in the design, since the box starts at
    // (60, 60).
    const int photo = d.add(Part::Photo, Rect(40, 40, 880, 620), box);
    set(d, photo, "cornerRadius", "20");
    set(d, photo, "borderWidth", "6");
    setColor(d, photo, "borderColor", kWhite);
    set(d, photo, "userInteraction", "1");
    TemplateText name("Sam turns 30", "Comfortaa-Bold", 48, kWhite, "1");
    name.background = kPink.withAlpha(0.85);
    name.spacing = 2;
    d.addText(name, Rect(40, 680, 880, 80), box);
    // Lies over the box but is not its child, so these coordinates are the design's own. The fixed
    // photo beside it works the same way.
    maskedSlot(d, Rect(90, 800, 420, 400), Mask::Heart, "heart_mask.png");
    const int fixed = d.add(Part::Photo, Rect(570, 800, 420, 400));
    set(d, fixed, "cornerRadius", "40");
    // The picture is made at the slot's own size. With it set, the preview shows this picture
    // instead of the shared sample scene.
    d.usePicture(fixed, "defaultImage", "balloons.png", TemplatePictures::scene(420, 400));
    // The seed is a constant, so repeated runs ask for the same scatter.
    overlay(d, Part::Overlay, "confetti.png", TemplatePictures::confetti(halfWidth(d), halfHeight(d), 7));
    overlay(d, Part::Blend, "glow.png", TemplatePictures::light(halfWidth(d), halfHeight(d)));
    TemplateText title("Happy Birthday!", "STIXGeneral-Bold", 96, kPink);
    title.shadow = Size{3, 3};
    title.outline = -3;
    d.addText(title, Rect(100, 1190, 880, 130));
    return d;
}

TemplateDesign balloonCard() {
    TemplateDesign d(102, "Balloon Card", Size{1080, 1080});
    d.setBackground(sampleRgb(255, 236, 240));
    d.add(Part::Photo, Rect(80, 80, 920, 760));
    // The band starts where the photo ends, at 80 + 760 = 840, and both span 80 to 1000 across.
    // Moving one means moving the other.
    const int band = d.add(Part::Box, Rect(80, 840, 920, 160));
    setColor(d, band, "backgroundColor", kPink);
    d.addText(TemplateText("PARTY TIME", "BebasNeueRegular", 110, kWhite), Rect(0, 15, 920, 130), band);
    // The 40 pixel border doubles to 80 units when stretched, just meeting the edges of the photo
    // and the band. A change to the border or to those frames opens a gap or covers content.
    overlay(d, Part::Overlay, "frame.png", TemplatePictures::frame(540, 540, 40, kWhite));
    return d;
}

TemplateDesign confettiStory() {
    TemplateDesign d(103, "Confetti Story", Size{1080, 1920});
    d.setVideo();
    const int backdrop = d.add(Part::Backdrop, Rect(0, 0, 1080, 1920));
    setColor(d, backdrop, "backgroundColor", sampleRgb(40, 30, 70));
    // Ends at 240 + 1200 = 1440, leaving 80 units before the text below it.
    const int photo = d.add(Part::Photo, Rect(90, 240, 900, 1200));
    set(d, photo, "cornerRadius", "30");
    // The same file name as in the party template, but a different picture: names belong to a
    // design, not to the catalogue.
    overlay(d, Part::Overlay, "confetti.png", TemplatePictures::confetti(halfWidth(d), halfHeight(d), 11));
    d.addText(TemplateText("LET'S PARTY", "LeagueSpartan-Black", 120, kWhite), Rect(90, 1520, 900, 200));
    return d;
}

TemplateDesign postcard() {
    TemplateDesign d(201, "Postcard", Size{1200, 800});
    d.setBackground(sampleRgb(245, 240, 228));
    d.add(Part::Photo, Rect(40, 40, 700, 720));
    // The right-hand panel is the parent of both texts, the small photo and the stamp, so shifting
    // this frame moves all of them together.
    const int side = d.add(Part::Box, Rect(780, 40, 380, 720));
    setColor(d, side, "backgroundColor", kWhite);
    d.addText(TemplateText("Greetings from", "STIXGeneral-Italic", 54, sampleRgb(60, 60, 80), "1"), Rect(20, 40, 340, 100),
              side);
    d.addText(TemplateText("SOMEWHERE", "BebasNeueRegular", 84, sampleRgb(20, 120, 160)), Rect(20, 160, 340, 150), side);
    const int small = d.add(Part::Photo, Rect(20, 380, 340, 300), side);
    set(d, small, "borderWidth", "4");
    setColor(d, small, "borderColor", sampleRgb(60, 60, 80));
    // An overlay need not cover the design. This one is a child of the panel and lands at (1030,
    // 600), over the lower part of the small photo, with its picture drawn at full size rather
    // than half.
    const int stamp = d.add(Part::Overlay, Rect(250, 560, 100, 100), side);
    d.usePicture(stamp, "overlayImage", "stamp.png", TemplatePictures::frame(100, 100, 10, sampleRgb(200, 40, 50)));
    return d;
}

// Boxes and texts only: the template needs its fonts, not a package.
TemplateDesign quoteCard() {
    TemplateDesign d(202, "Quote Card", Size{1080, 1080});
    // Goes with the absence of usePicture calls here; a component that names a picture would need
    // a package to carry it.
    d.setFontsOnly();
    d.setBackground(sampleRgb(20, 110, 120));
    const int inner = d.add(Part::Box, Rect(80, 80, 920, 920));
    // A faint white tint, which leaves the background colour showing through the box.
    setColor(d, inner, "backgroundColor", kWhite.withAlpha(0.12));
    set(d, inner, "cornerRadius", "40");
    TemplateText quote("Not all who wander are lost.", "STIXGeneral-Italic", 84, kWhite);
    quote.lines = 3;
    d.addText(quote, Rect(40, 200, 840, 400), inner);
    // No font named: drawn with the fallback face.
    d.addText(TemplateText("a traveller", "", 40, kWhite.withAlpha(0.8), "-1"), Rect(40, 680, 840, 80), inner);
    return d;
}

TemplateDesign starFrame() {
    TemplateDesign d(203, "Star Frame", Size{1080, 1080});
    const int backdrop = d.add(Part::Backdrop, Rect(0, 0, 1080, 1080));
    setColor(d, backdrop, "backgroundColor", sampleRgb(20, 24, 60));
    // Centred across the design, as (1080 - 800) / 2 = 140. The star's points reach 400 units from
    // the middle and its notches about 190.
    maskedSlot(d, Rect(140, 100, 800, 800), Mask::Star, "star_mask.png");
    overlay(d, Part::Blend, "glow.png", TemplatePictures::light(halfWidth(d), halfHeight(d)));
    TemplateText title("Starry Nights", "ComicNeue-Bold", 72, kWhite);
    title.shadow = Size{2, 2};
    d.addText(title, Rect(90, 930, 900, 110));
    return d;
}

TemplateDesign heartDuo() {
    TemplateDesign d(301, "Heart Duo", Size{1080, 1080});
    d.setBackground(sampleRgb(255, 228, 236));
    maskedSlot(d, Rect(60, 220, 460, 440), Mask::Heart, "heart_mask.png");
    // Both masks use one file name, and a design's pictures are looked up by name. That works
    // because shape and size are the same; a mask of another size needs a name of its own.
    maskedSlot(d, Rect(560, 220, 460, 440), Mask::Heart, "heart_mask.png");
    TemplateText title("You & Me", "STIXGeneral-Bold", 110, sampleRgb(200, 30, 70));
    title.outline = -2;
    d.addText(title, Rect(90, 760, 900, 150));
    // The border covers 40 units after stretching, which keeps clear of the hearts starting at 60.
    overlay(d, Part::Overlay, "frame.png", TemplatePictures::frame(540, 540, 20, kPink));
    return d;
}

// Its package carries the font its text names.
TemplateDesign packageFont() {
    TemplateDesign d(302, "Package Font", Size{1080, 1350});
    d.setBackground(sampleRgb(250, 246, 240));
    maskedSlot(d, Rect(240, 100, 600, 600), Mask::Circle, "circle_mask.png");
    const int fixed = d.add(Part::Photo, Rect(140, 760, 800, 320));
    set(d, fixed, "cornerRadius", "24");
    d.usePicture(fixed, "defaultImage", "sunset.png", TemplatePictures::scene(800, 320));
    d.addText(TemplateText("Forever", "STIXGeneral-BoldItalic", 110, sampleRgb(150, 40, 90)), Rect(90, 1120, 900, 160));
    // Must be the same PostScript name as in the text above, or the package would carry a font the
    // template does not use.
    d.packFont("STIXGeneral-BoldItalic");
    return d;
}

TemplateDesign loveStory() {
    TemplateDesign d(303, "Love Story", Size{1080, 1920});
    d.setVideo();
    // Fills the whole design, so no background is set; the frame then hides the outer 60 units of
    // it.
    d.add(Part::Photo, Rect(0, 0, 1080, 1920));
    overlay(d, Part::Overlay, "frame.png", TemplatePictures::frame(540, 960, 30, kWhite));
    TemplateText title("Love Story", "Comfortaa-Bold", 110, kWhite);
    title.shadow = Size{3, 3};
    d.addText(title, Rect(90, 1640, 900, 180));
    return d;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// An ordinary template for the hostile catalogue, so that what is odd there comes from the
// category or the added entries. The frame's 30 pixels stretch to 60 units, the inset of the slot.
TemplateDesign framedSlot(int id, const std::string& name) {
    TemplateDesign d(id, name, Size{1080, 1080});
    d.add(Part::Photo, Rect(60, 60, 960, 960));
    overlay(d, Part::Overlay, "frame.png", TemplatePictures::frame(540, 540, 30, kWhite));
    return d;
}

// Every name a path: the template's own, its pictures' and its font's.
TemplateDesign climber(int id, const std::string& name) {
    TemplateDesign d(id, name, Size{1080, 1080});
    set(d, d.add(Part::Overlay, Rect(0, 0, 1080, 1080)), "overlayImage", "../../../etc/passwd");
    // The paths are written straight into the fields without usePicture, so the design holds no
    // pictures under these names.
    const int mask = d.add(Part::Mask, Rect(100, 100, 400, 400));
    set(d, mask, "maskImage", "../mask.png");
    set(d, d.add(Part::Photo, Rect(0, 0, 400, 400), mask), "defaultImage", "/etc/hostname");
    // The text is added with an empty font name and the odd names are put in afterwards, so
    // addText is not asked to find a font called Evil-Regular.
    const int text = d.addText(TemplateText("Climb", "", 60, Color::black()), Rect(100, 600, 880, 120));
    set(d, text, "textFontName", "Evil-Regular");
    set(d, text, "textFontFileName", "../../evil.ttf");
    return d;
}

void copyFont(const TemplateFont& font, const fs::path& folder) {
    std::ifstream in(font.file, std::ios::binary);
    // The extra brackets round the first iterator keep the line from being read as a function
    // declaration. A file that cannot be opened gives no bytes, so it ends in the same exception
    // as an empty one.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) throw std::runtime_error("cannot read " + font.file.string());
    BackendContent::writeFile(folder / font.file.filename(), bytes);
}

void writeTemplateFiles(const TemplateDesign& design, const fs::path& folder) {
    // The name becomes part of the paths below, so a design whose name isFileName refuses gets
    // neither package nor preview. Its entry still goes into the catalogue's JSON.
    if (!TemplateDesign::isFileName(design.name())) return;
    std::string error;
    // writeZip runs only when the design needs a package; its failure stops the whole write.
    if (design.needsPackage() && !design.package().writeZip(folder, &error)) throw std::runtime_error(error);
    // The name alone tells previews apart, so two designs with one name in a catalogue would share
    // a path.
    const fs::path preview = folder / (design.name() + ".jpeg");
    auto jpeg = graphics::ImageCodec::encodeJPEG(*TemplatePreview::render(design, kPreviewSide), kPreviewQuality);
    if (!jpeg) throw std::runtime_error(preview.string() + ": " + jpeg.error);
    BackendContent::writeFile(preview, jpeg.bytes);
}

}  // namespace

std::vector<TemplateCategorySample> TemplateSamples::sample() {
    std::vector<TemplateCategorySample> out;
    // The category must be pushed before its templates, because out.back() picks the one they go
    // to. The numbers are its id and its value.
    out.push_back({11, "Birthday", 1, {}});
    out.back().templates.push_back(partyShowcase());
    out.back().templates.push_back(balloonCard());
    out.back().templates.push_back(confettiStory());
    out.push_back({12, "Travel", 2, {}});
    out.back().templates.push_back(postcard());
    out.back().templates.push_back(quoteCard());
    out.back().templates.push_back(starFrame());
    out.push_back({13, "Love", 3, {}});
    out.back().templates.push_back(heartDuo());
    out.back().templates.push_back(packageFont());
    out.back().templates.push_back(loveStory());
    out.push_back(TemplateSearchSamples::bday());
    return out;
}

std::vector<TemplateCategorySample> TemplateSamples::hostile() {
    std::vector<TemplateCategorySample> out;
    // The name is the odd part; write puts it in the JSON and builds no path from it.
    out.push_back({91, "..", 1, {}});
    out.back().templates.push_back(framedSlot(901, "Dot Dot"));
    out.push_back({92, "Hostile", 2, {}});
    TemplateDesign slip = framedSlot(902, "Zip Slip");
    // Added on top of a complete package, so the ordinary entries are there beside the two whose
    // names lead elsewhere.
    slip.addUncheckedEntry("../../escaped.txt", bytesOf("escaped through ../"));
    slip.addUncheckedEntry("/tmp/velta-template-escaped.txt", bytesOf("escaped to an absolute path"));
    out.back().templates.push_back(std::move(slip));
    out.back().templates.push_back(climber(903, "../Climber"));
    out.back().templates.push_back(climber(904, ".."));
    return out;
}

void TemplateSamples::write(const fs::path& root, const std::string& folder,
                            const std::vector<TemplateCategorySample>& catalogue) {
    const fs::path files = root / folder, fonts = root / kFontFolder;
    // Also creates the root if needed, which the JSON file at the end relies on.
    fs::create_directories(files);
    fs::create_directories(fonts);
    // Spans all categories, so a font used by several templates is copied once. It goes by file
    // name, which makes two fonts with the same file name count as one.
    std::set<std::string> copied;
    Json categories = Json::array();
    for (const auto& category : catalogue) {
        Json templates = Json::array();
        for (const auto& design : category.templates) {
            templates.push_back(design.object());
            writeTemplateFiles(design, files);
            for (const auto& font : design.textFonts())
                if (copied.insert(font.file.filename().string()).second) copyFont(font, fonts);
        }
        // The id and value are integers in the struct but text in the JSON.
        categories.push_back({{"id", std::to_string(category.id)},
                              {"name", category.name},
                              {"value", std::to_string(category.value)},
                              {"templates", templates}});
    }
    std::string text = foundation::prettyJson(Json{{"categories", categories}}) + "\n";
    // Written last: if a package, preview or font throws, no new catalogue is written that lists
    // templates whose files were not made.
    BackendContent::writeFile(root / (folder + ".json"), bytesOf(text));
}

}  // namespace packs
