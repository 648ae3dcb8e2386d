// The sticker picker opened by name in the real app, a sticker picked with
// a finger: the pick lands among the recent stickers in the container.

#include "platform/foundation/UserDefaults.h"
#include "tests/devtools/WalkFixture.h"

namespace {

class StickerPickerWalkTest : public walktest::WalkFixture {};

TEST_F(StickerPickerWalkTest, PicksAStickerFromTheStickerPicker) {
    auto run = walk({"--grant-photo-access", "--open", "Sticker/NewStickerViewController"},
                    "wait-for Sticker/NewStickerViewController\n"
                    "wait 1\n"
                    "tap \"EMOJI\"\n"
                    "wait 1\n"
                    "tap \"EMOJI 2\"\n"
                    "tap \"Add Stickers\"\n"
                    "wait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto preferences = lastContainer() / "Library" / "Preferences";
    std::vector<std::string> recent;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(preferences, ec)) {
        foundation::UserDefaults defaults(entry.path());
        if (auto list = defaults.arrayForKey("recentStickers"))
            for (const auto& value : *list)
                if (value.string()) recent.push_back(*value.string());
    }
    EXPECT_EQ(recent, std::vector<std::string>{"EMOJI|2"}) << run.errors;
}

}  // namespace
