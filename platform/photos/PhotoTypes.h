#pragma once
// The photo library's small shared types: media kinds, album kinds and
// subtypes (numbered as the platform numbers them), access states.

#include <cstdint>

namespace photos {

enum class MediaType : int { Unknown = 0, Image = 1, Video = 2, Audio = 3 };

enum class CollectionType : int { Album = 1, SmartAlbum = 2 };

// Album subtypes. Smart albums are always listed, even when empty.
enum class CollectionSubtype : int {
    AlbumRegular = 2,
    SmartAlbumVideos = 202,
    SmartAlbumFavorites = 203,
    SmartAlbumTimelapses = 204,
    SmartAlbumSlomoVideos = 208,
    SmartAlbumUserLibrary = 209,
    SmartAlbumSelfPortraits = 210,
    Any = 0x7fffffff,
};

enum class AuthorizationStatus : int {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
    Limited = 4,
};

// Marks kept in the library's index for each item. Tests (and a future
// "mark as favourite" action) set them through PhotoLibrary::setMark.
enum class AssetMark : int {
    Favorite,
    Selfie,
    SlowMotion,
    TimeLapse,
    NotLocal,  // the item's full data is not on this device (stored remotely)
};

}  // namespace photos
