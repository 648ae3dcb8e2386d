#pragma once
// The receiver of a song chosen in the song screens (the catalogue's song
// lists, the top-songs feed, the device's music library): the video editor,
// the add-music tool, the video collage and the slideshow adopt it and hand
// themselves to SongCategoryViewController as its `delegate`.
//
// `url` is a local sound file: Documents/MUSIC/<file name> for a catalogue
// song, Documents/MUSIC/TRENDING/<id>.m4a for a top-songs preview, or the
// library file of a device song; `name` is the song's shown title.

#include <filesystem>
#include <string>

namespace velta {

class SongPickerDelegate {
public:
    virtual ~SongPickerDelegate() = default;
    virtual void songPickedwith(const std::filesystem::path& /*url*/, const std::string& /*name*/) {}
    // Whether the receiver answers songPickedwith; a sender asks first.
    virtual bool respondsToSongPickedwith() const { return true; }
};

}  // namespace velta
