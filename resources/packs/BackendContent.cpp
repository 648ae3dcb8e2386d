/*
 * Turns a pack archive and its optional artwork into the set of files a content folder holds, then
 * lists packs in a manifest. writePack chooses or builds each picture, encodes it and hands the
 * bytes to writeFile, which every file but the zip goes through. It returns a manifest entry, and
 * a caller gathers these for writeManifest. Failures surface as exceptions, so an entry comes back
 * only once all of its pack's files are in place.
 */
#include "resources/packs/BackendContent.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/graphics/ImageCodec.h"
#include "resources/packs/Pictures.h"

namespace fs = std::filesystem;
using foundation::Json;

namespace packs {

namespace {

constexpr int kSheetColumns = 4, kSheetRows = 3, kSheetCell = 150, kSheetGap = 6;
constexpr double kJpegQuality = 0.88;

// Unwraps an encoder result, taken by value so its bytes can be moved out; target only names the
// file in the error.
std::vector<uint8_t> encoded(graphics::EncodeResult result, const fs::path& target) {
    if (!result) throw std::runtime_error(target.string() + ": " + result.error);
    return std::move(result.bytes);
}

bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// An animated entry is reduced to its first frame, since the sheets and list pictures built from
// it are still.
graphics::ImagePtr decodeEntry(const PackArchive::Entry& entry) {
    auto decoded = graphics::ImageCodec::decode(entry.bytes);
    if (!decoded) throw std::runtime_error(entry.name + ": " + decoded.error);
    return decoded.image->isAnimated() ? decoded.image->frames().front() : decoded.image;
}

// Alpha is the top byte of each pixel; one value below 0xFF anywhere is enough, and the scan stops
// there.
bool hasTransparency(const graphics::Image& picture) {
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        const uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.pixelWidth(); ++x)
            if ((row[x] >> 24) != 0xFF) return true;
    }
    return false;
}

// An opaque width x height picture for JPEG and list use: an opaque picture
// covers it; one with transparent parts (a sticker) sits whole, centred, on
// a light background.
graphics::ImagePtr listPicture(const graphics::Image& picture, int width, int height) {
    if (!hasTransparency(picture)) return Pictures::thumbnail(picture, width, height);
    auto context = Pictures::canvas(width, height, true);
    context->setFillColor(graphics::Color{0.96, 0.96, 0.97, 1});
    context->fillAll();
    // The smaller ratio lets the whole picture fit. A 300 x 300 sticker in 270 x 150 gets k =
    // min(0.9, 0.5) = 0.5, so it is drawn 150 x 150 at x = 60, y = 0.
    const double k = std::min(double(width) / picture.pixelWidth(), double(height) / picture.pixelHeight());
    const double w = picture.pixelWidth() * k, h = picture.pixelHeight() * k;
    context->setInterpolationQuality(graphics::InterpolationQuality::High);
    context->drawImage(picture, foundation::Rect((width - w) / 2, (height - h) / 2, w, h));
    return context->makeImage();
}

// The preview at most kSmallWidth pixels wide, in its own proportions.
graphics::ImagePtr smallPreview(const graphics::Image& preview) {
    constexpr int kSmallWidth = 300;
    // A narrow preview is not enlarged, but still goes through listPicture so that transparent
    // parts get the light background before JPEG encoding.
    if (preview.pixelWidth() <= kSmallWidth) return listPicture(preview, preview.pixelWidth(), preview.pixelHeight());
    // Integer division rounds down: 800 x 501 gives 187. The floor of 1 keeps a very wide, flat
    // preview from ending up with height 0.
    const int height = std::max(1, preview.pixelHeight() * kSmallWidth / preview.pixelWidth());
    return listPicture(preview, kSmallWidth, height);
}

// Needs an entry named exactly <N>/<N>.png, case included; without one the pack cannot be written
// unless the caller supplies a picture.
graphics::ImagePtr packPicture(const PackArchive& archive) {
    const std::string name = archive.packName() + "/" + archive.packName() + ".png";
    for (const auto& entry : archive.entries())
        if (entry.name == name) return decodeEntry(entry);
    throw std::runtime_error("pack " + archive.packName() + " has no picture of its own");
}

}  // namespace

void BackendContent::writeFile(const fs::path& target, const std::vector<uint8_t>& bytes) {
    // The partial file sits in the target's own folder, so the rename does not have to cross file
    // systems.
    fs::path partial = target.parent_path() / ("." + target.filename().string() + ".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out write errors that buffering would hide, before the target is
        // touched. The enclosing scope then closes the stream ahead of the rename.
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    std::error_code ec;
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        throw std::runtime_error("cannot rename into " + target.string());
    }
}

graphics::ImagePtr BackendContent::thumbnailSheet(const PackArchive& archive) {
    std::vector<graphics::ImagePtr> thumbs;
    const std::string top = archive.packName() + "/";
    for (const auto& entry : archive.entries()) {
        // Thumbnails are taken in archive order, and decoding stops at twelve, so later entries
        // cost nothing.
        if (thumbs.size() == kSheetColumns * kSheetRows) break;
        if (entry.isFolder() || !(startsWith(entry.name, top + "Thumb/") || startsWith(entry.name, top + "THUMB/")))
            continue;
        thumbs.push_back(decodeEntry(entry));
    }
    // Also guards the layout below, where zero thumbnails would give zero columns and a division
    // by zero.
    if (thumbs.empty()) throw std::runtime_error("pack " + archive.packName() + " has no thumbnails");
    // Fewer than four thumbnails make a narrower sheet, and rows are rounded up. Six thumbnails
    // give 4 columns and (6 + 3) / 4 = 2 rows, a canvas of 630 x 318 whose last two cells stay
    // background.
    const int columns = std::min<int>(kSheetColumns, static_cast<int>(thumbs.size()));
    const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
    auto context = Pictures::canvas(columns * (kSheetCell + kSheetGap) + kSheetGap,
                                    rows * (kSheetCell + kSheetGap) + kSheetGap, true);
    context->setFillColor(graphics::Color{0.96, 0.96, 0.97, 1});
    context->fillAll();
    for (size_t i = 0; i < thumbs.size(); ++i) {
        // Each cell is preceded by one gap, and the canvas size adds a final one. Thumbnail 5 of a
        // four-column sheet is in column 1, row 1, at x = y = 6 + 156 = 162.
        double x = kSheetGap + (i % columns) * (kSheetCell + kSheetGap);
        double y = kSheetGap + (i / columns) * double(kSheetCell + kSheetGap);
        context->drawImage(*Pictures::thumbnail(*thumbs[i], kSheetCell, kSheetCell),
                           foundation::Rect(x, y, kSheetCell, kSheetCell));
    }
    return context->makeImage();
}

Json BackendContent::writePack(const fs::path& root, const ContentPack& pack) {
    const std::string name = pack.archive.packName();
    const fs::path folder = root / pack.folder;
    fs::create_directories(folder);
    std::string error;
    if (!pack.archive.writeZip(folder, &error)) throw std::runtime_error(error);

    auto picture = pack.picture ? pack.picture : packPicture(pack.archive);
    writeFile(folder / (name + ".jpeg"),
              encoded(graphics::ImageCodec::encodeJPEG(*listPicture(*picture, kListWidth, kListHeight),
                                                       kJpegQuality),
                      folder / (name + ".jpeg")));
    writeFile(folder / (name + ".png"),
              encoded(graphics::ImageCodec::encodePNG(*listPicture(*picture, kTrendWidth, kTrendHeight)),
                      folder / (name + ".png")));
    // A GIF takes precedence over a still preview: pack.preview is then ignored, and the thumbnail
    // sheet is built only to feed the small JPEG.
    const bool animated = !pack.gifPreview.empty();
    auto preview = pack.preview && !animated ? pack.preview : thumbnailSheet(pack.archive);
    if (animated) {
        writeFile(folder / (name + "_Full_GIF.gif"), pack.gifPreview);
    } else {
        writeFile(folder / (name + "_Full.jpeg"),
                  encoded(graphics::ImageCodec::encodeJPEG(*preview, kJpegQuality), folder / (name + "_Full.jpeg")));
    }
    writeFile(folder / (name + "_Small.jpeg"),
              encoded(graphics::ImageCodec::encodeJPEG(*smallPreview(*preview), kJpegQuality),
                      folder / (name + "_Small.jpeg")));
    // The pack is const, so a copy is edited. Overwriting categoryName keeps the manifest in
    // agreement with the file names written above, whatever the caller had put there.
    Json entry = pack.entry;
    entry["categoryName"] = name;
    return entry;
}

void BackendContent::writeManifest(const fs::path& root, const std::string& folder, const std::vector<Json>& entries) {
    fs::create_directories(root);
    std::string text = foundation::prettyJson(Json{{"packs", entries}}) + "\n";
    writeFile(root / (folder + ".json"), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace packs
