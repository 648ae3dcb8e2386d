#pragma once
// The install steps every content pack goes through once its zip lies in
// Documents/<KIND>/<name>.zip, whether it was downloaded by the store or
// copied from the bundle at start-up: a confined unzip with the pack caps,
// the check that the archive made the folder <name>, and for font packs the
// registration of every font file with its Fonts row. The catalogue row of
// the other kinds is the caller's (each kind has its own table).
//
// Caps: a pack is a few hundred small pictures, lookup images or fonts, so
// the unzip refuses archives that unpack to more than kMaxUnpackedBytes or
// hold more than kMaxEntries entries, and any entry, or the whole archive,
// that inflates past kRatioFloorBytes at more than kMaxCompressionRatio
// times its packed size (a zip bomb, or many small ones). Downloads of pack
// zips stop at kMaxDownloadBytes.
//
// Every step runs on the caller's thread; the catalogue database and the
// font registry are safe from any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/ZipExtractor.h"

namespace velta {

class PackUnpacker {
public:
    static constexpr uint64_t kMaxDownloadBytes = uint64_t{200} << 20;
    static constexpr uint64_t kMaxUnpackedBytes = uint64_t{400} << 20;
    static constexpr size_t kMaxEntries = 5000;
    static constexpr double kMaxCompressionRatio = 100;
    static constexpr uint64_t kRatioFloorBytes = uint64_t{1} << 20;

    // The extractor's options for the pack `name`: the caps above, and `name`
    // as the one folder the archive may hold at its top.
    static storage::ZipOptions zipOptions(const std::string& name);

    // Unzips `zip` into `kindFolder`; true when the archive was whole, held
    // only the folder `name` (plus "__MACOSX" and ".DS_Store", skipped) and
    // that folder now exists. A failed unzip changes nothing in `kindFolder`.
    static bool unpack(const std::filesystem::path& zip, const std::filesystem::path& kindFolder,
                       const std::string& name, std::string* error = nullptr);

    // The names in `folder` without ".DS_Store" and "__MACOSX", in listing
    // order; an unreadable folder gives an empty list.
    static std::vector<std::string> listFileAtPath(const std::filesystem::path& folder);

    // Registers every font file of the font pack's folder and records its
    // Fonts row (pack `fontPack`, file name); other files add nothing. True
    // when at least one font was registered and recorded.
    static bool registerFontPack(const std::filesystem::path& packFolder, std::string_view fontPack);

    // Undoes a failed install: removes the zip and, when `folderToo` (the
    // unzip had put a new folder in place), the pack's folder. Does nothing
    // for a name that is not one safe path component.
    static void removePack(const std::filesystem::path& kindFolder, const std::string& name, bool folderToo);
};

}  // namespace velta
