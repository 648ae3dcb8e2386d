// The folder-order check CI runs before building (scripts/check-layers.py):
// on a small tree it reports exactly the includes that run against the
// order, by file and line, and fails; on the real source tree it passes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun runCheck(const fs::path& root) {
    const std::string command =
        "python3 '" + (fs::path(VELTA_SOURCE_DIR) / "scripts" / "check-layers.py").string() + "' '" + root.string() + "'";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, count);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// "file:line" of every reported include.
std::set<std::string> reportedPlaces(const std::string& output) {
    std::set<std::string> places;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto file = line.find(':');
        const auto number = file == std::string::npos ? file : line.find(':', file + 1);
        if (number != std::string::npos) places.insert(line.substr(0, number));
    }
    return places;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(LayerCheckTest, ReportsOnlyTheIncludesAgainstTheOrderByFileAndLine) {
    testsupport::TempDir tree;
    // A kit source with its own header, a lower folder, a system header
    // and a higher folder (line 4).
    write(tree / "kit/Picker.cpp",
          "#include \"kit/Picker.h\"\n#include \"app/AppDelegate.h\"\n#include <vector>\n#include \"home/X.h\"\n");
    // The app shell may not include the program's entry and registration...
    write(tree / "app/Shell.h", "#pragma once\n#include \"app/main/Registry.h\"\n");
    // ... which stands on every folder.
    write(tree / "app/main/main.cpp", "#include \"account/Post.h\"\n#include \"app/Shell.h\"\n");
    // Tests are outside the order.
    write(tree / "tests/kit/PickerTest.cpp", "#include \"home/X.h\"\n");

    const auto run = runCheck(tree.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(reportedPlaces(run.output), (std::set<std::string>{"app/Shell.h:2", "kit/Picker.cpp:4"})) << run.output;
    EXPECT_NE(run.output.find("home/X.h"), std::string::npos) << run.output;
}

TEST(LayerCheckTest, TheSourceTreeKeepsTheOrder) {
    const auto run = runCheck(VELTA_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

}  // namespace
