#pragma once
// Every benchmark runs in a container of its own: a fresh temporary folder
// made the current container (and VELTA_CONTAINER, for programs it starts)
// for the benchmark's life, then removed. Nothing a benchmark does can
// reach the user's own container.
//
//   int main(int argc, char** argv) {
//       benchsupport::BenchContainer container;
//       ...
//   }

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Container.h"

namespace benchsupport {

class BenchContainer {
public:
    BenchContainer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velta-bench-container-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("velta bench: cannot make a temporary container");
            std::exit(1);
        }
        root_ = pattern;
        setenv("VELTA_CONTAINER", root_.c_str(), 1);
        if (!foundation::Container::configure(root_)) {
            std::fprintf(stderr, "velta bench: cannot use %s as the container\n", root_.c_str());
            std::exit(1);
        }
    }
    ~BenchContainer() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    BenchContainer(const BenchContainer&) = delete;
    BenchContainer& operator=(const BenchContainer&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace benchsupport
