// The bytes a keyed archive is written as are part of what is stored on
// disk: a stored archive (tests/fixtures/archives/drafts.plist, written by
// an earlier build of the archiver) must come out byte for byte from the
// same records, and again after being read back and written anew.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace foundation;

namespace {

// Text record whose keys and value kinds are fixed by drafts.plist; renaming a key or adding one
// here makes the written bytes differ from the stored ones.
struct StoredText : Archivable {
    std::string text;
    ArchiveFont font;
    ArchiveColor color;
    Rect frame;
    AffineTransform transform;
    float alpha = 1;
    int32_t alignment = 0;
    bool bold = false;

    std::string className() const override { return "StoredText"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("text", text);
        c.encodeFont("font", font);
        c.encodeColor("textColor", color);
        c.encodeRect("frame", frame);
        c.encodeTransform("transform", transform);
        c.encodeFloat("alpha", alpha);
        c.encodeInt32("alignment", alignment);
        c.encodeBool("bold", bold);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        // Strings, fonts and colours decode as optionals, so a missing one becomes an empty value;
        // geometry and scalars come back as plain values, where missing and zero look the same.
        text = c.decodeString("text").value_or("");
        font = c.decodeFont("font").value_or(ArchiveFont{});
        color = c.decodeColor("textColor").value_or(ArchiveColor{});
        frame = c.decodeRect("frame");
        transform = c.decodeTransform("transform");
        // A missing "alpha" reads as 0; the member's default of 1 only counts for records built in
        // code.
        alpha = c.decodeFloat("alpha");
        alignment = c.decodeInt32("alignment");
        bold = c.decodeBool("bold");
    }
};

// Covers value forms StoredText lacks, such as point, size, time and inline bytes. Drafts hold it
// by shared pointer, so one sticker can be reached from several places.
struct StoredSticker : Archivable {
    std::string imageName;
    Point center;
    Size size;
    ArchiveTime start;
    ArchiveBytes inlineBytes;

    std::string className() const override { return "StoredSticker"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("imageName", imageName);
        c.encodePoint("center", center);
        c.encodeSize("size", size);
        c.encodeTime("startTime", start);
        c.encodeBytes("inline", inlineBytes);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        imageName = c.decodeString("imageName").value_or("");
        center = c.decodePoint("center");
        size = c.decodeSize("size");
        start = c.decodeTime("startTime");
        inlineBytes = c.decodeBytes("inline").value_or(ArchiveBytes{});
    }
};

// Record type of the fixture's three drafts: its members cover nested record lists, a possibly
// null reference, a mixed dictionary and the larger value types.
struct StoredDraft : Archivable {
    std::optional<std::string> draftName;
    Date draftDate;
    int64_t serial = 0;
    double zoom = 0;
    std::vector<std::shared_ptr<StoredText>> texts;
    std::vector<std::shared_ptr<StoredSticker>> stickers;
    std::shared_ptr<StoredSticker> selected;
    ArchiveValue::Dictionary extras;
    ArchiveBytes data;
    ArchiveURL url;
    ArchivePicture picture;
    ArchiveIndexPath path;
    ArchiveMediaItem song;
    ArchiveValue dollar;

    std::string className() const override { return "StoredDraft"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        // The optional goes in as it is, so a draft without a name reaches the archiver as absent
        // rather than as an empty string.
        c.encodeString("draftName", draftName);
        c.encodeDate("draftDate", draftDate);
        c.encodeInt64("serial", serial);
        c.encodeDouble("zoom", zoom);
        c.encodeObjects("arrTexts", texts);
        c.encodeObjects("arrStickers", stickers);
        c.encodeObject("selected", selected);
        c.encodeDictionary("extras", extras);
        c.encodeData("data", data);
        c.encodeURL("url", url);
        c.encodePicture("picture", picture);
        c.encodeIndexPath("indexPath", path);
        c.encodeMediaItem("song", song);
        c.encodeObject("$dollar", dollar);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        // Kept optional on the way back too, so the absent name of draft 1 is still absent when
        // the records are written again.
        draftName = c.decodeString("draftName");
        draftDate = c.decodeDate("draftDate").value_or(Date{});
        serial = c.decodeInt64("serial");
        zoom = c.decodeDouble("zoom");
        texts = c.decodeArrayOfObjects<StoredText>("arrTexts");
        stickers = c.decodeArrayOfObjects<StoredSticker>("arrStickers");
        selected = c.decodeObjectOfClass<StoredSticker>("selected");
        extras = c.decodeDictionary("extras").value_or(ArchiveValue::Dictionary{});
        data = c.decodeData("data").value_or(ArchiveBytes{});
        url = c.decodeURL("url").value_or(ArchiveURL{});
        picture = c.decodePicture("picture").value_or(ArchivePicture{});
        path = c.decodeIndexPath("indexPath").value_or(ArchiveIndexPath{});
        song = c.decodeMediaItem("song").value_or(ArchiveMediaItem{});
        dollar = c.decodeObject("$dollar");
    }
};

// Three drafts with every kind of value, a sticker shared by two of them,
// text that is not ASCII, repeated strings and an absent name.
ArchiveValue storedDrafts() {
    // Values below come from constants and the loop counters, so each run builds the same records;
    // a clock or random number here would break the byte comparison.
    ArchiveValue::Array drafts;
    auto shared = std::make_shared<StoredSticker>();
    shared->imageName = "sticker_shared.png";
    shared->center = {12.5, -3.25};
    shared->size = {120, 80};
    shared->start = {1200, 600, 1, 0};
    for (int d = 0; d < 3; ++d) {
        auto draft = std::make_shared<StoredDraft>();
        // Draft 1 keeps no name. Draft 2 ends in characters of two, three and four UTF-8 bytes,
        // the last of which needs a surrogate pair in UTF-16.
        if (d != 1) draft->draftName = "Draft " + std::to_string(d) + (d == 2 ? " caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x98\x80" : "");
        draft->draftDate = Date{700000000.0 + d * 3600.123456789};
        // Gives -5, then 2^40 and 2^41: one negative number and two that need more than 32 bits.
        draft->serial = d == 0 ? -5 : (int64_t{1} << 40) * d;
        draft->zoom = 1.0 / 3 + d;
        for (int i = 0; i < 18; ++i) {
            auto t = std::make_shared<StoredText>();
            // Only seven numbered captions are possible, so strings repeat within and across
            // drafts: i = 0, 7 and 14 all give "Caption 0". The one at i = 3 is empty.
            t->text = i == 3 ? "" : "Caption " + std::to_string(i % 7);
            t->font = {i % 2 ? "Avenir-Heavy" : "Helvetica-Bold", 24.0 + i};
            t->color = {i / 18.0, 0.5, 1 - i / 18.0, i % 3 ? 1.0 : 0.25};
            t->frame = {10.5 * i, 20.25 * i, 300, 80.125};
            t->transform = AffineTransform::rotation(0.05 * i).scaled(1.1, 0.9).translated(i, -i);
            t->alpha = 0.1f * static_cast<float>(i % 10);
            t->alignment = i % 3;
            t->bold = i % 2 == 0;
            draft->texts.push_back(t);
            auto s = std::make_shared<StoredSticker>();
            // The running number wraps at 11, so names recur between drafts: draft 0 with i = 7
            // and draft 1 with i = 0 (18 % 11) both give "sticker_7.png".
            s->imageName = "sticker_" + std::to_string((d * 18 + i) % 11) + ".png";
            s->center = {5.0 * i, 7.0 * i};
            s->size = {64, 64.5};
            // Every fourth sticker, from i = 0, keeps the default time.
            s->start = i % 4 ? ArchiveTime{i * 600, 600, 1, 0} : ArchiveTime{};
            // This is i bytes of value i: none for the first sticker, seventeen bytes of 0x11 for
            // the last.
            s->inlineBytes = ArchiveBytes(static_cast<size_t>(i), static_cast<uint8_t>(i));
            // Index 5 holds the same object in each draft and the sticker just built for it is
            // dropped, so sharing inside the root array is part of the stored bytes.
            draft->stickers.push_back(i == 5 ? shared : s);
        }
        draft->selected = d == 2 ? shared : nullptr;
        draft->extras = {{"count", int64_t{d}}, {"ratio", 0.75}, {"on", true}, {"name", std::string("extra")},
                         {"list", ArchiveValue::Array{int64_t{1}, std::string("two"), ArchiveValue()}}};
        draft->data = ArchiveBytes(300, static_cast<uint8_t>(0xA0 + d));
        draft->url = d == 0 ? ArchiveURL{"file:///tmp/a.mov", ""} : ArchiveURL{"b.mov", "file:///tmp/"};
        draft->picture = {ArchiveBytes{0x89, 'P', 'N', 'G', static_cast<uint8_t>(d)}, 3};
        draft->path = d == 0 ? ArchiveIndexPath{{4}} : ArchiveIndexPath{{1, 200, 70000}};
        // Above the largest int64_t, so the number has to be kept as unsigned.
        draft->song = {0xFEDCBA9876543210ull - static_cast<uint64_t>(d)};
        draft->dollar = std::string("$kept");
        drafts.emplace_back(draft);
    }
    return drafts;
}

std::filesystem::path fixture() {
    return std::filesystem::path(VELTA_SOURCE_DIR) / "tests" / "fixtures" / "archives" / "drafts.plist";
}

class KeyedArchiveBytesTest : public ::testing::Test {
protected:
    // The reader builds records by looking up their stored class name here, so each name must
    // match what className() returns.
    static void SetUpTestSuite() {
        ArchiveClassRegistry::registerClass<StoredDraft>("StoredDraft");
        ArchiveClassRegistry::registerClass<StoredText>("StoredText");
        ArchiveClassRegistry::registerClass<StoredSticker>("StoredSticker");
    }
};

TEST_F(KeyedArchiveBytesTest, TheSameRecordsAreWrittenAsTheStoredBytes) {
    auto stored = readFile(fixture());
    ASSERT_TRUE(stored) << fixture();
    std::string error;
    auto written = KeyedArchiver::archivedData(storedDrafts(), &error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->size(), stored->size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole binary archive.
    EXPECT_TRUE(*written == *stored) << "the archive's bytes changed";
}

TEST_F(KeyedArchiveBytesTest, AStoredArchiveReadBackIsWrittenAsTheSameBytes) {
    auto stored = readFile(fixture());
    ASSERT_TRUE(stored) << fixture();
    std::string error;
    auto back = KeyedUnarchiver::unarchivedValue(*stored, &error);
    ASSERT_TRUE(back) << error;
    const auto* drafts = back->get<ArchiveValue::Array>();
    ASSERT_TRUE(drafts);
    ASSERT_EQ(drafts->size(), 3u);
    auto last = (*drafts)[2].object<StoredDraft>();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->draftName, "Draft 2 caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x98\x80");
    EXPECT_EQ(last->selected, last->stickers[5]);  // still one shared record
    EXPECT_FALSE((*drafts)[1].object<StoredDraft>()->draftName);

    // Written from the decoded values, not from storedDrafts(), so anything lost or altered in
    // reading would show up as different bytes.
    auto again = KeyedArchiver::archivedData(*back, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(*again == *stored) << "read back and written anew, the archive's bytes changed";
}

}  // namespace
