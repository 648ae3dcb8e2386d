/*
 * Checks how the documents tree is made and how the clean-up drops video files that no stored
 * draft needs. Making the tree can be repeated at any time and deletes nothing; the clean-up
 * removes TRIM and the files in VIDEOS that no video draft names. It learns those names from the
 * archived draft list, so the tests store their drafts before running it. A list that cannot be
 * read is not taken for an empty one: VIDEOS then stays as it is.
 */
#include "app/DocumentFolders.h"

#include "model/Draft.h"
#include "model/DraftArchive.h"
#include "model/VideoEditor.h"
#include "model/VideoObject.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

class DocumentFoldersTest : public ShellTest {
protected:
    // A draft of `type` whose one clip has these sources.
    std::shared_ptr<Draft> clipDraft(uint64_t type, const std::optional<fs::path>& mainURL,
                                     const std::optional<fs::path>& originalURL, double date) {
        auto clip = std::make_shared<VideoObject>();
        clip->mainURL = mainURL;
        clip->originalURL = originalURL;
        auto editor = std::make_shared<VideoEditor>();
        editor->arrayVideos.push_back(clip);
        auto draft = std::make_shared<Draft>();
        // The fraction of the date is dropped, so 10 gives "d10"; drafts need different whole
        // dates to get different names.
        draft->draftName = "d" + std::to_string(static_cast<int>(date));
        draft->draftDate = foundation::Date{date};
        draft->draftType = type;
        draft->draftVideo = editor;
        return draft;
    }
    fs::path videos() { return documents() / "VIDEOS"; }
    bool has(const char* name) { return fs::exists(videos() / name); }
};

TEST_F(DocumentFoldersTest, CreatesTheTreeAndKeepsWhatIsThere) {
    touch(documents() / "STICKER" / "EMOJI" / "1.png");
    DocumentFolders::appDocumentDirectoryManagement();
    for (const auto& name : DocumentFolders::folders()) EXPECT_TRUE(fs::is_directory(documents() / name)) << name;
    // DRAFT is not part of the tree, so nothing may create it.
    EXPECT_FALSE(fs::exists(documents() / "DRAFT"));
    EXPECT_TRUE(fs::exists(documents() / "STICKER" / "EMOJI" / "1.png"));
    // Screens call it while editors have clips open: it deletes nothing.
    touch(documents() / "TRIM" / "cut.mov");
    touch(videos() / "open-editor.mov");
    DocumentFolders::appDocumentDirectoryManagement();
    EXPECT_TRUE(fs::exists(documents() / "TRIM" / "cut.mov"));
    EXPECT_TRUE(has("open-editor.mov"));
}

TEST_F(DocumentFoldersTest, CleanUpKeepsEveryFileAVideoDraftNames) {
    DocumentFolders::appDocumentDirectoryManagement();
    for (const char* name : {"played.mov", "source.mov", "collage.mov", "stray.mov", "both.mov"}) touch(videos() / name);
    touch(documents() / "TRIM" / "cut.mov");
    touch(documents() / "SLOMO" / "slow.mov");
    // Archived addresses come from earlier containers: only the name counts.
    const fs::path old = "/var/mobile/Containers/Data/Application/OLD/Documents/VIDEOS";
    // The first draft keeps two files, one through each address. The collage draft keeps nothing
    // because of its type, and /elsewhere/stray.mov does not save VIDEOS/stray.mov because its
    // address is not in a VIDEOS folder.
    ASSERT_TRUE(DraftArchive::storeDrafts({
        clipDraft(Draft::kTypeVideo, old / "source.mov", old / "played.mov", 10),
        clipDraft(Draft::kTypeVideo, old / "both.mov", std::nullopt, 20),
        clipDraft(Draft::kTypeGridCollage, old / "collage.mov", old / "collage.mov", 30),
        clipDraft(Draft::kTypeVideo, fs::path("/elsewhere/stray.mov"), std::nullopt, 40),
    }));

    DocumentFolders::deleteExtraResources();
    EXPECT_TRUE(has("played.mov"));
    EXPECT_TRUE(has("source.mov"));
    EXPECT_TRUE(has("both.mov"));
    EXPECT_FALSE(has("collage.mov"));
    EXPECT_FALSE(has("stray.mov"));
    // TRIM goes as a whole folder, while SLOMO keeps its contents.
    EXPECT_FALSE(fs::exists(documents() / "TRIM"));
    EXPECT_TRUE(fs::exists(documents() / "SLOMO" / "slow.mov"));
}

TEST_F(DocumentFoldersTest, CleanUpWithoutDraftsEmptiesVideos) {
    DocumentFolders::appDocumentDirectoryManagement();
    touch(videos() / "a.mov");
    touch(videos() / "sub" / "b.mov");
    DocumentFolders::deleteExtraResources();
    // Subfolders go too, but VIDEOS itself has to remain: is_empty throws on a missing path.
    EXPECT_TRUE(fs::is_empty(videos()));
}

TEST_F(DocumentFoldersTest, UnreadableDraftListLeavesVideosAlone) {
    DocumentFolders::appDocumentDirectoryManagement();
    touch(videos() / "a.mov");
    touch(documents() / "TRIM" / "cut.mov");
    // Bytes that are present but do not decode as an archive, unlike the case above where nothing
    // was stored.
    defaults().setData("Draft", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
    DocumentFolders::deleteExtraResources();
    EXPECT_TRUE(has("a.mov"));
    EXPECT_FALSE(fs::exists(documents() / "TRIM"));
    // The unreadable list is kept rather than cleared.
    EXPECT_TRUE(defaults().dataForKey("Draft").has_value());
}

}  // namespace
}  // namespace velta::shelltest
