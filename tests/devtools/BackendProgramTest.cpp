// Runs the real velta-backend program and talks to it the way the app does:
// the store and design-template requests through the app's own back-end
// client, the packs, packages, fonts and pictures they name downloaded and
// unpacked as an installer would.

#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/BackEndRequest.h"
#include "model/WebNetworking.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/ZipExtractor.h"
#include "tests/support/AppTest.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/HostileZips.h"

// Checks a running back end from the outside: a test starts it as a local BackendProcess, asks for
// JSON, then follows the names in the answer to files that are downloaded, decoded or unpacked.
// post(), download() and picture() carry the ordinary path through the app's client, while raw
// httplib clients send targets, Host headers and forms byte for byte. Two things outlive a single
// request: the back-end address in foundation::Settings, which post() sets on every call and
// TearDown() clears, and the shared font registry. Tests that need special content build a folder
// under dir_ first, then start the back end on it. The declaration here supplies the environment
// for the content maker spawned by the large-pack test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using foundation::Json;
using testsupport::BackendProcess;
using testsupport::HostileZip;
using testsupport::HostileZips;

constexpr double kWait = 60;  // seconds; a sanitised build on a busy machine is slow

// The defaults stand for "no answer at all": post() returns them when the wait runs out, so a
// status of 0 fails every status check that follows.
struct Answer {
    long status = 0;
    std::string body;
    std::optional<Json> json;  // what the app's client decoded
};

// Reads in binary so that archives can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error, so a caller that needs the file must first know that it is
// there.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder that cannot be opened gives an empty list, because the error goes into ec. The sort is
// by text, so "10.png" comes before "2.png"; callers must not take a position in the list for an
// item number.
std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gives an empty string both when the key is absent and when its value is not a string. A count
// sent as the JSON number 300 therefore reads as "" and fails a comparison with "300", which is
// how these tests hold the back end to string values.
std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class BackendProgramTest : public testsupport::AppTest {
protected:
    void TearDown() override {
        client_.reset();  // closes its connections before the back end stops
        // post() leaves the settings pointing at one test's back end. Clearing the override keeps
        // the next test from inheriting the address of a process that is gone.
        foundation::Settings::setForTesting(nullptr);
        AppTest::TearDown();
    }

    // The app's request for `endpoint`, to `backend`.
    Answer post(const BackendProcess& backend, const std::string& endpoint, const Json& fields = Json::object()) {
        // Set on each call and not once per test, because some tests run two back ends side by
        // side and the request takes its address from the settings, not from an argument.
        foundation::Settings::setForTesting(Json{{"backEnd", backend.origin()}});
        std::optional<Answer> answer;
        velta::BackEndRequest::send(
            endpoint, fields,
            [&](const net::HttpResponse& r, const std::optional<Json>& json) { answer = Answer{r.status, r.body, json}; },
            *client_);
        // The send only queues work; the callback runs while the loop turns here. A timeout is a
        // non-fatal failure, so the caller still gets an Answer, the empty one.
        EXPECT_TRUE(loop().runUntil([&] { return answer.has_value(); }, kWait)) << endpoint;
        return answer.value_or(Answer{});
    }

    // Downloads an address as the app forms it (plain text, escaped when
    // sent) into `file`; the file, or nothing when the download failed.
    std::optional<fs::path> download(const std::string& address, const fs::path& file) {
        std::optional<net::DownloadResult> result;
        net::DownloadRequest request;
        request.url = foundation::percentEncodeQuery(address);
        request.destination = net::DownloadRequest::to(file);
        request.completion = [&](const net::DownloadResult& r) { result = r; };
        client_->download(std::move(request));
        EXPECT_TRUE(loop().runUntil([&] { return result.has_value(); }, kWait)) << address;
        // Two cases end here: the wait ran out, so there is no result, or a result came that is
        // not ok. Both are reported with the address, and the caller gets nothing, so tests that
        // go on to use the file assert on it first.
        if (!result || !result->ok()) {
            ADD_FAILURE() << address << ": " << (result ? result->errorText : "no answer");
            return std::nullopt;
        }
        return result->path;
    }

    // The picture at an address, decoded.
    graphics::ImagePtr picture(const std::string& address, graphics::ImageFormat format) {
        // All pictures of a test go through this one path, so the file is good only until the next
        // call. Callers get the decoded image and must not rely on the file.
        auto file = download(address, dir_ / "picture");
        if (!file) return nullptr;
        auto bytes = readFile(*file);
        // The format is judged from the file's first bytes and not from the address, so a PNG
        // served under a ".jpeg" name fails even though it would decode.
        EXPECT_EQ(graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), format)
            << address;
        auto decoded = graphics::ImageCodec::decodeFile(*file);
        EXPECT_TRUE(decoded) << address << ": " << decoded.error;
        return decoded.image;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<net::HttpClient> client_ = std::make_unique<net::HttpClient>();
};

// The address of a preview's small variant, as the sticker picker and the
// editors' pack strips ask for it: ".../P_Full.jpeg" -> ".../P_Small.jpeg",
// ".../P_Full_GIF.gif" -> ".../P_Small.jpeg".
std::string smallVariant(std::string address) {
    // With no slash in the address, rfind gives npos and adding 1 wraps to 0, so the whole string
    // counts as the file name. Cutting at the last slash keeps a folder name that looks like a
    // suffix from being changed.
    const size_t slash = address.rfind('/') + 1;
    std::string file = address.substr(slash);
    // "_Full_GIF.gif" is 13 characters long and "_Full.jpeg" is 10. The size must be greater, not
    // equal, so a name made of the suffix alone stays as it is, and compare never starts before
    // the beginning. An address with neither suffix comes back unchanged.
    if (file.size() > 13 && file.compare(file.size() - 13, 13, "_Full_GIF.gif") == 0) {
        file.replace(file.size() - 13, 13, "_Small.jpeg");
    } else if (file.size() > 10 && file.compare(file.size() - 10, 10, "_Full.jpeg") == 0) {
        file.replace(file.size() - 10, 10, "_Small.jpeg");
    }
    return address.substr(0, slash) + file;
}

// ---- The sample content, through the app's own requests

struct KindCase {
    // Ties together the three names of one kind of pack: the request that lists it, the folder its
    // files are served from, and the number that the store's tiles carry as their type.
    const char* endpoint;
    const char* folder;
    int itemType;
};

const KindCase kKinds[] = {
    {"getSticker", "stickers", 1}, {"getFilter", "filters", 2}, {"getBackground", "backgrounds", 3},
    {"getFont", "fonts", 4},       {"getOverlay", "overlays", 5},
};

// Items 1..n with nothing missing: "<n><suffix>" for every n.
bool numberedFrom1(const std::vector<std::string>& files, const std::string& suffix) {
    // Looks each expected name up instead of comparing by position, since the list is in text
    // order. Names in a folder are distinct, so finding all of 1..n among n files also rules out
    // strays: "1.png" and "3.png" fail because "2.png" is missing. An empty list is refused as
    // well, or an empty folder would pass.
    for (size_t i = 0; i < files.size(); ++i)
        if (std::find(files.begin(), files.end(), std::to_string(i + 1) + suffix) == files.end()) return false;
    return !files.empty();
}

// Checks the unpacked pack folder against its kind's layout; the number of items.
size_t checkLayout(int itemType, const fs::path& pack, bool animated) {
    const std::string name = pack.filename().string();
    // Font packs have no numbered items and no cover picture. Each file in the folder must be a
    // font that registers under at least one PostScript name, and the number of files is the item
    // count.
    if (itemType == 4) {
        auto files = names(pack);
        for (const auto& f : files)
            EXPECT_FALSE(graphics::FontRegistry::shared().registerFile(pack / f).postScriptNames.empty()) << f;
        return files.size();
    }
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(pack / (name + ".png"))) << name;
    const bool filter = itemType == 2;
    // Filters use upper-case folder names and their own suffixes, and the filter test comes first
    // in both choices below, so the animated flag has no effect on them. The names matter letter
    // for letter on a case-sensitive file system.
    const std::string thumbs = filter ? "THUMB" : "Thumb", mains = filter ? "LUT" : "Main";
    const std::string thumbSuffix = filter ? ".JPG" : animated ? "_GIF.gif" : ".png";
    const std::string mainSuffix = filter ? ".png" : animated ? "_GIF.gif" : ".png";
    auto thumbFiles = names(pack / thumbs), mainFiles = names(pack / mains);
    EXPECT_TRUE(numberedFrom1(thumbFiles, thumbSuffix)) << name;
    EXPECT_TRUE(numberedFrom1(mainFiles, mainSuffix)) << name;
    EXPECT_EQ(thumbFiles.size(), mainFiles.size()) << name;
    // Only item 1 is decoded, as a sample for the rest; the others are checked by name. Its
    // animation must agree with the pack's "isGIF" value, so a still picture under a GIF name is
    // caught.
    auto first = graphics::ImageCodec::decodeFile(pack / mains / ("1" + mainSuffix));
    EXPECT_TRUE(first) << name;
    if (first) {
        EXPECT_EQ(first.image->isAnimated(), animated) << name;
    }
    // The thumbnail count stands for the pack. If the main folder holds a different number, the
    // comparison above has already failed the test, so the caller has to compare only one number
    // with "count".
    return thumbFiles.size();
}

TEST_F(BackendProgramTest, PackListsNameZipsThatUnpackIntoTheirKindsLayout) {
    BackendProcess backend;
    // Remember whether the sample contains these two sorts of sticker pack. Without the checks at
    // the end, the animated branches below could go unused and the test would still pass.
    bool sawAnimated = false, sawTintable = false;
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.endpoint);
        Answer answer = post(backend, kind.endpoint);
        EXPECT_EQ(answer.status, 200);
        ASSERT_TRUE(answer.json && answer.json->is_object()) << answer.body;
        const std::string url = text(*answer.json, "Url");
        EXPECT_EQ(url, backend.origin() + "/velta/content/" + kind.folder + "/");
        // The subscript on a JSON object that is not const adds a null for a missing key, so a
        // missing "Result" fails the array check on the next line instead of throwing. The
        // reference points into answer, which must stay alive through the loop.
        const Json& result = (*answer.json)["Result"];
        ASSERT_TRUE(result.is_array() && !result.empty());
        for (const auto& pack : result) {
            const std::string name = text(pack, "categoryName");
            SCOPED_TRACE(name);
            for (const char* key : {"id", "categoryName", "displayName", "description", "count", "date"})
                EXPECT_FALSE(text(pack, key).empty()) << key;
            // The app reads the date on a 12-hour clock.
            int hour = std::stoi(text(pack, "date").substr(11, 2));
            // Position 11 follows a ten-character date and one separator, so two digits such as
            // "09" are read from there. An hour of "00" or "13" fails, as neither exists on a
            // 12-hour clock.
            EXPECT_TRUE(hour >= 1 && hour <= 12) << text(pack, "date");
            const bool animated = text(pack, "isGIF") == "1";
            if (kind.itemType == 1) {
                EXPECT_TRUE(text(pack, "isColor") == "0" || text(pack, "isColor") == "1");
                sawAnimated = sawAnimated || animated;
                sawTintable = sawTintable || text(pack, "isColor") == "0";
            }

            auto zip = download(url + name + ".zip", dir_ / "pack.zip");
            ASSERT_TRUE(zip);
            // The extractor gets the kind's folder, not the pack's, because the archive brings its
            // own top folder. That folder must bear the pack's name, and the pack then lies at
            // installed / name, where checkLayout looks.
            const fs::path installed = dir_ / "Documents" / kind.folder;
            storage::ZipOptions options;
            options.expectedTopFolder = name;
            auto unpacked = storage::ZipExtractor::extract(*zip, installed, options);
            ASSERT_TRUE(unpacked) << unpacked.error;
            // Counts are compared as text because the catalogue sends them so. This also refuses
            // "05" where the folder holds 5 items.
            EXPECT_EQ(std::to_string(checkLayout(kind.itemType, installed / name, animated)), text(pack, "count"));

            EXPECT_TRUE(picture(url + name + ".jpeg", graphics::ImageFormat::JPEG));
            // Animated packs have a GIF as their large preview and still ones a JPEG. Both kinds
            // have a JPEG small variant, which is why the check after the branch is the same for
            // both.
            const std::string full = url + name + (animated ? "_Full_GIF.gif" : "_Full.jpeg");
            if (animated) {
                auto preview = picture(full, graphics::ImageFormat::GIF);
                EXPECT_TRUE(preview && preview->isAnimated());
            } else {
                EXPECT_TRUE(picture(full, graphics::ImageFormat::JPEG));
            }
            // The small variant the picker and the editors' strips ask for.
            auto small = picture(smallVariant(full), graphics::ImageFormat::JPEG);
            EXPECT_TRUE(small && small->pixelWidth() <= 300) << smallVariant(full);
        }
    }
    EXPECT_TRUE(sawAnimated);
    EXPECT_TRUE(sawTintable);
    // Stops the back end by hand to see what stop() returns. The log goes into the message because
    // a bad exit is otherwise hard to explain from the client's side.
    EXPECT_EQ(backend.stop(), 0) << backend.log();
}

TEST_F(BackendProgramTest, StoreCatalogueTilesLeadToPacksAndSectionsThatExist) {
    BackendProcess backend;
    // Gathers the ids that the pack lists really offer, kind by kind, before the store is read.
    // The store's tiles are then checked against these sets and not against the store's own data.
    std::map<int, std::set<std::string>> idsByKind;
    for (const auto& kind : kKinds) {
        Answer list = post(backend, kind.endpoint);
        ASSERT_TRUE(list.json);
        for (const auto& pack : (*list.json)["Result"]) idsByKind[kind.itemType].insert(text(pack, "id"));
    }

    Answer answer = post(backend, "getStore");
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.json && answer.json->is_object()) << answer.body;
    const std::string url = text(*answer.json, "Url");
    EXPECT_EQ(url, backend.origin() + "/velta/content/");
    const Json& sections = (*answer.json)["Category"];
    ASSERT_TRUE(sections.is_array());
    std::set<std::string> sectionIds, sectionTypes;
    for (const auto& s : sections) sectionIds.insert(text(s, "id")), sectionTypes.insert(text(s, "type"));
    // An exact match, so a section type that the test does not know fails just as a missing one
    // does. A new type in the store needs a rule for its tiles in the loop below.
    EXPECT_EQ(sectionTypes, (std::set<std::string>{"1", "2", "3", "4", "5", "101", "102"}));

    for (const auto& section : sections) {
        SCOPED_TRACE(text(section, "name"));
        EXPECT_FALSE(text(section, "name").empty());
        ASSERT_TRUE(section["items"].is_array() && !section["items"].empty());
        for (const auto& tile : section["items"]) {
            const std::string base = url + text(tile, "suburl") + "/";
            // Tiles here are links, not packs. Their "categoryType" says where they lead: 102
            // means another section of this same answer, looked up in sectionIds, and other values
            // mean a pack of that kind. All section ids were collected beforehand, so a link may
            // point to a section further down.
            if (text(section, "type") == "102") {
                int type = std::stoi(text(tile, "categoryType"));
                if (type == 102)
                    EXPECT_TRUE(sectionIds.count(text(tile, "categoryId")));
                else
                    EXPECT_TRUE(idsByKind[type].count(text(tile, "categoryId"))) << text(tile, "categoryId");
                EXPECT_TRUE(picture(base + text(tile, "categoryImage") + ".jpeg", graphics::ImageFormat::JPEG));
                continue;
            }
            const std::string name = text(tile, "categoryName");
            int type = std::stoi(text(tile, "type"));
            // For a type that no pack list covers, the subscript makes an empty set, so the count
            // is 0 and the check fails without a separate range test.
            EXPECT_TRUE(idsByKind[type].count(text(tile, "id"))) << name;
            // A section of type 101 may mix kinds, so its tiles are free to differ from it. In the
            // sections of types 1 to 5 each tile must be of the section's own kind.
            if (text(section, "type") != "101") {
                EXPECT_EQ(text(tile, "type"), text(section, "type"));
            }
            EXPECT_TRUE(download(base + name + ".zip", dir_ / "tile.zip")) << name;
            const bool animated = text(tile, "isGIF") == "1";
            const std::string full = base + name + (animated ? "_Full_GIF.gif" : "_Full.jpeg");
            EXPECT_TRUE(picture(full, animated ? graphics::ImageFormat::GIF : graphics::ImageFormat::JPEG));
            EXPECT_TRUE(picture(smallVariant(full), graphics::ImageFormat::JPEG)) << full;
        }
    }
}

TEST_F(BackendProgramTest, TrendingPacksHavePicturesAndZips) {
    BackendProcess backend;
    Answer answer = post(backend, "getNewMaterial");
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.json && answer.json->is_object()) << answer.body;
    const std::string url = text(*answer.json, "Url");
    const Json& result = (*answer.json)["Result"];
    ASSERT_TRUE(result.is_array());
    std::set<std::string> kinds;
    for (const auto& pack : result) {
        SCOPED_TRACE(text(pack, "categoryName"));
        kinds.insert(text(pack, "categoryType"));
        EXPECT_FALSE(text(pack, "categoryDetail").empty());
        EXPECT_TRUE(picture(url + text(pack, "categoryImage") + ".png", graphics::ImageFormat::PNG));
        // Here "url" is already a complete address and is used as it came, while the picture's
        // address is put together from the answer's "Url" and a name.
        EXPECT_TRUE(download(text(pack, "url"), dir_ / "trending.zip"));
    }
    // Each of the five kinds must appear at least once, and no other. As the set is filled inside
    // the loop, an empty result also fails here.
    EXPECT_EQ(kinds, (std::set<std::string>{"1", "2", "3", "4", "5"}));
}

// The trending templates are catalogue templates, each with its category,
// a size string and a preview under "Url"; a failing catalogue fails them too.
TEST_F(BackendProgramTest, TrendingTemplatesComeFromTheCatalogue) {
    BackendProcess backend;
    Answer catalogue = post(backend, "getTemplateCategory");
    ASSERT_TRUE(catalogue.json) << catalogue.body;
    // Maps each template's id to its category's id as the full catalogue gives them, so the
    // trending answer can be checked against an independent request.
    std::map<std::string, std::string> categoryOfTemplate;
    for (const auto& category : (*catalogue.json)["Result"])
        for (const auto& t : category["Template"]) categoryOfTemplate[text(t, "id")] = text(category, "id");

    Answer answer = post(backend, "getTrendingTemplateCategory");
    EXPECT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.json && answer.json->is_object()) << answer.body;
    const std::string url = text(*answer.json, "Url");
    EXPECT_EQ(text(*answer.json, "FontUrl"), backend.origin() + "/velta/content/template-fonts/");
    const Json& result = (*answer.json)["Result"];
    ASSERT_TRUE(result.is_array());
    std::set<std::string> categories;
    for (const auto& t : result) {
        SCOPED_TRACE(text(t, "name"));
        // This has to be fatal and come before the subscript below, which would otherwise add an
        // empty entry for an unknown id. That entry would also raise the catalogue's size, which
        // the last comparison relies on.
        ASSERT_TRUE(categoryOfTemplate.count(text(t, "id")));
        EXPECT_EQ(text(t, "categoryId"), categoryOfTemplate[text(t, "id")]);
        EXPECT_FALSE(text(t, "categoryName").empty());
        EXPECT_GT(foundation::sizeFromString(text(t, "size")).width, 0) << text(t, "size");
        EXPECT_TRUE(picture(url + text(t, "name") + ".jpeg", graphics::ImageFormat::JPEG));
        categories.insert(text(t, "categoryId"));
    }
    EXPECT_EQ(categories.size(), (*catalogue.json)["Result"].size()) << "every category trends";
    // Trending must be a selection: if it returned the whole catalogue, the checks above would all
    // pass and only this one would fail.
    EXPECT_LT(result.size(), categoryOfTemplate.size());

    BackendProcess::Options options;
    options.failTemplates = 503;
    // A second back end runs beside the first; post() switches the settings to it. On failure this
    // endpoint leaves "Result" out altogether, unlike the catalogue endpoints in the last test,
    // which send an empty list with the failure status.
    BackendProcess failing(options);
    Answer failed = post(failing, "getTrendingTemplateCategory");
    EXPECT_EQ(failed.status, 503);
    ASSERT_TRUE(failed.json);
    EXPECT_FALSE(failed.json->contains("Result"));
}

// ---- Requests the app cannot use

TEST_F(BackendProgramTest, RequestsItCannotAnswerGetJsonFailures) {
    BackendProcess backend;
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        long status;
    };
    // The expected statuses tell three faults apart: 404 for a name or path that does not exist,
    // including an empty endpoint name, 400 for a body that is not a JSON object, and 405 for a
    // known endpoint asked with the wrong method. "[1, 2]" is valid JSON, so it shows that parsing
    // alone is not enough.
    const Case cases[] = {
        {"POST", "/velta/api/getNothing", "{\"os\": \"ios\"}", 404},
        {"POST", "/velta/api/", "{}", 404},
        {"POST", "/velta/api/getSticker", "os=ios", 400},
        {"POST", "/velta/api/getSticker", "[1, 2]", 400},
        {"GET", "/velta/api/getSticker", "", 405},
        {"GET", "/elsewhere", "", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        std::optional<net::HttpResponse> response;
        net::HttpRequest request;
        request.method = c.method;
        request.url = backend.origin() + c.path;
        request.body = c.body;
        // Goes through the HTTP client directly, since post() offers no choice of method and would
        // always send a JSON body built from fields.
        client_->send(request, [&](const net::HttpResponse& r) { response = r; });
        ASSERT_TRUE(loop().runUntil([&] { return response.has_value(); }, kWait));
        EXPECT_EQ(response->status, c.status);
        auto json = foundation::parseJson(response->body);
        ASSERT_TRUE(json && json->is_object()) << response->body;
        EXPECT_EQ(text(*json, "Status"), "0");
        EXPECT_FALSE(text(*json, "message").empty());
        // A failure must not carry even an empty list or address here, so that it cannot be
        // mistaken for a catalogue with nothing in it.
        for (const char* key : {"Url", "Result", "Category"}) EXPECT_FALSE(json->contains(key)) << key;
    }
    // Through the app's client: an answer without a list, so no packs.
    Answer unknown = post(backend, "getNothing");
    EXPECT_EQ(unknown.status, 404);
    ASSERT_TRUE(unknown.json);
    EXPECT_FALSE(unknown.json->contains("Result"));
}

TEST_F(BackendProgramTest, AStartThatCannotServeFailsInsteadOfSharingOrGuessing) {
    BackendProcess first;
    BackendProcess::Options samePort;
    // Asks for a port that is surely taken, as the first back end is still listening on it. The
    // start must throw, not move to another port or share this one.
    samePort.port = first.port();
    EXPECT_THROW(BackendProcess{samePort}, std::runtime_error);
    BackendProcess::Options noContent;
    noContent.content = dir_ / "missing";
    EXPECT_THROW(BackendProcess{noContent}, std::runtime_error);
    // The first back end must still answer after both failed starts, which shows that the attempt
    // on its port did not disturb it.
    EXPECT_EQ(post(first, "getSticker").status, 200);
}

TEST_F(BackendProgramTest, FileAddressesUseTheRequestsHostOnlyWhenItIsAPlainHost) {
    BackendProcess backend;
    httplib::Client raw("127.0.0.1", backend.port());
    const std::string port = std::to_string(backend.port());
    struct Case {
        std::string host, expectedOrigin;
    };
    // The answer's addresses follow the Host header only in the first case. A host with a path and
    // query, or with characters that do not belong in a host name, must not reach the JSON, and
    // the back end falls back to its own origin.
    const Case cases[] = {
        {"localhost:" + port, "http://localhost:" + port},
        {"evil.example/x?", backend.origin()},
        {"a\"b<c>", backend.origin()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        auto answer = raw.Post("/velta/api/getSticker", {{"Host", c.host}}, "{}", "application/json");
        ASSERT_TRUE(answer);
        auto json = foundation::parseJson(answer->body);
        ASSERT_TRUE(json);
        EXPECT_EQ(text(*json, "Url"), c.expectedOrigin + "/velta/content/stickers/");
    }
}

// ---- The content folder's confinement

TEST_F(BackendProgramTest, FileRequestsNeverLeaveTheContentFolder) {
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "stickers");
    // The file lies one level above the content folder. From content/stickers it is
    // "../../secret.txt", which is the path used by the symbolic link, by the manifest and by the
    // request targets below. Moving it would make those requests fail for the wrong reason.
    std::ofstream(dir_ / "secret.txt") << "TOP SECRET";
    HostileZips::writeGood("GOOD", content / "stickers" / "GOOD.zip");
    fs::create_symlink("../../secret.txt", content / "stickers" / "link.zip");
    std::ofstream(content / "stickers" / ".hidden") << "TOP SECRET";
    // Besides the ordinary pack, two entries name their archive through "zip": one with a path
    // that climbs out, one with a link that lies inside the folder but points outside. They test
    // the route by pack name, which a check on the request path alone would not cover.
    BackendProcess::writeManifest(content, "stickers",
                                  {{{"id", "1"}, {"categoryName", "GOOD"}},
                                   {{"id", "2"}, {"categoryName", "ESCAPE"}, {"zip", "../../secret.txt"}},
                                   {{"id", "3"}, {"categoryName", "LINKED"}, {"zip", "link.zip"}}});
    BackendProcess backend({.content = content / ""});  // "content/", as a shell completes it

    httplib::Client raw("127.0.0.1", backend.port());
    raw.set_url_encode(false);  // the targets below go out byte for byte
    // Shows first that an ordinary file is served in full. Without this, a back end that refused
    // everything would pass the loop below.
    auto good = raw.Get("/velta/content/stickers/GOOD.zip");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(good->body, readFile(content / "stickers" / "GOOD.zip"));

    // The same climb is written in several ways, since a check made before decoding would miss
    // "%2F", "%2E" and "%5C". The rest cover an absolute path, a NUL after a good name, the link,
    // a hidden file, the two manifest entries and an escape that is not hexadecimal.
    for (const char* target : {
             "/velta/content/../secret.txt",
             "/velta/content/stickers/../../secret.txt",
             "/velta/content/stickers/..%2F..%2Fsecret.txt",
             "/velta/content/stickers/%2E%2E%2F%2E%2E%2Fsecret.txt",
             "/velta/content/%2E%2E/secret.txt",
             "/velta/content/stickers/..%5C..%5Csecret.txt",
             "/velta/content/stickers/%2Fetc%2Fpasswd",
             "/velta/content/stickers/GOOD.zip%00",
             "/velta/content/stickers/link.zip",
             "/velta/content/stickers/.hidden",
             "/velta/content/stickers/ESCAPE.zip",
             "/velta/content/stickers/LINKED.zip",
             "/velta/content/stickers/%zz",
         }) {
        SCOPED_TRACE(target);
        auto answer = raw.Get(target);
        ASSERT_TRUE(answer);
        // Any failure status will do, since the forms are refused for different reasons. The body
        // is searched too, because an error page could still quote the file; "root:" is how a
        // password file usually begins.
        EXPECT_GE(answer->status, 400);
        EXPECT_EQ(answer->body.find("TOP SECRET"), std::string::npos);
        EXPECT_EQ(answer->body.find("root:"), std::string::npos);
    }
}

// ---- Hostile packs served under ordinary names

TEST_F(BackendProgramTest, HostilePacksAreServedByteForByteUnderTheirPackNames) {
    const fs::path content = dir_ / "content", made = dir_ / "made";
    fs::create_directories(made);
    const HostileZip kinds[] = {HostileZip::WrongTopFolder, HostileZip::ParentEntry, HostileZip::AbsoluteEntry,
                                HostileZip::Truncated, HostileZip::Bomb};
    HostileZips::writeGood("FINE", made / "fine.zip");
    BackendProcess::addPack(content, "stickers", {{"id", "1"}, {"categoryName", "FINE"}}, made / "fine.zip");
    for (HostileZip kind : kinds) {
        // The pack name and the archive's file name differ on purpose: the list offers "EVIL "
        // plus the kind's name, while the file is named after the kind alone. Serving it thus has
        // to go through the catalogue entry.
        std::string name = std::string("EVIL ") + HostileZips::name(kind);
        fs::path zip = made / (std::string(HostileZips::name(kind)) + ".zip");
        HostileZips::write(kind, name, zip);
        BackendProcess::addPack(content, "stickers", {{"id", name}, {"categoryName", name}}, zip);
    }
    BackendProcess backend({.content = content});

    Answer list = post(backend, "getSticker");
    ASSERT_TRUE(list.json);
    const Json& result = (*list.json)["Result"];
    // One entry for each kind plus the good pack. The back end lists bad archives like others and
    // does not judge them; refusing them is the extractor's part.
    ASSERT_EQ(result.size(), std::size(kinds) + 1);
    for (const auto& pack : result) {
        const std::string name = text(pack, "categoryName");
        SCOPED_TRACE(name);
        EXPECT_FALSE(pack.contains("zip"));  // where the file lies stays the back end's business
        auto zip = download(text(*list.json, "Url") + name + ".zip", dir_ / "download.zip");
        ASSERT_TRUE(zip);
        const bool fine = name == "FINE";
        // Finds the original file again: "EVIL " is five characters, so substr(5) leaves the
        // kind's name. The byte comparison shows that the transfer changed nothing, so a refusal
        // below is due to the archive as it was made.
        fs::path source = made / (fine ? std::string("fine.zip") : name.substr(5) + ".zip");
        EXPECT_EQ(readFile(*zip), readFile(source));

        // Each pack gets a folder of its own, so what one archive leaves behind cannot count for
        // another.
        const fs::path installed = dir_ / ("installed " + name) / "STICKER";
        storage::ZipOptions options;
        options.expectedTopFolder = name;
        // The good pack must install and every other must be refused. Looking for an item file as
        // well makes sure that a refused archive has not left its content in place.
        EXPECT_EQ(bool(storage::ZipExtractor::extract(*zip, installed, options)), fine);
        EXPECT_EQ(fs::exists(installed / name / "Main" / "1.png"), fine);
    }
    EXPECT_FALSE(fs::exists(dir_ / "escaped.txt"));
}

// ---- The large pack for the install benchmark

TEST_F(BackendProgramTest, LargeModeMakesOneBigStickerPackThatInstalls) {
    const fs::path content = dir_ / "large";
    // argv points into these strings, so the vector must not be changed or destroyed before the
    // spawn. The closing null pointer is required, as the new process finds the end of its
    // arguments by it.
    std::vector<std::string> args = {VELTA_MAKE_BACKEND_CONTENT, "--large", content.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number directly, with 0 for success, and does not search PATH,
    // so argv[0] has to be a usable path.
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The status means an exit code only when the process ended by itself, hence WIFEXITED first.
    // The content must be complete before the back end below is started on it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    BackendProcess backend({.content = content});
    Answer list = post(backend, "getSticker");
    ASSERT_TRUE(list.json);
    const Json& result = (*list.json)["Result"];
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(text(result[0], "categoryName"), "BIG PACK");
    auto zip = download(text(*list.json, "Url") + "BIG PACK.zip", dir_ / "big.zip");
    ASSERT_TRUE(zip);
    const auto bytes = fs::file_size(*zip);
    // The shifts give MiB: 18 << 20 is 18,874,368 bytes and 23 << 20 is 24,117,248. The range
    // keeps the benchmark's load about the same when the content maker changes.
    EXPECT_GT(bytes, 18u << 20);
    EXPECT_LT(bytes, 23u << 20);
    storage::ZipOptions options;
    options.expectedTopFolder = "BIG PACK";
    auto unpacked = storage::ZipExtractor::extract(*zip, dir_ / "STICKER", options);
    ASSERT_TRUE(unpacked) << unpacked.error;
    EXPECT_EQ(checkLayout(1, dir_ / "STICKER" / "BIG PACK", false), 300u);
    EXPECT_EQ(text(result[0], "count"), "300");
}

// ---- Design templates

constexpr int kComponentTypes = 7;

struct TemplateCatalogue {
    std::string url, fontUrl;
    Json categories = Json::array();  // as "getTemplateCategory" gives them, templates under "Template"
};

// Reads the answer into plain values. An answer without a JSON object is reported and gives an
// empty catalogue, so loops over its categories simply do nothing; a missing "Result" likewise
// becomes an empty array.
TemplateCatalogue templateCatalogue(const Answer& answer) {
    TemplateCatalogue out;
    EXPECT_EQ(answer.status, 200) << answer.body;
    if (!answer.json || !answer.json->is_object()) {
        ADD_FAILURE() << answer.body;
        return out;
    }
    out.url = text(*answer.json, "Url");
    out.fontUrl = text(*answer.json, "FontUrl");
    out.categories = answer.json->value("Result", Json::array());
    return out;
}

std::vector<std::string> templateIds(const Json& templates) {
    std::vector<std::string> out;
    for (const auto& t : templates) out.push_back(text(t, "id"));
    return out;
}

// The whole text has to be used up: for "12px" strtod stops at "p", which is not the end. An empty
// string needs its own test, because there the end pointer already rests on the terminator.
bool isNumberText(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

// "-2" (absent) or four numbers from 0 to 1.
bool isColorText(const std::string& s) {
    if (s == "-2") return true;
    std::istringstream in(s);
    double c[4];
    // Skips trailing blanks and then asks for the end, so "0.2 0.4 0.6 1" passes while a fifth
    // number or stray text fails. The question is eof() and not the stream's own state, as reading
    // the last number may already have reached the end.
    if (!(in >> c[0] >> c[1] >> c[2] >> c[3]) || !(in >> std::ws).eof()) return false;
    return std::all_of(std::begin(c), std::end(c), [](double v) { return v >= 0 && v <= 1; });
}

// Each component must carry all of these as strings, even those its type has no use for; a value
// that does not apply is sent as "-2", not left out.
const char* const kComponentKeys[] = {
    "id", "templateId", "parentTemplateId", "type", "indexOfComponent", "frame", "backgroundColor", "borderColor",
    "borderWidth", "shadowColor", "shadowSize", "cornerRadius", "textDefault", "textNumberOfLines", "textFontSize",
    "textColor", "textFontName", "textFontFileName", "textAlignment", "textLimit", "textValidCharacter",
    "textKeyboardType", "textSpacing", "textShadowColor", "textShadowSize", "textOutlineWidth", "textOutlineColor",
    "overlayImage", "maskImage", "defaultImage", "userInteraction"};

// What a template of the sample uses.
struct TemplateUse {
    std::set<int> types;
    bool child = false, defaultImage = false;
};

// Checks a template object against the catalogue's JSON rules.
TemplateUse checkTemplate(const Json& t, const Json& category) {
    TemplateUse use;
    const std::string name = text(t, "name");
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(isNumberText(text(t, "id")));
    auto size = foundation::sizeFromString(text(t, "size"));
    EXPECT_TRUE(size.width > 0 && size.height > 0) << text(t, "size");
    EXPECT_EQ(text(t, "categoryName"), text(category, "name"));
    EXPECT_EQ(text(t, "categoryId"), text(category, "id"));
    for (const char* key : {"needToDownload", "needsToDownloadOnlyFont", "videoSupport"})
        EXPECT_TRUE(text(t, key) == "0" || text(t, key) == "1") << key;
    EXPECT_TRUE(isColorText(text(t, "backgroundColor"))) << text(t, "backgroundColor");
    std::set<std::string> built;  // components met so far: a parent comes before its children
    for (const auto& c : t.value("components", Json::array())) {
        const std::string id = text(c, "id");
        SCOPED_TRACE("component " + id);
        for (const char* key : kComponentKeys) EXPECT_TRUE(c.contains(key) && c[key].is_string()) << key;
        EXPECT_EQ(text(c, "templateId"), text(t, "id"));
        // atoi gives 0 for text that is not a number, which falls outside 1 to 7 and so fails with
        // the wrong types.
        const int type = std::atoi(text(c, "type").c_str());
        EXPECT_TRUE(type >= 1 && type <= kComponentTypes) << type;
        use.types.insert(type);
        auto frame = foundation::rectFromString(text(c, "frame"));
        EXPECT_TRUE(frame.size.width > 0 && frame.size.height > 0) << text(c, "frame");
        // "-1" marks a component at the top level. Any other parent must already be in built, and
        // a component's own id is added only at the end of the loop, so it cannot name itself or a
        // later one. This order lets a reader build the tree in one pass.
        const std::string parent = text(c, "parentTemplateId");
        EXPECT_TRUE(parent == "-1" || built.count(parent)) << parent;
        use.child = use.child || parent != "-1";
        for (const char* key : {"backgroundColor", "borderColor", "shadowColor", "textColor", "textShadowColor",
                                "textOutlineColor"})
            EXPECT_TRUE(isColorText(text(c, key))) << key << ": " << text(c, key);
        if (type == 1) {
            EXPECT_FALSE(text(c, "textDefault").empty());
            EXPECT_TRUE(isNumberText(text(c, "textFontSize")));
        }
        // Only a component of type 2 with a picture named for it counts; "-2" means that it has
        // none.
        use.defaultImage = use.defaultImage || (type == 2 && text(c, "defaultImage") != "-2");
        EXPECT_TRUE(built.insert(id).second) << "a second component " << id;
    }
    return use;
}

TEST_F(BackendProgramTest, TemplateCatalogueAnswersListTheSameTemplatesInEveryForm) {
    BackendProcess backend;
    TemplateCatalogue catalogue = templateCatalogue(post(backend, "getTemplateCategory"));
    EXPECT_EQ(catalogue.url, backend.origin() + "/velta/content/templates/");
    EXPECT_EQ(catalogue.fontUrl, backend.origin() + "/velta/content/template-fonts/");
    ASSERT_GE(catalogue.categories.size(), 3u);

    std::vector<std::string> all;
    bool everyType = false, video = false, fontsOnly = false;
    for (const auto& category : catalogue.categories) {
        SCOPED_TRACE(text(category, "name"));
        EXPECT_NE(text(category, "name"), "All");  // the app's own category
        const Json& templates = category["Template"];
        ASSERT_TRUE(templates.is_array());
        // At least two templates are needed in each category: the search test takes the second one
        // of the first category by its index.
        EXPECT_GE(templates.size(), 2u);
        for (const auto& t : templates) {
            TemplateUse use = checkTemplate(t, category);
            // All component types, a child and a fixed picture have to meet in one and the same
            // template. Finding them spread over several does not count.
            everyType = everyType || (use.types.size() == kComponentTypes && use.child && use.defaultImage);
            video = video || text(t, "videoSupport") == "1";
            fontsOnly = fontsOnly || text(t, "needsToDownloadOnlyFont") == "1";
        }
        // One category's request gives the same list.
        Answer one = post(backend, "getTemplateFromCategory", {{"categoryID", text(category, "id")}});
        ASSERT_TRUE(one.json);
        EXPECT_EQ(text(*one.json, "Url"), catalogue.url);
        // Compares the complete JSON, not only the ids, so the two endpoints cannot drift apart in
        // any field.
        EXPECT_EQ((*one.json)["Result"], templates);
        auto ids = templateIds(templates);
        all.insert(all.end(), ids.begin(), ids.end());
    }
    EXPECT_TRUE(everyType) << "no template uses every component type, a child and a fixed picture";
    EXPECT_TRUE(video);
    EXPECT_TRUE(fontsOnly);

    // The Design tab's answer: the same categories, their lists under "templates".
    Answer design = post(backend, "getTemplate");
    ASSERT_TRUE(design.json);
    EXPECT_EQ(text(*design.json, "FontUrl"), catalogue.fontUrl);
    ASSERT_EQ((*design.json)["Result"].size(), catalogue.categories.size());
    for (size_t i = 0; i < catalogue.categories.size(); ++i)
        EXPECT_EQ((*design.json)["Result"][i]["templates"], catalogue.categories[i]["Template"]);

    // The pages of "All", from offset 0 until an empty page, give every template once, in order.
    std::vector<std::string> paged;
    // The next offset is the number of ids received so far: after a first page of 10 the second
    // request asks for offset 10. The limit of 20 requests keeps a back end that ignores the
    // offset from holding the test in an endless loop.
    for (int pages = 0; pages < 20; ++pages) {
        Answer page = post(backend, "getAllTemplate", {{"offset", std::to_string(paged.size())}});
        ASSERT_TRUE(page.json);
        EXPECT_EQ(text(*page.json, "FontUrl"), catalogue.fontUrl);
        auto ids = templateIds((*page.json)["Result"]);
        if (ids.empty()) break;
        EXPECT_LT(ids.size(), all.size()) << "one page holds everything, so paging is never tried";
        paged.insert(paged.end(), ids.begin(), ids.end());
    }
    // Equality of the ordered lists covers repeats, gaps and a changed order between pages at
    // once.
    EXPECT_EQ(paged, all);

    struct Refusal {
        const char* endpoint;
        Json fields;
        long status;
    };
    // These are requests that cannot be understood: a missing category, a negative offset, an
    // offset that is no number, a search without its text. They are refused with 400 and no list.
    const Refusal refusals[] = {
        {"getTemplateFromCategory", Json::object(), 400},
        {"getAllTemplate", {{"offset", "-1"}}, 400},
        {"getAllTemplate", {{"offset", "ten"}}, 400},
        {"searchTemplate", {{"skip", "0"}, {"total", "14"}}, 400},
    };
    for (const auto& r : refusals) {
        Answer answer = post(backend, r.endpoint, r.fields);
        EXPECT_EQ(answer.status, r.status) << r.endpoint << " " << r.fields.dump();
        ASSERT_TRUE(answer.json);
        EXPECT_FALSE(answer.json->contains("Result"));
    }
    // A well-formed id that matches no category is a different case: it gets an empty list, not a
    // refusal.
    Answer unknown = post(backend, "getTemplateFromCategory", {{"categoryID", "999"}});
    ASSERT_TRUE(unknown.json);
    EXPECT_EQ((*unknown.json)["Result"], Json::array());
}

TEST_F(BackendProgramTest, TemplateSearchFindsByNameOrCategoryInPages) {
    BackendProcess backend;
    // A failed decode gives an empty list, so the checks below report it without a crash. skip
    // counts matches to pass over and total limits how many come back.
    auto search = [&](const std::string& text, int skip, int total) {
        Answer answer = post(backend, "searchTemplate",
                             {{"search", text}, {"skip", std::to_string(skip)}, {"total", std::to_string(total)}});
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json ? templateIds(answer.json->value("Result", Json::array())) : std::vector<std::string>{};
    };
    Answer catalogue = post(backend, "getTemplateCategory");
    ASSERT_TRUE(catalogue.json);
    const Json& first = (*catalogue.json)["Result"][0];
    const std::string category = text(first, "name");
    auto inCategory = templateIds(first["Template"]);

    // A category's name in other case finds all its templates; paging splits them.
    std::string shouted = category;
    // toupper is defined only for values of an unsigned char, so the cast is needed for any byte
    // above 127 where char is signed.
    for (auto& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto found = search(shouted, 0, 14);
    // Only asks that the category's templates are among the matches, since a template elsewhere
    // may have the same word in its own name.
    for (const auto& id : inCategory) EXPECT_NE(std::find(found.begin(), found.end(), id), found.end()) << id;
    auto firstPage = search(shouted, 0, 1), secondPage = search(shouted, 1, 14);
    ASSERT_EQ(firstPage.size(), 1u);
    EXPECT_EQ(firstPage[0], found[0]);
    // Skipping one match must give the rest of the full list in the same order. This holds only
    // while the sample has at most 14 matches: with 15, found would stop at the 14th and the
    // second page would contain one more.
    EXPECT_EQ(secondPage, std::vector<std::string>(found.begin() + 1, found.end()));
    EXPECT_TRUE(search(shouted, static_cast<int>(found.size()), 14).empty());

    // A template's own name finds it.
    const std::string name = text(first["Template"][1], "name");
    // Takes four letters from inside the name, so the match must work on a part and not only from
    // the start: "Party Showcase" would be searched as "arty".
    auto byName = search(name.substr(1, 4), 0, 14);
    EXPECT_NE(std::find(byName.begin(), byName.end(), text(first["Template"][1], "id")), byName.end());
    EXPECT_TRUE(search("no such design anywhere", 0, 14).empty());
    // Empty text must find nothing. A plain substring test would match every template, as each
    // name contains the empty string.
    EXPECT_TRUE(search("", 0, 14).empty());
}

// Whether a picture has both transparent and opaque pixels.
bool hasShape(const graphics::Image& picture) {
    bool clear = false, solid = false;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            // Alpha is the top byte of the 32-bit pixel: 0x80FFFFFF gives 0x80, which is neither
            // clear nor solid. A picture of half-transparent pixels only therefore has no shape.
            uint32_t alpha = picture.row(y)[x] >> 24;
            clear = clear || alpha == 0;
            solid = solid || alpha == 0xFF;
        }
    return clear && solid;
}

TEST_F(BackendProgramTest, TemplatePackagesHoldWhatTheirComponentsNameAndTextFontsDownload) {
    BackendProcess backend;
    TemplateCatalogue catalogue = templateCatalogue(post(backend, "getTemplateCategory"));
    const fs::path root = dir_ / "Documents" / "TEMPLATE", fonts = root / "TEMPLATE_FONT";
    std::map<std::string, std::string> textFonts;  // file -> PostScript name
    std::set<std::string> missingBeforeDownload;
    bool packageFont = false;
    for (const auto& category : catalogue.categories)
        for (const auto& t : category["Template"]) {
            const std::string name = text(t, "name");
            SCOPED_TRACE(name);
            auto size = foundation::sizeFromString(text(t, "size"));
            auto preview = picture(catalogue.url + name + ".jpeg", graphics::ImageFormat::JPEG);
            ASSERT_TRUE(preview);
            // The preview may be smaller than the template but must keep its proportions. For a
            // size of 1080 by 1920 the ratio is 0.5625, and 0.02 leaves room for rounding to whole
            // pixels.
            EXPECT_NEAR(double(preview->pixelWidth()) / preview->pixelHeight(), size.width / size.height, 0.02);

            for (const auto& c : t["components"])
                if (text(c, "type") == "1" && text(c, "textFontName") != "-2") {
                    // Keyed by file name, so a font used by many templates is downloaded once.
                    // Whether the registry has it is asked before this template's package is
                    // unpacked and before the downloads at the end, since both register fonts.
                    textFonts[text(c, "textFontFileName")] = text(c, "textFontName");
                    if (!graphics::FontRegistry::shared().contains(text(c, "textFontName")))
                        missingBeforeDownload.insert(text(c, "textFontName"));
                }
            // Such a template needs its fonts but no package, so no archive is requested. Its
            // preview and text fonts have been dealt with above.
            if (text(t, "needsToDownloadOnlyFont") == "1") continue;

            auto zip = download(catalogue.url + name + ".zip", root / text(category, "name") / (name + ".zip"));
            ASSERT_TRUE(zip);
            const fs::path package = root / text(category, "name") / name;
            // No top folder is expected here, unlike with the packs: the files lie directly in the
            // archive and the folder is named by the caller. The picture names in the components
            // are looked up relative to that folder.
            auto unpacked = storage::ZipExtractor::extract(*zip, package);
            ASSERT_TRUE(unpacked) << unpacked.error;
            EXPECT_GT(unpacked.fileCount, 0u);
            for (const auto& c : t["components"])
                for (const char* key : {"overlayImage", "maskImage", "defaultImage"}) {
                    if (text(c, key) == "-2") continue;
                    auto decoded = graphics::ImageCodec::decodeFile(package / text(c, key));
                    ASSERT_TRUE(decoded) << key << " " << text(c, key);
                    // A mask without both clear and solid pixels would hide nothing or everything,
                    // so decoding it is not enough.
                    if (std::string(key) == "maskImage") {
                        EXPECT_TRUE(hasShape(*decoded.image)) << text(c, key);
                    }
                }
            for (const auto& file : names(package))
                if (fs::path(file).extension() == ".ttf") {
                    auto registered = graphics::FontRegistry::shared().registerFile(package / file);
                    EXPECT_FALSE(registered.postScriptNames.empty()) << file;
                    packageFont = true;
                }
        }
    EXPECT_TRUE(packageFont) << "no package carries a font";
    // Some text fonts are not on the machine, so opening their templates downloads them.
    EXPECT_FALSE(missingBeforeDownload.empty());
    for (const auto& [file, postScriptName] : textFonts) {
        SCOPED_TRACE(file);
        auto downloaded = download(catalogue.fontUrl + file, fonts / file);
        ASSERT_TRUE(downloaded);
        auto registered = graphics::FontRegistry::shared().registerFile(*downloaded);
        // The name that the components ask for must be among those the file really contains.
        // Otherwise the download would succeed and the text would still not find its font.
        EXPECT_NE(std::find(registered.postScriptNames.begin(), registered.postScriptNames.end(), postScriptName),
                  registered.postScriptNames.end());
        EXPECT_TRUE(graphics::FontRegistry::shared().contains(postScriptName));
    }
}

TEST_F(BackendProgramTest, ViewTemplateFormsAreRecordedAsTheyCame) {
    BackendProcess backend;
    foundation::Settings::setForTesting(Json{{"backEnd", backend.origin()}});
    // The editor's view count: a form without a picture, its answer unread.
    velta::WebNetworking::create(*client_)->uploadImageWithUrl(velta::BackEndRequest::address("viewTemplate"),
                                                               {{"template_id", "101"}}, std::nullopt, "", {}, "");
    // Nothing is handed back for this upload, so its arrival is seen by asking the back end's
    // records until the first one shows up. Waiting for it also fixes the order of the records
    // checked below.
    ASSERT_TRUE(loop().runUntil([&] { return backend.recorded("viewTemplate").size() == 1; }, kWait)) << backend.log();
    EXPECT_EQ(backend.recorded("viewTemplate")[0], (Json{{"template_id", "101"}}));

    // Every request is recorded, one line each, whatever its fields hold.
    httplib::Client raw("127.0.0.1", backend.port());
    // The field holds a line break followed by text in the form of a record line. Written out raw
    // it would read as one more recorded view; escaped, it stays inside a single record and comes
    // back unchanged.
    httplib::MultipartFormDataItems forged = {{"template_id", "7\nvelta-backend: record viewTemplate {}", "", ""}};
    auto forgedAnswer = raw.Post("/velta/api/viewTemplate", forged);
    ASSERT_TRUE(forgedAnswer);
    EXPECT_EQ(forgedAnswer->status, 404);
    auto missing = raw.Post("/velta/api/viewTemplate", "{}", "application/json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
    auto views = backend.recorded("viewTemplate");
    // Exactly three: the app's form, the forged one and the request that was no form. The last two
    // were refused with 404 and 400 but still count, the latter as an empty object.
    ASSERT_EQ(views.size(), 3u) << backend.log();
    EXPECT_EQ(views[1], (Json{{"template_id", "7\nvelta-backend: record viewTemplate {}"}}));
    EXPECT_EQ(views[2], Json::object());
}

TEST_F(BackendProgramTest, HostileTemplatesAreServedOnlyWhenAskedFor) {
    auto categoryNames = [&](const BackendProcess& backend) {
        std::set<std::string> out;
        for (const auto& c : templateCatalogue(post(backend, "getTemplate")).categories) out.insert(text(c, "name"));
        return out;
    };
    {
        BackendProcess sample;
        EXPECT_EQ(categoryNames(sample).count(".."), 0u);
    }
    BackendProcess::Options hostile;
    hostile.hostileTemplates = true;
    BackendProcess backend(hostile);
    EXPECT_EQ(categoryNames(backend).count(".."), 1u);
    TemplateCatalogue catalogue = templateCatalogue(post(backend, "getTemplateCategory"));
    EXPECT_EQ(catalogue.url, backend.origin() + "/velta/content/hostile-templates/");
    std::map<std::string, Json> byName;
    for (const auto& category : catalogue.categories)
        for (const auto& t : category["Template"]) byName[text(t, "name")] = t;
    // Must be fatal and come first: the subscripts that follow would quietly create null entries
    // for missing names, and the later checks would then fail in a confusing way.
    ASSERT_TRUE(byName.count("Zip Slip") && byName.count("Dot Dot") && byName.count("../Climber"));
    EXPECT_EQ(text(byName["Dot Dot"], "categoryName"), "..");

    // The package climbs out of any folder it is unpacked in; an extractor refuses it.
    auto zip = download(catalogue.url + "Zip Slip.zip", dir_ / "slip.zip");
    ASSERT_TRUE(zip);
    // An archive stores its entry names uncompressed, so the climbing path can be found in the raw
    // bytes. This proves that the refusal below is about that path and not about some other fault.
    EXPECT_NE(readFile(*zip).find("../../escaped.txt"), std::string::npos);
    // The depth is chosen so that the climb ends inside dir_: two levels up from "Zip Slip" is the
    // TEMPLATE folder, and that is where the next check looks for the file.
    const fs::path inside = dir_ / "a" / "b" / "TEMPLATE" / "Hostile" / "Zip Slip";
    EXPECT_FALSE(storage::ZipExtractor::extract(*zip, inside));
    EXPECT_FALSE(fs::exists(dir_ / "a" / "b" / "TEMPLATE" / "escaped.txt"));

    // Names that are paths reach the app as they are; the back end serves no file for them.
    bool pathNames = false;
    for (const auto& c : byName["../Climber"]["components"])
        pathNames = pathNames || text(c, "textFontFileName").find("../") != std::string::npos;
    EXPECT_TRUE(pathNames);
    httplib::Client raw("127.0.0.1", backend.port());
    raw.set_url_encode(false);
    // The slash has to travel as "%2F", hence the raw client with its encoding switched off. The
    // decoded name is that of a listed template, so being in the catalogue must not be enough to
    // get a file.
    auto climb = raw.Get("/velta/content/hostile-templates/..%2FClimber.zip");
    ASSERT_TRUE(climb);
    EXPECT_GE(climb->status, 400);
}

TEST_F(BackendProgramTest, AFailingCatalogueAnswersItsStatusWithAnEmptyLookingCatalogue) {
    BackendProcess::Options failing;
    failing.failTemplates = 200;  // not a failure status
    EXPECT_THROW(BackendProcess{failing}, std::runtime_error);
    failing.failTemplates = 500;
    BackendProcess backend(failing);
    for (const char* endpoint :
         {"getTemplateCategory", "getTemplate", "getTemplateFromCategory", "getAllTemplate", "searchTemplate"}) {
        SCOPED_TRACE(endpoint);
        // The fields together satisfy all five endpoints: each finds the one it needs. Without
        // them an endpoint could answer 400 for a missing field and hide the status under test.
        Answer answer = post(backend, endpoint, {{"categoryID", "11"}, {"offset", "0"}, {"search", "a"}});
        EXPECT_EQ(answer.status, 500);
        ASSERT_TRUE(answer.json) << answer.body;
        EXPECT_EQ(text(*answer.json, "Status"), "0");
        EXPECT_EQ((*answer.json)["Result"], Json::array());  // only the status tells the failure
    }
    // Views are still counted, files still served, the store still answers.
    EXPECT_EQ(post(backend, "viewTemplate", {{"template_id", "101"}}).status, 200);
    // The failing mode covers the catalogue only, so the view just posted must be on record.
    EXPECT_EQ(backend.recorded("viewTemplate").size(), 1u);
    EXPECT_TRUE(picture(backend.origin() + "/velta/content/templates/Party Showcase.jpeg", graphics::ImageFormat::JPEG));
    EXPECT_EQ(post(backend, "getSticker").status, 200);
}


}  // namespace
