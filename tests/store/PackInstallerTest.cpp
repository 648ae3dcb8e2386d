/*
 * Runs packs through the shared installer against a local test server and checks what each run
 * leaves behind: progress values, zip, folder, catalogue row and registered fonts. A typical test
 * serves a zip, installs a record that points to it and turns the run loop until the completion
 * has come. Failures and cancels are judged by comparing the files with a snapshot taken before.
 * The installer outlives the single test, so a test has to let its install end and take its
 * observers away. Building the download address and looking up the kind table are tested without a
 * server.
 */
#include <map>

#include "kit/PackInstaller.h"

#include "app/PackUnpacker.h"
#include "platform/graphics/FontRegistry.h"
#include "tests/store/StoreTest.h"

namespace velta::storetest {
namespace {

class PackInstallerTest : public StoreTest {};

TEST_F(PackInstallerTest, InstallsEachPictureKindOnce) {
    // The last two fields are the picture folders inside the pack. Filters differ from the other
    // kinds: they use "THUMB" and "LUT".
    struct Case {
        uint64_t itemType;
        const char* folder;
        const char* name;
        const char* thumbs;
        const char* main;
    };
    const Case cases[] = {
        {1, "STICKER", "POP ART", "Thumb", "Main"},
        {2, "FILTER", "VINTAGE", "THUMB", "LUT"},
        {3, "BORDER", "Paper Dots", "Thumb", "Main"},
        {5, "OVERLAY", "LIGHT LEAKS", "Thumb", "Main"},
    };
    for (const auto& c : cases) {
        auto p = servedPack(c.name, c.itemType, zipBytes(picturePack(c.name, c.thumbs, c.main)));
        auto outcome = installAndWait(p);
        const PackKind& kind = *PackKind::forItemType(c.itemType);
        fs::path folder = documents() / c.folder / c.name;

        EXPECT_TRUE(outcome->installed) << c.name;
        EXPECT_EQ(p->progress, 1.0f) << c.name;
        ASSERT_FALSE(outcome->progress.empty());
        // The first report is 0.01, before any data has come, so a pack that has just started
        // already differs from one at 0.
        EXPECT_EQ(outcome->progress.front(), 0.01f) << c.name;
        EXPECT_EQ(outcome->progress.back(), 1.0f) << c.name;
        // Nothing reads "installed" before the install itself succeeded.
        for (size_t i = 0; i + 1 < outcome->progress.size(); ++i) EXPECT_LT(outcome->progress[i], 1.0f) << c.name;
        // The pack's own picture, named after the pack, lies at the top of its folder, and the two
        // picture folders lie beside it.
        EXPECT_TRUE(fs::is_regular_file(folder / (std::string(c.name) + ".png"))) << folder;
        EXPECT_TRUE(fs::is_regular_file(folder / c.thumbs / "1.png")) << folder;
        EXPECT_TRUE(fs::is_regular_file(folder / c.main / "1.png")) << folder;
        // The zip is kept next to the unpacked folder, so a removal has to take both.
        EXPECT_TRUE(fs::is_regular_file(documents() / c.folder / (std::string(c.name) + ".zip")));
        // Zips made on macOS can carry this extra folder, and it must not end up among the packs.
        EXPECT_FALSE(fs::exists(documents() / c.folder / "__MACOSX"));
        EXPECT_TRUE(PackKind::isInstalled(*p));
        EXPECT_EQ(count(kind.installedNames(), c.name), 1u) << c.name;

        // A second install of the same pack makes no second row.
        p->progress = 0;
        EXPECT_TRUE(installAndWait(p)->installed) << c.name;
        EXPECT_EQ(count(kind.installedNames(), c.name), 1u) << c.name;
    }
    // The pack name's space went out escaped, as one path segment.
    auto requests = server_.requests();
    // The server records the path decoded, so the space is back here.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](auto& r) { return r.path == "/files/POP ART.zip"; }));
    // The colour and GIF marks of the record have to reach the catalogue row.
    EXPECT_EQ(DBController::colorForStickerCategory("POP ART"), "1");
    EXPECT_EQ(DBController::isGIFStickerCategory("POP ART"), "0");
}

TEST_F(PackInstallerTest, FontPackRegistersItsFontsAndListsThem) {
    auto font = foundation::readFile(kFontFile);
    ASSERT_TRUE(font) << kFontFile;
    auto p = servedPack("HAND FONTS", 4,
                        zipBytes({{"HAND FONTS/", ""},
                                  {"HAND FONTS/Serif.ttf", std::string(*font)},
                                  {"HAND FONTS/readme.txt", "hi"}}));
    auto outcome = installAndWait(p);

    EXPECT_TRUE(outcome->installed);
    EXPECT_EQ(p->progress, 1.0f);
    EXPECT_EQ(count(DBController::getCategoryFonts(), "HAND FONTS"), 1u);
    // Fonts are listed by the name stored inside the font file, not by the file name "Serif.ttf".
    // The text file in the zip is passed over.
    EXPECT_EQ(DBController::getFontForCategory("HAND FONTS"), std::vector<std::string>{"DejaVuSerif-Bold"});
    EXPECT_TRUE(graphics::FontRegistry::shared().contains("DejaVuSerif-Bold"));
    // The full font list covers other packs too, so only the rows of this one are collected.
    std::vector<DBController::Row> rows;
    for (auto& row : DBController::getCategoryFullFonts())
        if (row["fontPack"] == "HAND FONTS") rows.push_back(row);
    ASSERT_EQ(rows.size(), 1u);
    // This column keeps the file name, so a row leads from the registered font back to its file.
    EXPECT_EQ(rows[0]["fullName"], "Serif.ttf");
}

TEST_F(PackInstallerTest, FailedInstallsLeaveNothingAndReportFailure) {
    // A sound zip, reused in the cases with a bad name, address or kind, so that each of them has
    // just one thing wrong.
    std::string good = zipBytes(picturePack("CUTE"));
    // Eight mebibytes of zeros shrink to very little, so the zip is small and only its unpacked
    // size gives it away.
    std::string bomb = zipBytes({{"CUTE/", ""}, {"CUTE/1.png", std::string(8 << 20, '\0')}});
    struct Case {
        const char* what;
        uint64_t itemType;
        std::string name;
        std::string bytes;  // served as <name>.zip
        std::string url;    // empty: the served file's address
    };
    // The cases cover the zip's contents, the server's answer, the pack name, the address scheme
    // and the kind. All must end alike: one completion, progress 0 and no change on disk.
    const Case cases[] = {
        {"wrong top folder", 1, "CUTE", zipBytes(picturePack("OTHER")), ""},
        {"parent entry", 1, "CUTE", zipBytes({{"CUTE/1.png", "x"}, {"CUTE/../../../evil.png", "x"}}), ""},
        {"truncated zip", 1, "CUTE", good.substr(0, good.size() / 2), ""},
        {"zip bomb", 1, "CUTE", bomb, ""},
        {"font pack without fonts", 4, "CUTE", zipBytes({{"CUTE/readme.txt", "no fonts"}}), ""},
        {"404", 3, "CUTE", "", server_.url("/status/404")},
        {"parent name", 1, "..", good, ""},
        {"name with a slash", 1, "a/b", good, ""},
        {"hidden name", 1, ".CUTE", good, ""},
        {"empty name", 1, "", good, ""},
        {"file address", 1, "CUTE", good, "file:///etc/passwd"},
        {"ftp address", 1, "CUTE", good, "ftp://127.0.0.1/CUTE.zip"},
        {"kind outside the table", 9, "CUTE", good, ""},
    };
    for (const auto& c : cases) {
        auto before = files();
        // A name with a slash cannot be served as one file, and the 404 case has no bytes to
        // serve.
        if (!c.bytes.empty() && c.name.find('/') == std::string::npos) server_.setFile(c.name + ".zip", c.bytes);
        auto p = pack(c.name, c.itemType, c.url.empty() ? server_.url("/files/") + c.name + ".zip" : c.url);
        auto outcome = installAndWait(p);

        EXPECT_FALSE(outcome->installed) << c.what;
        // Exactly one completion, also when the install is refused at once; a caller waiting for
        // it would otherwise hang or act twice.
        EXPECT_EQ(outcome->completions, 1) << c.what;
        EXPECT_EQ(p->progress, 0.0f) << c.what;
        // Even a refused install has to report progress, so that a card which already shows some
        // goes back to 0.
        ASSERT_FALSE(outcome->progress.empty()) << c.what;
        EXPECT_EQ(outcome->progress.back(), 0.0f) << c.what;
        EXPECT_EQ(files(), before) << c.what;
        // Every kind is searched, because a row under the wrong kind would be just as bad and kind
        // 9 has no list of its own.
        for (const auto& kind : PackKind::all()) EXPECT_EQ(count(kind.installedNames(), c.name), 0u) << c.what;
        EXPECT_FALSE(PackInstaller::shared().isInstalling(*p)) << c.what;
    }
    // Unpacked in STICKER, the entry would climb from CUTE to STICKER, then to the documents
    // folder and then above it. Both places are checked, in case the steps are counted from one
    // folder deeper.
    EXPECT_FALSE(fs::exists(documents() / "evil.png"));
    EXPECT_FALSE(fs::exists(foundation::Container::current().root() / "evil.png"));
}

// A pack installed earlier is left exactly as it was, zip and folder byte
// for byte, when a reinstall fails at any step: before the download ends,
// at the unzip, at the font registration, or by a cancel.
TEST_F(PackInstallerTest, AFailedReinstallLeavesTheEarlierInstall) {
    auto font = foundation::readFile(kFontFile);
    ASSERT_TRUE(font) << kFontFile;
    std::string good = zipBytes(picturePack("CUTE"));
    std::string goodFonts = zipBytes({{"HAND/", ""}, {"HAND/Serif.ttf", std::string(*font)}});
    // One earlier install and one attempt to replace it. Only the last case sets cancel, and its
    // query slows the download so that there is something to cancel.
    struct Case {
        const char* what;
        uint64_t itemType;
        std::string name;
        std::string first;   // the earlier install's zip
        std::string second;  // served for the reinstall
        std::string query;   // added to the reinstall's address
        bool cancel = false;
    };
    const Case cases[] = {
        {"a damaged zip", 1, "CUTE", good, good.substr(0, good.size() / 2), ""},
        {"another top folder", 1, "CUTE", good, zipBytes(picturePack("OTHER")), ""},
        {"a font pack without fonts", 4, "HAND", goodFonts, zipBytes({{"HAND/readme.txt", "no fonts"}}), ""},
        {"a cancel", 1, "CUTE", good, zipBytes(picturePack("CUTE", "Thumb", "New")), "?chunk=64&delayMs=50", true},
    };
    // Every file of the kind folders with its bytes.
    auto contents = [&] {
        std::map<std::string, std::string> out;
        std::error_code ec;
        // With an error code the walk ends quietly when a folder is missing, instead of throwing.
        // Database files are left out, as writing rows changes their bytes.
        for (auto& e : fs::recursive_directory_iterator(documents(), ec))
            if (e.is_regular_file() && e.path().string().find(".sqlite") == std::string::npos)
                out[fs::relative(e.path(), documents()).string()] = foundation::readFile(e.path()).value_or("");
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first makes a good install of its own, so it does not depend on how the one
        // before it ended.
        auto earlier = servedPack(c.name, c.itemType, c.first);
        ASSERT_TRUE(installAndWait(earlier)->installed);
        // Has to be taken after the good install and before the served file changes.
        const auto before = contents();
        const auto kindFolder = PackKind::forItemType(c.itemType)->folderPath();
        ASSERT_TRUE(fs::is_regular_file(kindFolder / (c.name + ".zip")));

        server_.setFile(c.name + ".zip", c.second);
        // A new record for the same pack. It starts without the progress of the first, as after a
        // reload of the list.
        auto again = pack(c.name, c.itemType, server_.url("/files/") + c.name + ".zip" + c.query);
        auto outcome = std::make_shared<Outcome>();
        // Started by hand rather than through installAndWait, since a cancel has to fit in
        // between.
        ASSERT_EQ(PackInstaller::shared().install(again, record(outcome)), PackInstallStart::Started);
        if (c.cancel) {
            // Waits until the server has seen a request, so the cancel meets a download under way
            // and not one still to start.
            ASSERT_TRUE(loop().runUntil([&] { return server_.requestCount() > 0; }, 5));
            PackInstaller::shared().cancel(*again);
        }
        ASSERT_TRUE(loop().runUntil([&] { return outcome->completions > 0; }, 20));
        // Runs whatever is still queued behind the completion, so a late clean-up or write shows
        // in the comparison.
        loop().drain();
        EXPECT_FALSE(outcome->installed);
        EXPECT_EQ(contents(), before) << "the earlier zip and folder are as they were, and nothing else is left";
        // The earlier row must survive the failure too, and the attempt must not have added a
        // second.
        EXPECT_EQ(count(PackKind::forItemType(c.itemType)->installedNames(), c.name), 1u);
    }
    // A reinstall that succeeds replaces both.
    const std::string newer = zipBytes(picturePack("CUTE", "Thumb", "New"));
    // The newer zip has a "New" folder where the first had "Main", which makes the two installs
    // easy to tell apart.
    server_.setFile("CUTE.zip", newer);
    ASSERT_TRUE(installAndWait(pack("CUTE", 1, server_.url("/files/CUTE.zip")))->installed);
    EXPECT_TRUE(fs::is_regular_file(documents() / "STICKER" / "CUTE" / "New" / "1.png"));
    // The old folder is replaced as a whole. Unpacking over it would leave "Main" behind.
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "CUTE" / "Main"));
    EXPECT_EQ(foundation::readFile(documents() / "STICKER" / "CUTE.zip"), newer);
}

TEST_F(PackInstallerTest, CancelStopsTheInstall) {
    server_.setFile("SLOW.zip", zipBytes(picturePack("SLOW")));
    // The query asks for pieces of 64 bytes, 50 milliseconds apart, or about 1,280 bytes a second;
    // that leaves time to cancel.
    auto p = pack("SLOW", 1, server_.url("/files/SLOW.zip?chunk=64&delayMs=50"));
    auto outcome = std::make_shared<Outcome>();
    ASSERT_EQ(PackInstaller::shared().install(p, record(outcome)), PackInstallStart::Started);
    // The pack counts as installing as soon as install() returns, before the loop has turned.
    EXPECT_TRUE(PackInstaller::shared().isInstalling(*p));
    ASSERT_TRUE(loop().runUntil([&] { return server_.requestCount() > 0; }, 5));
    PackInstaller::shared().cancel(*p);
    // A cancel does not end silently: the completion still comes, reporting failure.
    ASSERT_TRUE(loop().runUntil([&] { return outcome->completions > 0; }, 10));

    EXPECT_FALSE(outcome->installed);
    EXPECT_EQ(p->progress, 0.0f);
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "SLOW.zip"));
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "SLOW"));
    EXPECT_EQ(count(DBController::getCategoryStickers(), "SLOW"), 0u);
}

TEST_F(PackInstallerTest, ASecondRequestWhileOneRunsDoesNothing) {
    server_.setFile("TWICE.zip", zipBytes(picturePack("TWICE")));
    auto p = pack("TWICE", 1, server_.url("/files/TWICE.zip?chunk=256&delayMs=20"));
    // Another record of the same pack (a list reloaded from its cache).
    auto sameName = pack("TWICE", 1, p->strUrl.value());
    auto first = std::make_shared<Outcome>(), second = std::make_shared<Outcome>();
    std::vector<std::pair<std::string, bool>> observed;
    // Observers hear of every install; only the finishing call is kept, with whether progress had
    // already reached 1 by then.
    auto token = PackInstaller::shared().addObserver(
        [&](const std::shared_ptr<StickerClass>& pack, float, bool finished) {
            if (finished) observed.emplace_back(pack->strName.value_or(""), pack->progress == 1.0f);
        });

    EXPECT_EQ(PackInstaller::shared().install(p, record(first)), PackInstallStart::Started);
    // The run loop has not turned since the first call, so that install is certainly still
    // running.
    EXPECT_EQ(PackInstaller::shared().install(p, record(second)), PackInstallStart::AlreadyRunning);
    // A running install is recognised by the pack, not by the record object, so a second record
    // does not get past it.
    EXPECT_EQ(PackInstaller::shared().install(sameName, record(second)), PackInstallStart::AlreadyRunning);
    ASSERT_TRUE(PackInstaller::shared().waitUntilIdle());
    loop().drain();
    // The observer writes to a local vector by reference, so it has to go before this test
    // returns.
    PackInstaller::shared().removeObserver(token);

    EXPECT_TRUE(first->installed);
    // A request turned away gets no callbacks at all. Its caller has to go by the returned value,
    // not wait for a completion.
    EXPECT_EQ(second->completions, 0);
    EXPECT_TRUE(second->progress.empty());
    EXPECT_EQ(sameName->progress, 0.0f);
    EXPECT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(count(DBController::getCategoryStickers(), "TWICE"), 1u);
    EXPECT_EQ(observed, (std::vector<std::pair<std::string, bool>>{{"TWICE", true}}));
}

TEST_F(PackInstallerTest, AnswerWithoutALengthThatIsNoZipFails) {
    // A chunked answer gives no length, so no fractions arrive; the failed
    // unzip still puts the pack back to 0.
    auto p = pack("CHUNKED", 5, server_.url("/bytes/70000?chunked=1"));
    auto outcome = installAndWait(p);
    EXPECT_FALSE(outcome->installed);
    // At least two values: 0.01 at the start and the 0 that takes it back.
    ASSERT_GE(outcome->progress.size(), 2u);
    EXPECT_EQ(outcome->progress.front(), 0.01f);
    EXPECT_EQ(outcome->progress.back(), 0.0f);
    // The download itself succeeds here, so this shows that a finished download alone is never
    // reported as 1.
    for (float value : outcome->progress) EXPECT_LT(value, 1.0f);
    EXPECT_FALSE(fs::exists(documents() / "OVERLAY" / "CHUNKED.zip"));
    EXPECT_FALSE(fs::exists(documents() / "OVERLAY" / "CHUNKED"));
}

TEST(PackInstallerAddress, NamePartIsOneEscapedSegment) {
    struct Case {
        const char* url;
        const char* name;
        std::optional<std::string> address;
    };
    // The name part is taken as plain text, so "100%" becomes "100%25", while "%20" already in the
    // folder part stays as it is. An address that does not contain the name, like "other.zip",
    // only has its spaces escaped. Other schemes, relative addresses and the name ".." give no
    // address.
    const Case cases[] = {
        {"http://h/packs/POP ART.zip", "POP ART", "http://h/packs/POP%20ART.zip"},
        {"https://h/a b/100%.zip", "100%", "https://h/a%20b/100%25.zip"},
        {"https://h/x/A#B.zip", "A#B", "https://h/x/A%23B.zip"},
        {"https://h/x%20y/Caf\xC3\xA9.zip", "Caf\xC3\xA9", "https://h/x%20y/Caf%C3%A9.zip"},
        {"https://h/other.zip?x=1 2", "PACK", "https://h/other.zip?x=1%202"},
        {"javascript:alert(1)//PACK.zip", "PACK", std::nullopt},
        {"file:///tmp/PACK.zip", "PACK", std::nullopt},
        {"/relative/PACK.zip", "PACK", std::nullopt},
        {"http://h/../PACK.zip", "..", std::nullopt},
    };
    for (const auto& c : cases) {
        StickerClass p;
        p.strUrl = c.url;
        p.strName = c.name;
        p.itemType = 1;
        // Both sides are optional, so an expected refusal is compared in the same way as an
        // address.
        EXPECT_EQ(PackInstaller::downloadAddress(p), c.address) << c.url;
    }
}

TEST(PackKindTable, KindsAndFolders) {
    std::vector<std::string> folders, words;
    for (const auto& kind : PackKind::all()) {
        // Compares pointers: the lookup returns the table's own entry, not a copy.
        EXPECT_EQ(PackKind::forItemType(kind.itemType), &kind);
        folders.push_back(kind.folder);
        words.push_back(kind.word);
    }
    // Table order is itemType order, which other code relies on when it pairs by position. The
    // folder and the shown word can differ: the third kind is "BORDER" on disk and "Background" on
    // screen.
    EXPECT_EQ(folders, (std::vector<std::string>{"STICKER", "FILTER", "BORDER", "FONT", "OVERLAY"}));
    EXPECT_EQ(words, (std::vector<std::string>{"Sticker", "Filter", "Background", "Font", "Overlay"}));
    // The values just outside 1 to 5 give null, so a caller with an unchecked itemType has to test
    // the result.
    EXPECT_EQ(PackKind::forItemType(0), nullptr);
    EXPECT_EQ(PackKind::forItemType(6), nullptr);
}

}  // namespace
}  // namespace velta::storetest
