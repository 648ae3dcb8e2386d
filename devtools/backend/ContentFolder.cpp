/*
 * Looks up pack manifests and files under one root folder, reading from disk on each call and
 * caching nothing. A lookup first checks that the names are single path components, then may let
 * the manifest redirect a zip name, and finally resolves the path and compares it with the root.
 * Both the name check and the resolved check matter, since a symbolic link can have a plain name.
 */
#include "devtools/backend/ContentFolder.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;
using foundation::Json;

namespace backend {

namespace {

constexpr size_t kMaxNameBytes = 255;

}  // namespace

ContentFolder::ContentFolder(fs::path root) {
    std::error_code ec;
    // Resolved once here because inside() compares resolved paths with it component by component;
    // the root need not exist yet.
    root_ = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) root_ = std::move(root);
}

bool ContentFolder::isPlainName(std::string_view name) {
    // Refusing a leading dot also covers "." and "..".
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    // The length is given because the set contains a NUL; without it the view would end after the
    // backslash.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<Json> ContentFolder::manifest(std::string_view name, std::string* error) const {
    if (!isPlainName(name)) {
        if (error) *error = "bad manifest name";
        return std::nullopt;
    }
    fs::path file = root_ / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    // The null value sets a missing manifest apart from a broken one. A file holding just "null"
    // is still an error below.
    if (!in) return Json();  // nothing of that kind
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string parseError;
    auto json = foundation::parseJson(text, &parseError);
    if (!json || !json->is_object()) {
        if (error) *error = file.string() + (json ? " is not a JSON object" : " is not JSON: " + parseError);
        return std::nullopt;
    }
    return json;
}

std::optional<std::vector<Json>> ContentFolder::packs(std::string_view folder, std::string* error) const {
    auto json = manifest(folder, error);
    if (!json) return std::nullopt;
    // Must precede the "packs" check, which would report a missing manifest as malformed.
    if (json->is_null()) return std::vector<Json>{};  // a kind without packs
    const std::string where = std::string(folder) + ".json";
    if (!json->contains("packs") || !(*json)["packs"].is_array()) {
        if (error) *error = where + " has no \"packs\" list";
        return std::nullopt;
    }
    std::vector<Json> out;
    for (const auto& pack : (*json)["packs"]) {
        // One bad entry fails the whole list, so callers may treat each pack as an object.
        if (!pack.is_object()) {
            if (error) *error = where + " lists a pack that is not an object";
            return std::nullopt;
        }
        out.push_back(pack);
    }
    return out;
}

std::optional<fs::path> ContentFolder::inside(const fs::path& candidate) const {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    // Every component of the root must lead the resolved path.
    auto r = root_.begin();
    auto p = real.begin();
    // Whole components are compared, so "/srv/content2/a" does not pass for root "/srv/content",
    // as it would with a text prefix.
    for (; r != root_.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return std::nullopt;
    return real;
}

std::optional<fs::path> ContentFolder::file(std::string_view folder, std::string_view name) const {
    if (!isPlainName(folder) || !isPlainName(name)) return std::nullopt;
    constexpr std::string_view kZip = ".zip";
    if (name.size() > kZip.size() && name.substr(name.size() - kZip.size()) == kZip) {
        std::string packName(name.substr(0, name.size() - kZip.size()));
        // An unreadable manifest is not an error here; the name is then looked up as an ordinary
        // file.
        if (auto list = packs(folder, nullptr)) {
            for (const auto& pack : *list) {
                auto zip = pack.find("zip");
                // With categoryName "7" and zip "other.zip", a request for "7.zip" serves
                // "other.zip". The comparison is with a JSON string, so a numeric 7 does not
                // match.
                if (pack.value("categoryName", Json()) != Json(packName) || zip == pack.end()) continue;
                // A matching pack with an unusable "zip" yields nothing; it does not fall back to
                // the ordinary file.
                if (!zip->is_string() || !isPlainName(zip->get<std::string>())) return std::nullopt;
                return inside(root_ / std::string(folder) / zip->get<std::string>());
            }
        }
    }
    return inside(root_ / std::string(folder) / std::string(name));
}

}  // namespace backend
