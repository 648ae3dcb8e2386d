// The music panel's pure rules as tables: the start slider's range and its
// end label, the start slider's pop-up text, which songs always start at
// their beginning, and a library song's number in a draft.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/MusicPanelRules.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace MusicPanelRules;

TEST(MusicPanelRules, StartRangeIsTheSongLessTheProjectAndASecondElseTheWholeSong) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double song, project, maximum;
        const char* label;
    };
    for (const auto& c : {Case{180, 20, 159, "02:39"},  // a 3-minute song on a 20 s collage
                          Case{15, 20, 15, "00:15"},    // shorter than the collage: the whole song
                          Case{21, 20, 21, "00:21"},    // exactly one second left over: not above 0
                          Case{30, 20, 9, "00:09"},     Case{60, 20, 39, "00:39"},
                          Case{200, 20, 179, "02:59"},  Case{3600.5, 0, 3599.5, "59:59"},
                          Case{0, 20, 0, "00:00"},      // unreadable length
                          Case{-4, 20, 0, "00:00"},     Case{nan, 20, 0, "00:00"},
                          Case{inf, 20, 0, "00:00"},    Case{40, nan, 39, "00:39"}}) {
        double maximum = musicStartRange(c.song, c.project);
        EXPECT_DOUBLE_EQ(maximum, c.maximum) << c.song << " under " << c.project;
        EXPECT_GE(maximum, 0) << c.song;
        EXPECT_EQ(minutesSeconds(maximum), c.label) << c.song;
    }
}

TEST(MusicPanelRules, StartPopUpSaysTheHintUntilSeenThenMinutesAndSeconds) {
    struct Case {
        double value;
        bool seen;
        const char* text;
    };
    for (const auto& c : {Case{0, false, "Set music starting point."}, Case{75, false, "Set music starting point."},
                          Case{0, true, "00:00"}, Case{59.99, true, "00:59"}, Case{60, true, "01:00"},
                          Case{159.7, true, "02:39"}, Case{-3, true, "00:00"}, Case{6000, true, "100:00"}})
        EXPECT_EQ(startPopUpText(c.value, c.seen), c.text) << c.value << " seen " << c.seen;
}

TEST(MusicPanelRules, WhichMusicAlwaysStartsAtItsBeginning) {
    const fs::path docs = "/c/Documents";
    struct Case {
        const char* file;
        bool others, editor;  // the others hide the row for all of Documents, the editor keeps it for top songs
    };
    for (const auto& c : {Case{"/c/Documents/MUSIC/Happy_Sunny_Steps.m4a", true, true},
                          Case{"/c/Documents/MUSIC/TRENDING/12.m4a", true, false},
                          Case{"/c/Documents/MUSIC/RECORDING/1734364800.500000.m4a", true, true},
                          Case{"/home/me/Music/song.m4a", false, false},
                          Case{"/c/Documents/../Music/song.m4a", false, false},
                          Case{"/c/DocumentsOther/song.m4a", false, false}, Case{"/c/Documents", false, false}}) {
        EXPECT_EQ(startsAtBeginning(c.file, docs, false), c.others) << c.file;
        EXPECT_EQ(startsAtBeginning(c.file, docs, true), c.editor) << c.file;
    }
}

TEST(MusicPanelRules, LibrarySongNumberIsItsOwnOrStableForTheSameFile) {
    sys::MusicItem numbered{"4242", "Song", 10, "/m/a.m4a"};
    EXPECT_EQ(libraryItemID(numbered), 4242u);
    sys::MusicItem named{"", "Song", 10, "/m/a.m4a"};
    sys::MusicItem other{"", "Song", 10, "/m/b.m4a"};
    EXPECT_EQ(libraryItemID(named), libraryItemID(sys::MusicItem{"", "Again", 3, "/m/a.m4a"}));
    EXPECT_NE(libraryItemID(named), libraryItemID(other));
    EXPECT_NE(libraryItemID(sys::MusicItem{"12ab", "", 0, ""}), 12u);
}

}  // namespace
}  // namespace velta
