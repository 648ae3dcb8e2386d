#pragma once
// Template packages and template fonts: download, install, registration,
// and the ring every template grid shows for a template record.
//
// Package (startDownload):
// 1. The template's category and name must be safe path components and its
//    zip address http(s); otherwise nothing is written and it is refused.
// 2. progress := 0.01; the zip downloads (2xx only, written beside and
//    renamed into place) to TEMPLATE/<category>/<name>.zip; progress follows
//    the download but stays below 1.
// 3. The zip is unzipped through the confined extractor into a staging
//    folder and renamed to TEMPLATE/<category>/<name>/ (a package whose
//    entries all sit in one folder named after the template is taken from
//    inside it); a damaged or hostile package installs nothing and its zip
//    is removed. The fonts at the top of the package are registered
//    (pack "TEMPALTE"); an unreadable font file is skipped.
// 4. progress := 1 only then. When a text font is still missing the text
//    fonts download next (ring at 99), and the install ends after them.
//    A failure at any step sets progress back to 0 and hides the ring.
//
// Fonts (downloadFonts): the font files of the template's text components
// (each file once) download into TEMPLATE/TEMPLATE_FONT and the folder is
// registered again (AppDelegate::loadTemplateFont) after each one. The
// completion runs once: true as soon as every text font is present, false
// once every download ended without that. A text component without a font
// name needs no font.
//
// Observers hear every change of a template's ring, keyed by the template
// record: each screen redraws whichever of its cells shows that record.
// Main thread only; the network's callbacks arrive on the main queue.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/Template.h"
#include "platform/net/HttpClient.h"

namespace velta {

class TemplateDownloads {
public:
    struct Ring {
        bool visible = false;
        double value = 0;  // 0 to 100
    };
    using Observer = std::function<void(const std::shared_ptr<Template>&)>;
    using Completion = std::function<void(bool)>;

    static TemplateDownloads& shared();
    explicit TemplateDownloads(net::HttpClient& client = net::HttpClient::shared());
    ~TemplateDownloads();
    TemplateDownloads(const TemplateDownloads&) = delete;
    TemplateDownloads& operator=(const TemplateDownloads&) = delete;

    // Starts the package install; false when refused or one runs for this
    // record already. `done` gets true once the package is installed.
    bool startDownload(const std::shared_ptr<Template>& t, Completion done = {});
    // Starts the text-font downloads; false (and `done` never runs) when the
    // template names no font file to fetch, there is no font address, or a
    // font download of this record runs.
    bool downloadFonts(const std::shared_ptr<Template>& t, Completion done);

    bool isDownloading(const Template& t) const;  // package or fonts
    bool isDownloadingFonts(const Template& t) const { return fonts_.count(&t) > 0; }
    Ring ring(const Template& t) const;

    uint64_t addObserver(Observer observer);
    void removeObserver(uint64_t token);

    // ---- Steps
    // True when the name gives a face at size 20; an empty name needs none.
    static bool isFontPresent(const std::string& postScriptName);
    static bool areTextFontsPresent(const Template& t);
    // The distinct, safe font file names of the text components, in order.
    static std::vector<std::string> fontFileNames(const Template& t);
    // Unzips `zip` into `folder` (confined, all or nothing) and registers the
    // package fonts; false when nothing was installed.
    static bool upzipFileAtPath(const std::filesystem::path& zip, const std::filesystem::path& folder);
    // Registers the font files at the top of `folder`; the number registered.
    static size_t checkForFontAtpath(const std::filesystem::path& folder);
    static std::vector<std::string> listFileAtPath(const std::filesystem::path& folder);
    // The address as sent: unsafe characters escaped, `name` kept as one
    // segment when the address ends with it; nothing unless http(s).
    static std::optional<std::string> encodedAddress(const std::string& address, const std::string& name);

    // Tests: waits (pumping the main loop) until nothing runs.
    bool waitUntilIdle(double timeoutSeconds = 30);

private:
    struct Package;
    struct FontSession;
    void packageDownloaded(const std::shared_ptr<Package>& job, const net::DownloadResult& result);
    void finishPackage(const std::shared_ptr<Package>& job, bool installed);
    void fontDownloaded(const std::shared_ptr<FontSession>& session, bool ok);
    void finishFonts(const std::shared_ptr<FontSession>& session, bool allPresent);
    void notify(const std::shared_ptr<Template>& t);

    net::HttpClient& client_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<const Template*, std::shared_ptr<Package>> packages_;
    std::map<const Template*, std::shared_ptr<FontSession>> fonts_;
    std::map<uint64_t, Observer> observers_;
    uint64_t nextObserver_ = 1;
};

}  // namespace velta
