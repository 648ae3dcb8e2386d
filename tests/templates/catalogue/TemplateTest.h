#pragma once
// The world of the template catalogue's tests: the app shell's fresh
// container and catalogue database, a local server on 127.0.0.1 standing
// in for the back end (the "backEnd" setting points at its /post routes;
// packages and fonts are served under /files), and builders for catalogue
// JSON, package zips and font files.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/DBController.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateFolders.h"
#include "tests/app/ShellTest.h"
#include "tests/support/TestHttpServer.h"

namespace velta::templatetest {

namespace fs = std::filesystem;
using foundation::Json;
using ziptest::ZipEntry;

// fonts-dejavu-core (scripts/deps/fonts.txt).
inline const fs::path kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

class TemplateTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DBController::initWithDatabase();
        fs::create_directories(TemplateFolders::fontFolder());
        foundation::Settings::setForTesting(Json{{"backEnd", server_.url("/post")}});
    }
    void TearDown() override {
        EXPECT_TRUE(TemplateDownloads::shared().waitUntilIdle());
        foundation::Settings::setForTesting(nullptr);
        ShellTest::TearDown();
    }

    // Answers the endpoint with `status` and `body`, counting the requests.
    void serve(const std::string& endpoint, const std::string& body, int status = 200) {
        server_.onPost("/post/velta/api/" + endpoint, [body, status](const testsupport::TestHttpServer::Request&) {
            return testsupport::TestHttpServer::Answer{status, "application/json", body};
        });
    }
    size_t requestsTo(const std::string& endpoint) const {
        auto all = server_.requests();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](auto& r) {
            return r.path == "/post/velta/api/" + endpoint;
        }));
    }
    std::string filesBase() const { return server_.url("/files/"); }

    // A text component naming a font, and a photo slot.
    static Json textComponent(const std::string& fontName, const std::string& fontFile) {
        return Json{{"id", 1}, {"type", "1"}, {"frame", "{{0, 0}, {100, 40}}"}, {"textDefault", "Hello"},
                    {"textFontName", fontName}, {"textFontFileName", fontFile}};
    }
    static Json slotComponent() {
        return Json{{"id", 2}, {"type", "2"}, {"frame", "{{0, 40}, {100, 60}}"}, {"defaultImage", "photo.png"}};
    }
    static Json templateJson(const std::string& name, const std::string& category, Json components = Json::array(),
                             const std::string& size = "{1080, 1350}") {
        return Json{{"id", 7}, {"name", name}, {"size", size}, {"needToDownload", "1"}, {"categoryName", category},
                    {"categoryId", 3}, {"value", 2}, {"components", std::move(components)}};
    }
    // A Design-tab answer ("getTemplate") of the categories given.
    Json designAnswer(const std::vector<std::pair<std::string, Json>>& categories, std::string base = "") const {
        if (base.empty()) base = filesBase();
        Json result = Json::array();
        int id = 1;
        for (const auto& [name, templates] : categories)
            result.push_back(Json{{"id", std::to_string(id++)}, {"name", name}, {"value", 5}, {"templates", templates}});
        return Json{{"Url", base}, {"FontUrl", base}, {"Result", result}};
    }

    static std::string zipBytes(const std::vector<ZipEntry>& entries) {
        testsupport::TempDir dir;
        EXPECT_TRUE(ziptest::writeZip(dir / "p.zip", entries));
        return foundation::readFile(dir / "p.zip").value_or("");
    }
    static std::string fileBytes(const fs::path& file) { return foundation::readFile(file).value_or(""); }

    // DejaVu Serif Bold under another PostScript name of the same length
    // (16 characters), so that it is a font nobody has registered yet.
    static std::string renamedFont(const std::string& postScriptName) {
        std::string bytes = fileBytes(kSerifBold);
        const std::string from = "DejaVuSerif-Bold";
        EXPECT_EQ(postScriptName.size(), from.size());
        auto replaceAll = [&](const std::string& a, const std::string& b) {
            for (size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + b.size()))
                bytes.replace(at, a.size(), b);
        };
        auto utf16 = [](const std::string& s) {
            std::string out;
            for (char c : s) out += std::string{'\0', c};
            return out;
        };
        replaceAll(from, postScriptName);
        replaceAll(utf16(from), utf16(postScriptName));
        return bytes;
    }

    // A PostScript name of 16 characters that no font in this process has
    // had yet (fonts stay registered for the process).
    static std::string unusedFontName(const std::string& prefix) {
        static int counter = 0;
        std::string name = prefix + std::to_string(counter++);
        name.resize(16, 'x');
        return name;
    }

    // The Fonts rows of a PostScript name: {pack, full name}.
    static std::vector<std::pair<std::string, std::string>> fontRows(const std::string& name) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (auto& row : DBController::getCategoryFullFonts())
            if (row["name"] == name) rows.emplace_back(row["fontPack"], row["fullName"]);
        return rows;
    }

    // Every file under the test's folder whose name holds `needle`: what an
    // escaping entry or a refused name would have written.
    std::vector<std::string> filesNamed(const std::string& needle) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(tempDir_.path(), ec))
            if (e.path().filename().string().find(needle) != std::string::npos)
                out.push_back(fs::relative(e.path(), tempDir_.path()).string());
        return out;
    }

    mutable testsupport::TestHttpServer server_;
};

}  // namespace velta::templatetest
