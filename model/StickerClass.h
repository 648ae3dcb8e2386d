#pragma once
// One item of a back-end catalogue: a content pack of the store (stickers,
// colour filters, backgrounds, fonts, overlays), a song, or a home-screen
// banner. Records are shared by reference between the lists that hold them,
// the screens that show them and a running download, which writes
// `progress` into the same record. Cached lists are keyed archives.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"

namespace velta {

class StickerClass : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "StickerClass";

    std::optional<std::string> strId;
    std::optional<std::string> strCategoryId;
    std::optional<std::string> strName;         // pack: zip, folder and database name
    std::optional<std::string> strDisplayName;
    std::optional<std::string> strDescription;
    std::optional<std::string> strImage;        // preview picture address
    std::optional<std::string> strUrl;          // zip (or song file) address
    std::optional<std::string> strThumbImageUrl;
    std::optional<std::string> strColor;        // "1" full colour, "0" one colour
    std::optional<std::string> strIsGif;        // "1" animated stickers
    std::optional<std::string> strCount;
    std::optional<std::string> strPrice;        // top-songs feed: the song's page address
    float progress = 0;                         // download progress, 0..1
    std::optional<foundation::Date> dateAdded;
    // 1 stickers, 2 filters, 3 backgrounds (folder BORDER), 4 fonts, 5 overlays.
    uint64_t itemType = 0;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
