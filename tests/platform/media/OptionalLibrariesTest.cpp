/*
 * Checks that libavfilter and libavdevice are absent when the program starts, yet load when asked
 * for. The first test starts its own executable again in the dynamic loader's trace mode and
 * searches the listing sent back through a pipe. Because that is a fresh process, libraries
 * already loaded here by the second test cannot affect it.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/media/OptionalLibraries.h"

extern "C" {
#include <libavformat/avformat.h>
}

extern char** environ;

namespace {

// The shared libraries the dynamic loader maps for this program at start,
// as its trace mode lists them (the program itself does not run).
std::string librariesLoadedAtStart() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env{"LD_TRACE_LOADED_OBJECTS=1"};
    // The rest of the environment is passed on so that library search settings also hold for the
    // child.
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The pointers are taken only once env is complete, since growing it could move the strings.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or the loop below would never see the
    // end of the output.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    return out;
}

}  // namespace

TEST(OptionalLibrariesTest, AProgramStartsWithoutTheDeviceAndFilterLibraries) {
    const std::string loaded = librariesLoadedAtStart();
    ASSERT_NE(loaded.find("libavcodec.so"), std::string::npos) << loaded;  // the trace listed the libraries
    EXPECT_EQ(loaded.find("libavfilter.so"), std::string::npos);
    EXPECT_EQ(loaded.find("libavdevice.so"), std::string::npos);
}

TEST(OptionalLibrariesTest, TheLibrariesLoadOnFirstUse) {
    std::string error;
    const media::ff::FilterLibrary* filters = media::ff::filterLibrary(&error);
    ASSERT_NE(filters, nullptr) << error;
    EXPECT_NE(filters->filterByName("atempo"), nullptr);
    EXPECT_EQ(filters->filterByName("no-such-filter"), nullptr);
    EXPECT_EQ(media::ff::filterLibrary(), filters);  // loaded once

    ASSERT_TRUE(media::ff::registerDevices(&error)) << error;
    EXPECT_NE(av_find_input_format("video4linux2"), nullptr) << "the capture devices were not registered";
    EXPECT_TRUE(media::ff::registerDevices());
}
