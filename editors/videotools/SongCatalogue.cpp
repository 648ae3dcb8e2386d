/*
 * Turns the text of two server answers into song records and works out where each song's file
 * lives on disk. The JSON is read through small lookup helpers that give nothing for a missing or
 * mistyped value, so a bad song costs only itself and not the whole list. Records start with
 * progress 0 and are raised to 1 when their file is found: parseCatalogue runs that check itself,
 * while parseTopSongs leaves it to its caller. Catalogue songs are found on disk by strName, feed
 * songs by strId.
 */
#include "editors/videotools/SongCatalogue.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/Url.h"

namespace velta::songs {

namespace {

using foundation::Json;

// A value of another type, such as a number or null, counts as missing, so the conversion at the
// end cannot throw.
std::optional<std::string> textAt(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// object[key][index], or null.
const Json* elementAt(const Json& object, const char* key, size_t index) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() <= index) return nullptr;
    return &(*it)[index];
}

std::optional<std::string> labelOf(const Json* node) {
    return node ? textAt(*node, "label") : std::nullopt;
}

// The type of "attributes" is not checked here because textAt already gives nothing for anything
// but an object.
std::optional<std::string> attributeOf(const Json* node, const char* key) {
    if (!node || !node->is_object()) return std::nullopt;
    auto it = node->find("attributes");
    return it == node->end() ? std::nullopt : textAt(*it, key);
}

// The file name is checked before anything else because it becomes both the name on disk and the
// tail of the download address. A song that is not a JSON object has no file name and so drops out
// here too.
std::shared_ptr<StickerClass> catalogueSong(const Json& song, const std::string& category, const std::string& base) {
    auto fileName = textAt(song, "fileName");
    if (!fileName || !foundation::isSafePathComponent(*fileName)) {
        foundation::logLine("Songs: a song of \"" + category + "\" with an unusable file name is left out");
        return nullptr;
    }
    auto record = std::make_shared<StickerClass>();
    // The id may come as text or as an integer: "42" and 42 both end up as "42". Any other type
    // leaves strId empty, and the song is still kept.
    record->strId = textAt(song, "id");
    if (!record->strId && song.is_object() && song.contains("id") && song["id"].is_number_integer())
        record->strId = std::to_string(song["id"].get<long long>());
    record->strDisplayName = textAt(song, "name").value_or(*fileName);
    record->strDescription = category;
    record->strName = *fileName;
    record->strUrl = base + *fileName;
    record->progress = 0;
    return record;
}

// Only the id is required, since previewFile builds the file name from it. A missing name, picture
// or link leaves that field empty and the entry stays in the list.
std::shared_ptr<StickerClass> feedSong(const Json& entry) {
    auto id = attributeOf(entry.is_object() && entry.contains("id") ? &entry["id"] : nullptr, "im:id");
    if (!id || !isDigits(*id)) {
        foundation::logLine("Songs: a top-songs entry without a numeric id is left out");
        return nullptr;
    }
    auto record = std::make_shared<StickerClass>();
    record->strId = *id;
    record->strDisplayName = labelOf(entry.is_object() && entry.contains("im:name") ? &entry["im:name"] : nullptr);
    record->strThumbImageUrl = labelOf(elementAt(entry, "im:image", 0));
    record->strDescription = kTrendingTitle;
    // Despite its name, strPrice carries the address of the store page here, not an amount.
    record->strPrice = attributeOf(elementAt(entry, "link", 0), "href");
    record->strUrl = attributeOf(elementAt(entry, "link", 1), "href");
    record->progress = 0;
    return record;
}

}  // namespace

std::filesystem::path musicFolder() { return foundation::Container::current().documents() / "MUSIC"; }

std::filesystem::path trendingFolder() { return musicFolder() / "TRENDING"; }

std::optional<std::filesystem::path> songFile(const StickerClass& song) {
    if (!song.strName) return std::nullopt;
    return foundation::safeChildPath(musicFolder(), *song.strName);
}

std::optional<std::filesystem::path> previewFile(const StickerClass& song) {
    if (!song.strId || !isDigits(*song.strId)) return std::nullopt;
    return foundation::safeChildPath(trendingFolder(), *song.strId + ".m4a");
}

std::string categoryPictureAddress(const std::string& musicURL, std::string_view category) {
    return musicURL + foundation::percentEncodeQueryValue(category) + ".png";
}

bool isDigits(std::string_view text) {
    // Empty text is refused, and the limit of 32 characters bounds the file name made from an id.
    // The range is compared directly, so signs, spaces and non-ASCII digits fail.
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isWebAddress(const std::string& text) {
    auto url = net::Url::parse(text);
    return url && url->isHttp();
}

// An empty "Category" list is still a catalogue, with no categories; only a wrong outer shape
// gives nothing. Callers use that difference to decide whether an answer may replace the last one.
std::optional<SongCatalogue> parseCatalogue(std::string_view text) {
    auto json = foundation::parseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    auto base = textAt(*json, "Url");
    auto categories = json->find("Category");
    if (!base || !isWebAddress(*base) || categories == json->end() || !categories->is_array()) return std::nullopt;
    SongCatalogue catalogue{*base, {}};
    for (const auto& category : *categories) {
        // A category without a name or songs is kept, with an empty name or an empty list, so
        // songs is never null in a parsed catalogue.
        SongCategory entry{textAt(category, "name").value_or(""), std::make_shared<SongList>()};
        // For a category that is not an object the iterator is only a placeholder; the next
        // condition tests is_object first and never reads it.
        auto songs = category.is_object() ? category.find("songs") : category.end();
        if (category.is_object() && songs != category.end() && songs->is_array())
            for (const auto& song : *songs)
                if (auto record = catalogueSong(song, entry.name, *base)) entry.songs->push_back(std::move(record));
        checkForAlredyDownlodedSongs(*entry.songs);
        catalogue.categories.push_back(std::move(entry));
    }
    return catalogue;
}

// Progress is only raised, never set back to 0, so a record whose file has since gone keeps its 1
// until it is parsed again. The error_code overload makes an unreadable path count as absent
// instead of throwing.
void checkForAlredyDownlodedSongs(const SongList& songs) {
    for (const auto& song : songs) {
        std::error_code ec;
        auto file = song ? songFile(*song) : std::nullopt;
        if (file && std::filesystem::is_regular_file(*file, ec)) song->progress = 1;
    }
}

// An empty list can mean an empty chart or an unreadable answer; the caller cannot tell which.
// "entry" must be an array, so a lone object there also gives no songs.
SongList parseTopSongs(std::string_view text) {
    SongList out;
    auto json = foundation::parseJson(text);
    if (!json || !json->is_object()) return out;
    auto feed = json->find("feed");
    if (feed == json->end() || !feed->is_object()) return out;
    auto entries = feed->find("entry");
    if (entries == feed->end() || !entries->is_array()) return out;
    for (const auto& entry : *entries)
        if (auto song = feedSong(entry)) out.push_back(std::move(song));
    return out;
}

void checkForAlredyDownlodedPreviews(const SongList& songs) {
    for (const auto& song : songs) {
        std::error_code ec;
        auto file = song ? previewFile(*song) : std::nullopt;
        if (file && std::filesystem::is_regular_file(*file, ec)) song->progress = 1;
    }
}

std::string topSongsAddress(std::string base, std::string country) {
    // One to three letters are accepted as a country: "GB" becomes "gb", while "" and "419" both
    // fall back to "us".
    bool letters = !country.empty() && country.size() <= 3 &&
                   std::all_of(country.begin(), country.end(), [](unsigned char c) { return std::isalpha(c); });
    if (!letters) country = "us";
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (base.empty() || base.back() != '/') base += '/';
    return base + country + "/rss/topsongs/limit=100/json";
}

std::string currentCountry() { return foundation::Device::current().regionCode; }

}  // namespace velta::songs
