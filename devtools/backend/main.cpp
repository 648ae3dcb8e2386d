// velta-backend: the local back end for running and testing the app. It
// answers the app's store and design-template requests from a content
// folder (see ContentFolder.h and TemplateCatalogue.h; the build generates
// one into <build>/backend-content), and keeps accounts (sign-up, sign-in,
// profile) in a SQLite file with salted password hashes (AccountStore.h).
//
//   velta-backend [--host ADDRESS] [--port N] [--content DIR] [--port-file FILE]
//                 [--accounts FILE] [--hostile-templates] [--fail-templates STATUS]
//
// --accounts names the accounts database (made when missing); by default it
// is $XDG_DATA_HOME/velta-backend/accounts.sqlite (~/.local/share/... when
// XDG_DATA_HOME is unset).
// --hostile-templates serves the hostile template catalogue instead of the
// sample one; --fail-templates answers every template catalogue request with
// STATUS (400 to 599).
// --port 0 (the default) takes a free port. Once it listens, it prints
// "velta-backend: listening on http://<host>:<port>" and, with --port-file,
// writes the port number to FILE (a new file renamed into place). SIGINT or
// SIGTERM stop it; exit status 0 then, 1 when it cannot listen, 2 for bad
// usage.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "devtools/backend/AccountStore.h"
#include "devtools/backend/BackendServer.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    fs::path content = VELTA_BACKEND_CONTENT;
    fs::path portFile;
    fs::path accounts;
    backend::TemplateServing templates;
};

constexpr const char* kUsage =
    "usage: velta-backend [--host ADDRESS] [--port N] [--content DIR] [--port-file FILE]\n"
    "                     [--accounts FILE] [--hostile-templates] [--fail-templates STATUS]\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "velta-backend: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool parseNumber(const std::string& text, long low, long high, int& number) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) return false;
    number = static_cast<int>(value);
    return true;
}

// 0 to go on, else the exit status.
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        if (arg == "--hostile-templates") {
            o.templates.hostile = true;
            continue;
        }
        if (i + 1 >= argc) return usage("missing value after " + arg);
        std::string value = argv[++i];
        if (arg == "--host")
            o.host = value;
        else if (arg == "--port") {
            if (!parseNumber(value, 0, 65535, o.port)) return usage("bad port \"" + value + "\"");
        } else if (arg == "--fail-templates") {
            if (!parseNumber(value, 400, 599, o.templates.failStatus)) return usage("bad status \"" + value + "\"");
        } else if (arg == "--content")
            o.content = value;
        else if (arg == "--port-file")
            o.portFile = value;
        else if (arg == "--accounts")
            o.accounts = value;
        else
            return usage("unknown option " + arg);
    }
    std::error_code ec;
    if (!fs::is_directory(o.content, ec)) return usage("no content folder at " + o.content.string());
    return 0;
}

fs::path defaultAccounts() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = data && *data ? fs::path(data) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return base / "velta-backend" / "accounts.sqlite";
}

bool writePortFile(const fs::path& file, int port) {
    fs::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int status = parseOptions(argc, argv, options)) return status < 0 ? 0 : status;

    // The stop signals are taken by one waiting thread, never by the server's threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string problem;
    auto accounts = backend::AccountStore::open(options.accounts.empty() ? defaultAccounts() : options.accounts, &problem);
    if (!accounts) {
        std::fprintf(stderr, "velta-backend: %s\n", problem.c_str());
        return 1;
    }
    auto endpoints = backend::EndpointTable::standard(options.templates);
    backend::addAccountEndpoints(endpoints, accounts);
    backend::BackendServer server(backend::ContentFolder(options.content), std::move(endpoints));
    server.servePhotos([accounts](const std::string& name) { return accounts->photoNamed(name); });
    int port = server.bind(options.host, options.port);
    if (port <= 0) {
        std::fprintf(stderr, "velta-backend: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    if (!options.portFile.empty() && !writePortFile(options.portFile, port)) {
        std::fprintf(stderr, "velta-backend: cannot write %s\n", options.portFile.c_str());
        return 1;
    }
    std::printf("velta-backend: listening on http://%s:%d (content %s)\n", options.host.c_str(), port,
                options.content.c_str());
    std::fflush(stdout);

    // A stop that comes before the server runs has no effect, so it is
    // repeated until the server has finished.
    std::atomic<bool> finished{false};
    std::thread waiter([&server, &finished, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    bool ran = server.run();
    finished = true;
    if (!ran) pthread_kill(waiter.native_handle(), SIGTERM);  // the waiter still waits for a signal
    waiter.join();
    return ran ? 0 : 1;
}
