/*
 * Checks upper, lower and title casing and the case-blind search against Unicode rules, where a
 * result can differ in length from its input or depend on the place of a letter in its word.
 * Malformed UTF-8 is fed in as well, and the output has to be valid and not empty.
 */
#include "platform/foundation/TextCase.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Utf8.h"

using namespace foundation;

namespace {

struct CaseRow {
    const char* input;
    const char* upper;
    const char* capitalised;
};

}  // namespace

TEST(TextCaseTest, UpperCasingAndCapitalisingFollowUnicode) {
    // Capitalising also lowers the rest of a word, so "MultiEdit" gives "Multiedit". Words start
    // after white space: a hyphen or apostrophe starts none, and in "3d" the digit comes first, so
    // the d stays small.
    const CaseRow rows[] = {
        {"", "", ""},
        {"sticker", "STICKER", "Sticker"},
        {"MultiEdit", "MULTIEDIT", "Multiedit"},
        {"POP ART", "POP ART", "Pop Art"},
        {"straße", "STRASSE", "Straße"},
        {"émoji été", "ÉMOJI ÉTÉ", "Émoji Été"},
        {"ΣΟΦΟΣ λογος", "ΣΟΦΟΣ ΛΟΓΟΣ", "Σοφος Λογος"},  // a word-final sigma lowers to ς
        {"  two\tspaced\nlines ", "  TWO\tSPACED\nLINES ", "  Two\tSpaced\nLines "},
        {"rock-n-roll it's 3d", "ROCK-N-ROLL IT'S 3D", "Rock-n-roll It's 3d"},
        {"ǆungla", "ǄUNGLA", "ǅungla"},  // a digraph takes its title-case form, not its upper case
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(uppercased(row.input), row.upper);
        EXPECT_EQ(capitalized(row.input), row.capitalised);
    }
    EXPECT_EQ(lowercased("ÉMOJI Pack"), "émoji pack");
}

TEST(TextCaseTest, MalformedInputNeverGivesMalformedOutput) {
    // In order: a two-byte sequence cut short, a byte UTF-8 never uses, an encoded surrogate, and
    // an embedded zero byte, which is valid but needs the explicit length to survive.
    const std::string bad[] = {std::string("caf\xC3", 4), std::string("a\xFF" "b", 3), std::string("\xED\xA0\x80x", 4),
                               std::string("x\0y", 3)};
    for (const auto& text : bad) {
        SCOPED_TRACE(testing::PrintToString(text));
        for (const std::string& out : {uppercased(text), lowercased(text), capitalized(text)}) {
            EXPECT_TRUE(isValidUtf8(out));
            EXPECT_FALSE(out.empty());
        }
    }
    // The bad byte turns into one replacement character, and the letters on either side are still
    // cased.
    EXPECT_EQ(uppercased(std::string("a\xFF" "b", 3)), "A\uFFFDB");
    EXPECT_TRUE(containsIgnoringCase(std::string("Pack \xFF Name", 11), "name"));
}

TEST(TextCaseTest, ContainsIgnoresCaseAndNormalFormButNotWholeCharacters) {
    struct Row {
        const char* text;
        const char* needle;
        bool found;
    };
    // A match must end on a character boundary: "cafe" is a prefix of the decomposed spelling, but
    // the accent that follows belongs to its last letter.
    const Row rows[] = {
        {"POP ART", "pop", true},
        {"Pop Art", "T", true},
        {"Funky Stickers", "sticker", true},
        {"Funky Stickers", "stickerz", false},
        {"STRASSE", "straße", true},      // full case folding
        {"caf\u00e9", "cafe\u0301", true},  // composed and decomposed é
        {"cafe\u0301", "CAF\u00c9", true},
        {"caf\u00e9", "cafe", false},       // e alone is not é
        {"Ελληνικά", "ΕΛΛΗΝ", true},
        {"anything", "", false},           // an empty needle is found nowhere
        {"", "a", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.needle);
        EXPECT_EQ(containsIgnoringCase(row.text, row.needle), row.found);
    }
}
