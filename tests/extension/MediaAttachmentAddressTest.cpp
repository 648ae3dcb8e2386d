/*
 * Checks, with tables of inputs and expected results, the two steps that lead from a
 * notification's payload to an attachment's file name. The first step picks the media address out
 * of the JSON, and the second turns an address into a single file name or refuses it. Both are
 * called directly, so no server, file or host process is involved. The last test covers names that
 * have to be shortened, where the extension must survive and the cut must not expose a leading
 * dot.
 */
#include "extension/MediaAttachmentAddress.h"

#include <gtest/gtest.h>

using alertwing::attachmentFileName;
using alertwing::mediaAddressFromUserInfo;
using nlohmann::json;

// The choice depends on whether a key is there, not on whether its value is usable: a null video
// lets the image through, while a number or an object in its place blocks it. Payloads of an
// unexpected shape, such as an array at the top, must give no address instead of throwing.
TEST(MediaAttachmentAddress, ChoosesVideoThenImageAndTreatsNullAsAbsent) {
    struct Case {
        const char* payload;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {R"({"video":"https://h/v.mp4","fcm_options":{"image":"https://h/i.jpg"}})", "https://h/v.mp4"},
        {R"({"video":null,"fcm_options":{"image":"https://h/i.jpg"}})", "https://h/i.jpg"},
        {R"({"fcm_options":{"image":"https://h/i.jpg"}})", "https://h/i.jpg"},
        // A video that is not text is still the choice; it makes no address.
        {R"({"video":12,"fcm_options":{"image":"https://h/i.jpg"}})", ""},
        {R"({"video":{"url":"https://h/v.mp4"},"fcm_options":{"image":"https://h/i.jpg"}})", ""},
        {R"({"fcm_options":{"image":7}})", std::nullopt},
        {R"({"fcm_options":{"image":null}})", std::nullopt},
        {R"({"fcm_options":"https://h/i.jpg"})", std::nullopt},
        {R"({"image":"https://h/i.jpg"})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(mediaAddressFromUserInfo(json::parse(c.payload)), c.expected);
    }
}

// The last path component is decoded and then reduced to allowed characters. "my%20photo (1).jpeg"
// loses its space and brackets and becomes "myphoto1.jpeg"; "..%2F..%2Fetc%2Fpasswd.jpg" loses its
// slashes and leading dots and becomes "etcpasswd.jpg". Query and fragment do not count, and the
// extension keeps its case.
TEST(MediaAttachmentAddress, FileNameIsOneSafeComponentWithAMediaExtension) {
    struct Case {
        const char* address;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"https://cdn.example.com/push/photo.jpg", "photo.jpg"},
        {"http://cdn.example.com/a/clip.MP4?token=abc#t=1", "clip.MP4"},
        {"https://h/dir/%2E%2E%2Fevil.png", "evil.png"},     // encoded "../" collapses
        {"https://h/..%2F..%2Fetc%2Fpasswd.jpg", "etcpasswd.jpg"},
        {"https://h/my%20photo (1).jpeg", "myphoto1.jpeg"},
        {"https://h/.hidden.gif", "hidden.gif"},
        {"https://h/photo", std::nullopt},                    // no extension
        {"https://h/archive.zip", std::nullopt},               // not a picture or movie
        {"https://h/song.mp3", std::nullopt},                  // sound is not attached
        {"https://h/", std::nullopt},
        {"https://h", std::nullopt},
        {"file:///etc/photo.jpg", std::nullopt},
        {"ftp://h/photo.jpg", std::nullopt},
        {"photo.jpg", std::nullopt},
        {"https:///photo.jpg", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(attachmentFileName(c.address), c.expected);
    }
}

TEST(MediaAttachmentAddress, LongNamesKeepTheirExtension) {
    // The name is 504 characters long, well past the limit of 100.
    std::string address = "https://h/" + std::string(500, 'a') + ".png";
    auto name = attachmentFileName(address);
    ASSERT_TRUE(name);
    EXPECT_LE(name->size(), 100u);
    EXPECT_EQ(name->substr(name->size() - 4), ".png");

    // Cut where dots begin: the name must not start with one (a hidden file).
    const std::string cutAtDots[] = {
        "https://h/" + std::string(200, 'a') + std::string(10, '.') + std::string(86, 'b') + ".jpg",
        "https://h/" + std::string(200, 'a') + "." + std::string(95, 'b') + ".gif",
        "https://h/" + std::string(150, '.') + std::string(96, 'c') + ".mp4",
    };
    // The lengths put the dots right at the cut. In the first address the last 100 characters are
    // 10 dots, 86 letters and ".jpg", so keeping just that tail would start the name with a dot.
    for (const auto& a : cutAtDots) {
        auto cut = attachmentFileName(a);
        ASSERT_TRUE(cut) << a;
        EXPECT_NE(cut->front(), '.') << *cut;
        EXPECT_LE(cut->size(), 100u) << *cut;
        EXPECT_EQ(cut->substr(cut->size() - 4), a.substr(a.size() - 4)) << *cut;
    }
}
