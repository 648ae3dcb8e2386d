/*
 * Checks that property list values survive being written to the binary format and read back, and
 * that damaged or extreme input is refused with a message. Most tests build a value, call
 * toBinary() and compare what fromBinary() returns. Two helpers produce the extremes: one nests
 * arrays through the real writer, the other assembles raw bytes the writer would not produce. The
 * last test has Python's plistlib read the output, so that a mistake shared by reader and writer
 * would still show.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tests/support/TempDir.h"

using namespace foundation;
using PL = PropertyList;

namespace {

// Yields depth + 1 arrays, since the innermost exists before the loop starts. A refused write
// becomes the value_or fallback, which the depth test compares against.
std::string nestedArrays(int depth) {
    PL v = PL::Array{};
    for (int i = 0; i < depth; ++i) v = PL::Array{v};
    return v.toBinary().value_or("");
}

// A binary plist whose object i is an array holding object i + 1 (`refs`
// times); the last object is false. Written by hand because our writer
// refuses such trees.
std::string handMadeChain(uint32_t count, int refs) {
    // The layout is an 8-byte header, the objects, a table of their offsets and a 32-byte trailer.
    // All integers are big-endian.
    std::string out = "bplist00";
    std::vector<uint32_t> offsets;
    auto be32 = [&](uint64_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    for (uint32_t i = 0; i < count; ++i) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        if (i + 1 == count) {
            out.push_back('\x08');
            continue;
        }
        // The high half of the marker means array and the low half holds the element count, so
        // refs must stay below 15, the value that announces a separate count.
        out.push_back(static_cast<char>(0xA0 | refs));
        for (int r = 0; r < refs; ++r) be32(i + 1);
    }
    uint64_t table = out.size();
    for (uint32_t o : offsets) be32(o);
    // The trailer starts with six zero bytes, then gives the width of a table offset and of an
    // object reference, both 4 here to match be32. Object count, top object index and table
    // position follow as 64-bit numbers, making 6 + 2 + 24 = 32 bytes.
    out.append(6, '\0');
    out.push_back(4);
    out.push_back(4);
    auto be64 = [&](uint64_t v) {
        for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    be64(count);
    be64(0);
    be64(table);
    return out;
}

}  // namespace

TEST(PropertyListTest, EveryValueFormSurvivesTheBinaryForm) {
    // The sizes are picked for the length encoding: 300 characters no longer fit in one length
    // byte, and 70000 bytes no longer fit in two. The unsigned constant is held as -16, the same
    // 64 bits.
    const PL cases[] = {
        true,
        false,
        0,
        -1,
        std::numeric_limits<int64_t>::min(),
        std::numeric_limits<int64_t>::max(),
        static_cast<int64_t>(0xFFFFFFFFFFFFFFF0ull),  // an unsigned value keeps its bits
        0.1,
        -1e300,
        static_cast<double>(0.1f),
        "",
        "plain",
        "naïve ✓ 😀",
        std::string(300, 'x'),
        PL::Bytes(70000, 7),
        PL::Bytes{},
        PL::Bytes{0, 1, 2, 255},
        Date{694224000.123456789},  // dates keep every bit
        Date{-3600.5},
        Date{-0.25},
        PlistUid{42},
        PL::Array{},
        PL::Array{1, "two", PL::Array{3.5}},
        PL::Dictionary{},
        PL::Dictionary{{"a", 1}, {"nested", PL::Dictionary{{"b", PL::Bytes{9}}}}},
    };
    for (const PL& value : cases) {
        // Wrapping makes each value a child reached through a reference, with a key beside it, and
        // not just the top object.
        PL wrapped = PL::Dictionary{{"v", value}};
        std::string error;
        auto bytes = wrapped.toBinary(&error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(bytes->substr(0, 8), "bplist00");
        auto back = PL::fromBinary(*bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, wrapped) << wrapped.toXml();
    }
}

// Number reads convert between kinds where they can: text uses its numeric prefix, reals drop
// their fraction and clamp at the 64-bit limits, and bytes give 0. Accessors such as string() and
// find() do not convert; they return null when there is nothing of that kind or key.
TEST(PropertyListTest, LenientReadsAcrossKinds) {
    EXPECT_EQ(PL("42abc").integerValue(), 42);
    EXPECT_TRUE(PL("YES").boolValue());
    EXPECT_FALSE(PL("no").boolValue());
    EXPECT_EQ(PL(3.9).integerValue(), 3);
    EXPECT_EQ(PL(1e300).integerValue(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(PL(true).realValue(), 1.0);
    EXPECT_EQ(PL(PL::Bytes{1}).integerValue(), 0);
    EXPECT_EQ(PL(7).string(), nullptr);
    EXPECT_EQ(PL(PL::Dictionary{{"k", 1}}).find("missing"), nullptr);
}

TEST(PropertyListTest, RefusesWhatItCannotStore) {
    std::string error;
    // A default-constructed value is null, and one anywhere in the tree fails the whole write.
    EXPECT_FALSE(PL(PL::Array{PL()}).toBinary(&error));
    EXPECT_NE(error.find("null"), std::string::npos);
    EXPECT_TRUE(nestedArrays(PL::kMaxDepth - 2).size() > 0);
    EXPECT_EQ(nestedArrays(PL::kMaxDepth + 5), "");
}

TEST(PropertyListTest, HostileBytesFailWithoutCrashing) {
    // Small but mixed (dictionary, array, integer, text, bytes), so the loops below can try every
    // position in it and still reach several object kinds.
    std::string good = PL(PL::Dictionary{{"k", PL::Array{1, "x", PL::Bytes{1, 2}}}}).toBinary().value();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last two target the reader's limits. 100000 nested arrays would exhaust the stack of an
    // unbounded recursive reader, and 40 objects that each name the next twice would unfold into
    // 2^39 leaves, so small input can demand huge work.
    std::vector<Case> cases = {
        {"empty", ""},
        {"header only", "bplist00"},
        {"xml", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"truncated", good.substr(0, good.size() - 5)},
        {"deep chain", handMadeChain(100000, 1)},
        {"exponential sharing", handMadeChain(40, 2)},
    };
    // An array that refers to itself.
    std::string loop = handMadeChain(2, 1);
    // Object 0's marker is at byte 8 and its four-byte reference at 9 to 12; clearing the last
    // byte turns reference 1 into 0.
    loop[12] = 0;  // object 0 now holds object 0
    cases.push_back({"loop", loop});
    std::string badTop = good;
    // The trailer's final 8 bytes are the table position, so the ninth byte from the end is the
    // lowest byte of the top object index, which becomes 127.
    badTop[badTop.size() - 9] = 0x7F;  // top object far past the count
    cases.push_back({"bad top", badTop});
    // A null object: the tree could never be written back.
    std::string withNull = PL(PL::Array{true, 2}).toBinary().value();
    // Starts at 8 to skip the header; 0x09 is the marker for true and 0x00 the one for null.
    size_t trueMarker = withNull.find('\x09', 8);
    ASSERT_NE(trueMarker, std::string::npos);
    withNull[trueMarker] = 0x00;
    cases.push_back({"null object", withNull});

    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PL::fromBinary(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Every truncation and every single-byte change either parses or fails cleanly.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(PL::fromBinary(good.substr(0, n))) << n;
    // What parses can be written again.
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            // A flipped bit may leave a valid list, for instance with a different integer, so
            // success is allowed here. The rule is that the reader accepts nothing the writer
            // would refuse.
            if (auto read = PL::fromBinary(bad)) {
                EXPECT_TRUE(read->toBinary()) << i << ":" << bit;
            }
        }
    }
    // A chain within the limits still reads.
    EXPECT_TRUE(PL::fromBinary(handMadeChain(50, 1)));
}

// There is one U+FFFD for each bad byte, not for each broken sequence: the cut-off E2 82 gives
// two, and the three-byte surrogate gives three.
TEST(PropertyListTest, TextThatIsNotUtf8KeepsItsValidCharacters) {
    // Only the bytes that are not UTF-8 become U+FFFD.
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\xff", "a\uFFFD"},
        {"b\xff", "b\uFFFD"},
        {"caf\xc3\xa9 \xc3", "caf\u00e9 \uFFFD"},
        {"\xe2\x82 ok \xf0\x9f\x98\x80", "\uFFFD\uFFFD ok \U0001F600"},
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate is not UTF-8
        {"\xc0\xaf", "\uFFFD\uFFFD"},              // nor an overlong form
    };
    for (const auto& c : cases) {
        auto back = PL::fromBinary(PL(PL::Array{c.in}).toBinary().value());
        ASSERT_TRUE(back && back->array() && back->array()->size() == 1) << c.in;
        EXPECT_EQ(back->array()->front(), PL(c.out)) << c.in;
    }
}

TEST(PropertyListTest, FilesAreWrittenAndReadBack) {
    testsupport::TempDir dir;
    PL value = PL::Dictionary{{"when", Date{1000.5}}, {"list", PL::Array{"a", "b"}}};
    ASSERT_TRUE(value.writeFile(dir / "v.plist"));
    std::string error;
    auto back = PL::readFile(dir / "v.plist", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, value);
    EXPECT_FALSE(PL::readFile(dir / "missing.plist", &error));
}

// Needs python3 on the PATH; without it the output is empty and the comparison fails.
TEST(PropertyListTest, PythonsPlistlibReadsWhatWeWrite) {
    testsupport::TempDir dir;
    PL value = PL::Dictionary{{"text", "naïve ✓ 😀"},
                              {"negative", -5},
                              {"big", std::numeric_limits<int64_t>::max()},
                              {"real", 0.1},
                              {"when", Date{-0.25}},
                              {"bytes", PL::Bytes{0, 255}},
                              {"list", PL::Array{true, PL::Dictionary{}}}};
    ASSERT_TRUE(value.writeFile(dir / "v.plist"));
    std::string command = "python3 -c 'import plistlib,sys\n"
                          "d = plistlib.load(open(sys.argv[1], \"rb\"))\n"
                          "print(sorted(d.items()))' '" +
                          (dir / "v.plist").string() + "'";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    // Sorting by key fixes the order of the output. Dates count seconds from the start of 2001 in
    // UTC, so -0.25 is a quarter second before midnight: 23:59:59 and 750000 microseconds on 31
    // December 2000.
    EXPECT_EQ(out,
              "[('big', 9223372036854775807), ('bytes', b'\\x00\\xff'), "
              "('list', [True, {}]), ('negative', -5), ('real', 0.1), "
              "('text', 'naïve ✓ 😀'), ('when', datetime.datetime(2000, 12, 31, 23, 59, 59, 750000))]\n");
}
