/*
 * Drives the keyed archiver and unarchiver with small records and checks values, stored layout and
 * failure handling. Many tests write a record and read it back, often through the fixture's
 * roundTrip; others build or damage the property list itself, to feed the reader input the writer
 * would not produce. Reading creates records by stored class name, so a class must be in
 * ArchiveClassRegistry before its archive is decoded. The fixture also captures the log for each
 * test, because a member of the wrong class is logged and left empty, while a wrong root fails the
 * whole read with an error text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "tests/support/TempDir.h"

using namespace foundation;
using PL = PropertyList;

namespace {

// ---- Small records, shaped like the app's.

struct Sticker : Archivable {
    std::string imageName;
    Rect frame;
    std::string className() const override { return "Sticker"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("imageName", imageName);
        c.encodeRect("frame", frame);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        imageName = c.decodeString("imageName").value_or("");
        frame = c.decodeRect("frame");
    }
};

struct Text : Archivable {
    std::string text;
    std::string className() const override { return "Text"; }
    void encodeWithCoder(KeyedArchiver& c) const override { c.encodeString("text", text); }
    void initWithCoder(KeyedUnarchiver& c) override { text = c.decodeString("text").value_or(""); }
};

// A Text that is also archived as its superclass "Label".
struct FancyText : Text {
    std::string className() const override { return "FancyText"; }
    // The class list is written to the archive with the record, and it is what lets a reader that
    // knows only "Text" rebuild it. Encoding and decoding are inherited, so the stored keys are
    // those of Text.
    std::vector<std::string> classHierarchy() const override { return {"FancyText", "Text"}; }
};

// Record with nested records, used for sharing, nesting and cycle tests. Members own their records
// through shared pointers, so a chain of children that leads back to its start keeps itself alive
// until it is broken by hand.
struct Draft : Archivable {
    std::optional<std::string> draftName;
    std::optional<Date> draftDate;
    std::shared_ptr<Text> title;
    std::shared_ptr<Sticker> selected;
    std::vector<std::shared_ptr<Text>> texts;
    std::vector<std::shared_ptr<Sticker>> stickers;
    std::shared_ptr<Draft> child;
    std::string className() const override { return "Draft"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("draftName", draftName);
        // An unset date or child leaves no key at all, whereas a null title or selected is still
        // handed to the archiver; the reader must take a missing key and a nil as the same.
        if (draftDate) c.encodeDate("draftDate", *draftDate);
        c.encodeObject("title", title);
        c.encodeObject("selected", selected);
        c.encodeObjects("texts", texts);
        c.encodeObjects("stickers", stickers);
        if (child) c.encodeObject("child", child);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        draftName = c.decodeString("draftName");
        draftDate = c.decodeDate("draftDate");
        title = c.decodeObjectOfClass<Text>("title");
        selected = c.decodeObjectOfClass<Sticker>("selected");
        texts = c.decodeArrayOfObjects<Text>("texts");
        stickers = c.decodeArrayOfObjects<Sticker>("stickers");
        child = c.decodeObjectOfClass<Draft>("child");
    }
};

// Every scalar and value form in one record.
struct Everything : Archivable {
    bool flag = false;
    int32_t i32 = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    std::optional<ArchiveBytes> inlineBytes;
    ArchiveTime time;
    Rect rect;
    Point point;
    Size size;
    AffineTransform transform;
    std::optional<std::string> name;
    std::optional<Date> date;
    std::optional<ArchiveBytes> data;
    std::optional<ArchiveURL> url;
    std::optional<ArchiveColor> color;
    std::optional<ArchiveFont> font;
    std::optional<ArchivePicture> picture;
    std::optional<ArchiveIndexPath> indexPath;
    std::optional<ArchiveMediaItem> mediaItem;
    std::optional<ArchiveValue::Dictionary> dict;
    ArchiveValue anything;

    std::string className() const override { return "Everything"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeBool("flag", flag);
        c.encodeInt32("i32", i32);
        c.encodeInt64("i64", i64);
        c.encodeFloat("f", f);
        c.encodeDouble("d", d);
        if (inlineBytes) c.encodeBytes("inlineBytes", *inlineBytes);
        c.encodeTime("time", time);
        c.encodeRect("rect", rect);
        c.encodePoint("point", point);
        c.encodeSize("size", size);
        c.encodeTransform("transform", transform);
        c.encodeString("name", name);
        if (date) c.encodeDate("date", *date);
        if (data) c.encodeData("data", *data);
        if (url) c.encodeURL("url", *url);
        if (color) c.encodeColor("color", *color);
        if (font) c.encodeFont("font", *font);
        if (picture) c.encodePicture("picture", *picture);
        if (indexPath) c.encodeIndexPath("indexPath", *indexPath);
        if (mediaItem) c.encodeMediaItem("mediaItem", *mediaItem);
        if (dict) c.encodeDictionary("dict", *dict);
        // The leading "$" is the mark of the format's own entries, so this key only survives if
        // writer and reader escape it the same way; it is stored as "$$anything".
        c.encodeObject("$anything", anything);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        flag = c.decodeBool("flag");
        i32 = c.decodeInt32("i32");
        i64 = c.decodeInt64("i64");
        f = c.decodeFloat("f");
        d = c.decodeDouble("d");
        inlineBytes = c.decodeBytes("inlineBytes");
        time = c.decodeTime("time");
        rect = c.decodeRect("rect");
        point = c.decodePoint("point");
        size = c.decodeSize("size");
        transform = c.decodeTransform("transform");
        name = c.decodeString("name");
        date = c.decodeDate("date");
        data = c.decodeData("data");
        url = c.decodeURL("url");
        color = c.decodeColor("color");
        font = c.decodeFont("font");
        picture = c.decodePicture("picture");
        indexPath = c.decodeIndexPath("indexPath");
        mediaItem = c.decodeMediaItem("mediaItem");
        dict = c.decodeDictionary("dict");
        anything = c.decodeObject("$anything");
    }
    // Compares with ==, including the floating-point members, so a round trip has to be exact. A
    // member added to the record must be added here too, or the tests will not notice when it is
    // lost. Records inside anything need separate checks, since decoding makes new objects.
    bool sameAs(const Everything& o) const {
        return flag == o.flag && i32 == o.i32 && i64 == o.i64 && f == o.f && d == o.d &&
               inlineBytes == o.inlineBytes && time == o.time && rect == o.rect && point == o.point &&
               size == o.size && transform == o.transform && name == o.name && date == o.date && data == o.data &&
               url == o.url && color == o.color && font == o.font && picture == o.picture &&
               indexPath == o.indexPath && mediaItem == o.mediaItem && dict == o.dict && anything == o.anything;
    }
};

// Writes under another record's class name: an old or foreign writer.
struct Impostor : Archivable {
    std::string name;
    std::function<void(KeyedArchiver&)> encode;
    std::string className() const override { return name; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        // With no function set, the record is written with its class but without any keys of its
        // own.
        if (encode) encode(c);
    }
    void initWithCoder(KeyedUnarchiver&) override {}
};

// The function receives the archiver while the record is being encoded and can write keys and
// kinds that the real class would not, such as an integer under "draftName". Anything it captures
// by reference must outlive the archiving call.
std::shared_ptr<Impostor> impostor(std::string name, std::function<void(KeyedArchiver&)> encode = nullptr) {
    auto r = std::make_shared<Impostor>();
    r->name = std::move(name);
    r->encode = std::move(encode);
    return r;
}

class KeyedArchiveTest : public ::testing::Test {
protected:
    // Registered once for the whole suite. "FancyText" and "NoSuchClass" must stay unregistered,
    // because two tests depend on the reader not knowing them.
    static void SetUpTestSuite() {
        ArchiveClassRegistry::registerClass<Sticker>("Sticker");
        ArchiveClassRegistry::registerClass<Text>("Text");
        ArchiveClassRegistry::registerClass<Draft>("Draft");
        ArchiveClassRegistry::registerClass<Everything>("Everything");
    }
    void SetUp() override {
        // The sink captures this, so it may only stay installed while the fixture lives; TearDown
        // puts the previous one back even when the test body has failed.
        previousSink_ = setLogSink([this](std::string_view line) { logs_.emplace_back(line); });
    }
    void TearDown() override { setLogSink(previousSink_); }

    bool logged(std::string_view part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Writes root to bytes and decodes them as a T, so both directions are exercised. Fatal
    // assertions cannot be used in a function that returns a value; failures are therefore
    // recorded with EXPECT and a null pointer is returned, which callers must check before they
    // dereference it.
    template <class T>
    std::shared_ptr<T> roundTrip(const ArchiveValue& root) {
        std::string error;
        auto bytes = KeyedArchiver::archivedData(root, &error);
        EXPECT_TRUE(bytes) << error;
        if (!bytes) return nullptr;
        auto back = KeyedUnarchiver::unarchivedObjectOfClass<T>(*bytes, &error);
        EXPECT_TRUE(back) << error;
        return back;
    }

    std::vector<std::string> logs_;
    LogSink previousSink_;
};

std::shared_ptr<Sticker> sticker(std::string name, Rect frame = {}) {
    auto s = std::make_shared<Sticker>();
    s->imageName = std::move(name);
    s->frame = frame;
    return s;
}

std::shared_ptr<Text> text(std::string t) {
    auto x = std::make_shared<Text>();
    x->text = std::move(t);
    return x;
}

// Runs a shell command and returns what it wrote to standard output. The exit status is dropped
// and a failed start gives an empty string, so a missing tool shows up only as an unexpected
// result in the caller.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

TEST_F(KeyedArchiveTest, EveryValueFormRoundTripsAsRootAndInsideArrays) {
    // Includes the boundary forms: the empty string, empty array and empty index path, the largest
    // signed and unsigned 64-bit numbers, a negative date and a URL with a separate base. An empty
    // value must come back as the same kind of empty value, not as nil.
    const ArchiveValue cases[] = {
        "",
        "text with ünïcode ✓",
        true,
        int64_t{-42},
        std::numeric_limits<int64_t>::max(),
        0.1,
        ArchiveBytes{0, 1, 2, 254, 255},
        Date{7.0123456789012345e8},  // a draft's identity: must come back bit for bit
        Date{-1.0 / 3},
        ArchiveURL{"file:///home/u/Documents/a%20b.png", ""},
        ArchiveURL{"b/c.png", "https://example.org/a/"},
        ArchiveColor{0.1, 0.2, 0.3, 0.4},
        ArchiveFont{"Helvetica-Bold", 17.5},
        ArchivePicture{{0x89, 'P', 'N', 'G'}, 3},
        ArchiveIndexPath{},
        ArchiveIndexPath{{7}},
        ArchiveIndexPath{{0, 300, std::numeric_limits<int64_t>::max()}},
        ArchiveMediaItem{std::numeric_limits<uint64_t>::max()},
        ArchiveValue::Array{},
        ArchiveValue::Array{1, "two", ArchiveValue::Array{3.5}, ArchiveColor{1, 1, 1, 1}},
        ArchiveValue::Dictionary{{"a", 1}, {"b", ArchiveValue::Dictionary{{"c", Date{1}}}}},
    };
    for (const ArchiveValue& value : cases) {
        for (const ArchiveValue& root : {value, ArchiveValue(ArchiveValue::Array{value, value})}) {
            std::string error;
            auto bytes = KeyedArchiver::archivedData(root, &error);
            ASSERT_TRUE(bytes) << error;
            auto back = KeyedUnarchiver::unarchivedValue(*bytes, &error);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(*back, root);
        }
    }
}

TEST_F(KeyedArchiveTest, RecordScalarsAndValuesRoundTripExactly) {
    auto e = std::make_shared<Everything>();
    e->flag = true;
    // The extremes catch any narrowing on the way, and 0.1 is not exact in binary, so f and d show
    // whether float and double each keep their own rounding.
    e->i32 = std::numeric_limits<int32_t>::min();
    e->i64 = std::numeric_limits<int64_t>::max();
    e->f = 0.1f;
    e->d = 0.1;
    e->inlineBytes = ArchiveBytes{1, 2, 3};
    e->time = {1001, 600, 1, 0};
    e->rect = {0.5, -2, 320, 568.25};
    e->point = {1.0 / 3, 2};
    e->size = {1080, 1920};
    e->transform = AffineTransform::rotation(1.1).scaled(0.7, 0.7).translated(10, 20);
    // Empty but set: it must not come back as an absent name.
    e->name = "";
    e->date = Date{700000000.123456789};
    e->data = ArchiveBytes{9, 8, 7};
    e->url = ArchiveURL{"file:///tmp/x.mov", ""};
    e->color = ArchiveColor{1, 0.5, 0.25, 0.75};
    e->font = ArchiveFont{"Avenir-Heavy", 24};
    e->picture = ArchivePicture{{1, 2, 3, 4}, 2};
    e->indexPath = ArchiveIndexPath{{2, 5}};
    e->mediaItem = ArchiveMediaItem{1234567890123ull};
    e->dict = ArchiveValue::Dictionary{{"k", "v"}, {"n", 2.5}};
    e->anything = ArchiveValue::Array{sticker("s1"), "x"};

    auto back = roundTrip<Everything>(e);
    ASSERT_TRUE(back);
    // The sticker inside `anything` is a new object; compare it apart.
    auto* items = back->anything.get<ArchiveValue::Array>();
    ASSERT_TRUE(items && items->size() == 2);
    EXPECT_EQ((*items)[0].object<Sticker>()->imageName, "s1");
    back->anything = e->anything;
    EXPECT_TRUE(back->sameAs(*e));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(KeyedArchiveTest, StoredFormIsThePlatformsKeyedArchive) {
    auto e = std::make_shared<Everything>();
    e->f = 0.1f;
    e->rect = {1, 2, 3, 4};
    e->date = Date{123.456};
    e->time = {5, 30, 1, 0};
    e->name = "hello";
    // archivedPropertyList gives the tree before it is turned into bytes, which lets the test
    // follow references by hand: a uid is an index into "$objects".
    auto tree = KeyedArchiver::archivedPropertyList(e);
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree->find("$archiver")->string(), "NSKeyedArchiver");
    EXPECT_EQ(tree->find("$version")->integerValue(), 100000);
    const auto& objects = *tree->find("$objects")->array();
    // Entry 0 is the nil object, so a reference with uid 0 means nothing is there.
    EXPECT_EQ(*objects[0].string(), "$null");
    uint64_t root = tree->find("$top")->find("root")->uid()->value;
    const PL& record = objects.at(root);

    const PL& cls = objects.at(record.find("$class")->uid()->value);
    EXPECT_EQ(*cls.find("$classname")->string(), "Everything");
    EXPECT_EQ(*cls.find("$classes"), (PL::Array{"Everything", "NSObject"}));

    // Scalars inline, with the float's exact value as a real.
    EXPECT_EQ(record.find("f")->type(), PL::Type::Real);
    // 0.1f widened to double is about 0.10000000149, not 0.1; storing the exact widened value is
    // what makes the float come back unchanged.
    EXPECT_EQ(record.find("f")->realValue(), static_cast<double>(0.1f));
    // A time takes four inline keys built from the name it was encoded under, not one reference.
    EXPECT_EQ(record.find("time.value")->integerValue(), 5);
    EXPECT_EQ(record.find("time.timescale")->integerValue(), 30);
    EXPECT_EQ(record.find("time.flags")->integerValue(), 1);
    EXPECT_EQ(record.find("time.epoch")->integerValue(), 0);
    // A "$" key is escaped away from the format's own entries.
    EXPECT_TRUE(record.find("$$anything"));
    // Objects by reference: strings plain, geometry as text, dates as NSDate.
    EXPECT_EQ(*objects.at(record.find("name")->uid()->value).string(), "hello");
    EXPECT_EQ(*objects.at(record.find("rect")->uid()->value).string(), "{{1, 2}, {3, 4}}");
    const PL& date = objects.at(record.find("date")->uid()->value);
    EXPECT_EQ(date.find("NS.time")->realValue(), 123.456);
    EXPECT_EQ(*objects.at(date.find("$class")->uid()->value).find("$classname")->string(), "NSDate");
    EXPECT_EQ(record.find("$$anything")->uid()->value, 0u);  // nil is "$null"
}

TEST_F(KeyedArchiveTest, InvalidTimeIsStoredAsZeros) {
    auto e = std::make_shared<Everything>();
    // With flags at 0 the value, timescale and epoch are dropped as well: {77, 600, 0, 3} comes
    // back as the default time.
    e->time = {77, 600, 0, 3};  // flags say invalid
    auto back = roundTrip<Everything>(e);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, ArchiveTime{});
}

TEST_F(KeyedArchiveTest, AbsentKeysDecodeAsNothing) {
    auto back = roundTrip<Everything>(impostor("Everything"));
    ASSERT_TRUE(back);
    Everything blank;
    blank.transform = {0, 0, 0, 0, 0, 0};  // a missing transform reads as the zero matrix
    EXPECT_TRUE(back->sameAs(blank));
    EXPECT_TRUE(logs_.empty());
}

// A null C string is nil wherever it is encoded; an empty one stays a string.
TEST_F(KeyedArchiveTest, NullCStringsAreStoredAsNil) {
    const char* none = nullptr;
    auto writer = impostor("Everything", [none](KeyedArchiver& c) {
        c.encodeString("name", none);
        c.encodeObject("$anything", ArchiveValue::Array{"a", none, ""});
        c.encodeDictionary("dict", {{"gone", none}, {"empty", ""}});
    });
    auto back = roundTrip<Everything>(writer);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->name);
    const auto* list = back->anything.get<ArchiveValue::Array>();
    ASSERT_TRUE(list);
    // A nil element keeps its slot. Were it dropped, the list would have two elements and "" would
    // move to index 1.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(*(*list)[0].get<std::string>(), "a");
    EXPECT_TRUE((*list)[1].isNull());
    ASSERT_TRUE((*list)[2].get<std::string>());
    EXPECT_EQ(*(*list)[2].get<std::string>(), "");
    ASSERT_TRUE(back->dict);
    EXPECT_TRUE(!back->dict->count("gone") || back->dict->at("gone").isNull());
    ASSERT_TRUE(back->dict->count("empty"));
    EXPECT_TRUE(back->dict->at("empty").get<std::string>());

    // The same in plain property lists.
    EXPECT_TRUE(PL(none).isNull());
    EXPECT_EQ(PL("").type(), PL::Type::String);
}

TEST_F(KeyedArchiveTest, ValuesOfTheWrongClassOrKindDecodeAsAbsent) {
    // Each member gets something its decoder must turn down: a record of another class, an integer
    // or text of the wrong kind, a single record where a list is expected, or a class the reader
    // does not know.
    auto writer = impostor("Draft", [](KeyedArchiver& c) {
        c.encodeObject("title", sticker("not a text"));
        c.encodeObject("selected", text("not a sticker"));
        c.encodeInt32("draftName", 5);
        c.encodeString("draftDate", "yesterday");
        c.encodeArray("texts", {text("a"), sticker("b"), "c", text("d")});
        c.encodeObject("stickers", sticker("not an array"));
        c.encodeObject("child", impostor("NoSuchClass"));
    });
    auto back = roundTrip<Draft>(writer);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->title);
    EXPECT_FALSE(back->selected);
    EXPECT_FALSE(back->draftName);
    EXPECT_FALSE(back->draftDate);
    // Of text a, sticker b, the string and text d only the two Texts remain, in their order; one
    // bad element does not cost the whole list.
    ASSERT_EQ(back->texts.size(), 2u);
    EXPECT_EQ(back->texts[0]->text, "a");
    EXPECT_EQ(back->texts[1]->text, "d");
    EXPECT_TRUE(back->stickers.empty());
    EXPECT_FALSE(back->child);
    EXPECT_TRUE(logged("\"title\""));
    EXPECT_TRUE(logged("\"texts\""));
    EXPECT_TRUE(logged("NoSuchClass"));

    // Scalars of the wrong kind read as zero.
    auto numbers = impostor("Everything", [](KeyedArchiver& c) {
        c.encodeString("i32", "12");
        c.encodeInt64("f", 3);  // integers read as reals
        c.encodeInt64("i32", int64_t{1} << 40);
    });
    auto e = roundTrip<Everything>(numbers);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->i32, 0);
    EXPECT_EQ(e->f, 3.0f);

    // The root itself is checked.
    std::string error;
    auto bytes = KeyedArchiver::archivedData(sticker("x"));
    // The bytes are valid and hold a Sticker, but a Draft is asked for. A wrong root is an error
    // for the caller, while a wrong member is only logged.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClass<Draft>(*bytes, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(KeyedArchiveTest, SubclassFallsBackToAStoredSuperclass) {
    // Written with the class list "FancyText", "Text". The reader finds no registered class for
    // the first name and builds the record from the second, so a plain Text comes back.
    auto fancy = std::make_shared<FancyText>();
    fancy->text = "shiny";
    auto back = roundTrip<Text>(fancy);  // "FancyText" is not registered; "Text" is
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "shiny");
}

TEST_F(KeyedArchiveTest, SharedRecordsAreWrittenOnceAndComeBackShared) {
    // One object reached four ways: selected, two places in stickers, and the child's selected.
    auto shared = sticker("heart", {1, 2, 3, 4});
    auto draft = std::make_shared<Draft>();
    draft->draftName = "My draft";
    draft->draftDate = Date{712345678.987654321};
    draft->selected = shared;
    draft->stickers = {shared, sticker("star"), shared};
    // The first text equals the draft's name, so the same string is encoded twice from separate
    // objects and must end up as one entry in the table.
    draft->texts = {text("My draft"), text("hi")};
    draft->child = std::make_shared<Draft>();
    draft->child->selected = shared;

    auto tree = KeyedArchiver::archivedPropertyList(draft);
    ASSERT_TRUE(tree);
    int heartRecords = 0, draftNames = 0;
    for (const auto& o : *tree->find("$objects")->array()) {
        if (auto* s = o.string(); s && *s == "My draft") ++draftNames;
        if (const PL* name = o.find("imageName")) {
            const PL& s = tree->find("$objects")->array()->at(name->uid()->value);
            if (*s.string() == "heart") ++heartRecords;
        }
    }
    EXPECT_EQ(heartRecords, 1);
    EXPECT_EQ(draftNames, 1);

    auto back = roundTrip<Draft>(draft);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->draftName, "My draft");
    EXPECT_EQ(back->draftDate->timeIntervalSinceReferenceDate, 712345678.987654321);
    ASSERT_EQ(back->stickers.size(), 3u);
    // Comparing shared pointers tests identity: equal stickers in separate objects would fail
    // here.
    EXPECT_EQ(back->stickers[0], back->selected);
    EXPECT_EQ(back->stickers[2], back->selected);
    EXPECT_NE(back->stickers[1], back->selected);
    ASSERT_TRUE(back->child);
    EXPECT_EQ(back->child->selected, back->selected);
    EXPECT_EQ(back->selected->frame, Rect(1, 2, 3, 4));
    ASSERT_EQ(back->texts.size(), 2u);
    EXPECT_EQ(back->texts[1]->text, "hi");
}

TEST_F(KeyedArchiveTest, WriterRefusesCyclesAndRunawayNesting) {
    auto a = std::make_shared<Draft>();
    a->child = std::make_shared<Draft>();
    a->child->child = a;
    std::string error;
    EXPECT_FALSE(KeyedArchiver::archivedData(a, &error));
    EXPECT_NE(error.find("contains itself"), std::string::npos);
    a->child->child = nullptr;  // break the cycle so the test does not leak

    auto top = std::make_shared<Draft>();
    auto d = top;
    // Assigns from right to left: the new draft becomes d's child, then d moves to it. With top
    // that gives a chain of kMaxDepth + 11 drafts, deeper than the writer allows.
    for (int i = 0; i < KeyedArchiver::kMaxDepth + 10; ++i) d = d->child = std::make_shared<Draft>();
    EXPECT_FALSE(KeyedArchiver::archivedData(top, &error));
    EXPECT_NE(error.find("deep"), std::string::npos);
}

TEST_F(KeyedArchiveTest, CorruptArchivesFailWithAReason) {
    auto draft = std::make_shared<Draft>();
    draft->draftName = "d";
    draft->stickers = {sticker("a")};
    PL good = *KeyedArchiver::archivedPropertyList(draft);

    // Applies one change to a copy of the valid tree and returns it as bytes, so cases do not
    // affect each other.
    auto with = [&](auto change) {
        PL copy = good;
        change(*copy.dictionary());
        return copy.toBinary().value();
    };
    // The explicit reference return types matter: without them the lambdas would return copies and
    // the edits would not reach the tree.
    auto objects = [](PL::Dictionary& top) -> PL::Array& { return *top["$objects"].array(); };
    auto rootRecord = [&](PL::Dictionary& top) -> PL::Dictionary& {
        return *objects(top)[top["$top"].find("root")->uid()->value].dictionary();
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases cover input that is no archive, a broken top level, references that are not uids
    // or point past the table (9999 and 2^30), a root whose child is itself, and a class entry
    // that lost its name.
    const Case cases[] = {
        {"empty", ""},
        {"not a plist", "hello world, this is not a property list at all"},
        {"plain plist", PL(PL::Dictionary{{"a", 1}}).toBinary().value()},
        {"other archiver", with([](PL::Dictionary& t) { t["$archiver"] = "NSArchiver"; })},
        {"no objects", with([](PL::Dictionary& t) { t.erase("$objects"); })},
        {"objects not an array", with([](PL::Dictionary& t) { t["$objects"] = "x"; })},
        {"no top", with([](PL::Dictionary& t) { t.erase("$top"); })},
        {"root not a uid", with([](PL::Dictionary& t) { t["$top"] = PL::Dictionary{{"root", 1}}; })},
        {"root out of range", with([](PL::Dictionary& t) { t["$top"] = PL::Dictionary{{"root", PlistUid{9999}}}; })},
        {"member out of range", with([&](PL::Dictionary& t) { rootRecord(t)["stickers"] = PlistUid{1u << 30}; })},
        {"record contains itself",
         with([&](PL::Dictionary& t) { rootRecord(t)["child"] = *t["$top"].find("root"); })},
        {"class ref not a uid", with([&](PL::Dictionary& t) { rootRecord(t)["$class"] = "Draft"; })},
        {"class entry without name",
         with([&](PL::Dictionary& t) { objects(t)[rootRecord(t)["$class"].uid()->value] = PL::Dictionary{}; })},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyedUnarchiver::unarchivedValue(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // Records nested far deeper than any real draft.
    PL::Dictionary deep = *good.dictionary();
    // objs refers to the array inside deep, so appending changes the tree. The class uid is copied
    // out first, because growing the array can move the records it was read from.
    PL::Array& objs = *deep["$objects"].array();
    uint64_t cls = rootRecord(deep)["$class"].uid()->value;
    size_t first = objs.size();
    // Record first + i has record first + i + 1 as its child, so the chain runs through 1000
    // records to the closing one at first + 1000, which has no child. The root is then moved to
    // first; the original draft stays in the table but is no longer reached.
    for (size_t i = 0; i < 1000; ++i) {
        objs.push_back(PL::Dictionary{{"$class", PlistUid{cls}}, {"child", PlistUid{first + i + 1}}});
    }
    objs.push_back(PL::Dictionary{{"$class", PlistUid{cls}}});
    deep["$top"] = PL::Dictionary{{"root", PlistUid{first}}};
    std::string error;
    EXPECT_FALSE(KeyedUnarchiver::unarchivedValue(PL(deep).toBinary().value(), &error));
    EXPECT_NE(error.find("deep"), std::string::npos);

    // Every truncation and byte flip of a real archive fails or decodes; none crashes.
    std::string bytes = good.toBinary().value();
    // Results are ignored, since a damaged archive may still decode; the run itself is the test.
    // Prefix lengths go 0, 3, 6 and so on.
    for (size_t n = 0; n < bytes.size(); n += 3) (void)KeyedUnarchiver::unarchivedValue(bytes.substr(0, n));
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string bad = bytes;
        // XOR with 0x5A always changes the byte: the leading "b" of a binary property list, 0x62,
        // becomes 0x38.
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        (void)KeyedUnarchiver::unarchivedValue(bad);
    }
}

// Keys read back in any order, keys outside ASCII, "$" keys, and a key
// encoded twice (the last value counts).
struct Keys : Archivable {
    std::string className() const override { return "Keys"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeInt32("first", 1);
        c.encodeString("größe", "groß");
        c.encodeString("$top", "not the archive's");
        c.encodeInt32("twice", 1);
        c.encodeDouble("last", 2.5);
        c.encodeInt32("twice", 2);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        // Asks for the last key first and the first key near the end, so a lookup that only moves
        // forward through the record would miss some.
        last = c.decodeDouble("last");
        twice = c.decodeInt32("twice");
        size = c.decodeString("größe").value_or("");
        dollar = c.decodeString("$top").value_or("");
        first = c.decodeInt32("first");
        hasMissing = c.containsValueForKey("missing");
        hasFirst = c.containsValueForKey("first");
    }
    double last = 0;
    int32_t first = 0, twice = 0;
    std::string size, dollar;
    // Starting values are the opposite of the expected ones, so a check that never ran cannot
    // pass.
    bool hasMissing = true, hasFirst = false;
};

TEST_F(KeyedArchiveTest, RecordKeysAreFoundInAnyOrderAndTheLastOfARepeatedKeyCounts) {
    // Keys is declared after the fixture, so it is registered here and not in SetUpTestSuite. It
    // has to happen before roundTrip reads the archive.
    ArchiveClassRegistry::registerClass<Keys>("Keys");
    auto back = roundTrip<Keys>(std::make_shared<Keys>());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->last, 2.5);
    EXPECT_EQ(back->twice, 2);
    EXPECT_EQ(back->size, "groß");
    EXPECT_EQ(back->dollar, "not the archive's");
    EXPECT_EQ(back->first, 1);
    EXPECT_FALSE(back->hasMissing);
    EXPECT_TRUE(back->hasFirst);

    // Two records side by side share key objects and keep their own values.
    auto pair = roundTrip<Draft>([] {
        auto d = std::make_shared<Draft>();
        d->texts = {text("one"), text("two")};
        return d;
    }());
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->texts.size(), 2u);
    EXPECT_EQ(pair->texts[0]->text, "one");
    EXPECT_EQ(pair->texts[1]->text, "two");
}

// An archive whose root is an array holding the next array `fanOut` times,
// `levels` arrays deep; the innermost array holds `leaves`.
std::string nestedArrays(int levels, size_t fanOut, const PL::Array& leaves) {
    // Entry 0 is nil and entry 1 the class shared by all the arrays, so the arrays start at index
    // 2, which is the root.
    PL::Array objects{"$null", PL::Dictionary{{"$classname", "NSArray"}, {"$classes", PL::Array{"NSArray", "NSObject"}}}};
    auto arrayObject = [](PL::Array items) {
        PL::Dictionary object;
        object["$class"] = PlistUid{1};
        object["NS.objects"] = std::move(items);
        return object;
    };
    for (int i = 0; i < levels - 1; ++i) {
        // The current array will take index objects.size(), so its elements point one further.
        // With levels = 3 the table gains arrays 2, 3 and 4: 2 refers to 3, 3 refers to 4, and 4
        // holds the leaves.
        const PL next(PlistUid{static_cast<uint64_t>(objects.size() + 1)});
        objects.emplace_back(arrayObject(PL::Array(fanOut, next)));
    }
    objects.emplace_back(arrayObject(leaves));
    PL archive = PL::Dictionary{{"$archiver", "NSKeyedArchiver"},
                                {"$version", 100000},
                                {"$top", PL::Dictionary{{"root", PlistUid{2}}}},
                                {"$objects", std::move(objects)}};
    return archive.toBinary().value();
}

TEST_F(KeyedArchiveTest, ReferencesThatExpandWithoutBoundAreRefused) {
    // A few hundred bytes to a few kilobytes each, that would decode to
    // millions of values or gigabytes of text.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::string longText(2000, 'x');
    // The size comes from following every reference anew. Ten levels of ten would reach the
    // innermost array 10^9 times, and three levels of 400 would give 64,000,000 plain values.
    const Case cases[] = {
        {"shared arrays, ten deep", nestedArrays(10, 10, {}), "too many values"},
        {"plain values in three arrays of 400", nestedArrays(3, 400, PL::Array(400, PL(int64_t{7}))),
         "too many values"},
        {"one long string referenced 160000 times", [&] {
             // Entries 0 and 1 are as in nestedArrays, 2 is the text, 3 refers to it 400 times,
             // and 4, the root, refers to 3 another 400 times. That makes 160,000 copies of 2000
             // bytes, 320,000,000 in all, from a few kilobytes.
             PL::Array objects{"$null",
                               PL::Dictionary{{"$classname", "NSArray"}, {"$classes", PL::Array{"NSArray", "NSObject"}}},
                               longText};
             objects.push_back(PL::Dictionary{{"$class", PlistUid{1}}, {"NS.objects", PL::Array(400, PlistUid{2})}});
             objects.push_back(PL::Dictionary{{"$class", PlistUid{1}}, {"NS.objects", PL::Array(400, PlistUid{3})}});
             PL archive = PL::Dictionary{{"$archiver", "NSKeyedArchiver"},
                                         {"$version", 100000},
                                         {"$top", PL::Dictionary{{"root", PlistUid{4}}}},
                                         {"$objects", std::move(objects)}};
             return archive.toBinary().value();
         }(),
         "too many bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_LT(c.bytes.size(), 8000u) << c.name;
        std::string error;
        EXPECT_FALSE(KeyedUnarchiver::unarchivedValue(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }

    // Just under the limits still reads: two arrays of 400 plain values.
    auto fine = KeyedUnarchiver::unarchivedValue(nestedArrays(2, 400, PL::Array(400, PL(int64_t{7}))));
    // 160,000 numbers in 400 arrays are accepted, so the string case above is refused for its
    // bytes and not for its count of values.
    ASSERT_TRUE(fine);
    const auto* outer = fine->get<ArchiveValue::Array>();
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->size(), 400u);
    const auto* inner = outer->back().get<ArchiveValue::Array>();
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->size(), 400u);
    EXPECT_EQ(inner->back(), ArchiveValue(7));
}

// Encodes records made on the spot and dropped right after their encode
// call, so the next one is likely to be allocated where the last one was.
struct Temporaries : Archivable {
    static constexpr int kCount = 64;
    std::vector<std::string> texts;
    std::string className() const override { return "Temporaries"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        // If records were told apart by address alone and not kept alive, "text 1" could be built
        // where "text 0" had been and be mistaken for it. Many rounds make such reuse likely.
        for (int i = 0; i < kCount; ++i) {
            c.encodeObject("t" + std::to_string(i), text("text " + std::to_string(i)));
            c.encodeArray("a" + std::to_string(i), {text("in array " + std::to_string(i))});
        }
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        for (int i = 0; i < kCount; ++i) {
            auto t = c.decodeObjectOfClass<Text>("t" + std::to_string(i));
            // The placeholder keeps the positions fixed: entry 2 * i is the single record and 2 *
            // i + 1 the one from the array, even when a decode fails.
            texts.push_back(t ? t->text : "(missing)");
            auto a = c.decodeArrayOfObjects<Text>("a" + std::to_string(i));
            texts.push_back(a.size() == 1 ? a[0]->text : "(missing)");
        }
    }
};

TEST_F(KeyedArchiveTest, RecordsFreedWhileEncodingKeepTheirOwnContent) {
    ArchiveClassRegistry::registerClass<Temporaries>("Temporaries");
    auto back = roundTrip<Temporaries>(std::make_shared<Temporaries>());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->texts.size(), 2u * Temporaries::kCount);
    for (int i = 0; i < Temporaries::kCount; ++i) {
        EXPECT_EQ(back->texts[2 * i], "text " + std::to_string(i));
        EXPECT_EQ(back->texts[2 * i + 1], "in array " + std::to_string(i));
    }
}

TEST_F(KeyedArchiveTest, IndependentReadersSeeTheArchive) {
    testsupport::TempDir dir;
    auto draft = std::make_shared<Draft>();
    draft->draftName = "Trip";
    draft->draftDate = Date{712345678.987654321};
    draft->stickers = {sticker("heart")};
    draft->texts = {text("hello")};
    auto file = dir / "draft.archive";
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(draft, file));

    std::string xmlFile = (dir / "out.xml").string();
    // Converts the binary archive to XML with another implementation of the format, so the strings
    // can be searched as text. If the tool did not run, no output file is made, xml stays empty
    // and the first check below fails.
    run("plistutil -i '" + file.string() + "' -o '" + xmlFile + "'");
    std::ifstream in(xmlFile);
    std::stringstream xml;
    xml << in.rdbuf();
    EXPECT_NE(xml.str().find("<string>NSKeyedArchiver</string>"), std::string::npos) << xml.str();
    for (const char* name : {"<string>Draft</string>", "<string>Sticker</string>", "<string>Text</string>"}) {
        EXPECT_NE(xml.str().find(name), std::string::npos) << name;
    }

    // The script is passed in single quotes, so it uses only double quotes and the shell leaves
    // "$objects" alone. It prints the archiver name, the sorted class names and the first date's
    // NS.time.
    std::string py = run(
        "python3 -c 'import plistlib,sys\n"
        "d = plistlib.load(open(sys.argv[1], \"rb\"))\n"
        "o = d[\"$objects\"]\n"
        "print(d[\"$archiver\"])\n"
        "print(sorted(x[\"$classname\"] for x in o if isinstance(x, dict) and \"$classname\" in x))\n"
        "print(repr([x[\"NS.time\"] for x in o if isinstance(x, dict) and \"NS.time\" in x][0]))' '" +
        file.string() + "'");
    // NSArray is listed once although the draft has two arrays, so class entries are shared.
    // Python prints the shortest digits that give the same double, hence 712345678.9876543 for
    // 712345678.987654321.
    EXPECT_EQ(py,
              "NSKeyedArchiver\n"
              "['Draft', 'NSArray', 'NSDate', 'Sticker', 'Text']\n"
              "712345678.9876543\n");
}

TEST_F(KeyedArchiveTest, ReadsAnArchiveWrittenByAnotherWriter) {
    testsupport::TempDir dir;
    // The stored array has the class NSMutableArray, where the writer here uses NSArray, and class
    // entries come after records that refer to them: record 1 names entry 2, array 4 names entry
    // 5, and sticker 6 names entry 9.
    auto file = dir / "py.archive";
    // A keyed archive built by Python's plistlib, as the platform lays it out.
    run("python3 -c 'import plistlib,sys\n"
        "U = plistlib.UID\n"
        "objs = [\"$null\",\n"
        "  {\"$class\": U(2), \"draftName\": U(3), \"stickers\": U(4), \"draftDate\": U(7)},\n"
        "  {\"$classname\": \"Draft\", \"$classes\": [\"Draft\", \"NSObject\"]},\n"
        "  \"From Python\",\n"
        "  {\"$class\": U(5), \"NS.objects\": [U(6)]},\n"
        "  {\"$classname\": \"NSMutableArray\", \"$classes\": [\"NSMutableArray\", \"NSArray\", \"NSObject\"]},\n"
        "  {\"$class\": U(9), \"imageName\": U(10), \"frame\": U(11)},\n"
        "  {\"$class\": U(8), \"NS.time\": 1.5e8},\n"
        "  {\"$classname\": \"NSDate\", \"$classes\": [\"NSDate\", \"NSObject\"]},\n"
        "  {\"$classname\": \"Sticker\", \"$classes\": [\"Sticker\", \"NSObject\"]},\n"
        "  \"star\", \"{{10, 20}, {30, 40}}\"]\n"
        "top = {\"$archiver\": \"NSKeyedArchiver\", \"$version\": 100000, \"$top\": {\"root\": U(1)}, \"$objects\": objs}\n"
        "plistlib.dump(top, open(sys.argv[1], \"wb\"), fmt=plistlib.FMT_BINARY)' '" +
        file.string() + "'");
    std::string error;
    auto draft = KeyedUnarchiver::unarchiveObjectOfClassFromFile<Draft>(file, &error);
    ASSERT_TRUE(draft) << error;
    EXPECT_EQ(draft->draftName, "From Python");
    EXPECT_EQ(draft->draftDate->timeIntervalSinceReferenceDate, 1.5e8);
    ASSERT_EQ(draft->stickers.size(), 1u);
    EXPECT_EQ(draft->stickers[0]->imageName, "star");
    EXPECT_EQ(draft->stickers[0]->frame, Rect(10, 20, 30, 40));
}

}  // namespace
