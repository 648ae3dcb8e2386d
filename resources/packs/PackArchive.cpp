/*
 * Collects named entries in memory and writes them out as a zip archive through minizip. The
 * picture helpers encode first and then go through addFile, which checks the path, adds missing
 * parent folders and appends the file. Entries are written in the order they were added, so a
 * folder created by addFile precedes its contents. writeZip does not change the archive and
 * reports failure through its return value, whereas the add methods throw.
 */
#include "resources/packs/PackArchive.h"

#include <minizip/zip.h>

#include <stdexcept>
#include <system_error>

#include "platform/graphics/ImageCodec.h"

namespace fs = std::filesystem;

namespace packs {

namespace {

// Every component a plain name: no empty, "." or ".." parts, no backslashes.
bool isPlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // Entry names are later passed as C strings, so an embedded zero byte would cut the name
    // short.
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // For "a/b" the parts are "a" and "b", then start becomes 4, past the size of 3, and the loop
    // ends. "a//b" fails on the empty middle part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The comparison is case-sensitive, and a name with any other ending is deflated.
bool isCompressedPicture(const std::string& name) {
    for (const char* ext : {".png", ".PNG", ".jpg", ".JPG", ".jpeg", ".gif"})
        if (endsWith(name, ext)) return true;
    return false;
}

// The date every entry carries, so archives do not depend on when they were made.
zip_fileinfo fixedInfo(bool folder) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mon = 0;  // January
    info.tmz_date.tm_mday = 1;
    // Zero makes minizip take the date from tmz_date instead.
    info.dosDate = 0;
    info.internal_fa = 0;
    info.external_fa = folder ? 0x10 : 0;  // MS-DOS folder attribute
    return info;
}

bool writeEntries(zipFile zip, const std::vector<PackArchive::Entry>& entries, std::string* error) {
    for (const auto& entry : entries) {
        zip_fileinfo info = fixedInfo(entry.isFolder());
        // Pictures are compressed already: they are stored as they are.
        int method = entry.isFolder() || isCompressedPicture(entry.name) ? 0 : Z_DEFLATED;
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                  Z_BEST_COMPRESSION, 0) != ZIP_OK) {
            if (error) *error = "cannot add \"" + entry.name + "\"";
            return false;
        }
        // Folders and empty files have nothing to write, which counts as success.
        bool written = entry.bytes.empty() ||
                       zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) == ZIP_OK;
        // The close comes first in the condition so that it also runs after a failed write.
        if (zipCloseFileInZip(zip) != ZIP_OK || !written) {
            if (error) *error = "cannot write \"" + entry.name + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

PackArchive::PackArchive(std::string packName, Layout layout) : packName_(std::move(packName)) {
    // The name serves both as the top folder and as the zip's file name, so it must be a single
    // path component.
    if (!isPlainRelativePath(packName_) || packName_.find('/') != std::string::npos)
        throw std::invalid_argument("unusable pack name \"" + packName_ + "\"");
    // A flat archive gets no prefix and no top folder entry, so its files sit at the root.
    if (layout == Layout::Flat) return;
    prefix_ = packName_ + "/";
    entries_.push_back({prefix_, {}});
}

bool PackArchive::has(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return true;
    return false;
}

void PackArchive::addFolderEntries(const std::string& relativePath) {
    // Visits each slash from left to right, so parents come before children: "a/b/c.png" in pack p
    // adds "p/a/" and then "p/a/b/", skipping those already present.
    for (size_t slash = relativePath.find('/'); slash != std::string::npos;
         slash = relativePath.find('/', slash + 1)) {
        std::string folder = prefix_ + relativePath.substr(0, slash + 1);
        if (!has(folder)) entries_.push_back({folder, {}});
    }
}

void PackArchive::addFile(const std::string& relativePath, std::vector<uint8_t> bytes) {
    if (!isPlainRelativePath(relativePath))
        throw std::invalid_argument("unusable path \"" + relativePath + "\" in pack " + packName_);
    std::string name = prefix_ + relativePath;
    // Folder names end in a slash, so the second test catches a file named like an existing
    // folder. Both checks run before anything is appended, so a rejected path leaves the archive
    // unchanged.
    if (has(name) || has(name + "/")) throw std::invalid_argument("\"" + name + "\" added twice");
    addFolderEntries(relativePath);
    entries_.push_back({std::move(name), std::move(bytes)});
}

void PackArchive::addPNG(const std::string& relativePath, const graphics::Image& picture) {
    auto encoded = graphics::ImageCodec::encodePNG(picture);
    if (!encoded) throw std::runtime_error(prefix_ + relativePath + ": " + encoded.error);
    addFile(relativePath, std::move(encoded.bytes));
}

void PackArchive::addJPEG(const std::string& relativePath, const graphics::Image& picture, double quality) {
    auto encoded = graphics::ImageCodec::encodeJPEG(picture, quality);
    if (!encoded) throw std::runtime_error(prefix_ + relativePath + ": " + encoded.error);
    addFile(relativePath, std::move(encoded.bytes));
}

// Takes the name exactly as given: no prefix, path check, duplicate check or parent folders.
void PackArchive::addUncheckedEntry(std::string name, std::vector<uint8_t> bytes) {
    entries_.push_back({std::move(name), std::move(bytes)});
}

bool PackArchive::writeZip(const fs::path& folder, std::string* error) const {
    std::error_code ec;
    // An error here is not reported directly; if the folder is unusable, opening the partial file
    // below fails.
    fs::create_directories(folder, ec);
    fs::path target = folder / (packName_ + ".zip");
    fs::path partial = folder / ("." + packName_ + ".zip.partial");
    // Clears a partial file that an interrupted run may have left.
    fs::remove(partial, ec);

    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        if (error) *error = "cannot create " + partial.string();
        return false;
    }
    bool ok = writeEntries(zip, entries_, error);
    // zipClose runs even after a failed entry, because it releases the handle. Testing ok as well
    // keeps the earlier error message from being overwritten.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        if (error) *error = "cannot finish " + partial.string();
        ok = false;
    }
    if (ok) {
        // The archive gets its final name once it is complete, so a failed write leaves an
        // existing zip of that name as it was. Both paths are in the same folder, so the rename
        // stays within one file system.
        fs::rename(partial, target, ec);
        if (ec) {
            if (error) *error = "cannot rename into " + target.string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) fs::remove(partial, ec);
    return ok;
}

}  // namespace packs
