#pragma once
// The music panel's pure rules, and what differs between the screens that
// carry the panel (the video editor, the add-music tool, the video collage
// and the slideshow) as one row of data per screen.
//
// - The start slider runs from 0 to (song - project - 1 s) when that is
//   above 0, else over the whole song; never below 0, also for a song whose
//   length cannot be read.
// - Its pop-up says "Set music starting point." until the hint has been
//   seen, then the value as "%02d:%02d" (whole minutes, whole seconds).
// - Music inside the app's Documents folder (catalogue songs, recordings,
//   top-songs previews) always starts at 0; the video editor keeps the
//   start row for the top-songs previews.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/system/MusicItem.h"

namespace velta {

struct MusicPanelPolicy {
    bool loopsMusic = false;             // the preview's music starts again at its end
    bool startRowForTopSongs = false;    // keep the start row for Documents/MUSIC/TRENDING
    bool recordButton = false;           // a voice can be recorded as the music
    bool doneAndCancel = true;           // the panel closes (the tool's panel stays up)
    bool nameWhenUntitled = true;        // an untitled file shows the name it came with
    bool libraryPickMutesClips = true;   // a library song silences the clips' own sound
    bool songPickMutesClips = true;      // so does a song from the song screens
    bool restartPreviewOnPick = false;   // a new song pauses, rewinds and plays the preview again

    static MusicPanelPolicy videoEditor();
    static MusicPanelPolicy addMusicTool();
    static MusicPanelPolicy videoCollage();
    static MusicPanelPolicy slideshow();
};

namespace MusicPanelRules {

constexpr const char* kHintKey = "InstructionMusicSlider";
constexpr const char* kHintText = "Set music starting point.";

// The start slider's maximum for a song of `songSeconds` under a project
// of `projectSeconds`.
double musicStartRange(double songSeconds, double projectSeconds);
// "%02d:%02d": whole minutes, then the remaining whole seconds.
std::string minutesSeconds(double seconds);
// The start slider's pop-up text for `value`.
std::string startPopUpText(double value, bool hintSeen);
// Whether music at `url` always starts at 0 (its start row is hidden).
bool startsAtBeginning(const std::filesystem::path& url, const std::filesystem::path& documents,
                       bool startRowForTopSongs);
// A library song's number in a draft: its own when it is one, else one
// drawn from its identity, stable for the same song.
uint64_t libraryItemID(const sys::MusicItem& item);

}  // namespace MusicPanelRules

}  // namespace velta
