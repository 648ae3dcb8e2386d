#pragma once
// The real local back end (devtools/velta-backend) as a child process, for
// black-box tests of the store: it listens on 127.0.0.1 on a free port and
// answers the app's store endpoints from a content folder.
//
//   testsupport::BackendProcess backend;              // the build's sample content
//   foundation::Settings::setForTesting({{"backEnd", backend.origin()}});
//   ... // or write {"backEnd": backend.origin()} into <container>/Settings.json
//
// Hostile packs: serve a folder of your own. addPack copies a zip into
// <content>/<folder>/ and lists the pack in <folder>.json with "zip" naming
// that file, so the back end serves it as "<categoryName>.zip"
// (HostileZips.h makes the usual bad zips):
//
//   testsupport::TempDir content;
//   HostileZips::write(HostileZip::ParentEntry, "EVIL", content / "evil.zip");
//   BackendProcess::addPack(content.path(), "stickers",
//       {{"id", "9"}, {"categoryName", "EVIL"}, {"isColor", "1"}, {"isGIF", "0"}}, content / "evil.zip");
//   testsupport::BackendProcess backend({.content = content.path()});
//
// Design templates: the generated content holds a sample catalogue and a
// hostile one; the options pick which is served and can make the catalogue
// requests fail with a status:
//
//   testsupport::BackendProcess::Options options;
//   options.hostileTemplates = true;    // or options.failTemplates = 500;
//   testsupport::BackendProcess backend(options);
//   ... // the app opens a template
//   auto views = backend.recorded("viewTemplate");  // [{"template_id": "101"}]
//
// The constructor returns once the program listens (it throws
// std::runtime_error, with the program's messages, when it does not come up);
// the destructor stops it. The program must have been built: a test program
// that uses this helper adds `add_dependencies(<test> velta-backend
// velta_backend_content)` in its CMakeLists.txt (velta_test_support does so
// already when the targets exist).

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class BackendProcess {
public:
    struct Options {
        std::filesystem::path content;  // empty: generatedContent()
        int port = 0;                   // 0: a free port
        bool hostileTemplates = false;  // the hostile template catalogue instead of the sample
        int failTemplates = 0;          // not 0: every template catalogue request answers this status
        std::filesystem::path accounts = {};  // the accounts database; empty: one in the helper's own folder
    };

    BackendProcess();
    explicit BackendProcess(Options options);
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    int port() const { return port_; }
    // The SQLite file the program keeps its accounts in.
    const std::filesystem::path& accountsFile() const { return accounts_; }
    // "http://127.0.0.1:<port>": the value of the app's "backEnd" setting.
    std::string origin() const;
    // origin() + "/velta/feed/": the value of the app's "topSongsFeedURL"
    // setting (the sample top-songs feed).
    std::string topSongsFeed() const { return origin() + "/velta/feed/"; }
    // origin() + "/velta/api/" + endpoint.
    std::string apiUrl(std::string_view endpoint) const;
    // origin() + "/velta/content/<folder>/<file>", the file name percent-escaped.
    std::string contentUrl(std::string_view folder, std::string_view file) const;

    // Stops the program (SIGTERM, then SIGKILL after 10 s) and returns its
    // exit status (-1 when it was killed or had stopped already).
    int stop();
    bool running() const { return pid_ > 0; }
    // What the program wrote to stderr so far: one line per request, with
    // its status ("velta-backend: GET /velta/content/... -> 200").
    std::string log() const;
    // The fields of every request to `endpoint` that the program recorded
    // ("viewTemplate"), in arrival order.
    std::vector<foundation::Json> recorded(std::string_view endpoint) const;

    static std::filesystem::path executable();        // <build>/devtools/velta-backend
    static std::filesystem::path generatedContent();  // <build>/backend-content
    // Writes <content>/<folder>.json listing `packs` (an array of pack objects).
    static void writeManifest(const std::filesystem::path& content, std::string_view folder,
                              const foundation::Json& packs);
    // Copies `zip` into <content>/<folder>/ and appends `pack` (a pack object)
    // to <folder>.json with "zip" naming the copy.
    static void addPack(const std::filesystem::path& content, std::string_view folder, foundation::Json pack,
                        const std::filesystem::path& zip);

private:
    void start(const Options& options);
    int waitForExit(int timeoutMs);

    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path accounts_;
};

}  // namespace testsupport
