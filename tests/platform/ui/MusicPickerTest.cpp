/*
 * Shows the music picker over a library made of a temporary folder and cloud items, taps its rows
 * and checks what the delegate is told. The screen tests fill the folder through the fixture,
 * present the picker and move the clock by hand, so that transitions end before anything is read.
 * Answers collect in one delegate object held by the fixture, so picks and cancels add up over a
 * test. The last test needs no screen and checks only the text made from a length in seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/system/MusicLibrary.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaPickerController.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/SoundFiles.h"

namespace {

namespace fs = std::filesystem;

// Every answer the picker gives, in order.
class PickerAnswers : public ui::MediaPickerControllerDelegate {
public:
    // One call adds one entry, so the size of picks counts the answers and the size of an entry
    // counts the songs in that answer.
    void mediaPicker(ui::MediaPickerController&, const std::vector<sys::MusicItem>& items) override {
        picks.push_back(items);
    }
    void mediaPickerDidCancel(ui::MediaPickerController&) override { ++cancels; }

    std::vector<std::vector<sys::MusicItem>> picks;
    int cancels = 0;
};

class MusicPickerTest : public controltest::ScreenTest {
protected:
    // Gives the path only and makes no folder; the "no folder" case below depends on that.
    fs::path music() { return tempDir_ / "Music"; }

    // Without a title the song is expected under its file's name less the extension, as "two" for
    // two.wav.
    void addSong(const std::string& name, double seconds, const std::string& title = "") {
        std::string error;
        // A failed write marks the test as failed but returns from this helper only; the calling
        // test goes on.
        ASSERT_TRUE(testsupport::writeToneFile(music() / name, seconds, title, &error)) << error;
    }
    // Two songs in the folder and one only in the cloud.
    void addThreeSongs(sys::MusicLibrary& library) {
        addSong("one.m4a", 65, "Beta Tone");
        addSong("two.wav", 2);
        library.addCloudItem("Streaming Hit", 200);
    }

    std::shared_ptr<ui::MediaPickerController> showPicker(sys::MusicLibrary& library) {
        auto picker = std::make_shared<ui::MediaPickerController>(library);
        picker->delegate = answers;
        screen->present(picker, true);
        ui->advance(1);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // method must return the picker.
        EXPECT_EQ(screen->presentedViewController(), picker);
        return picker;
    }

    // What the rows showing say, top to bottom: each row's texts joined by " | ".
    std::vector<std::string> rowsShowing() {
        auto cells = ui->findAll([](const ui::View& v) { return std::string(v.className()) == "SongRowCell"; });
        // The order in which the views are found is not relied on; sorting by the height of their
        // centres gives the order a reader sees.
        std::sort(cells.begin(), cells.end(),
                  [&](const ui::ViewPtr& a, const ui::ViewPtr& b) { return ui->centerOf(a).y < ui->centerOf(b).y; });
        std::vector<std::string> rows;
        for (const auto& view : cells) {
            auto cell = std::dynamic_pointer_cast<ui::CollectionViewCell>(view);
            if (!cell) continue;
            std::string row;
            // Only labels directly in the content view count. The bar is added once the row has
            // text, so "two" and "0:02" give "two | 0:02".
            for (const auto& sub : cell->contentView()->subviews())
                if (auto* label = dynamic_cast<ui::Label*>(sub.get()))
                    row += (row.empty() ? "" : " | ") + label->text();
            rows.push_back(row);
        }
        return rows;
    }

    // The empty library's notice, when it shows.
    ui::ViewPtr emptyNotice() {
        // rfind from position 0 tests for a prefix. The notice also names the folder, so comparing
        // the whole title would not match.
        auto found = ui->findAll([](const ui::View& v) { return v.title().rfind("No songs in your music library.", 0) == 0; });
        return found.empty() ? nullptr : found.front();
    }

    std::shared_ptr<PickerAnswers> answers = std::make_shared<PickerAnswers>();
};

TEST_F(MusicPickerTest, ListsTheFolderSongsWithTitleAndLengthThenTheCloudOnes) {
    sys::MusicLibrary library(music());
    addThreeSongs(library);
    auto picker = showPicker(library);
    // 65 seconds are 1:05 and 200 are 3:20. "Beta Tone" differs from its file name, one.m4a, so
    // the row must come from the title.
    EXPECT_EQ(rowsShowing(), (std::vector<std::string>{"Beta Tone | 1:05", "two | 0:02", "Streaming Hit | 3:20"}));
    EXPECT_EQ(emptyNotice(), nullptr);
    EXPECT_TRUE(ui->findByTitle("Cancel"));
    EXPECT_TRUE(answers->picks.empty());
    EXPECT_EQ(answers->cancels, 0);
}

TEST_F(MusicPickerTest, ATappedSongIsTheAnswerOncePerShowing) {
    sys::MusicLibrary library(music());
    addThreeSongs(library);
    auto picker = showPicker(library);
    ui->tap(ui->findByTitle("two"));
    ui->advance(1);
    ASSERT_EQ(answers->picks.size(), 1u);
    ASSERT_EQ(answers->picks[0].size(), 1u);
    const sys::MusicItem& song = answers->picks[0][0];
    EXPECT_EQ(song.title, "two");
    EXPECT_EQ(song.assetURL, music() / "two.wav");
    // The length belongs to a real sound file, so a twentieth of a second of difference is
    // allowed.
    EXPECT_NEAR(song.playbackDuration, 2.0, 0.05);
    // The picker leaves closing to its presenter, and a second tap meanwhile is no second answer.
    EXPECT_EQ(screen->presentedViewController(), picker);
    ui->tap(ui->findByTitle("Beta Tone"));
    ui->advance(1);
    EXPECT_EQ(answers->picks.size(), 1u);

    picker->dismiss(true);
    ui->advance(1);
    // The same picker object is shown again, which lets it give one more answer; the count goes
    // from one to two.
    screen->present(picker, true);
    ui->advance(1);
    ui->tap(ui->findByTitle("Beta Tone"));
    ui->advance(1);
    ASSERT_EQ(answers->picks.size(), 2u);
    ASSERT_EQ(answers->picks[1].size(), 1u);
    EXPECT_EQ(answers->picks[1][0].assetURL, music() / "one.m4a");
    EXPECT_EQ(answers->cancels, 0);
}

TEST_F(MusicPickerTest, ACloudOnlySongIsAnsweredWithoutAFile) {
    sys::MusicLibrary library(music());
    addThreeSongs(library);
    showPicker(library);
    ui->tap(ui->findByTitle("Streaming Hit"));
    ui->advance(1);
    ASSERT_EQ(answers->picks.size(), 1u);
    ASSERT_EQ(answers->picks[0].size(), 1u);
    EXPECT_TRUE(answers->picks[0][0].isCloudItem());
    EXPECT_EQ(answers->picks[0][0].title, "Streaming Hit");
}

TEST_F(MusicPickerTest, CancelIsTheAnswerAndPicksNothing) {
    sys::MusicLibrary library(music());
    addThreeSongs(library);
    showPicker(library);
    ui->tap(ui->findByTitle("Cancel"));
    ui->advance(1);
    EXPECT_EQ(answers->cancels, 1);
    EXPECT_TRUE(answers->picks.empty());
}

TEST_F(MusicPickerTest, AnEmptyLibraryShowsANoticeUntilASongComes) {
    struct Case {
        const char* name;
        bool makeFolder;
        const char* otherFile;  // a file that is not a song, when given
    };
    const Case cases[] = {{"no folder", false, nullptr}, {"no sound files", true, "cover.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and the first leaves late.wav in it, so each starts by
        // removing everything.
        fs::remove_all(music());
        if (c.makeFolder) fs::create_directories(music());
        if (c.otherFile) {
            ASSERT_TRUE(foundation::writeFileAtomically(music() / c.otherFile, "picture"));
        }
        sys::MusicLibrary library(music());
        auto picker = showPicker(library);
        auto notice = emptyNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->title().find(music().string()), std::string::npos) << notice->title();
        EXPECT_TRUE(rowsShowing().empty());

        // The list is read again when the picker shows again.
        picker->dismiss(true);
        ui->advance(1);
        addSong("late.wav", 1, "Late Song");
        screen->present(picker, true);
        ui->advance(1);
        EXPECT_EQ(emptyNotice(), nullptr);
        EXPECT_EQ(rowsShowing(), (std::vector<std::string>{"Late Song | 0:01"}));
        // Takes the picker off, so that the next case can present its own on the same screen.
        picker->dismiss(true);
        ui->advance(1);
    }
}

TEST(MusicPickerLengthTest, LengthsShowAsMinutesAndSecondsToTheNearestSecond) {
    // Rounding has to come before the split into minutes: 59.6 becomes 60 and shows as 1:00, not
    // 0:60. Minutes run on past an hour, 4325 being 72 times 60 plus 5, while negative and
    // not-a-number lengths show as 0:00.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},       {7.4, "0:07"},   {59.6, "1:00"},   {200, "3:20"},
        {4325, "72:05"},   {-3, "0:00"},    {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ui::MediaPickerController::durationText(seconds), text) << seconds;
}

}  // namespace
