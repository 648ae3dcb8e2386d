// Numbers in the hand-overs the share screen is opened with by name: each
// must lie in the range the export works in, or the hand-over is refused
// with the key named (never a conversion that overflows).

#include <gtest/gtest.h>

#include "share/ShareViewController.h"
#include "share/export/SingleToolInputs.h"
#include "share/export/VideoEditorHandover.h"

namespace {

using foundation::Json;

// Two tables of JSON hand-overs check the number ranges, one for the video editor and one for the
// single tools, and both tests share this row type. A row is parsed and given to the code that
// reads the hand-over, together with a string for the error. A row whose refusedKey is null must
// be accepted. A row with a key must be refused, and the error text must contain that key in
// double quotes.
struct Case {
    const char* json;
    const char* refusedKey;  // nullptr: accepted
};

TEST(HandoverNumbersTest, AVideoEditorHandOverRefusesNumbersOutOfRange) {
    // The first two rows must pass, so a reader that refused everything would fail here. Each
    // later row spoils one key: too large, negative, a fraction or a string where a count is due,
    // zero speed, or an array one number short. A nested value is reported by its inner key, so
    // the music row expects "offset" and not "music".
    const Case cases[] = {
        {R"({"clips": [{"file": "a.mov"}], "transitions": [1], "transitionDuration": 0.5})", nullptr},
        {R"({"clips": [{"file": "a.mov", "start": 0.5, "end": 2, "speed": 2, "zoom": 1.5,
             "bounds": [0, 0, 100, 200], "center": [50, 100], "uprightSize": [1080, 1920]}]})", nullptr},
        {R"({"clips": [{"file": "a.mov"}], "transitions": [1e30]})", "transitions"},
        {R"({"clips": [{"file": "a.mov"}], "transitions": [-1]})", "transitions"},
        {R"({"clips": [{"file": "a.mov"}], "transitions": [1.5]})", "transitions"},
        {R"({"clips": [{"file": "a.mov"}], "transitions": ["1"]})", "transitions"},
        {R"({"clips": [{"file": "a.mov", "start": 0, "end": 1e300}]})", "end"},
        {R"({"clips": [{"file": "a.mov", "start": -1e300, "end": 1}]})", "start"},
        {R"({"clips": [{"file": "a.mov", "speed": 0}]})", "speed"},
        {R"({"clips": [{"file": "a.mov", "speed": 1e30}]})", "speed"},
        {R"({"clips": [{"file": "a.mov", "uprightSize": [1e300, 1]}]})", "uprightSize"},
        {R"({"clips": [{"file": "a.mov", "bounds": [0, 0, 1]}]})", "bounds"},
        {R"({"clips": [{"file": "a.mov"}], "transitionDuration": 1e300})", "transitionDuration"},
        {R"({"clips": [{"file": "a.mov"}], "music": {"file": "m.m4a", "offset": -5}})", "offset"},
        {R"({"clips": [{"file": "a.mov"}], "videoVolume": 1e30})", "videoVolume"},
        {R"({"clips": [{"file": "a.mov"}], "canvas": [1e300, 1e300]})", "canvas"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto handover = velta::VideoEditorHandover::fromJson(Json::parse(c.json), &error);
        if (!c.refusedKey) {
            EXPECT_TRUE(handover) << c.json << ": " << error;
            continue;
        }
        EXPECT_FALSE(handover) << c.json;
        // The quotes are part of the search, so "end" inside a longer word of the message does not
        // count as naming the key.
        EXPECT_NE(error.find(std::string("\"") + c.refusedKey + "\""), std::string::npos) << c.json << ": " << error;
    }
}

TEST(HandoverNumbersTest, ASingleToolHandOverRefusesNumbersOutOfRange) {
    const Case cases[] = {
        {R"({"type": "Trim", "file": "a.mov", "start": 1, "end": 2.5, "speed": 1, "crop": [0, 0, 10, 10]})", nullptr},
        {R"({"type": "Trim", "file": "a.mov", "start": 0, "end": 1e300})", "end"},
        {R"({"type": "Speed", "file": "a.mov", "speed": -2})", "speed"},
        {R"({"type": "Crop", "file": "a.mov", "crop": [0, 0, 1e30, 10]})", "crop"},
        {R"({"type": "Crop", "file": "a.mov", "crop": [0, 0, 10]})", "crop"},
    };
    for (const auto& c : cases) {
        // Each row gets a new controller, so values applied by one row cannot reach the next.
        auto share = std::make_shared<velta::ShareViewController>();
        std::string error;
        bool applied = velta::applySingleToolInputs(*share, Json::parse(c.json), &error);
        // Comparing the two booleans checks acceptance and refusal in one line.
        EXPECT_EQ(applied, c.refusedKey == nullptr) << c.json << ": " << error;
        if (c.refusedKey) {
            EXPECT_NE(error.find(std::string("\"") + c.refusedKey + "\""), std::string::npos) << c.json << ": " << error;
        }
    }
}

}  // namespace
