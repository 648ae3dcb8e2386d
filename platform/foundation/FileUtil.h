#pragma once
// Whole-file reads and writes, and names for new working files.
//
// Every file that replaces another is written beside it under a temporary
// name, flushed to disk and renamed over the old one, so a reader sees
// either the old bytes or the new ones, never a mix, and a failed write
// leaves the old file as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Writes `bytes` to `path` atomically (temporary file in the same folder,
// fsync, rename). Returns false and logs when any step fails; the temporary
// file is then removed and an existing file at `path` is left untouched.
// `error`, when given, receives the reason.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Copies the regular file `from` to `to` the same way (the copy made in
// the kernel where it can be). False, logged, with `to` untouched when
// `from` cannot be read or any step fails.
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error = nullptr);

// Puts the folder `replacement` at `target`, replacing a folder there in
// one step (the two are exchanged, then the old one is removed), so
// `target` always holds either the old folder or the new one. Both must be
// on one file system. On failure (logged, `error` gets the reason) nothing
// has moved: `target` keeps what it held and `replacement` stays.
bool replaceFolder(const std::filesystem::path& replacement, const std::filesystem::path& target,
                   std::string* error = nullptr);

// Swaps the entries at two existing paths of one file system in a single
// step (renameat2 with RENAME_EXCHANGE): a reader sees either both old or
// both new, never a path that is missing. Where the file system cannot
// exchange, `a` is moved aside ("<a>.swap-<n>"), `b` renamed to `a` and the aside entry
// renamed to `b`, each step undone when a later one fails. False (with the
// reason) when nothing was swapped.
bool exchangePaths(const std::filesystem::path& a, const std::filesystem::path& b, std::string* error = nullptr);

// The whole content of a regular file, or nothing when it cannot be read
// or holds more than `maxBytes`.
std::optional<std::string> readFile(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);

// A path `folder / makeName()` at which no file exists yet: the name is
// drawn again while one does. Names that are not single safe path
// components are drawn again too. With `reserve`, an empty file is created
// exclusively at the chosen path so that no other caller can take it.
// Gives up (nothing) after `maxDraws` names.
std::optional<std::filesystem::path> uniqueFilePath(const std::filesystem::path& folder,
                                                    const std::function<std::string()>& makeName,
                                                    bool reserve = false, int maxDraws = 1000);

// uniqueFilePath with names "<prefix><random number><extension>" drawn from
// Random::shared(), e.g. uniqueRandomFilePath(tmp, "video_", ".mov").
std::optional<std::filesystem::path> uniqueRandomFilePath(const std::filesystem::path& folder,
                                                          std::string_view prefix,
                                                          std::string_view extension,
                                                          bool reserve = false);

// "<prefix><n><extension>" in `folder` with n below `count` and no file of
// that name yet: n is drawn from Random::shared() up to `count` times, then
// the first free n in order is taken. Nothing when all `count` are taken.
std::optional<std::filesystem::path> uniqueNumberedFilePath(const std::filesystem::path& folder,
                                                            std::string_view prefix, std::string_view extension,
                                                            int count);

}  // namespace foundation
