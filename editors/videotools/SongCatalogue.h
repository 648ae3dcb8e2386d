#pragma once
// The song catalogue and the top-songs feed as the song screens read them,
// and where their files live.
//
// Catalogue answer ("getVideoMusicList"): {"Url": base of the files,
// "Category": [{"name", "songs": [{"id", "name", "fileName"}]}]}. A song's
// file is "Url" + "fileName" (no separator added) and is kept as
// Documents/MUSIC/<fileName>; a category's picture is "Url" + name + ".png",
// the name escaped as one path part.
// An answer counts as a catalogue only when it is a JSON object whose "Url"
// is an http(s) address and whose "Category" is a list; anything else
// changes nothing (and never replaces the cached one). A song whose
// "fileName" is not one safe path component, or whose address is not
// http(s), is left out with a log line.
//
// Feed answer: {"feed": {"entry": [...]}} in chart order; each entry gives
// "id" -> "attributes" -> "im:id", "im:name" -> "label", "im:image"[0] ->
// "label", "link"[0] and [1] -> "attributes" -> "href" (store page,
// 30-second preview). A preview is kept as Documents/MUSIC/TRENDING/<id>.m4a,
// so an entry whose id is not all digits is left out.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/StickerClass.h"

namespace velta::songs {

using SongList = std::vector<std::shared_ptr<StickerClass>>;
using SharedSongList = std::shared_ptr<SongList>;

struct SongCategory {
    std::string name;
    SharedSongList songs;
};

struct SongCatalogue {
    std::string musicURL;
    std::vector<SongCategory> categories;  // in answer order
};

constexpr const char* kCatalogueCacheKey = "GetVideoMusicListJson";
constexpr const char* kTrendingTitle = "Trending";

// Documents/MUSIC and Documents/MUSIC/TRENDING.
std::filesystem::path musicFolder();
std::filesystem::path trendingFolder();
// Documents/MUSIC/<strName>; nothing when the name is not a safe component.
std::optional<std::filesystem::path> songFile(const StickerClass& song);
// Documents/MUSIC/TRENDING/<strId>.m4a; nothing when the id is not all digits.
std::optional<std::filesystem::path> previewFile(const StickerClass& song);

// "Url" + the category name + ".png", the name percent-escaped to stay one
// path part ("/", "?", "#", spaces and dots never reach the address bare).
std::string categoryPictureAddress(const std::string& musicURL, std::string_view category);

bool isDigits(std::string_view text);
bool isWebAddress(const std::string& text);

// The catalogue of an answer's text; nothing when it is not one (see above).
std::optional<SongCatalogue> parseCatalogue(std::string_view text);
// Sets progress 1 on every song whose file exists.
void checkForAlredyDownlodedSongs(const SongList& songs);
// The feed's songs (progress 0); an answer of another shape gives none.
SongList parseTopSongs(std::string_view text);
// Sets progress 1 on every song whose preview file exists.
void checkForAlredyDownlodedPreviews(const SongList& songs);

// The feed's address: `base` (a trailing "/" added when missing) + country
// + "/rss/topsongs/limit=100/json"; `country` is lower-cased, and a locale
// without a region reads "us".
std::string topSongsAddress(std::string base, std::string country);
// The current locale's region code, lower case ("" when it has none).
std::string currentCountry();

}  // namespace velta::songs
