/*
 * Runs the back end as a child process and talks to it only through its command line, signals and
 * files in `dir_`. Starting spawns the program with stdout and stderr sent to files, then polls
 * until the port file holds a number, which the URL builders use from then on. The stderr file
 * doubles as the request log, from which the recorded requests are parsed. `pid_` is above zero
 * only while there is a child to reap, and each path that reaps it sets it back to -1.
 */
#include "tests/support/BackendProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// A sanitised program on a busy machine can take a while to come up.
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr int kStopTimeoutMs = 10000;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Works byte by byte on unsigned values, since a negative char would break both isalnum and the
// index into `hex`. A slash is escaped too, which keeps a name within one path segment: "a b/c"
// becomes "a%20b%2Fc".
std::string percentEscaped(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

BackendProcess::BackendProcess() : BackendProcess(Options{}) {}

BackendProcess::BackendProcess(Options options) { start(options); }

// The body runs before the members are destroyed, so the program has been stopped by the time
// `dir_` goes.
BackendProcess::~BackendProcess() { stop(); }

fs::path BackendProcess::executable() { return fs::path(VELTA_BINARY_DIR) / "devtools" / "velta-backend"; }

fs::path BackendProcess::generatedContent() { return fs::path(VELTA_BINARY_DIR) / "backend-content"; }

std::string BackendProcess::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string BackendProcess::apiUrl(std::string_view endpoint) const {
    return origin() + "/velta/api/" + std::string(endpoint);
}

std::string BackendProcess::contentUrl(std::string_view folder, std::string_view file) const {
    return origin() + "/velta/content/" + percentEscaped(folder) + "/" + percentEscaped(file);
}

std::string BackendProcess::log() const { return readFile(dir_ / "stderr.txt"); }

std::vector<foundation::Json> BackendProcess::recorded(std::string_view endpoint) const {
    // The space at the end makes the endpoint match as a whole word: asking for "view" does not
    // pick up lines of "viewTemplate".
    const std::string marker = "velta-backend: record " + std::string(endpoint) + " ";
    std::vector<foundation::Json> out;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(marker, 0) != 0) continue;
        // A line whose remainder does not parse as JSON is skipped without an error.
        if (auto fields = foundation::parseJson(line.substr(marker.size()))) out.push_back(std::move(*fields));
    }
    return out;
}

void BackendProcess::writeManifest(const fs::path& content, std::string_view folder, const foundation::Json& packs) {
    fs::create_directories(content);
    std::ofstream(content / (std::string(folder) + ".json")) << foundation::prettyJson({{"packs", packs}});
}

void BackendProcess::addPack(const fs::path& content, std::string_view folder, foundation::Json pack,
                             const fs::path& zip) {
    const fs::path kindFolder = content / std::string(folder);
    fs::create_directories(kindFolder);
    // The prefix gives the copy a name of its own, so a zip that already lies in this folder is
    // not copied onto itself: "evil.zip" becomes "served-evil.zip". Two zips with the same file
    // name share one copy, the later one replacing the earlier.
    const std::string file = "served-" + zip.filename().string();
    fs::copy_file(zip, kindFolder / file, fs::copy_options::overwrite_existing);
    foundation::Json packs = foundation::Json::array();
    const fs::path manifest = content / (std::string(folder) + ".json");
    // Packs already listed are kept and the new one goes last; the whole manifest is then written
    // again. Without a manifest the list starts empty.
    if (fs::exists(manifest)) {
        auto json = foundation::parseJson(readFile(manifest));
        if (!json || !json->contains("packs")) throw std::runtime_error(manifest.string() + " has no \"packs\" list");
        packs = (*json)["packs"];
    }
    pack["zip"] = file;
    packs.push_back(std::move(pack));
    writeManifest(content, folder, packs);
}

void BackendProcess::start(const Options& options) {
    const fs::path portFile = dir_ / "port";
    std::vector<std::string> args = {executable().string(),
                                     "--content",
                                     (options.content.empty() ? generatedContent() : options.content).string(),
                                     "--port",
                                     std::to_string(options.port),
                                     "--port-file",
                                     portFile.string()};
    accounts_ = options.accounts.empty() ? dir_ / "accounts.sqlite" : options.accounts;
    args.push_back("--accounts");
    args.push_back(accounts_.string());
    if (options.hostileTemplates) args.push_back("--hostile-templates");
    if (options.failTemplates != 0) {
        args.push_back("--fail-templates");
        args.push_back(std::to_string(options.failTemplates));
    }
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn is
    // done. The null at the end marks where the list stops.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the message is made from `spawned` and not
    // from errno.
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(spawned));
    pid_ = pid;

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A program that ends early is noticed here at once instead of after the full timeout.
        // This call has already reaped it, so `pid_` is cleared to keep a later signal from
        // reaching a process that got the same number.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("velta-backend stopped at start: " + log());
        }
        std::error_code ec;
        if (fs::exists(portFile, ec)) {
            port_ = std::atoi(readFile(portFile).c_str());
            // The file can exist before its number is in it; empty text reads as 0, and the loop
            // looks again 20 ms later.
            if (port_ > 0) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The destructor does not run when the constructor throws, so the child has to be stopped here
    // or it would live on.
    stop();
    throw std::runtime_error("velta-backend did not start listening: " + log());
}

// Polls every 10 ms and reaps the child when it has ended. Gives the exit code after a normal
// exit, -1 when a signal ended it and -2 on timeout; only -2 leaves `pid_` set, which stop()
// relies on to send the harder signal.
int BackendProcess::waitForExit(int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -2;  // still running
}

int BackendProcess::stop() {
    // Makes a second call harmless, such as the destructor's after a test has stopped the program
    // itself.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = waitForExit(kStopTimeoutMs);
    if (status != -2) return status;
    kill(pid_, SIGKILL);
    // Blocks until the killed child is reaped, so that no zombie is left behind.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

}  // namespace testsupport
