/*
 * Checks how the number of usable cores is worked out from cgroup quotas and from the thread's CPU
 * affinity. The quota tests feed in texts and a temporary directory tree, so they do not depend on
 * the limits of the machine; the affinity test measures the real one.
 */
#include "platform/foundation/UsableCores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "platform/foundation/FileUtil.h"
#include "tests/support/TempDir.h"

using namespace foundation;

namespace {

TEST(UsableCores, CpuMaxTexts) {
    struct Case {
        const char* text;
        std::optional<unsigned> cores;
    };
    // Quota divided by period, rounded up: 250000 / 100000 = 2.5 gives 3, and half a core gives 1.
    // "max", missing or malformed numbers, a negative quota and a zero period give no limit.
    const Case cases[] = {
        {"max 100000\n", std::nullopt}, {"400000 100000\n", 4u}, {"250000 100000", 3u},
        {"50000 100000", 1u},           {"100000 100000", 1u},   {"", std::nullopt},
        {"max", std::nullopt},          {"x 100000", std::nullopt}, {"100000 0", std::nullopt},
        {"-5 100000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(coresAllowedByCpuMax(c.text), c.cores) << '"' << c.text << '"';
}

TEST(UsableCores, TheLowestQuotaOnTheWayUpCounts) {
    testsupport::TempDir root;
    auto write = [&](const std::string& group, const std::string& text) {
        std::filesystem::create_directories(root.path() / group);
        // A failed ASSERT leaves just this lambda; the test itself goes on with the failure
        // recorded.
        ASSERT_TRUE(writeFileAtomically(root.path() / group / "cpu.max", text));
    };
    write("", "max 100000\n");
    write("user.slice", "600000 100000\n");
    write("user.slice/build.scope", "max 100000\n");
    write("user.slice/build.scope/job", "200000 100000\n");
    write("other", "100000 100000\n");
    struct Case {
        const char* procSelfCgroup;
        std::optional<unsigned> limit;
    };
    // The job allows 2 and its grandparent 6, so 2 wins. The scope sets no quota of its own and
    // takes the 6 from above. A path with ".." gives no limit, although "other" has one.
    const Case cases[] = {
        {"0::/user.slice/build.scope/job\n", 2u},
        {"0::/user.slice/build.scope\n", 6u},
        {"0::/\n", std::nullopt},
        {"0::/not/there\n", std::nullopt},
        {"12:cpu:/other\n", std::nullopt},  // cgroup v1 only: no quota read
        {"1:name=systemd:/x\n0::/other\n", 1u},
        {"0::/../other\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cgroupCoreLimit(root.path(), c.procSelfCgroup), c.limit) << c.procSelfCgroup;
}

// Runs on a thread of its own, so narrowing the affinity touches nothing else.
TEST(UsableCores, AffinityLimitsTheCount) {
    // Starting at 0 makes the checks after the join fail if an ASSERT ends the thread early.
    unsigned narrowed = 0, widest = 0;
    std::thread probe([&] {
        widest = measureUsableCores();
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
        // The first CPU of the current mask is taken, since CPU 0 may not be in it.
        int first = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu)
            if (CPU_ISSET(cpu, &set)) first = cpu;
        ASSERT_GE(first, 0);
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        narrowed = measureUsableCores();
    });
    probe.join();
    EXPECT_EQ(narrowed, 1u);
    EXPECT_GE(widest, 1u);
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    EXPECT_LE(widest, std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(usableCoreCount(), usableCoreCount());
}

}  // namespace
