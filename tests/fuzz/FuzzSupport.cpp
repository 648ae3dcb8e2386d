/*
 * Gives a fuzz process its scratch folder and a quiet container inside it, and aborts the run when
 * a check fails. The folder belongs to a static built on first use, so its path stays the same for
 * the whole process. The static's destructor deletes it at a normal exit, while an abort leaves it
 * behind.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"

namespace fuzzsupport {
namespace fs = std::filesystem;

void quietLogs() {
    foundation::setLogSink([](std::string_view) {});
}

namespace {

struct Scratch {
    fs::path path;
    Scratch() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        path = base / ("velta-fuzz-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id left. The next call resets ec, so only a
        // failure to create the folder ends the run.
        fs::remove_all(path, ec);
        fs::create_directories(path, ec);
        if (ec) violated("cannot make the scratch folder");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const fs::path& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void useScratchContainer() {
    static const bool ready = [] {
        quietLogs();
        return foundation::Container::configure(scratchFolder());
    }();
    if (!ready) violated("cannot set up the container");
}

void emptyFolder(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void violated(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz target: %s%s%.*s\n", what, detail.empty() ? "" : ": ", static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

}  // namespace fuzzsupport
