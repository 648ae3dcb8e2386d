#pragma once
// One content pack as the store ships it: a zip whose single top entry is
// the folder named after the pack, holding the pack's files. A flat pack (a
// design template's package) holds its files at the top instead.
//
// Files are added with their path inside the pack folder ("Thumb/1.png");
// each folder gets its own entry the first time it appears. Entries keep the
// order they were added in and carry a fixed date, so the same pack always
// gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

class PackArchive {
public:
    struct Entry {
        std::string name;  // full name in the archive ("POP ART/Main/1.png"); folders end in "/"
        std::vector<uint8_t> bytes;
        bool isFolder() const { return !name.empty() && name.back() == '/'; }
    };

    enum class Layout { TopFolder, Flat };

    explicit PackArchive(std::string packName, Layout layout = Layout::TopFolder);

    const std::string& packName() const { return packName_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Adds a file below the pack folder. Throws std::invalid_argument for a
    // path that is empty, absolute, holds "." or ".." or is already there.
    void addFile(const std::string& relativePath, std::vector<uint8_t> bytes);
    // Encodes and adds a picture; throws std::runtime_error when encoding fails.
    void addPNG(const std::string& relativePath, const graphics::Image& picture);
    void addJPEG(const std::string& relativePath, const graphics::Image& picture, double quality);
    // Adds an entry under exactly `name`, unchecked ("../x", "/x"): only for
    // the hostile samples that an installer must refuse.
    void addUncheckedEntry(std::string name, std::vector<uint8_t> bytes);

    // Writes "<folder>/<packName>.zip" (a new file renamed over any old one).
    // False, with `error`, on failure; no partial zip is left behind.
    bool writeZip(const std::filesystem::path& folder, std::string* error) const;

private:
    void addFolderEntries(const std::string& relativePath);
    bool has(const std::string& name) const;

    std::string packName_;
    std::string prefix_;  // "<packName>/", or "" for a flat pack
    std::vector<Entry> entries_;
};

}  // namespace packs
