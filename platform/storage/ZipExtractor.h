#pragma once
// Confined zip extraction (read-only; no passwords).
//
// extract(zip, destination) puts the archive's entries under `destination`
// (made when missing), like `unzip -d destination`, but all or nothing:
// - every entry is checked first: an absolute name, a ".." component, a
//   link or other special file, an encrypted entry, or (when
//   expectedTopFolder is set) a first component other than that folder
//   fails the whole extraction; "__MACOSX" folders and ".DS_Store" files
//   are skipped;
// - the entry count and the total of declared sizes are capped before
//   anything is written, and the bytes actually inflated are counted too;
// - entries are written into a temporary folder beside `destination` and
//   checked (CRC and size); an entry that inflates past ratioFloorBytes to
//   more than maxCompressionRatio times its packed size (a zip bomb) fails
//   the extraction, and so does an archive whose entries together inflate
//   past ratioFloorBytes to more than that ratio times their packed sizes
//   together (many small bombs); checked on the declared sizes first and on the bytes
//   actually inflated while writing; only when every entry succeeded are the
//   top-level items moved into `destination`, each replacing an item of the
//   same name there. On failure nothing in `destination` changes and the
//   temporary folder is removed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace storage {

struct ZipOptions {
    std::optional<std::string> expectedTopFolder;  // e.g. the pack's name
    uint64_t maxTotalBytes = 1ull << 30;           // inflated bytes, all entries together
    size_t maxEntries = 20000;
    double maxCompressionRatio = 0;          // inflated / packed bytes of one entry, and of all; 0: no cap
    uint64_t ratioFloorBytes = 1ull << 20;   // entries (or archives) smaller than this are not ratio-checked
};

struct ZipResult {
    bool ok = false;
    std::string error;       // why it failed
    size_t fileCount = 0;    // regular files written
    uint64_t totalBytes = 0;

    explicit operator bool() const { return ok; }
};

class ZipExtractor {
public:
    static ZipResult extract(const std::filesystem::path& zipPath, const std::filesystem::path& destination,
                             const ZipOptions& options = {});
};

}  // namespace storage
