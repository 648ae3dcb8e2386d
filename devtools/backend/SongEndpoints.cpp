// The song screens' content, from <content>/songs.json:
//   {"Category": [{"name", "songs": [{"id", "name", "fileName"}]}],
//    "TopSongs": [{"id", "name", "artist"}]}
// "getVideoMusicList": {"Url": <base of songs/>, "Category": as listed}; a
// song's file is songs/<fileName>, a category's picture songs/<name>.png.
// The top-songs feed (topSongsFeed, served by BackendServer under
// /velta/feed/<country>/rss/topsongs/limit=100/json) lists "TopSongs" in the
// public feed's shape: each entry's preview is topsongs/<id>.m4a and its
// artwork topsongs/<id>.png.

#include "devtools/backend/EndpointTable.h"
#include "devtools/backend/SongFeed.h"

using foundation::Json;

namespace backend {

namespace {

constexpr std::string_view kManifest = "songs";

std::optional<Json> songManifest(const ContentFolder& content, std::string* error) {
    auto manifest = content.manifest(kManifest, error);
    if (!manifest) return std::nullopt;
    if (manifest->is_null()) return Json::object();
    return manifest;
}

Json feedEntry(const Json& song, const std::string& contentBase) {
    std::string id = song.value("id", "");
    std::string base = contentBase + "topsongs/";
    return {{"id", {{"label", base + id}, {"attributes", {{"im:id", id}}}}},
            {"im:name", {{"label", song.value("name", "")}}},
            {"im:artist", {{"label", song.value("artist", "")}}},
            {"im:image", Json::array({Json{{"label", base + id + ".png"}, {"attributes", {{"height", "55"}}}}})},
            {"link", Json::array({Json{{"attributes", {{"rel", "alternate"}, {"type", "text/html"},
                                                       {"href", "https://velta.invalid/song/" + id}}}},
                                  Json{{"attributes", {{"rel", "enclosure"}, {"type", "audio/x-m4a"},
                                                       {"href", base + id + ".m4a"}}}}})}};
}

}  // namespace

std::optional<Json> topSongsFeed(const ContentFolder& content, const std::string& contentBase, std::string* error) {
    auto manifest = songManifest(content, error);
    if (!manifest) return std::nullopt;
    Json entries = Json::array();
    auto top = manifest->find("TopSongs");
    if (top != manifest->end() && top->is_array())
        for (const auto& song : *top)
            if (song.is_object()) entries.push_back(feedEntry(song, contentBase));
    return Json{{"feed", {{"title", {{"label", "Top Songs"}}}, {"entry", entries}}}};
}

void addSongEndpoints(EndpointTable& table) {
    table.add("getVideoMusicList", [](const ApiRequest& request) {
        std::string error;
        auto manifest = songManifest(request.content, &error);
        if (!manifest) return ApiAnswer::error(500, error);
        auto categories = manifest->find("Category");
        return ApiAnswer{200, {{"Url", request.contentBase + "songs/"},
                               {"Category", categories != manifest->end() ? *categories : Json::array()}}};
    });
}

}  // namespace backend
