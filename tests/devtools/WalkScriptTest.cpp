// The walk script reader: every step form, and the lines it refuses.

#include <gtest/gtest.h>

#include "devtools/walk/WalkScript.h"

namespace walk {
namespace {

// Thirteen script lines go in and eleven steps come out, because the comment line and the blank
// one yield none. Each step carries its kind, its line and whichever of text, numbers or paths its
// form fills.
TEST(WalkScriptTest, ReadsEveryStepFormSkippingBlanksAndComments) {
    auto script = parseScript(
        "# start-up\n"
        "\n"
        "tap \"Skip For Now\"   # the last page\n"
        "tap OK\n"
        "tap-at 10 20.5\n"
        "drag 350 400 40 400\n"
        "pinch 195 422 1.5\n"
        "type \"say \\\"hi\\\" \\\\ there\\n\"\n"
        "wait 7\n"
        "wait-for Home/HomeSelectionViewController\n"
        "pick /a/one.jpg \"/b/two words.mov\"\n"
        "screenshot out/home.png\n"
        "wait-for-title \"Pause\"\n");
    ASSERT_TRUE(script.ok()) << script.error;
    // The count is asserted, not merely expected: the checks below index up to s[10], which would
    // read past the end of a shorter list.
    ASSERT_EQ(script.steps.size(), 11u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].kind, StepKind::Tap);
    EXPECT_EQ(s[0].text, "Skip For Now");
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].text, "OK");
    EXPECT_EQ(s[2].numbers, (std::vector<double>{10, 20.5}));
    EXPECT_EQ(s[3].numbers, (std::vector<double>{350, 400, 40, 400}));
    EXPECT_EQ(s[4].kind, StepKind::Pinch);
    // The text is escaped twice, once for C++ and once for the script. The reader sees
    // backslash-quote, backslash-backslash and backslash-n inside the quotes and turns them into a
    // quote, one backslash and a newline.
    EXPECT_EQ(s[5].text, "say \"hi\" \\ there\n");  // \n: the return key
    EXPECT_EQ(s[6].numbers, std::vector<double>{7});
    EXPECT_EQ(s[7].text, "Home/HomeSelectionViewController");
    // Quotes keep a path with a space in one piece; unquoted words split at spaces, so this line
    // gives two paths, not three.
    EXPECT_EQ(s[8].paths, (std::vector<std::string>{"/a/one.jpg", "/b/two words.mov"}));
    EXPECT_EQ(s[9].kind, StepKind::Screenshot);
    EXPECT_EQ(s[9].line, 12);
    EXPECT_EQ(s[10].kind, StepKind::WaitForTitle);
    EXPECT_EQ(s[10].text, "Pause");
}

// A refusal is reported through the result: error holds the line number, a colon and the reason,
// and ok() turns false. The texts are compared whole, so rewording a message in the parser means
// changing it here too.
TEST(WalkScriptTest, RefusesBadLinesNamingTheFirst) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The first case has a good line before the bad one, so its error must start with 2. "nan"
    // needs its own case because the standard number readers such as strtod accept it. Zero is
    // within range for wait and hold, but not for a pinch scale.
    const Case cases[] = {
        {"tap OK\nfly away\n", "2: unknown step: fly"},
        {"tap \"OK\n", "1: unterminated quote"},
        {"tap-at 10\n", "1: tap-at takes 2 numbers"},
        {"drag 1 2 3 x\n", "1: not a number: x"},
        {"wait nan\n", "1: not a number: nan"},
        {"wait -1\n", "1: wait takes seconds of zero or more"},
        {"hold -0.5\n", "1: hold takes seconds of zero or more"},
        {"pinch 1 2 0\n", "1: pinch takes a scale above zero"},
        {"tap\n", "1: tap takes one word or one \"quoted text\""},
        {"tap Skip For Now\n", "1: tap takes one word or one \"quoted text\""},
        {"tap \"\"\n", "1: tap takes a non-empty text"},
        {"wait-for Home\n", "1: wait-for takes Storyboard/Identifier"},
        {"wait-for /Home\n", "1: wait-for takes Storyboard/Identifier"},
        {"pick\n", "1: pick takes one or more paths"},
        {"wait-for-title \"\"\n", "1: wait-for-title takes a non-empty text"},
    };
    // EXPECT lets the loop go on after a mismatch, and the script printed with it tells which case
    // failed.
    for (const auto& c : cases) {
        auto script = parseScript(c.script);
        EXPECT_EQ(script.error, c.error) << c.script;
        EXPECT_FALSE(script.ok()) << c.script;
    }
}

TEST(WalkScriptTest, ReadsTheChecksAndTheNetworkSteps) {
    auto script = parseScript(
        "expect \"Next\"\n"
        "expect Filter \"Color Pop\" Manage\n"
        "expect-absent \"No Internet Connection\"\n"
        "network offline\nnetwork online\nnetwork system\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[0].kind, StepKind::Expect);
    // expect takes several words and keeps them in texts, while expect-absent takes a single one
    // and keeps it in text.
    EXPECT_EQ(script.steps[0].texts, std::vector<std::string>{"Next"});
    EXPECT_EQ(script.steps[1].texts, (std::vector<std::string>{"Filter", "Color Pop", "Manage"}));
    EXPECT_EQ(script.steps[2].kind, StepKind::ExpectAbsent);
    EXPECT_EQ(script.steps[2].text, "No Internet Connection");
    EXPECT_EQ(script.steps[3].kind, StepKind::Network);
    EXPECT_EQ(script.steps[3].text, "offline");
    EXPECT_EQ(script.steps[5].text, "system");

    const std::pair<const char*, const char*> refused[] = {
        {"expect\n", "1: expect takes one or more texts"},
        {"expect-absent \"\"\n", "1: expect-absent takes a non-empty text"},
        {"expect-absent A B\n", "1: expect-absent takes one word or one \"quoted text\""},
        {"network sometimes\n", "1: network takes online, offline or system"},
    };
    for (const auto& [text, error] : refused) EXPECT_EQ(parseScript(text).error, error) << text;
}

TEST(WalkScriptTest, PushAndPasteboardSteps) {
    // The # inside the quotes belongs to the text and starts no comment, unlike the one after a
    // closing quote.
    auto script = parseScript("push Tools/InstagramSchedularViewController\n"
                              "expect-pasteboard \"Edited with @velta.app #velta\"\n"
                              "expect-pasteboard \"\"\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, StepKind::Push);
    EXPECT_EQ(script.steps[0].text, "Tools/InstagramSchedularViewController");
    EXPECT_EQ(script.steps[1].kind, StepKind::ExpectPasteboard);
    EXPECT_EQ(script.steps[1].text, "Edited with @velta.app #velta");
    // Unlike tap, wait-for-title and expect-absent, this step accepts an empty quoted text.
    EXPECT_EQ(script.steps[2].text, "") << "an empty pasteboard text can be expected";

    // "Tools/" has the slash but nothing after it; the identifier may not be empty, just as
    // "/Home" is refused for its empty storyboard.
    const std::pair<const char*, const char*> refused[] = {
        {"push Tools\n", "1: push takes Storyboard/Identifier"},
        {"push Tools/\n", "1: push takes Storyboard/Identifier"},
        {"expect-pasteboard A B\n", "1: expect-pasteboard takes one word or one \"quoted text\""},
    };
    for (const auto& [text, error] : refused) EXPECT_EQ(parseScript(text).error, error) << text;
}

TEST(WalkScriptTest, RemoveFileTakesOnePath) {
    auto script = parseScript("remove-file \"/tmp/a photo.jpg\"\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].kind, StepKind::RemoveFile);
    // The single path is kept in text, not in paths as pick does.
    EXPECT_EQ(script.steps[0].text, "/tmp/a photo.jpg");
    EXPECT_FALSE(parseScript("remove-file /tmp/a /tmp/b\n").ok()) << "one file a step";
}

TEST(WalkScriptTest, LayoutChecksTakeNoWords) {
    // The trailing comment is dropped before words are counted, so it does not break the rule that
    // nothing may follow.
    auto script = parseScript("check-layout\ncheck-every-screen-layout  # every registered screen\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].kind, StepKind::CheckLayout);
    EXPECT_EQ(script.steps[1].kind, StepKind::CheckEveryScreenLayout);
    EXPECT_EQ(parseScript("check-layout Home/HomeViewController\n").error, "1: check-layout takes nothing after it");
    EXPECT_EQ(parseScript("check-every-screen-layout 2\n").error,
              "1: check-every-screen-layout takes nothing after it");
}

TEST(WalkScriptTest, TraceTakesPointPairs) {
    auto script = parseScript("trace 10 20 30 40 50 60\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].kind, StepKind::Trace);
    // The points stay one flat list, x before y: six numbers are three points.
    EXPECT_EQ(script.steps[0].numbers, (std::vector<double>{10, 20, 30, 40, 50, 60}));

    // One pair makes no stroke, and three or five numbers leave an x without its y. The last case
    // has a valid count of four, so it is the word x that gets it refused.
    const std::pair<const char*, const char*> refused[] = {
        {"trace 1 2\n", "1: trace takes two or more X Y pairs"},
        {"trace 1 2 3\n", "1: trace takes two or more X Y pairs"},
        {"trace 1 2 3 4 5\n", "1: trace takes two or more X Y pairs"},
        {"trace 1 2 x 4\n", "1: not a number: x"},
    };
    for (const auto& [text, error] : refused) EXPECT_EQ(parseScript(text).error, error) << text;
}

}  // namespace
}  // namespace walk
