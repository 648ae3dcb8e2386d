// Pack downloads: whatever the zip holds, extraction stays inside its
// destination and is all or nothing.

#include <fstream>

#include "platform/storage/ZipExtractor.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

// Each input is one zip, extracted two levels below the scratch root, so a path that climbs one
// level shows up in root and a leftover of the extractor shows up in outer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const fs::path& root = fuzzsupport::scratchFolder();
    // Files left from the previous input would fail the checks below.
    fuzzsupport::emptyFolder(root);
    const fs::path zip = root / "in.zip";
    const fs::path outer = root / "out";
    const fs::path destination = outer / "pack";
    // The temporary stream closes at the end of this statement, so the zip is complete before
    // extract opens it.
    std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    storage::ZipOptions options;
    // 16 << 20 is 16 MiB.
    options.maxTotalBytes = 16 << 20;
    options.maxEntries = 500;
    auto result = storage::ZipExtractor::extract(zip, destination, options);
    if (!result && result.error.empty()) fuzzsupport::violated("an extraction failed without a reason");

    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root, ec)) {
        if (e.path() != zip && e.path() != outer) fuzzsupport::violated("something was written beside the destination");
    }
    // If outer was never made, ec is set and the loop has no rounds.
    for (const auto& e : fs::directory_iterator(outer, ec)) {
        if (e.path() != destination) fuzzsupport::violated("a temporary folder was left behind");
    }
    if (!result && fs::exists(destination) && !fs::is_empty(destination)) {
        fuzzsupport::violated("a failed extraction left files");
    }
    for (auto it = fs::recursive_directory_iterator(destination, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // is_symlink comes first because is_regular_file follows a link to its target.
        if (it->is_symlink() || !(it->is_regular_file() || it->is_directory())) {
            fuzzsupport::violated("a link or special file was extracted");
        }
    }
    return 0;
}
