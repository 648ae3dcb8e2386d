// Runs the real velta-backend program and talks to it the way the app does:
// the store requests through the app's own back-end client, the packs and
// pictures they name downloaded and unpacked as an installer would.

#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/BackEndRequest.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/ZipExtractor.h"
#include "tests/support/AppTest.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/HostileZips.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using foundation::Json;
using testsupport::BackendProcess;
using testsupport::HostileZip;
using testsupport::HostileZips;

constexpr double kWait = 60;  // seconds; a sanitised build on a busy machine is slow

struct Answer {
    long status = 0;
    std::string body;
    std::optional<Json> json;  // what the app's client decoded
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class BackendProgramTest : public testsupport::AppTest {
protected:
    void TearDown() override {
        client_.reset();  // closes its connections before the back end stops
        foundation::Settings::setForTesting(nullptr);
        AppTest::TearDown();
    }

    // The app's request for `endpoint`, to `backend`.
    Answer post(const BackendProcess& backend, const std::string& endpoint) {
        foundation::Settings::setForTesting(Json{{"backEnd", backend.origin()}});
        std::optional<Answer> answer;
        velta::BackEndRequest::send(
            endpoint, Json::object(),
            [&](const net::HttpResponse& r, const std::optional<Json>& json) { answer = Answer{r.status, r.body, json}; },
            *client_);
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
        if (!result || !result->ok()) {
            ADD_FAILURE() << address << ": " << (result ? result->errorText : "no answer");
            return std::nullopt;
        }
        return result->path;
    }

    // The picture at an address, decoded.
    graphics::ImagePtr picture(const std::string& address, graphics::ImageFormat format) {
        auto file = download(address, dir_ / "picture");
        if (!file) return nullptr;
        auto bytes = readFile(*file);
        EXPECT_EQ(graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), format)
            << address;
        auto decoded = graphics::ImageCodec::decodeFile(*file);
        EXPECT_TRUE(decoded) << address << ": " << decoded.error;
        return decoded.image;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<net::HttpClient> client_ = std::make_unique<net::HttpClient>();
};

// ---- The sample content, through the app's own requests

struct KindCase {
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
    for (size_t i = 0; i < files.size(); ++i)
        if (std::find(files.begin(), files.end(), std::to_string(i + 1) + suffix) == files.end()) return false;
    return !files.empty();
}

// Checks the unpacked pack folder against its kind's layout; the number of items.
size_t checkLayout(int itemType, const fs::path& pack, bool animated) {
    const std::string name = pack.filename().string();
    if (itemType == 4) {
        auto files = names(pack);
        for (const auto& f : files)
            EXPECT_FALSE(graphics::FontRegistry::shared().registerFile(pack / f).postScriptNames.empty()) << f;
        return files.size();
    }
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(pack / (name + ".png"))) << name;
    const bool filter = itemType == 2;
    const std::string thumbs = filter ? "THUMB" : "Thumb", mains = filter ? "LUT" : "Main";
    const std::string thumbSuffix = filter ? ".JPG" : animated ? "_GIF.gif" : ".png";
    const std::string mainSuffix = filter ? ".png" : animated ? "_GIF.gif" : ".png";
    auto thumbFiles = names(pack / thumbs), mainFiles = names(pack / mains);
    EXPECT_TRUE(numberedFrom1(thumbFiles, thumbSuffix)) << name;
    EXPECT_TRUE(numberedFrom1(mainFiles, mainSuffix)) << name;
    EXPECT_EQ(thumbFiles.size(), mainFiles.size()) << name;
    auto first = graphics::ImageCodec::decodeFile(pack / mains / ("1" + mainSuffix));
    EXPECT_TRUE(first) << name;
    if (first) {
        EXPECT_EQ(first.image->isAnimated(), animated) << name;
    }
    return thumbFiles.size();
}

TEST_F(BackendProgramTest, PackListsNameZipsThatUnpackIntoTheirKindsLayout) {
    BackendProcess backend;
    bool sawAnimated = false, sawTintable = false;
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.endpoint);
        Answer answer = post(backend, kind.endpoint);
        EXPECT_EQ(answer.status, 200);
        ASSERT_TRUE(answer.json && answer.json->is_object()) << answer.body;
        const std::string url = text(*answer.json, "Url");
        EXPECT_EQ(url, backend.origin() + "/velta/content/" + kind.folder + "/");
        const Json& result = (*answer.json)["Result"];
        ASSERT_TRUE(result.is_array() && !result.empty());
        for (const auto& pack : result) {
            const std::string name = text(pack, "categoryName");
            SCOPED_TRACE(name);
            for (const char* key : {"id", "categoryName", "displayName", "description", "count", "date"})
                EXPECT_FALSE(text(pack, key).empty()) << key;
            // The app reads the date on a 12-hour clock.
            int hour = std::stoi(text(pack, "date").substr(11, 2));
            EXPECT_TRUE(hour >= 1 && hour <= 12) << text(pack, "date");
            const bool animated = text(pack, "isGIF") == "1";
            if (kind.itemType == 1) {
                EXPECT_TRUE(text(pack, "isColor") == "0" || text(pack, "isColor") == "1");
                sawAnimated = sawAnimated || animated;
                sawTintable = sawTintable || text(pack, "isColor") == "0";
            }

            auto zip = download(url + name + ".zip", dir_ / "pack.zip");
            ASSERT_TRUE(zip);
            const fs::path installed = dir_ / "Documents" / kind.folder;
            storage::ZipOptions options;
            options.expectedTopFolder = name;
            auto unpacked = storage::ZipExtractor::extract(*zip, installed, options);
            ASSERT_TRUE(unpacked) << unpacked.error;
            EXPECT_EQ(std::to_string(checkLayout(kind.itemType, installed / name, animated)), text(pack, "count"));

            EXPECT_TRUE(picture(url + name + ".jpeg", graphics::ImageFormat::JPEG));
            if (animated) {
                auto preview = picture(url + name + "_Full_GIF.gif", graphics::ImageFormat::GIF);
                EXPECT_TRUE(preview && preview->isAnimated());
            } else {
                EXPECT_TRUE(picture(url + name + "_Full.jpeg", graphics::ImageFormat::JPEG));
            }
        }
    }
    EXPECT_TRUE(sawAnimated);
    EXPECT_TRUE(sawTintable);
    EXPECT_EQ(backend.stop(), 0) << backend.log();
}

TEST_F(BackendProgramTest, StoreCatalogueTilesLeadToPacksAndSectionsThatExist) {
    BackendProcess backend;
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
    EXPECT_EQ(sectionTypes, (std::set<std::string>{"1", "2", "3", "4", "5", "101", "102"}));

    for (const auto& section : sections) {
        SCOPED_TRACE(text(section, "name"));
        EXPECT_FALSE(text(section, "name").empty());
        ASSERT_TRUE(section["items"].is_array() && !section["items"].empty());
        for (const auto& tile : section["items"]) {
            const std::string base = url + text(tile, "suburl") + "/";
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
            EXPECT_TRUE(idsByKind[type].count(text(tile, "id"))) << name;
            if (text(section, "type") != "101") {
                EXPECT_EQ(text(tile, "type"), text(section, "type"));
            }
            EXPECT_TRUE(download(base + name + ".zip", dir_ / "tile.zip")) << name;
            const bool animated = text(tile, "isGIF") == "1";
            EXPECT_TRUE(picture(base + name + (animated ? "_Full_GIF.gif" : "_Full.jpeg"),
                                animated ? graphics::ImageFormat::GIF : graphics::ImageFormat::JPEG));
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
        EXPECT_TRUE(download(text(pack, "url"), dir_ / "trending.zip"));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"1", "2", "3", "4", "5"}));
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
        client_->send(request, [&](const net::HttpResponse& r) { response = r; });
        ASSERT_TRUE(loop().runUntil([&] { return response.has_value(); }, kWait));
        EXPECT_EQ(response->status, c.status);
        auto json = foundation::parseJson(response->body);
        ASSERT_TRUE(json && json->is_object()) << response->body;
        EXPECT_EQ(text(*json, "Status"), "0");
        EXPECT_FALSE(text(*json, "message").empty());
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
    samePort.port = first.port();
    EXPECT_THROW(BackendProcess{samePort}, std::runtime_error);
    BackendProcess::Options noContent;
    noContent.content = dir_ / "missing";
    EXPECT_THROW(BackendProcess{noContent}, std::runtime_error);
    EXPECT_EQ(post(first, "getSticker").status, 200);
}

TEST_F(BackendProgramTest, FileAddressesUseTheRequestsHostOnlyWhenItIsAPlainHost) {
    BackendProcess backend;
    httplib::Client raw("127.0.0.1", backend.port());
    const std::string port = std::to_string(backend.port());
    struct Case {
        std::string host, expectedOrigin;
    };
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
    std::ofstream(dir_ / "secret.txt") << "TOP SECRET";
    HostileZips::writeGood("GOOD", content / "stickers" / "GOOD.zip");
    fs::create_symlink("../../secret.txt", content / "stickers" / "link.zip");
    std::ofstream(content / "stickers" / ".hidden") << "TOP SECRET";
    BackendProcess::writeManifest(content, "stickers",
                                  {{{"id", "1"}, {"categoryName", "GOOD"}},
                                   {{"id", "2"}, {"categoryName", "ESCAPE"}, {"zip", "../../secret.txt"}},
                                   {{"id", "3"}, {"categoryName", "LINKED"}, {"zip", "link.zip"}}});
    BackendProcess backend({.content = content / ""});  // "content/", as a shell completes it

    httplib::Client raw("127.0.0.1", backend.port());
    raw.set_url_encode(false);  // the targets below go out byte for byte
    auto good = raw.Get("/velta/content/stickers/GOOD.zip");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(good->body, readFile(content / "stickers" / "GOOD.zip"));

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
        std::string name = std::string("EVIL ") + HostileZips::name(kind);
        fs::path zip = made / (std::string(HostileZips::name(kind)) + ".zip");
        HostileZips::write(kind, name, zip);
        BackendProcess::addPack(content, "stickers", {{"id", name}, {"categoryName", name}}, zip);
    }
    BackendProcess backend({.content = content});

    Answer list = post(backend, "getSticker");
    ASSERT_TRUE(list.json);
    const Json& result = (*list.json)["Result"];
    ASSERT_EQ(result.size(), std::size(kinds) + 1);
    for (const auto& pack : result) {
        const std::string name = text(pack, "categoryName");
        SCOPED_TRACE(name);
        EXPECT_FALSE(pack.contains("zip"));  // where the file lies stays the back end's business
        auto zip = download(text(*list.json, "Url") + name + ".zip", dir_ / "download.zip");
        ASSERT_TRUE(zip);
        const bool fine = name == "FINE";
        fs::path source = made / (fine ? std::string("fine.zip") : name.substr(5) + ".zip");
        EXPECT_EQ(readFile(*zip), readFile(source));

        const fs::path installed = dir_ / ("installed " + name) / "STICKER";
        storage::ZipOptions options;
        options.expectedTopFolder = name;
        EXPECT_EQ(bool(storage::ZipExtractor::extract(*zip, installed, options)), fine);
        EXPECT_EQ(fs::exists(installed / name / "Main" / "1.png"), fine);
    }
    EXPECT_FALSE(fs::exists(dir_ / "escaped.txt"));
}

// ---- The large pack for the install benchmark

TEST_F(BackendProgramTest, LargeModeMakesOneBigStickerPackThatInstalls) {
    const fs::path content = dir_ / "large";
    std::vector<std::string> args = {VELTA_MAKE_BACKEND_CONTENT, "--large", content.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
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
    EXPECT_GT(bytes, 18u << 20);
    EXPECT_LT(bytes, 23u << 20);
    storage::ZipOptions options;
    options.expectedTopFolder = "BIG PACK";
    auto unpacked = storage::ZipExtractor::extract(*zip, dir_ / "STICKER", options);
    ASSERT_TRUE(unpacked) << unpacked.error;
    EXPECT_EQ(checkLayout(1, dir_ / "STICKER" / "BIG PACK", false), 300u);
    EXPECT_EQ(text(result[0], "count"), "300");
}

}  // namespace
