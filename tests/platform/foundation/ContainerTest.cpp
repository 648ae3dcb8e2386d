/*
 * Checks how the container lays out its folders, picks its default root and behaves when
 * configured again. The current container is shared by the whole process, so the tests that read
 * it configure one of their own first.
 */
#include "platform/foundation/Container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "tests/support/TempDir.h"

using foundation::Container;
namespace fs = std::filesystem;

namespace {

// Sets or clears environment variables for a scope.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional means the variable was unset, which is not the same as set to an empty
        // string.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // Undone backwards because a variable may be set twice in a scope. The second save of
        // VELTA_CONTAINER holds "/x/container"; restoring forwards would end on that instead of
        // the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(ContainerTest, ConfigureCreatesTheLayout) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Container::configure(dir / "c"));
    const Container& c = Container::current();
    EXPECT_EQ(c.root(), dir / "c");
    for (const auto& p : {c.documents(), c.preferences(), c.caches(), c.tmp()}) EXPECT_TRUE(fs::is_directory(p)) << p;
    EXPECT_EQ(c.preferences(), dir / "c" / "Library" / "Preferences");
}

TEST(ContainerTest, DefaultRootFollowsTheEnvironmentInOrder) {
    ScopedEnv env;
    env.set("VELTA_CONTAINER", "/x/container");
    env.set("XDG_DATA_HOME", "/x/data");
    env.set("HOME", "/x/home");
    EXPECT_EQ(Container::defaultRoot(), "/x/container");
    env.set("VELTA_CONTAINER", nullptr);
    EXPECT_EQ(Container::defaultRoot(), "/x/data/velta");
    // An empty value counts as unset, so the choice falls through to HOME.
    env.set("XDG_DATA_HOME", "");
    EXPECT_EQ(Container::defaultRoot(), "/x/home/.local/share/velta");
}

TEST(ContainerTest, FailedConfigureKeepsTheCurrentContainer) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Container::configure(dir / "good"));
    // A plain file stands where a parent folder is needed, so making "file/c" fails whatever the
    // user's permissions.
    ASSERT_TRUE(foundation::writeFileAtomically(dir / "file", "not a folder"));
    std::vector<std::string> logged;
    auto old = foundation::setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    EXPECT_FALSE(Container::configure(dir / "file" / "c"));
    // The sink refers to the local vector, so it is taken out before the checks.
    foundation::setLogSink(old);
    EXPECT_EQ(Container::current().root(), dir / "good");
    EXPECT_EQ(logged.size(), 1u);
}

TEST(ContainerTest, ReferenceFromCurrentSurvivesReconfiguring) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Container::configure(dir / "first"));
    const Container& held = Container::current();
    ASSERT_TRUE(Container::configure(dir / "second"));
    // The reference must still show the first root, so configuring again may neither overwrite nor
    // destroy the earlier object.
    EXPECT_EQ(held.root(), dir / "first");  // still readable: not freed
    EXPECT_EQ(Container::current().root(), dir / "second");
}
