// The social page, the profile page and the leaderboard sheet in the real
// program, opened by name: without the Instagram app the Instagram tile
// says so; with it, the account address is opened with the account name
// encoded. What the system layer is asked to open is logged, which is
// what these runs read back.

#include "platform/foundation/Json.h"
#include "tests/devtools/WalkFixture.h"

namespace {

class SocialWalkTest : public walktest::WalkFixture {};

TEST_F(SocialWalkTest, InstagramTileSaysTheAppIsMissingOrOpensTheEncodedAccount) {
    const std::string script =
        "wait-for Settings/SocailViewController\n"
        "expect \"Get Social\" \"Contest\"\n"
        "tap \"Instagram\"\n";
    auto missing = walk({"--grant-photo-access", "--open", "Settings/SocailViewController"},
                        script + "expect \"Instagram not installed.\"\n",
                        R"({"installedApps": [], "instagramAccountName": "velta app&x=1#y"})");
    ASSERT_EQ(missing.status, 0) << missing.errors;
    EXPECT_TRUE(openedAddresses(missing.errors).empty()) << missing.errors;

    auto installed = walk({"--grant-photo-access", "--open", "Settings/SocailViewController"},
                          script + "expect-absent \"Instagram not installed.\"\n",
                          R"({"installedApps": ["instagram"], "instagramAccountName": "velta app&x=1#y"})");
    ASSERT_EQ(installed.status, 0) << installed.errors;
    EXPECT_EQ(openedAddresses(installed.errors),
              std::vector<std::string>{"instagram://user?username=velta%20app%26x%3D1%23y"});
}

TEST_F(SocialWalkTest, ContestRulesOpenFromTheSocialPage) {
    auto run = walk({"--grant-photo-access", "--open", "Settings/SocailViewController"},
                    "wait-for Settings/SocailViewController\n"
                    "tap \"Star Of The Week Challenge\"\n"
                    "wait-for Settings/ContestDetailViewController\n"
                    "tap \"Back\"\n"
                    "wait-for Settings/SocailViewController\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(SocialWalkTest, ProfilePageShowsTheGuestAndSwitchesToScheduledPosts) {
    auto run = walk({"--grant-photo-access", "--open", "Extra/ProfileViewController"},
                    "wait-for Extra/ProfileViewController\n"
                    "expect \"Profile\" \"Welcome Guest!\"\n"
                    "expect \"Project\" \"Scheduled Post\"\n"
                    "tap \"Scheduled Post\"\n"
                    "wait 1\n"
                    "expect \"No Scheduled Posts\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

}  // namespace
