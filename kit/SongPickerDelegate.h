#pragma once
// The receiver of a song chosen in the song screens (the catalogue's song
// lists, the top-songs feed, the device's music library): the video editor,
// the add-music tool, the video collage and the slideshow adopt it and hand
// themselves to "Select Track" (SongCategoryViewController) as its delegate.
//
// `url` is a local sound file: Documents/MUSIC/<file name> for a catalogue
// song, Documents/MUSIC/TRENDING/<id>.m4a for a top-songs preview, or the
// library file of a device song; `name` is the song's shown title.
//
// Those screens stand below the song screens' folder, so they open "Select
// Track" through makeSongPicker, which sets the delegate through the small
// SongPickerScreen interface the song screen implements:
//
//   if (auto picker = makeSongPicker(weakSelf)) navigationController()->pushViewController(picker, true);
//   ... later: songPickedwith(file, name) arrives on the main thread, after
//   the song screens have popped back to this screen.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace velta {

class SongPickerDelegate {
public:
    virtual ~SongPickerDelegate() = default;
    virtual void songPickedwith(const std::filesystem::path& /*url*/, const std::string& /*name*/) {}
    // Whether the receiver answers songPickedwith; a sender asks first.
    virtual bool respondsToSongPickedwith() const { return true; }
};

// What a presenter sets on "Select Track" before pushing it.
class SongPickerScreen {
public:
    virtual ~SongPickerScreen() = default;
    virtual void setSongPickerDelegate(std::weak_ptr<SongPickerDelegate> delegate) = 0;
};

// A new "Video"/"SongCategoryViewController" whose delegate is `delegate`;
// null (logged) when the song screens are not built in.
std::shared_ptr<ui::ViewController> makeSongPicker(std::weak_ptr<SongPickerDelegate> delegate);

}  // namespace velta
