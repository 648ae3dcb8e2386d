/*
 * Checks the rules that keep a name supplied from elsewhere within a given directory. One test
 * covers the name alone, one joins names to a real root on disk, including a symbolic link, and
 * one covers the containment comparison. The disk tests build their trees in a temporary
 * directory.
 */
#include "platform/foundation/PathComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Log.h"
#include "tests/support/TempDir.h"

using foundation::isSafePathComponent;
using foundation::safeChildPath;
namespace fs = std::filesystem;

TEST(PathComponentTest, ValidatorTable) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The length limit counts bytes: 255 pass and 256 do not. The name with an embedded NUL needs
    // its explicit length of 3, or the literal would end after "a" and be accepted.
    const Case cases[] = {
        {"Summer Pack", true},
        {"filter_01.png", true},
        {"Ünïcødé 😀", true},
        {"a..b", true},                       // dots inside a name are fine
        {std::string(255, 'x'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {".hidden", false},
        {std::string("a\0b", 3), false},
        {std::string(256, 'x'), false},
        {std::string(300, 'y'), false},
        {"bad\xC3(", false},                   // broken UTF-8
        {"\xED\xA0\x80", false},               // encoded surrogate
        {"\xC0\xAF", false},                   // overlong "/"
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafePathComponent(c.name), c.safe) << "name of " << c.name.size() << " bytes: " << c.name;
}

TEST(PathComponentTest, ChildPathStaysUnderRoot) {
    testsupport::TempDir dir;
    fs::path root = dir / "root";
    fs::create_directories(root);
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", root / "escape");

    std::vector<std::string> logged;
    // The sink captures `logged` by reference, so the earlier sink has to be put back before that
    // vector goes out of scope.
    auto old = foundation::setLogSink([&](std::string_view l) { logged.emplace_back(l); });

    // "pack" was never created: a child need not exist to be accepted, which lets callers ask for
    // a path they are about to create.
    auto ok = safeChildPath(root, "pack");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(*ok, root / "pack");

    EXPECT_FALSE(safeChildPath(root, "../outside").has_value());
    EXPECT_FALSE(safeChildPath(root, "").has_value());
    EXPECT_FALSE(safeChildPath(root, "..").has_value());
    // A link inside the root that points elsewhere is refused as well.
    EXPECT_FALSE(safeChildPath(root, "escape").has_value());

    foundation::setLogSink(old);
    EXPECT_EQ(logged.size(), 4u) << "each refusal is logged";
}

// A plain string prefix test would wrongly put "ab" inside "a". The root does not count as inside
// itself, paths that do not exist yet are allowed, and ".." is resolved first, so "a/../c" is a
// sibling of "a".
TEST(PathComponentTest, IsPathInsideComparesWholeComponents) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "a" / "b");
    EXPECT_TRUE(foundation::isPathInside(dir / "a", dir / "a" / "b"));
    EXPECT_TRUE(foundation::isPathInside(dir / "a", dir / "a" / "new" / "file"));
    EXPECT_FALSE(foundation::isPathInside(dir / "a", dir / "a"));
    EXPECT_FALSE(foundation::isPathInside(dir / "a", dir / "ab"));
    EXPECT_FALSE(foundation::isPathInside(dir / "a", dir / "a" / ".." / "c"));
}
