// The tool-order editor reached through the real app by velta-walk: from
// the photo editor's tool strip, one tool hidden with "Hide" and another
// dragged to the top, then Save. Back in the still-open editor the strip
// shows the new order without the hidden tool; python3's plistlib (not our
// code) reads the stored list from the defaults file, Active then Hidden;
// and the editor opened again starts from its default order.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/devtools/WalkFixture.h"

namespace walktest {
namespace {

// Prints "title<TAB>1|0" for each stored tool of the photo editor, reading
// the defaults file and the keyed archive inside it with plistlib alone.
const char* kReader = R"(import plistlib, sys
prefs = plistlib.load(open(sys.argv[1], 'rb'))
archive = plistlib.loads(prefs['ImageEditingMenuArray'])
objects = archive['$objects']
def get(v):
    return objects[v.data] if isinstance(v, plistlib.UID) else v
for ref in get(archive['$top']['root'])['NS.objects']:
    item = get(ref)
    print('%s\t%d' % (get(item['strEditFeatureTitle']), 1 if item.get('menuVisibility') else 0))
)";

// The photo editor's tools, in their default order.
const std::vector<std::string> kDefaultOrder = {
    "Change", "Filter",     "Cutout", "Mirror", "Bg Eraser", "Color Pop", "Eraser", "Doodle",
    "Mosaic", "Size",       "Background", "Crop", "Rotate", "Sticker", "Text", "Frame",
    "Meme",   "QuickText",  "Watermark", "Adjust", "Overlay", "Retouch"};

// The strip runs along y = 755; five drags reach either end.
std::string stripTo(bool end) {
    std::string drags;
    for (int i = 0; i < 5; ++i) drags += end ? "drag 370 755 20 755\nwait 1\n" : "drag 20 755 370 755\nwait 1\n";
    return drags;
}

class MenuOrderWalkTest : public WalkFixture {
protected:
    // The stored tools as plistlib reads them: title and visibility.
    std::vector<std::pair<std::string, bool>> storedTools(const fs::path& container) {
        auto script = dir_ / "reader.py";
        std::ofstream(script) << kReader;
        auto prefs = container / "Library" / "Preferences" / "com.velta.app.plist";
        std::string command = "python3 " + script.string() + " '" + prefs.string() + "' 2>&1";
        std::vector<std::pair<std::string, bool>> tools;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return tools;
        char line[512];
        while (fgets(line, sizeof line, pipe)) {
            std::string text(line);
            auto tab = text.find('\t');
            if (tab == std::string::npos) {
                ADD_FAILURE() << "plistlib: " << text;
                continue;
            }
            tools.emplace_back(text.substr(0, tab), text.substr(tab + 1, 1) == "1");
        }
        EXPECT_EQ(pclose(pipe), 0);
        return tools;
    }
};

TEST_F(MenuOrderWalkTest, HiddenAndMovedToolsReachTheStripAndTheStoredList) {
    // On the tool-order screen the Active rows start at y = 222, 50 apart;
    // each row's editing control is at its left, its handle at its right.
    auto run = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                    "wait-for Image/ImageEditorViewController\nwait 1\n"
                    "expect Change Filter Cutout Mirror\n" +
                        stripTo(true) +
                        "tap Manage\n"
                        "wait-for Comman/MenuOrderViewController\nwait 1\n"
                        "expect \"Manage Order\" Active Change Filter Cutout Mirror\n"
                        "tap-at 19 222\ntap Hide\nwait 1\n"
                        "expect Filter Cutout Mirror\n"
                        "drag 370 322 370 222\nwait 1\n"
                        "expect Mirror Filter Cutout\n"
                        "tap Save\n"
                        "wait-for Image/ImageEditorViewController\nwait 1\n" +
                        stripTo(false) + "expect Mirror Filter Cutout \"Bg Eraser\"\nexpect-absent Change\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    auto stored = storedTools(lastContainer());
    std::vector<std::pair<std::string, bool>> expected = {{"Mirror", true}, {"Filter", true}, {"Cutout", true}};
    for (const auto& title : kDefaultOrder)
        if (title != "Mirror" && title != "Filter" && title != "Cutout" && title != "Change") expected.emplace_back(title, true);
    expected.emplace_back("Change", false);
    EXPECT_EQ(stored, expected);

    // The editor opened again (with the same defaults) starts from the defaults.
    auto next = dir_ / ("container" + std::to_string(runs_ + 1)) / "Library" / "Preferences";
    fs::create_directories(next);
    fs::copy_file(lastContainer() / "Library" / "Preferences" / "com.velta.app.plist", next / "com.velta.app.plist");
    auto again = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                      "wait-for Image/ImageEditorViewController\nwait 1\n"
                      "expect Change Filter Cutout Mirror\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    auto reopened = storedTools(lastContainer());
    ASSERT_EQ(reopened.size(), kDefaultOrder.size());
    for (size_t i = 0; i < reopened.size(); ++i) {
        EXPECT_EQ(reopened[i].first, kDefaultOrder[i]);
        EXPECT_TRUE(reopened[i].second) << reopened[i].first;
    }
}

}  // namespace
}  // namespace walktest
