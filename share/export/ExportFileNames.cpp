/*
 * Builds output paths by drawing random names and handing the draw to the foundation's search for
 * a free path. The suffixed form passes a callback that makes a fresh name on each run. The
 * own-name form tries the plain name first and falls back to the suffixed form when that name is
 * empty, taken or the input itself.
 */
#include "share/export/ExportFileNames.h"

#include <climits>
#include <cstring>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"

namespace velta {

std::string ExportFileNames::stringWithRandomSuffixForFile(const std::string& fileName, int length) {
    // Only the last dot splits the name: "a.b.mov" has the stem "a.b" and the extension "mov",
    // while ".mov" has an empty stem.
    auto dot = fileName.rfind('.');
    std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
    // The drawn number indexes kLetters directly, so the bound is the letter count without the
    // terminating NUL.
    static const size_t letterCount = std::strlen(kLetters);
    std::string letters;
    for (int i = 0; i < length; ++i)
        letters += kLetters[foundation::Random::shared().uniform(static_cast<uint32_t>(letterCount))];
    std::string result = stem + "_" + letters + "." + extension;
    foundation::logf("## randomString: %s ##", result.c_str());
    return result;
}

std::optional<std::filesystem::path> ExportFileNames::uniqueSuffixedPath(const std::filesystem::path& folder,
                                                                         const std::string& fileName, int length,
                                                                         const std::filesystem::path& input) {
    // Ten letters give 52^10 names: a clash is drawn again.
    return foundation::uniqueFilePath(folder, [&] {
        // With no letters each draw would give the same name, and a taken one could never be
        // replaced, so at least one is asked for.
        std::string name = stringWithRandomSuffixForFile(fileName, std::max(length, 1));
        if (!input.empty() && folder / name == input) return std::string();  // refused: drawn again
        return name;
    });
}

std::optional<std::filesystem::path> ExportFileNames::ownNameOrUnique(const std::filesystem::path& folder,
                                                                      const std::string& fileName,
                                                                      const std::filesystem::path& input) {
    std::error_code ec;
    auto own = folder / fileName;
    // An empty name would make `own` the folder itself, so it is ruled out first.
    if (!fileName.empty() && own != input && !std::filesystem::exists(own, ec)) return own;
    return uniqueSuffixedPath(folder, fileName.empty() ? "Video.mov" : fileName, 10, input);
}

std::optional<std::filesystem::path> ExportFileNames::uniqueNumberedPath(const std::filesystem::path& folder,
                                                                         const std::string& prefix,
                                                                         const std::string& extension) {
    return foundation::uniqueNumberedFilePath(folder, prefix, extension, INT_MAX);
}

}  // namespace velta
