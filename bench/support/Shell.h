#pragma once
// What the benches that time outside commands share: the monotonic clock
// in seconds, a command's standard output, a command timed (wall and
// processor seconds), a test clip made once, medians, and ffmpeg's PSNR of
// a movie against a filtered source.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Timing.h"

namespace benchsupport {

inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline std::string output(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// Runs `args` (no shell) and times it: wall seconds and the processor
// seconds of the command and what it waited for. A command that fails ends
// the bench.
inline Times commandTimes(const std::vector<std::string>& args) {
    const double start = now();
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args.front().c_str());
        std::exit(1);
    }
    return {now() - start, double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6};
}

// An H.264 clip of ffmpeg's testsrc2 pattern (yuv420p, 30 frames a
// second), width x height for `seconds`, made under `dir` on the first run
// and kept for the next ones.
inline std::string testClip(const std::filesystem::path& dir, int width, int height, int seconds) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto clip = dir / ("velta-bench-testsrc2-" + size + "-" + std::to_string(seconds) + "s.mov");
    if (!std::filesystem::exists(clip))
        commandTimes({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=30",
                      "-t", std::to_string(seconds), "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                      clip.string()});
    return clip.string();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Average PSNR (dB) of `movie` against `source` passed through `sourceFilter`
// (an ffmpeg filter chain ending in the frames the movie should show); both
// are retimed to 30 frames a second. 0 when ffmpeg reports none.
inline double psnrAgainst(const std::string& movie, const std::string& source, const std::string& sourceFilter) {
    std::string log = output("ffmpeg -nostdin -v info -i '" + movie + "' -i '" + source + "' -lavfi \"[1:v]" +
                             sourceFilter + ",setpts=N/30/TB[ref];[0:v]setpts=N/30/TB[out];[out][ref]psnr\" -f null - 2>&1");
    auto at = log.rfind("average:");
    return at == std::string::npos ? 0 : std::atof(log.c_str() + at + 8);
}

}  // namespace benchsupport
