#pragma once
// The files the sticker picker reads and the list it remembers: installed
// sticker packs under Documents/STICKER/<pack>/ (<pack>.png the category
// picture, Thumb/<n>.png or Thumb/<n>_GIF.gif one grid thumbnail per
// sticker, Main/<n>.png and Main/<n>_GIF.gif the full pictures), the
// user's cut-outs in Documents/"CUSTOM STICKER", and the recently used
// stickers in the user default "recentStickers" ("<pack>|<n>", oldest
// first, at most 48).
//
// Pack names and sticker numbers come from the back end and from stored
// defaults, so every path here is built from names that pass the
// single-path-component check; a name that fails gives no path (logged).
// Recent entries whose pack name or number is unsafe, or whose picture is
// gone, are left out of the recent list the picker shows and delivers.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velta {

class StickerClass;

struct RecentSticker {
    std::string category;  // the pack ("Category")
    std::string item;      // the sticker's 1-based number ("Filter")
};

class StickerPickerFiles {
public:
    static constexpr const char* kRecentStickersKey = "recentStickers";
    static constexpr size_t kMaxRecentStickers = 48;
    static constexpr const char* kRecent = "RECENT";
    static constexpr const char* kCustom = "CUSTOM";
    static constexpr const char* kCustomFolder = "CUSTOM STICKER";

    // Documents/STICKER and Documents/CUSTOM STICKER.
    static std::filesystem::path stickerFolder();
    static std::filesystem::path customFolder();

    // Documents/STICKER/<pack>/<pack>.png.
    static std::optional<std::filesystem::path> categoryThumbnail(std::string_view pack);
    // Documents/STICKER/<pack>/Thumb/<item>.png or <item>_GIF.gif.
    static std::optional<std::filesystem::path> thumbPath(std::string_view pack, std::string_view item, bool gif);
    // Documents/STICKER/<pack>/Main/<item>.png or <item>_GIF.gif.
    static std::optional<std::filesystem::path> mainPath(std::string_view pack, std::string_view item, bool gif);
    // Documents/CUSTOM STICKER/<file>.
    static std::optional<std::filesystem::path> customPath(std::string_view file);

    // The entries of the pack's Thumb folder (".DS_Store" and "__MACOSX"
    // not counted); 0 when the folder does not exist.
    static size_t stickerCount(std::string_view pack);
    // The file names of the custom-sticker folder, in listing order.
    static std::vector<std::string> getAllCustomSticker();

    // Records a sticker of a pack as the newest recent one: a repeated entry
    // moves to the end, the oldest is dropped beyond 48. Refused (false,
    // nothing stored) when either string is empty or the pack name holds the
    // "|" that separates the two parts.
    static bool addToRecentSticker(std::string_view item, std::string_view category);
    // The recent stickers, newest first, without the entries that cannot be
    // shown: a malformed entry, an unsafe name, or a still picture
    // (Main/<item>.png) that no longer exists.
    static std::vector<RecentSticker> getAllRecentSticker();

    // The item handed to the picker's caller for a pack's sticker, or
    // nothing when the picture file does not exist. The animated file is
    // chosen when `gif` is set and it exists; `strColor` is the pack's
    // colour flag from the catalogue.
    static std::shared_ptr<StickerClass> packSticker(std::string_view pack, std::string_view item, bool gif);
    // The item for a custom sticker file, or nothing when it is gone.
    static std::shared_ptr<StickerClass> customSticker(std::string_view file);
};

}  // namespace velta
