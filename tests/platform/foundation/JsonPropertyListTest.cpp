/*
 * Checks the conversion between JSON and property lists, including the trip through binary plist
 * bytes. parsed() turns the text of a row into a value, and throughStorage() takes that value all
 * the way to bytes and back. The tests cover what must survive unchanged, what is dropped because
 * the other format has no form for it, and what is refused with an error: a top-level value
 * without a form, and a tree that is too deep.
 */
#include "platform/foundation/JsonPropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/foundation/Utf8.h"

using namespace foundation;

namespace {

Json parsed(const char* text) {
    auto v = parseJson(text);
    EXPECT_TRUE(v.has_value()) << text;
    // Text that does not parse marks the test as failed and goes on as null, so the caller needs
    // no check of its own.
    return v.value_or(Json());
}

// JSON -> property list -> binary plist file bytes -> property list -> JSON.
Json throughStorage(const Json& value) {
    auto plist = propertyListFromJson(value);
    EXPECT_TRUE(plist.has_value());
    // ASSERT macros work only in functions that return void, so each step here uses EXPECT and
    // then returns null by hand before the empty optional could be read.
    if (!plist) return {};
    auto bytes = plist->toBinary();
    EXPECT_TRUE(bytes.has_value());
    if (!bytes) return {};
    auto back = PropertyList::fromBinary(*bytes);
    EXPECT_TRUE(back.has_value());
    if (!back) return {};
    // Comparing at this point tells a loss in the binary format from a loss in the JSON
    // conversions on either side.
    EXPECT_EQ(*back, *plist);
    auto json = jsonFromPropertyList(*back);
    EXPECT_TRUE(json.has_value());
    return json.value_or(Json());
}

}  // namespace

TEST(JsonPropertyListTest, AnswersSurviveStorageWithIntegersAndRealsApart) {
    const char* answers[] = {
        R"({"Result":[{"id":7,"name":"POP ART","price":0.0,"ratio":1.5,"free":true,"tags":["a","b"]}],"status":1})",
        R"([1, -2, 3.25, "x", false, [], {}])",
        R"({"max":9223372036854775807,"min":-9223372036854775808,"zero":0,"neg":-0.5,"big":1e300})",
        R"({"text":"émoji ✓ \u00e9 \ud83d\ude00","empty":""})",
        R"("just a string")",
        R"(42)",
    };
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        Json value = parsed(text);
        Json back = throughStorage(value);
        EXPECT_EQ(back, value);
        EXPECT_EQ(compactJson(back), compactJson(value));  // 0.0 stays a real, 7 an integer
    }
    auto plist = propertyListFromJson(parsed(R"({"n":7,"r":7.0,"b":true})"));
    ASSERT_TRUE(plist);
    EXPECT_EQ(plist->find("n")->type(), PropertyList::Type::Integer);
    EXPECT_EQ(plist->find("r")->type(), PropertyList::Type::Real);
    EXPECT_EQ(plist->find("b")->type(), PropertyList::Type::Boolean);
}

TEST(JsonPropertyListTest, NullsAreLeftOutAtEveryDepth) {
    struct Row {
        const char* json;
        const char* stored;
    };
    // Only the nulls go. A container emptied this way stays, so [[null],[null,null]] becomes
    // [[],[]]. Later array items move up: in [null,1,null] the 1 ends at index 0.
    const Row rows[] = {
        {R"({"a":null,"b":1})", R"({"b":1})"},
        {R"([null,1,null])", "[1]"},
        {R"({"a":{"b":[null,{"c":null,"d":[null]}]}})", R"({"a":{"b":[{"d":[]}]}})"},
        {R"([[null],[null,null]])", "[[],[]]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(throughStorage(parsed(row.json)), parsed(row.stored));
    }
    std::string error;
    // A null at the top has no container to be left out of, so the conversion fails with a
    // message.
    EXPECT_FALSE(propertyListFromJson(Json(), &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(JsonPropertyListTest, EdgeValuesHaveAClearForm) {
    // An unsigned integer beyond the signed range becomes the nearest real, never a negative number.
    auto big = propertyListFromJson(parsed("18446744073709551615"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->type(), PropertyList::Type::Real);
    EXPECT_DOUBLE_EQ(big->realValue(), 18446744073709551615.0);
    // The largest signed value is the last that still fits, so it must stay an integer although it
    // arrives as an unsigned one.
    auto fits = propertyListFromJson(Json(uint64_t(std::numeric_limits<int64_t>::max())));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->integerValue(), std::numeric_limits<int64_t>::max());

    // Text built in code that is not UTF-8 comes out as UTF-8 both ways.
    Json badText = {{std::string("k\xFF", 2), std::string("v\xC3", 2)}};
    auto plist = propertyListFromJson(badText);
    ASSERT_TRUE(plist);
    ASSERT_NE(plist->find("k\uFFFD"), nullptr);
    EXPECT_EQ(*plist->find("k\uFFFD")->string(), "v\uFFFD");
    // ED A0 80 would encode a surrogate, U+D800, which UTF-8 does not allow, though the bytes look
    // like a three-byte character.
    PropertyList::Dictionary badPlist{{std::string("x\xFE", 2), PropertyList(std::string("\xED\xA0\x80", 3))}};
    auto json = jsonFromPropertyList(PropertyList(badPlist));
    ASSERT_TRUE(json);
    EXPECT_NO_THROW(EXPECT_TRUE(isValidUtf8(json->dump())));

    // Values JSON has no form for are left out of containers and refused at the top.
    PropertyList::Dictionary mixed{{"data", PropertyList(PropertyList::Bytes{1, 2})},
                                   {"date", PropertyList(Date{10.0})},
                                   {"uid", PropertyList(PlistUid{3})},
                                   {"nan", PropertyList(std::numeric_limits<double>::quiet_NaN())},
                                   {"inf", PropertyList(std::numeric_limits<double>::infinity())},
                                   {"kept", PropertyList(1)}};
    // Only the integer is left. Bytes, dates and uids have no JSON type, and JSON numbers cannot
    // be NaN or infinite.
    EXPECT_EQ(jsonFromPropertyList(PropertyList(mixed)), parsed(R"({"kept":1})"));
    std::string error;
    EXPECT_FALSE(jsonFromPropertyList(PropertyList(Date{1.0}), &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(JsonPropertyListTest, TreesDeeperThanAPropertyListMayBeAreRefused) {
    auto nested = [](int depth) {
        Json v = 1;
        // The innermost number counts as a level, so the loop wraps it one time less than the
        // depth: nested(3) is [[1]].
        for (int i = 1; i < depth; ++i) v = Json::array({v});
        return v;
    };
    EXPECT_TRUE(propertyListFromJson(nested(PropertyList::kMaxDepth)).has_value());
    std::string error;
    EXPECT_FALSE(propertyListFromJson(nested(PropertyList::kMaxDepth + 1), &error).has_value());
    EXPECT_NE(error.find("deep"), std::string::npos);

    PropertyList deep = 1;
    // This loop wraps kMaxDepth times around the number, which makes kMaxDepth + 1 levels, the
    // same depth that is refused in the other direction above.
    for (int i = 1; i <= PropertyList::kMaxDepth; ++i) deep = PropertyList(PropertyList::Array{deep});
    EXPECT_FALSE(jsonFromPropertyList(deep).has_value());
}
