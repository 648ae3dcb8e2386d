// alertwing-host: plays the system's part for a notification service plug-in.
//
//   alertwing-host [--plugin FILE] [--budget SECONDS] [--grace SECONDS]
//                  [--container DIR] PAYLOAD.json|-
//
// Reads a remote-notification payload, hands it to the plug-in with the
// time budget, and prints as JSON the content shown ("delivered"), how many
// deliveries the plug-in made, and whether the time ran out. The plug-in
// defaults to libAlertwing.so beside this program; the extension's own
// container defaults to $XDG_DATA_HOME/alertwing.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/foundation/Container.h"
#include "platform/notifications/ExtensionHost.h"

namespace fs = std::filesystem;

namespace {
// The command line's settings. An empty plugin or container means "not given" and main fills in
// the default; an empty payloadPath makes parse fail. The two times are in seconds.
struct Options {
    fs::path plugin;
    fs::path container;
    std::string payloadPath;
    double budget = 30;
    double grace = 0.5;
};

int usage() {
    std::fprintf(stderr, "usage: alertwing-host [--plugin FILE] [--budget S] [--grace S] [--container DIR] PAYLOAD.json|-\n");
    // Exit status 2 marks a wrong command line, apart from the 1 that main returns for failures
    // after parsing.
    return 2;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that is the last argument has no value, so it matches none of the option
        // branches. It is not taken for a payload path either, because it starts with "--", and
        // parse returns false. A second payload path ends the same way.
        bool hasValue = i + 1 < argc;
        if (arg == "--plugin" && hasValue) o.plugin = argv[++i];
        else if (arg == "--budget" && hasValue) o.budget = std::atof(argv[++i]);
        else if (arg == "--grace" && hasValue) o.grace = std::atof(argv[++i]);
        else if (arg == "--container" && hasValue) o.container = argv[++i];
        else if (o.payloadPath.empty() && (arg == "-" || arg.rfind("--", 0) != 0)) o.payloadPath = arg;
        else return false;
    }
    return !o.payloadPath.empty();
}

// On Linux /proc/self/exe links to the running program, so the result does not depend on the
// working directory. If the link cannot be read, the bare name is returned.
fs::path besideThisProgram(const char* name) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(name) : self.parent_path() / name;
}

fs::path defaultContainer() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset. The order is XDG_DATA_HOME, then
    // .local/share under HOME, then the temporary directory.
    if (xdg && *xdg) return fs::path(xdg) / "alertwing";
    if (home && *home) return fs::path(home) / ".local" / "share" / "alertwing";
    return fs::temp_directory_path() / "alertwing";
}

// A file that cannot be opened gives an empty text. That is not valid JSON, so main reports it as
// a payload that is not a JSON object.
std::string readPayload(const std::string& path) {
    std::stringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        text << in.rdbuf();
    }
    return text.str();
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return usage();
    if (options.plugin.empty()) options.plugin = besideThisProgram("libAlertwing.so");
    if (options.container.empty()) options.container = defaultContainer();
    // Comes before the plug-in is loaded and run, because the notification service asks the
    // current container for its temporary directory.
    if (!foundation::Container::configure(options.container)) return 1;

    // The last argument turns exceptions off: bad input gives a discarded value, which is tested
    // next together with valid JSON of another kind, such as an array.
    auto payload = nlohmann::json::parse(readPayload(options.payloadPath), nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        std::fprintf(stderr, "alertwing-host: the payload is not a JSON object\n");
        return 1;
    }

    notifications::ExtensionHost host;
    if (!host.load(options.plugin)) {
        std::fprintf(stderr, "alertwing-host: %s\n", host.error().c_str());
        return 1;
    }
    notifications::NotificationRequest request{"remote", notifications::NotificationContent::fromRemotePayload(payload)};
    auto run = host.run(request, options.budget, options.grace);
    // The run reports its own loading state and error, so it is checked even after load succeeded.
    if (!run.loaded) {
        std::fprintf(stderr, "alertwing-host: %s\n", run.error.c_str());
        return 1;
    }
    // "deliveries" counts what the plug-in handed over, while "delivered" shows just the first, or
    // null when there was none.
    nlohmann::json out = {{"deliveries", run.deliveries.size()}, {"timedOut", run.timedOut},
                          {"delivered", run.deliveries.empty() ? nlohmann::json() : run.deliveries.front().toJson()}};
    std::cout << out.dump(2) << std::endl;
    // The exit status follows the deliveries, not the clock: a run that timed out but still
    // delivered returns 0.
    return run.deliveries.empty() ? 1 : 0;
}
