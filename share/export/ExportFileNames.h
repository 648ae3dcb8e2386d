#pragma once
// Names of the files the exports write.
//
// stringWithRandomSuffixForFile("clip.mov", 10) gives "clip_" followed by
// ten letters drawn uniformly from a-z and A-Z, then "." and the extension
// ("clip_AbCdEfGhIj.mov"); a name without an extension still ends in ".".
//
// Working files never take the place of a file the export did not make:
// uniqueSuffixedPath() draws again while a file of the name exists or the
// name is the export's own input, and uniqueNumberedPath() is the
// "<prefix><number><extension>" form of the single-tool exports.

#include <filesystem>
#include <optional>
#include <string>

namespace velta {

struct ExportFileNames {
    static constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    static std::string stringWithRandomSuffixForFile(const std::string& fileName, int length);

    // folder / stringWithRandomSuffixForFile(fileName, length), drawn again
    // while a file exists there or it equals `input`. Nothing when no free
    // name came up.
    static std::optional<std::filesystem::path> uniqueSuffixedPath(const std::filesystem::path& folder,
                                                                   const std::string& fileName, int length,
                                                                   const std::filesystem::path& input = {});

    // folder / fileName when no file is there and it is not `input`;
    // otherwise the suffixed form above (the output of a cut clip, which
    // keeps its source's own name when it can).
    static std::optional<std::filesystem::path> ownNameOrUnique(const std::filesystem::path& folder,
                                                                const std::string& fileName,
                                                                const std::filesystem::path& input);

    // "<prefix><n><extension>" in `folder` with no file yet, n a random
    // non-negative number.
    static std::optional<std::filesystem::path> uniqueNumberedPath(const std::filesystem::path& folder,
                                                                   const std::string& prefix,
                                                                   const std::string& extension);
};

}  // namespace velta
