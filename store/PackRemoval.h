#pragma once
// Undoing an install (content management): what an installed sticker,
// filter, background or overlay pack N of folder K left behind goes away —
// Documents/K/N, Documents/K/N.zip and the catalogue row — and every record
// of the pack the store holds (the kind's pack list and the store
// catalogue's sections) goes back to progress 0, so every store screen
// offers the download again. Font packs are not removed here.
//
// N comes from the catalogue database, so it must be one safe path
// component (PackKind::isValidPackName); a name that fails removes nothing
// and is logged. Files that are gone already are no error: the row still goes.
//
// Recently used stickers ("recentStickers", entries "<pack>|<item>"):
// removing a sticker pack drops the entries whose pack part equals N
// exactly, so removing "Love" keeps "Lovely|3".

#include <cstdint>
#include <string>
#include <string_view>

namespace velta {

struct PackRemoval {
    // Removes the pack; false (nothing removed) for a name that is not one
    // safe path component or a kind other than 1, 2, 3 or 5.
    static bool removePack(uint64_t itemType, const std::string& name);
    // Drops the recent stickers of one pack, writes the list back and
    // synchronises the defaults. A stored value that is not a list is left
    // as it is (logged).
    static void dropRecentStickersOfPack(std::string_view pack);
    // Removes "recentStickers" and synchronises the defaults.
    static void clearRecentStickers();
    // Progress 0 on every record of that pack in the kind's pack list and
    // in the store catalogue.
    static void markNotInstalled(uint64_t itemType, const std::string& name);
};

}  // namespace velta
