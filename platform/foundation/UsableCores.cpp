/*
 * Works out a core count as the smaller of the thread's CPU affinity and the tightest cgroup v2
 * quota above the process. usableCoreCount() caches what measureUsableCores() finds; the latter
 * reads the process's cgroup text and passes it to cgroupCoreLimit(), which parses each cpu.max on
 * the way up. A source that cannot be read or parsed sets no limit, and the result never drops
 * below 1.
 */
#include "platform/foundation/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "platform/foundation/FileUtil.h"

namespace foundation {
namespace {

std::optional<unsigned long long> parseNumber(std::string_view text) {
    unsigned long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12x" stops early and is refused, as are an empty text and a
    // number too large for the type.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The CPUs the calling thread may run on; nothing when it cannot be read.
std::optional<unsigned> affinityCores() {
    // The mask is allocated for 4096 CPUs because sched_getaffinity fails when the buffer is
    // smaller than the kernel's own mask, and a plain cpu_set_t holds only 1024.
    constexpr int kMaxCpus = 4096;
    cpu_set_t* set = CPU_ALLOC(kMaxCpus);
    if (!set) return std::nullopt;
    size_t size = CPU_ALLOC_SIZE(kMaxCpus);
    CPU_ZERO_S(size, set);
    std::optional<unsigned> count;
    if (sched_getaffinity(0, size, set) == 0) count = static_cast<unsigned>(CPU_COUNT_S(size, set));
    CPU_FREE(set);
    return count;
}

}  // namespace

std::optional<unsigned> coresAllowedByCpuMax(std::string_view text) {
    text = trimmed(text);
    size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view quotaText = text.substr(0, space);
    if (quotaText == "max") return std::nullopt;
    auto quota = parseNumber(quotaText);
    auto period = parseNumber(trimmed(text.substr(space + 1)));
    if (!quota || !period || *period == 0 || *quota == 0) return std::nullopt;
    // "250000 100000" gives 2.5 and so 3 cores; "50000 100000" gives 0.5 and so 1. The upper clamp
    // keeps a huge quota within what unsigned can hold.
    double cores = std::ceil(static_cast<double>(*quota) / static_cast<double>(*period));
    return static_cast<unsigned>(std::clamp(cores, 1.0, 1e6));
}

std::optional<unsigned> cgroupCoreLimit(const std::filesystem::path& cgroupRoot, std::string_view procSelfCgroup) {
    // cgroup v2 has one line, "0::/path".
    std::string_view path;
    while (!procSelfCgroup.empty()) {
        size_t end = procSelfCgroup.find('\n');
        std::string_view line = procSelfCgroup.substr(0, end);
        if (line.rfind("0::", 0) == 0) path = line.substr(3);
        procSelfCgroup = end == std::string_view::npos ? std::string_view() : procSelfCgroup.substr(end + 1);
    }
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::optional<unsigned> lowest;
    std::filesystem::path relative = std::filesystem::path(path).relative_path().lexically_normal();
    // After normalising, ".." can remain only at the front, where it would lead out of cgroupRoot.
    if (relative.string().rfind("..", 0) == 0) return std::nullopt;
    // For "/a/b" this reads a/b/cpu.max, a/cpu.max and then the root's cpu.max. A parent's quota
    // also binds its children, so the lowest one counts.
    for (;;) {
        if (auto text = readFile(cgroupRoot / relative / "cpu.max"))
            if (auto cores = coresAllowedByCpuMax(*text)) lowest = lowest ? std::min(*lowest, *cores) : *cores;
        if (relative.empty() || relative == ".") break;
        relative = relative.parent_path();
    }
    return lowest;
}

unsigned measureUsableCores() {
    // hardware_concurrency() may return 0 when it does not know, hence the floor of 1.
    unsigned cores = affinityCores().value_or(std::max(1u, std::thread::hardware_concurrency()));
    if (auto cgroup = readFile("/proc/self/cgroup"))
        if (auto limit = cgroupCoreLimit("/sys/fs/cgroup", *cgroup)) cores = std::min(cores, *limit);
    return std::max(1u, cores);
}

unsigned usableCoreCount() {
    // Measured on the first caller's thread; later changes to affinity or quota go unnoticed.
    static const unsigned cores = measureUsableCores();
    return cores;
}

}  // namespace foundation
