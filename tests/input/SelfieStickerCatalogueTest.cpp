/*
 * Follows stickers from a server's JSON answer to picture files on disk. answer() builds a list
 * with one category, parse() turns it into templates with addresses and local paths, and
 * startDownload() fetches the file of one template. The template's progress links the steps: 0
 * without a usable file, above 0 while downloading, 1 once the picture is there. parse() looks at
 * the sticker folder, so files must be written before it is called, and a download finishes only
 * while the fixture's loop runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "input/SelfieStickerCatalogue.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHttpServer.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using foundation::Json;

// Real encoded bytes are needed because both parse() and the download refuse files that do not
// load as a picture.
std::string pngBytes() {
    auto encoded = graphics::ImageCodec::encodePNG(*graphics::Image::filled(8, 4, graphics::Color::rgba(1, 0, 0)));
    return std::string(encoded.bytes.begin(), encoded.bytes.end());
}

// An output stream does not create folders, so the parent is made first. The stream is a temporary
// that closes at the end of its statement, so the bytes are on disk when this returns.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Stickers differ only in name and in an id counted from 1. The position travels as the text
// "{0.5, 0.25}", which the parser has to turn into a point.
Json answer(const std::string& base, const std::vector<std::string>& names, const std::string& category = "Fun") {
    Json stickers = Json::array();
    int id = 1;
    for (const auto& n : names)
        stickers.push_back({{"id", id++}, {"categoryId", 7}, {"name", n}, {"value", 3}, {"widthScale", 1.5},
                            {"type", 1}, {"position", "{0.5, 0.25}"}});
    return {{"Url", base}, {"Result", Json::array({{{"id", 7}, {"name", category}, {"Sticker", stickers}}})}};
}

class SelfieStickerCatalogueTest : public testsupport::AppTest {
protected:
    fs::path folder() const { return SelfieStickerCatalogue::stickerFolder(); }
};

TEST_F(SelfieStickerCatalogueTest, StickersGetAddressesFilesAndTheirFields) {
    auto list = SelfieStickerCatalogue::parse(answer("http://host/s/", {"Star", "Big Hat"}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->url, "http://host/s/");
    ASSERT_EQ(list->categories.size(), 1u);
    const auto& category = *list->categories[0];
    EXPECT_EQ(category.name, "Fun");
    EXPECT_EQ(category.categoryId, 7);
    EXPECT_EQ(category.imageURL.value_or(""), "http://host/s/Fun.png");
    ASSERT_EQ(category.templates.size(), 2u);
    const auto& hat = *category.templates[1];
    // The space is escaped in the address but stays a space in the local file name, so the two
    // must be built separately from the name.
    EXPECT_EQ(hat.imageURL.value_or(""), "http://host/s/Big%20Hat.png");
    EXPECT_EQ(hat.thumbURL.value_or(""), "http://host/s/Big%20Hat_Thumb.png");
    EXPECT_EQ(fs::path(hat.imagePath), folder() / "Big Hat.png");
    EXPECT_FLOAT_EQ(hat.widthScale, 1.5f);
    EXPECT_EQ(hat.type, 1);
    EXPECT_EQ(hat.value, 3);
    EXPECT_DOUBLE_EQ(hat.position.y, 0.25);
    EXPECT_FLOAT_EQ(hat.progress, 0);
    EXPECT_FALSE(SelfieStickerCatalogue::parse(Json{{"Url", "x"}})) << "no list";
}

TEST_F(SelfieStickerCatalogueTest, NamesThatAreNotOnePathComponentAreLeftOut) {
    struct Case {
        std::string name;
        bool kept;
    };
    // The name becomes a file name inside the sticker folder, so a separator of either kind, a
    // leading dot or an empty name drops the sticker. Spaces and query characters are fine in a
    // file name and stay.
    const Case cases[] = {{"Crown", true},     {"with space", true}, {"../evil", false}, {"a/b", false},
                          {"..", false},       {".hidden", false},   {"", false},        {"back\\slash", false},
                          {"q?x=1&y#z", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = SelfieStickerCatalogue::parse(answer("http://h/", {c.name}));
        ASSERT_TRUE(list);
        // Dropping a sticker does not fail the answer: its category is still listed, only with no
        // templates.
        ASSERT_EQ(list->categories.size(), 1u);
        EXPECT_EQ(list->categories[0]->templates.size(), c.kept ? 1u : 0u);
    }
    // Characters that mean something in an address are escaped.
    auto list = SelfieStickerCatalogue::parse(answer("http://h/", {"q?x=1&y#z"}));
    // Left as they are, "?" would start a query and "#" a fragment, and the request would ask for
    // another path.
    EXPECT_EQ(list->categories[0]->templates[0]->imageURL.value_or(""), "http://h/q%3Fx%3D1%26y%23z.png");
    // A category with an unsafe name is left out whole.
    auto hostile = SelfieStickerCatalogue::parse(answer("http://h/", {"Crown"}, "../up"));
    ASSERT_TRUE(hostile);
    EXPECT_TRUE(hostile->categories.empty());
}

TEST_F(SelfieStickerCatalogueTest, LocalFilesMarkStickersDownloadedOrAreRemovedWhenTheyDoNotLoad) {
    writeFile(folder() / "Good.png", pngBytes());
    writeFile(folder() / "Broken.png", "not a picture");
    auto list = SelfieStickerCatalogue::parse(answer("http://h/", {"Good", "Broken", "Missing"}));
    ASSERT_TRUE(list);
    const auto& t = list->categories[0]->templates;
    EXPECT_FLOAT_EQ(t[0]->progress, 1);
    EXPECT_FLOAT_EQ(t[1]->progress, 0);
    EXPECT_FLOAT_EQ(t[2]->progress, 0);
    EXPECT_TRUE(fs::exists(folder() / "Good.png"));
    // parse() deletes the unreadable file as a side effect, and the sticker stays listed with
    // progress 0, just like the one that had no file.
    EXPECT_FALSE(fs::exists(folder() / "Broken.png"));
}

TEST_F(SelfieStickerCatalogueTest, DownloadsLeaveAPictureOrNothing) {
    testsupport::TestHttpServer server;
    server.setFile("Party Hat.png", pngBytes());
    // Junk exists on the server but is no picture, while Absent was never put there. The two
    // failures have different causes and must end alike.
    server.setFile("Junk.png", "<html>not found</html>");
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {{"Party Hat", true}, {"Junk", false}, {"Absent", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = SelfieStickerCatalogue::parse(answer(server.url("/files/"), {c.name}));
        ASSERT_TRUE(list);
        auto sticker = list->categories[0]->templates[0];
        std::optional<bool> result;
        auto task = SelfieStickerCatalogue::startDownload(sticker, nullptr, [&](bool ok) { result = ok; });
        ASSERT_TRUE(task);
        // Progress has to rise as soon as the download starts, before the loop has turned once.
        EXPECT_GT(sticker->progress, 0) << "downloading";
        ASSERT_TRUE(loop().runUntil([&] { return result.has_value(); }, 10));
        EXPECT_EQ(*result, c.ok);
        EXPECT_FLOAT_EQ(sticker->progress, c.ok ? 1 : 0);
        EXPECT_EQ(fs::exists(sticker->imagePath), c.ok);
        // Nothing else is left in the folder (no partial or temporary file).
        size_t files = 0;
        // Each entry that is not the finished picture adds one. The iterator throws when the
        // folder does not exist, so the folder has to be there after a failed download too.
        for (const auto& entry : fs::directory_iterator(folder())) files += entry.path() != fs::path(sticker->imagePath);
        EXPECT_EQ(files, 0u) << "only the finished picture may be there";
        // Without this the finished picture would be counted as a stray file in the next case.
        if (c.ok) fs::remove(sticker->imagePath);
    }
}

}  // namespace
}  // namespace velta
