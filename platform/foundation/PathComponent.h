#pragma once
// Names that come from outside (packs, categories, templates, fonts, songs,
// stickers, downloaded files, names read from archives) become single path
// components only after this check, and paths built from them must stay
// under their root folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace foundation {

// True when `name` is one harmless path component: not empty, not "." or
// "..", no leading dot, no "/", "\\" or NUL, valid UTF-8, at most 255 bytes.
bool isSafePathComponent(std::string_view name);

// root / name when `name` is a safe component and the result, with links
// resolved as far as they exist, still lies inside `root`. Otherwise
// nothing, and a log line names the refused component.
std::optional<std::filesystem::path> safeChildPath(const std::filesystem::path& root,
                                                   std::string_view name);

// True when `path` (links resolved as far as they exist) lies strictly
// inside `root`.
bool isPathInside(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace foundation
