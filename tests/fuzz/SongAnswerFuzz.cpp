// The song catalogue and the top-songs feed, as the song screens read the
// back end's answers: any body gives a catalogue or nothing, and a list of
// songs (maybe empty). Every song kept has a file inside the music folder
// (catalogue) or a preview inside the trending folder (feed), and a
// catalogue's files are on the web.

#include "editors/videotools/SongCatalogue.h"
#include "tests/fuzz/FuzzSupport.h"

namespace songs = velta::songs;

namespace {

bool inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative.parent_path().empty();
}

void checkCatalogue(std::string_view body) {
    auto catalogue = songs::parseCatalogue(body);
    if (!catalogue) return;
    if (!songs::isWebAddress(catalogue->musicURL))
        fuzzsupport::violated("a catalogue whose files are not on the web", catalogue->musicURL);
    for (const auto& category : catalogue->categories) {
        if (!category.songs) fuzzsupport::violated("a category without a song list");
        for (const auto& song : *category.songs) {
            if (!song) fuzzsupport::violated("an empty song record");
            auto file = songs::songFile(*song);
            if (!file || !inside(*file, songs::musicFolder()))
                fuzzsupport::violated("a catalogue song kept outside the music folder", song->strName.value_or(""));
        }
        songs::checkForAlredyDownlodedSongs(*category.songs);
    }
}

void checkTopSongs(std::string_view body) {
    auto list = songs::parseTopSongs(body);
    for (const auto& song : list) {
        if (!song) fuzzsupport::violated("an empty top-songs record");
        auto preview = songs::previewFile(*song);
        if (!preview || !inside(*preview, songs::trendingFolder()))
            fuzzsupport::violated("a top song's preview kept outside its folder", song->strId.value_or(""));
    }
    songs::checkForAlredyDownlodedPreviews(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useScratchContainer();
    const auto body = fuzzsupport::text(data, size);
    checkCatalogue(body);
    checkTopSongs(body);
    return 0;
}
