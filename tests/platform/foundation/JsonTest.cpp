/*
 * Parses and prints JSON through parseJson, prettyJson and compactJson and pins their contract:
 * bad input comes back as an empty optional plus an error text, not as an exception. Printing must
 * cope with strings that are not valid UTF-8, and parsing refuses text nested deeper than
 * kMaxJsonDepth. The tests are independent and share no state.
 */
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace foundation;

TEST(JsonTest, ParsesAndPrettyPrints) {
    std::string error = "unchanged";
    auto value = parseJson(R"({"b": [1, 2.5, "x"], "a": {"ok": true, "none": null}})", &error);
    ASSERT_TRUE(value.has_value());
    // A successful parse must leave the caller's error string alone, so it starts with a known
    // text.
    EXPECT_EQ(error, "unchanged");
    EXPECT_EQ((*value)["b"][1].get<double>(), 2.5);
    // Object keys print in sorted order, so "a" comes first although the input has "b" first;
    // arrays keep theirs.
    EXPECT_EQ(prettyJson(*value),
              "{\n"
              "  \"a\": {\n"
              "    \"none\": null,\n"
              "    \"ok\": true\n"
              "  },\n"
              "  \"b\": [\n"
              "    1,\n"
              "    2.5,\n"
              "    \"x\"\n"
              "  ]\n"
              "}");
    EXPECT_EQ(compactJson(*value), R"({"a":{"none":null,"ok":true},"b":[1,2.5,"x"]})");
    EXPECT_EQ(parseJson(prettyJson(*value)), value);
}

TEST(JsonTest, ParseErrorsAreReturnedNotThrown) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} trailing", "\"\xff\""}) {
        std::string error;
        std::optional<Json> value;
        EXPECT_NO_THROW(value = parseJson(bad, &error)) << bad;
        EXPECT_FALSE(value.has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_FALSE(parseJson("[").has_value());  // no error text asked for
}

TEST(JsonTest, PrintingBadUtf8DoesNotThrow) {
    Json value = {{"name", std::string("bad \xff byte")}};
    std::string text;
    EXPECT_NO_THROW(text = compactJson(value));
    // The lone 0xFF byte is replaced by U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(text, "{\"name\":\"bad \xEF\xBF\xBD byte\"}");
}

TEST(JsonTest, NestingBeyondTheBoundIsRefusedBeforeParsing) {
    auto nested = [](size_t levels, const std::string& open, const std::string& close) {
        std::string text;
        for (size_t i = 0; i < levels; ++i) text += open;
        text += "0";
        for (size_t i = 0; i < levels; ++i) text += close;
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        bool parses;
    };
    // The last case puts an escaped quote between its brackets: a depth count that took it for the
    // string's end would count the 1000 braces after it and refuse valid text.
    const Case cases[] = {
        {"arrays at the bound", nested(kMaxJsonDepth, "[", "]"), true},
        {"objects at the bound", nested(kMaxJsonDepth, "{\"a\":", "}"), true},
        {"arrays one past the bound", nested(kMaxJsonDepth + 1, "[", "]"), false},
        {"objects one past the bound", nested(kMaxJsonDepth + 1, "{\"a\":", "}"), false},
        {"300,000 levels left open", std::string(300000, '['), false},
        {"300,000 levels closed", nested(300000, "[", "]"), false},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]",
         true},
    };
    for (const auto& c : cases) {
        std::string error;
        auto value = parseJson(c.text, &error);
        EXPECT_EQ(value.has_value(), c.parses) << c.what << ": " << error;
        if (!c.parses) {
            EXPECT_NE(error.find("deeper than 256"), std::string::npos) << c.what << ": " << error;
        }
    }
}
