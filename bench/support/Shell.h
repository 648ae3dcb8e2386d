#pragma once
// What the benches that time outside commands share: the monotonic clock
// in seconds, a command's standard output, medians, and ffmpeg's PSNR of a
// movie against a filtered source.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
