/*
 * Hands out pictures by name, drawn by registered painters or decoded from files in registered
 * folders, and keeps the ones it makes. picture() prefers a painter to a file and looks among the
 * kept pictures before making a new one. One mutex guards the painters, folders, kept pictures and
 * logged names; the file lookup and logging helpers take no lock and rely on their caller holding
 * it. The lock is let go only while a painter runs.
 */
#include "platform/graphics/PictureCatalogue.h"

#include <cmath>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"

namespace graphics {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr size_t kMaxNameLength = 200;

// A name is one file name in the folder: not empty, no leading dot (nor "."
// or ".."), no separators or NUL, so a lookup never leaves the folder.
bool plainName(const std::string& name) {
    // The explicit length 3 is needed to get the NUL into the set, as a plain C string would end
    // before it.
    return !name.empty() && name.size() <= kMaxNameLength && name.front() != '.' &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

PictureCatalogue& PictureCatalogue::shared() {
    // Set up once, even with several threads calling, and never deleted, so the reference stays
    // valid during program exit.
    static PictureCatalogue* catalogue = [] {
        auto* c = new PictureCatalogue;
        c->addFolder(foundation::Bundle::resources() / "Pictures");
        return c;
    }();
    return *catalogue;
}

void PictureCatalogue::addPainter(const std::string& name, foundation::Size size, Painter painter) {
    std::lock_guard lock(mutex_);
    painters_[name] = {size, std::move(painter)};
    // Drops the kept pictures of this name at every scale, including one loaded from a file, so
    // that the new painter is used.
    for (auto it = made_.begin(); it != made_.end();) it = it->first.first == name ? made_.erase(it) : std::next(it);
}

void PictureCatalogue::addFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    folders_.push_back(folder);
}

bool PictureCatalogue::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    double scale = 1;
    return painters_.count(name) || !findFile(name, scale).empty();
}

ImagePtr PictureCatalogue::picture(const std::string& name, double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    std::unique_lock lock(mutex_);
    auto painter = painters_.find(name);
    // Painted pictures are kept per scale. A file has its own scale, so it is kept once under 0,
    // which no requested scale can equal after the check above.
    const double key = painter != painters_.end() ? scale : 0;
    if (auto made = made_.find({name, key}); made != made_.end()) return made->second;
    ImagePtr image;
    if (painter != painters_.end()) {
        // A copy, because addPainter() may replace the entry while the lock is released.
        Drawn drawn = painter->second;
        lock.unlock();  // painters may ask for other pictures
        image = draw(drawn, scale);
        lock.lock();
        if (!image) logMissing(name, "could not be drawn");
    } else {
        image = load(name);
    }
    // Failures are not kept, so the next request tries again.
    if (image) made_[{name, key}] = image;
    return image;
}

ImagePtr PictureCatalogue::draw(const Drawn& drawn, double scale) const {
    auto context = Context::create(drawn.size, scale);
    if (!context) return nullptr;
    drawn.painter(*context, drawn.size);
    return context->makeImage();
}

std::filesystem::path PictureCatalogue::findFile(const std::string& name, double& scale) const {
    if (!plainName(name)) return {};
    std::vector<std::pair<std::string, double>> candidates;
    for (const char* ext : {".png", ".gif"}) {
        if (endsWith(name, ext)) {
            std::string base = name.substr(0, name.size() - 4);
            candidates.push_back({base + "@2x" + ext, 2});
            candidates.push_back({name, 1});
        }
    }
    for (const char* ext : {".png", ".gif"}) {
        candidates.push_back({name + "@2x" + ext, 2});
        candidates.push_back({name + ext, 1});
    }
    // With an error code, a folder that can't be read counts as having no such file instead of
    // throwing.
    std::error_code ec;
    // Folder order outranks the candidate order: a plain file in an earlier folder wins over an
    // "@2x" one in a later folder.
    for (const auto& folder : folders_)
        for (const auto& [file, fileScale] : candidates) {
            auto path = folder / file;
            if (std::filesystem::is_regular_file(path, ec)) {
                scale = fileScale;
                return path;
            }
        }
    return {};
}

ImagePtr PictureCatalogue::load(const std::string& name) {
    double scale = 1;
    std::filesystem::path path = findFile(name, scale);
    if (path.empty()) {
        logMissing(name, "not found");
        return nullptr;
    }
    ImageResult result = ImageCodec::decodeFile(path, scale);
    if (!result) logMissing(name, result.error);
    return result.image;
}

void PictureCatalogue::logMissing(const std::string& name, const std::string& why) {
    // insert() reports whether the name is new, so each name is logged once, with its first
    // reason, however often it is requested.
    if (!logged_.insert(name).second) return;
    foundation::logf("Picture \"%s\": %s", name.c_str(), why.c_str());
}

}  // namespace graphics
