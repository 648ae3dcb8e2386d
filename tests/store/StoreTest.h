#pragma once
// The world the store's tests start from: the app shell's fresh container
// and catalogue database, a local back end on 127.0.0.1 (the "backEnd"
// setting points at its /post routes) serving pack zips under /files, and
// builders for pack zips and pack records.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/PackInstaller.h"
#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Settings.h"
#include "tests/app/ShellTest.h"
#include "tests/support/TestHttpServer.h"

namespace velta::storetest {

namespace fs = std::filesystem;
using shelltest::touch;
using ziptest::ZipEntry;

inline const fs::path kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";  // fonts-dejavu-core

class StoreTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DBController::initWithDatabase();
        // The start-up's schema patches, as the app has them before any install.
        DBController::addGifFieldInStickerTable();
        DBController::createOverlayTable();
        foundation::Settings::setForTesting(foundation::Json{{"backEnd", server_.url("/post")}});
    }
    void TearDown() override {
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        foundation::Settings::setForTesting(nullptr);
        ShellTest::TearDown();
    }

    // The layout of a picture pack of `name`: cover, one thumbnail, one picture.
    static std::vector<ZipEntry> picturePack(const std::string& name, const std::string& thumbs = "Thumb",
                                            const std::string& main = "Main") {
        return {{name + "/", ""},
                {name + "/" + name + ".png", "cover"},
                {name + "/" + thumbs + "/1.png", "thumb"},
                {name + "/" + main + "/1.png", "main"},
                {"__MACOSX/" + name + "/._1.png", "resource fork"}};
    }
    static std::string zipBytes(const std::vector<ZipEntry>& entries) {
        testsupport::TempDir dir;
        EXPECT_TRUE(ziptest::writeZip(dir / "p.zip", entries));
        return foundation::readFile(dir / "p.zip").value_or("");
    }
    // Serves `bytes` as the zip of pack `name` and makes its record.
    std::shared_ptr<StickerClass> servedPack(const std::string& name, uint64_t itemType, const std::string& bytes) {
        server_.setFile(name + ".zip", bytes);
        return pack(name, itemType, server_.url("/files/") + name + ".zip");
    }
    static std::shared_ptr<StickerClass> pack(const std::string& name, uint64_t itemType, const std::string& url) {
        auto p = std::make_shared<StickerClass>();
        p->strName = name;
        p->strUrl = url;
        p->itemType = itemType;
        p->strColor = "1";
        p->strIsGif = "0";
        return p;
    }

    // What one install reported through its callbacks.
    struct Outcome {
        std::vector<float> progress;
        int completions = 0;
        bool installed = false;
    };
    PackInstallCallbacks record(const std::shared_ptr<Outcome>& outcome) {
        return {[outcome](float p) { outcome->progress.push_back(p); },
                [outcome](bool ok) {
                    ++outcome->completions;
                    outcome->installed = ok;
                }};
    }
    // Installs and waits for the completion.
    std::shared_ptr<Outcome> installAndWait(const std::shared_ptr<StickerClass>& p) {
        auto outcome = std::make_shared<Outcome>();
        PackInstaller::shared().install(p, record(outcome));
        EXPECT_TRUE(loop().runUntil([&] { return outcome->completions > 0; }, 20));
        loop().drain();
        return outcome;
    }

    static size_t count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // Every file under the container, relative, sorted; the catalogue's own
    // files left out.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        std::error_code ec;
        auto root = foundation::Container::current().root();
        for (auto& e : fs::recursive_directory_iterator(root, ec)) {
            auto rel = fs::relative(e.path(), root).string();
            if (rel.find(".sqlite") != std::string::npos || rel.find("Preferences") != std::string::npos) continue;
            if (!e.is_directory()) out.push_back(rel);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TestHttpServer server_;
};

}  // namespace velta::storetest
