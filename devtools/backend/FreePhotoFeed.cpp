/*
 * Serves a small stock-photo feed from a fixed table of samples, with pictures painted on demand.
 * answer() picks a route by path segments; list() filters and pages the table, and picture() turns
 * a file name back into a sample. The addresses record() puts in a list lead back to the pictures
 * route, so its suffixes and the ones picture() strips must stay the same. The only state that
 * changes is the JPEG cache, guarded by mutex_.
 */
#include "devtools/backend/FreePhotoFeed.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"

using foundation::Json;

namespace backend {

namespace {

struct Sample {
    const char* id;
    // The text a search is matched against.
    const char* description;
    // For a portrait these do not show: draw() paints its own backdrop and figure.
    graphics::Color from, to;  // gradient ends (equal: one flat colour)
    bool portrait;
};

// Table order is the order of every list and of sampleIds(). The list is static and const, so
// pointers to its entries, as findSample() and list() use them, stay valid.
const std::vector<Sample>& samples() {
    using graphics::Color;
    static const std::vector<Sample> list = {
        {"sample-portrait", "a person in front of a blue wall", Color::rgba(0.1, 0.3, 0.8), Color::rgba(0.1, 0.3, 0.8), true},
        {"sample-plain", "an empty grey wall", Color::rgba(0.55, 0.55, 0.55), Color::rgba(0.55, 0.55, 0.55), false},
        {"sample-sunset", "orange sunset sky", Color::rgba(1, 0.55, 0.1), Color::rgba(0.5, 0.1, 0.4), false},
        {"sample-sea", "blue sea and sky", Color::rgba(0.1, 0.4, 0.9), Color::rgba(0.0, 0.2, 0.4), false},
        {"sample-forest", "green forest", Color::rgba(0.2, 0.6, 0.2), Color::rgba(0.05, 0.25, 0.1), false},
        {"sample-sand", "yellow sand dunes", Color::rgba(0.95, 0.85, 0.5), Color::rgba(0.7, 0.5, 0.25), false},
        {"sample-night", "city night sky", Color::rgba(0.05, 0.05, 0.2), Color::rgba(0.3, 0.2, 0.5), false},
        {"sample-rose", "pink rose petals", Color::rgba(0.95, 0.5, 0.65), Color::rgba(0.6, 0.1, 0.3), false},
        {"sample-snow", "white snow field", Color::rgba(0.97, 0.97, 1), Color::rgba(0.75, 0.8, 0.9), false},
        {"sample-lava", "red lava glow", Color::rgba(0.9, 0.2, 0.05), Color::rgba(0.2, 0.02, 0.0), false},
        {"sample-mint", "mint green wall", Color::rgba(0.6, 0.95, 0.8), Color::rgba(0.3, 0.7, 0.6), false},
        {"sample-sky", "clear blue sky with a cloud", Color::rgba(0.5, 0.75, 1), Color::rgba(0.9, 0.95, 1), false},
    };
    return list;
}

const Sample* findSample(const std::string& id) {
    for (const auto& s : samples())
        if (id == s.id) return &s;
    return nullptr;
}

// Packs to 0xAARRGGBB, fully opaque. Clamping keeps an out-of-range level from spilling into the
// next channel; 0.55 gives 140.25, rounded to 140 (0x8C).
uint32_t pack(graphics::Color c) {
    auto level = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return 0xFF000000u | level(c.r) << 16 | level(c.g) << 8 | level(c.b);
}

graphics::Color mix(graphics::Color a, graphics::Color b, double t) {
    return graphics::Color::rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

// The sample's picture at w x h: its gradient, or for the portrait a warm
// head and shoulders from the middle down.
graphics::ImagePtr draw(const Sample& s, int w, int h) {
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The top row is exactly `from` and the bottom row exactly `to`; a picture one row
            // high would otherwise divide by zero.
            graphics::Color c = mix(s.from, s.to, h > 1 ? double(y) / (h - 1) : 0);
            if (s.portrait) {
                // The head is an ellipse: at 480 x 600 its centre is (240, 210) with radii 86.4
                // and 90. The body fills the rows below 300, up to 134.4 pixels either side of the
                // middle.
                const double dx = (x - w / 2.0) / (w * 0.18), dy = (y - h * 0.35) / (h * 0.15);
                const bool head = dx * dx + dy * dy < 1;
                const bool body = y > h * 0.5 && std::abs(x - w / 2.0) < w * 0.28;
                // A repeating texture from 0 to 0.04, computed from the position so that each
                // drawing comes out the same: x = 1, y = 0 gives 7 % 5 = 2, so 0.02.
                const double grain = ((x * 7 + y * 13) % 5) * 0.01;
                c = head || body ? graphics::Color::rgba(0.85 + grain, 0.6, 0.45)
                                 : graphics::Color::rgba(0.1, 0.3 + grain, 0.8);
            }
            img->row(y)[x] = pack(c);
        }
    img->markDirty();
    return img;
}

// Reads a plain decimal field. Anything missing, empty, signed or longer than six digits gives the
// fallback, so the result of the conversion is at most 999999. "0" is accepted, and the callers
// raise it to their own minimum.
size_t number(const std::map<std::string, std::string>& query, const char* key, size_t fallback) {
    auto it = query.find(key);
    if (it == query.end() || it->second.empty() || it->second.size() > 6 ||
        it->second.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::strtoul(it->second.c_str(), nullptr, 10);
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, hence the unsigned char for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// `base` must end in a slash. The stated size has the same 4:5 shape as both pictures that
// picture() draws.
Json record(const Sample& s, const std::string& base) {
    const std::string pictures = base + "pictures/" + s.id;
    return {{"id", s.id},
            {"description", s.description},
            {"width", 1080},
            {"height", 1350},
            {"urls", {{"thumb", pictures + "-thumb.jpg"}, {"regular", pictures + "-regular.jpg"}}}};
}

FreePhotoAnswer json(int status, const Json& body) { return {status, foundation::prettyJson(body), "application/json"}; }

}  // namespace

FreePhotoFeed::FreePhotoFeed(std::string key) : key_(std::move(key)) {}

std::vector<std::string> FreePhotoFeed::sampleIds() {
    std::vector<std::string> ids;
    for (const auto& s : samples()) ids.push_back(s.id);
    return ids;
}

FreePhotoAnswer FreePhotoFeed::answer(const std::vector<std::string>& segments,
                                      const std::map<std::string, std::string>& query, const std::string& base) const {
    if (segments.size() == 1 && segments[0] == "photos") return list(query, base, false);
    if (segments.size() == 2 && segments[0] == "search" && segments[1] == "photos") return list(query, base, true);
    if (segments.size() == 2 && segments[0] == "pictures") return picture(segments[1]);
    return json(404, {{"errors", {"Not found"}}});
}

FreePhotoAnswer FreePhotoFeed::list(const std::map<std::string, std::string>& query, const std::string& base,
                                    bool search) const {
    // Recorded before the key is checked, so refused requests show up too.
    Json fields(query);
    std::fprintf(stderr, "velta-backend: record freePhotos %s\n", foundation::compactJson(fields).c_str());
    auto key = query.find("client_id");
    if (key == query.end() || key->second != key_)
        return json(401, {{"errors", {"OAuth error: The access token is invalid"}}});
    // 0 becomes 1 and 200 becomes 30. The minimum of 1 also keeps the total_pages division below
    // defined.
    const size_t perPage = std::clamp<size_t>(number(query, "per_page", kDefaultPageSize), 1, 30);
    // Pages count from 1; a 0 let through would make the unsigned page - 1 wrap around.
    const size_t page = std::max<size_t>(number(query, "page", 1), 1);
    std::vector<const Sample*> found;
    const std::string word = search && query.count("query") ? lower(query.at("query")) : "";
    // A plain list takes every sample, while a search with a missing or empty query finds none.
    // "SKY" finds four: sunset, sea, night and sky.
    for (const auto& s : samples())
        if (!search || (!word.empty() && lower(s.description).find(word) != std::string::npos)) found.push_back(&s);
    Json records = Json::array();
    // With all 12 samples and 10 to a page, page 2 holds entries 10 and 11, and page 3 is an empty
    // array with status 200.
    for (size_t i = (page - 1) * perPage; i < found.size() && i < page * perPage; ++i)
        records.push_back(record(*found[i], base));
    if (!search) return json(200, records);
    // The page count rounds up: 4 matches at 3 to a page make (4 + 2) / 3 = 2 pages, and no
    // matches make 0.
    return json(200, {{"total", found.size()},
                      {"total_pages", (found.size() + perPage - 1) / perPage},
                      {"results", records}});
}

FreePhotoAnswer FreePhotoFeed::picture(const std::string& file) const {
    // 10 and 12 are the lengths of the two suffixes. The strict comparison demands an id before
    // the suffix; any other name leaves the id empty, which matches no sample and ends in the 404.
    const bool thumb = file.size() > 10 && file.ends_with("-thumb.jpg");
    const bool regular = file.size() > 12 && file.ends_with("-regular.jpg");
    const std::string id = thumb ? file.substr(0, file.size() - 10) : regular ? file.substr(0, file.size() - 12) : "";
    std::fprintf(stderr, "velta-backend: record freePhotoPicture %s\n",
                 foundation::compactJson(Json{{"file", file}}).c_str());
    const Sample* sample = findSample(id);
    if (!sample) return json(404, {{"errors", {"Not found"}}});
    // Held through drawing and encoding, so simultaneous first requests draw a picture once, and
    // until the body has been copied out of the cache. Only names of known samples get this far,
    // which limits the cache to two entries per sample.
    std::lock_guard<std::mutex> lock(mutex_);
    auto& bytes = pictures_[file];
    // Empty means not drawn yet. A failed encoding leaves the entry empty, so the next request
    // tries again.
    if (bytes.empty()) {
        auto encoded = graphics::ImageCodec::encodeJPEG(*draw(*sample, thumb ? 200 : 480, thumb ? 250 : 600), 0.9);
        if (!encoded) return json(500, {{"errors", {encoded.error}}});
        bytes.assign(encoded.bytes.begin(), encoded.bytes.end());
    }
    return {200, bytes, "image/jpeg"};
}

}  // namespace backend
