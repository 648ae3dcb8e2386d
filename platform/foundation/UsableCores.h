#pragma once
// How many cores this process may keep busy: the CPUs its affinity mask
// allows (sched_getaffinity), lowered by the cgroup v2 CPU quota of its
// cgroup and every cgroup above it ("cpu.max": "<quota> <period>", or "max"
// for none), a quota of 2.5 cores counting as 3. At least 1. Thread pools
// size themselves from this, never from the machine's core count, which
// ignores both limits.

#include <filesystem>
#include <optional>
#include <string_view>

namespace foundation {

// The cores this process may use, measured once.
unsigned usableCoreCount();

// ---- The parts, for tests.
// Measured now for the calling thread: affinity and the cgroup quota.
unsigned measureUsableCores();
// The cores a "cpu.max" text allows (quota / period, rounded up); nothing
// for "max" or text that does not parse.
std::optional<unsigned> coresAllowedByCpuMax(std::string_view text);
// The lowest quota along the cgroup path named by a /proc/self/cgroup text
// (its "0::<path>" line), read from the cpu.max files under `cgroupRoot`
// from that cgroup up to the root; nothing when none sets one.
std::optional<unsigned> cgroupCoreLimit(const std::filesystem::path& cgroupRoot, std::string_view procSelfCgroup);

}  // namespace foundation
