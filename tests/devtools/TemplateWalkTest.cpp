// The template road as a person walks it in the real program, against the
// real local back end: the Design tab from home, a template downloaded with
// its fonts, the editor opened on it, a slot filled from the picker, saved
// to the share screen and to a draft, the draft reopened, and a second
// start without the back end.
//
// "Party Showcase" (the first of "Birthday", 1080 x 1350) holds every kind
// of element; its photo slot in the top box is empty, the slot at the
// bottom right shows a default picture, and its title is set in the
// downloadable font STIXGeneral-Bold.

#include <set>

#include "model/DraftArchive.h"
#include "platform/graphics/ImageOps.h"

#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/TemplateWalkSteps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PictureDifference.h"

namespace {

namespace fs = std::filesystem;

// The editor's canvas on the 390 x 844 screen: the template's 1080 points
// across 374 screen points. The empty slot's middle is at (195, 304), the
// heart-masked slot's at (112, 508), the default picture's slot at (278, 508).
const foundation::Rect kTemplateCanvas{8, 161.75, 374, 467.5};
using walktest::kFillHeart;
using walktest::kFillTop;
const foundation::Rect kDefaultSlot{8 + 570 * 374.0 / 1080, 161.75 + 800 * 374.0 / 1080, 420 * 374.0 / 1080,
                                    400 * 374.0 / 1080};

using walktest::kPhotoGreen;
using walktest::kPhotoOrange;

class TemplateWalkTest : public walktest::WalkFixture {
protected:
    fs::path shot(const std::string& name) const { return dir_ / "shots" / (name + ".png"); }
    std::string screenshot(const std::string& name) const { return "screenshot " + shot(name).string() + "\n"; }
    fs::path documents(int run) const { return container(run) / "Documents"; }
    fs::path package(int run) const { return documents(run) / "TEMPLATE" / "Birthday" / "Party Showcase"; }
    fs::path writePhoto(const std::string& name, graphics::Color color) {
        fs::create_directories(pictures());
        auto path = pictures() / name;
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(1600, 1200, color), path, 0.95));
        return path;
    }
    static std::string settingsFor(const testsupport::BackendProcess& backend) {
        return foundation::Json{{"backEnd", backend.origin()}}.dump();
    }
    // Starts run `runs_ + 1` on a copy of run `run`'s container: the app's
    // second start on the same files.
    void continueFrom(int run) {
        fs::copy(container(run), container(runs_ + 1), fs::copy_options::recursive);
    }
    // The canvas part of a screenshot (374 x 467.5 points for the 4:5
    // template, centred between the title bar and the tool menu), scaled to
    // `size` pixels.
    static graphics::ImagePtr canvasOf(const graphics::ImagePtr& shot, int width, int height) {
        if (!shot) return nullptr;
        const double scale = shot->pixelWidth() / foundation::Device::current().screenSize.width;
        shot->setScale(scale);
        auto canvas = graphics::ImageOps::crop(*shot, kTemplateCanvas);
        if (!canvas) return nullptr;
        canvas->setScale(1);
        return graphics::ImageOps::resize(*canvas, {double(width), double(height)}, graphics::ResizeMode::Stretch);
    }
    // Every file under `folder`, relative to it.
    static std::set<std::string> filesUnder(const fs::path& folder) {
        std::set<std::string> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) files.insert(fs::relative(it->path(), folder).string());
        return files;
    }
};

using walktest::kDesignTab;
using walktest::kDownload;
using walktest::kOpen;

TEST_F(TemplateWalkTest, TheFirstTapDownloadsThePackageAndFontsAndTheSecondOpensTheEditor) {
    testsupport::BackendProcess backend;
    const std::string script = walktest::kStartUp + kDesignTab + screenshot("tab") + kDownload + screenshot("downloaded") +
                               kOpen + screenshot("editor");
    auto run = walk({}, script, settingsFor(backend));
    ASSERT_EQ(run.status, 0) << run.errors;

    auto files = filesUnder(package(1));
    EXPECT_TRUE(files.count("balloons.png")) << "the default picture is unzipped into the package folder";
    bool stix = false;
    for (const auto& name : filesUnder(documents(1) / "TEMPLATE" / "TEMPLATE_FONT"))
        stix = stix || name.find("STIXGeneral") != std::string::npos;
    EXPECT_TRUE(stix) << "the title's font file is in TEMPLATE_FONT";
    ASSERT_TRUE(foundation::Container::configure(container(1)));
    // Template fonts are catalogued under the pack name "TEMPALTE".
    auto fonts = velta::DBController::getFontForCategory("TEMPALTE");
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), "STIXGeneral-Bold"), 1) << "one Fonts row for the font";

    // The ring over the cell is gone once the download is done: the tab
    // looks as it did before the tap.
    // The template's cell is the first of the first row, about
    // (15, 136, 105, 130) in screen points.
    auto before = decode(shot("tab")), after = decode(shot("downloaded"));
    ASSERT_TRUE(before && after);
    for (const auto& picture : {before, after})
        picture->setScale(picture->pixelWidth() / foundation::Device::current().screenSize.width);
    const foundation::Rect cell{20, 140, 95, 120};
    auto cellBefore = graphics::ImageOps::crop(*before, cell), cellAfter = graphics::ImageOps::crop(*after, cell);
    ASSERT_TRUE(cellBefore && cellAfter);
    auto difference = testsupport::comparePictures(*cellBefore, *cellAfter);
    EXPECT_LT(difference.mean, 4) << "max " << difference.max;

    auto views = backend.recorded("viewTemplate");
    ASSERT_EQ(views.size(), 1u) << backend.log();
    EXPECT_EQ(views[0].value("template_id", std::string()), "101");
}

// The empty slots filled from the picker and saved: the share screen gets
// the canvas at the quality size, the draft holds the slot's zoom and
// offset and its pictures; reopened from the drafts it shows the canvas as
// it was saved, texts in their boxes and default picture included, and a
// second Save keeps one draft.
TEST_F(TemplateWalkTest, AFilledTemplateIsSavedAndItsDraftReopensToTheSameCanvas) {
    const auto green = writePhoto("green.jpg", kPhotoGreen), orange = writePhoto("orange.jpg", kPhotoOrange);
    testsupport::BackendProcess backend;
    const std::string script = walktest::kStartUp + kDesignTab + kDownload + kOpen + screenshot("opened") + kFillTop +
                               "pick " + green.string() + "\nwait 3\n" + kFillHeart + "pick " + orange.string() +
                               "\nwait 3\n" + screenshot("filled") +
                               "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 3\n"
                               "tap \"Back\"\nwait 1\n"
                               "wait-for Template/TemplateEditorViewController\nwait 1\n" +
                               screenshot("saved") +
                               "tap \"Back\"\nwait 1\n"
                               "tap \"Save Project\"\nwait 2\n"
                               "wait-for Home/HomeSelectionViewController\n"
                               "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                               "tap \"Draft 1\"\nwait-for Template/TemplateEditorViewController\nwait 3\n" +
                               screenshot("reopened") +
                               "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 3\n";
    auto run = walk({}, script, settingsFor(backend));
    ASSERT_EQ(run.status, 0) << run.errors;

    // The share screen's picture (saved to the album): the canvas, 4:5, at
    // the default quality 2 x 1024 on its long side.
    auto files = albumFiles();
    ASSERT_FALSE(files.empty()) << "the share screen saved nothing";
    auto shared = decode(files[0]);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(std::max(shared->pixelWidth(), shared->pixelHeight()), 2048);
    EXPECT_NEAR(double(shared->pixelWidth()) / shared->pixelHeight(), 1080.0 / 1350.0, 0.002);
    // The slot's green photo is in the picture where the slot is (under
    // the design's glow and confetti, so only its hue is kept).
    auto middle = at(*shared, 0.5, 410.0 / 1350);
    EXPECT_GT(middle.g - std::max(middle.r, middle.b), 0.15) << "no green photo in the top slot";

    // One type-4 draft, its slot with zoom and offset, its files on disk.
    auto drafts = storedDrafts(1);
    ASSERT_EQ(drafts.size(), 1u) << "the second Save replaced the draft";
    const auto& draft = *drafts[0];
    EXPECT_EQ(draft.draftType, 4u);
    ASSERT_NE(draft.draftTemplate, nullptr);
    ASSERT_TRUE(draft.draftName.has_value());
    const fs::path folder = documents(1) / "DRAFT" / *draft.draftName;
    int filledSlots = 0;
    for (const auto& component : draft.draftTemplate->components) {
        if (!component || component->type != 2 || !component->assetIdentifier) continue;
        ++filledSlots;
        EXPECT_GT(component->zoomScale, 0) << "slot " << component->templateComponentId;
        EXPECT_GT(component->contentSize.width, 0) << "slot " << component->templateComponentId;
        // The 4:3 photos overflow both slots on one side and sit centred.
        EXPECT_GT(component->contentOffset.x + component->contentOffset.y, 0) << "slot " << component->templateComponentId;
        EXPECT_TRUE(fs::is_regular_file(folder / (std::to_string(component->templateComponentId) + "_highlighted.png")))
            << "slot " << component->templateComponentId;
    }
    EXPECT_EQ(filledSlots, 2);
    ASSERT_TRUE(fs::is_regular_file(folder / "DraftThumb.png"));

    // Reopened: the canvas as the thumbnail shows it, and the default
    // picture where it was when the template first opened.
    auto thumb = decode(folder / "DraftThumb.png");
    ASSERT_NE(thumb, nullptr);
    auto reopenedShot = decode(shot("reopened"));
    auto reopened = canvasOf(reopenedShot, thumb->pixelWidth(), thumb->pixelHeight());
    ASSERT_NE(reopened, nullptr);
    auto difference = testsupport::comparePictures(*reopened, *thumb, 2);
    EXPECT_LT(difference.mean, 6) << "max " << difference.max;
    auto openedShot = decode(shot("opened"));
    ASSERT_TRUE(openedShot && reopenedShot);
    for (const auto& picture : {openedShot, reopenedShot})
        picture->setScale(picture->pixelWidth() / foundation::Device::current().screenSize.width);
    auto defaultBefore = graphics::ImageOps::crop(*openedShot, kDefaultSlot);
    auto defaultAfter = graphics::ImageOps::crop(*reopenedShot, kDefaultSlot);
    ASSERT_TRUE(defaultBefore && defaultAfter);
    EXPECT_LT(testsupport::meanDifference(*defaultBefore, *defaultAfter, 2), 6);
    EXPECT_GT(distance(shotColor(reopenedShot, kDefaultSlot.midX(), kDefaultSlot.midY()), graphics::Color::whiteColor()),
              40) << "the default picture's slot is empty";

    // Reopened, the canvas is the one that was saved (as the editor shows
    // it back from the share screen), screen pixel for screen pixel: every
    // text (the title and "Sam turns 30" in its box), photo and picture
    // where it was, within two points.
    auto savedShot = decode(shot("saved"));
    ASSERT_TRUE(savedShot);
    savedShot->setScale(savedShot->pixelWidth() / foundation::Device::current().screenSize.width);
    auto savedCanvas = graphics::ImageOps::crop(*savedShot, kTemplateCanvas);
    auto reopenedCanvas = graphics::ImageOps::crop(*reopenedShot, kTemplateCanvas);
    ASSERT_TRUE(savedCanvas && reopenedCanvas);
    const int twoPoints = int(2 * savedShot->scale());
    EXPECT_LT(testsupport::unmatchedShare(*reopenedCanvas, *savedCanvas, twoPoints, 24, 2), 0.005)
        << "the reopened draft shows something the saved canvas did not";
    EXPECT_LT(testsupport::unmatchedShare(*savedCanvas, *reopenedCanvas, twoPoints, 24, 2), 0.005)
        << "the saved canvas showed something the reopened draft does not";
}

// Later starts on the container of a first run that downloaded "Party
// Showcase": offline, the cached catalogue lists it and it opens; a
// hostile catalogue (a category "..", names with "../", a package with
// "../" and absolute entries) writes nothing outside Documents/TEMPLATE; a
// back end answering 500 leaves the cached catalogue as it was.
TEST_F(TemplateWalkTest, LaterStartsKeepTheCacheAndHostileNamesStayInsideTheTemplateFolder) {
    {
        testsupport::BackendProcess backend;
        auto first = walk({}, walktest::kStartUp + kDesignTab + kDownload, settingsFor(backend));
        ASSERT_EQ(first.status, 0) << first.errors;
    }
    const auto cached = foundation::UserDefaults(preferences(1)).stringForKey("GetTemplateJson");
    ASSERT_TRUE(cached && !cached->empty()) << "the first run cached the catalogue";
    const std::string secondStart = "wait-for Home/HomeSelectionViewController\nwait 1\n";

    // Offline: the back end of the first run is gone.
    continueFrom(1);
    auto offline = walk({}, secondStart + "network offline\n" + kDesignTab + kOpen + screenshot("offline"));
    ASSERT_EQ(offline.status, 0) << offline.errors;

    // Hostile names: every file the run adds outside Documents/TEMPLATE is
    // one of the app's own (settings, caches, the catalogue database).
    {
        testsupport::BackendProcess::Options options;
        options.hostileTemplates = true;
        testsupport::BackendProcess hostile(options);
        continueFrom(1);
        const int run = runs_ + 1;
        auto outside = [&] {
            auto all = filesUnder(container(run));
            std::set<std::string> kept;
            for (const auto& name : all)
                if (name.rfind("Documents/TEMPLATE/", 0) != 0) kept.insert(name);
            return kept;
        };
        const auto before = outside();
        auto walked = walk({}, secondStart + kDesignTab +
                                   "tap \"Dot Dot\"\nwait 4\ntap \"Zip Slip\"\nwait 4\ntap \"../Climber\"\nwait 4\n",
                           settingsFor(hostile));
        ASSERT_EQ(walked.status, 0) << walked.errors;
        EXPECT_NE(hostile.log().find("Zip%20Slip.zip"), std::string::npos) << hostile.log();
        for (const auto& name : outside())
            if (!before.count(name)) {
                EXPECT_EQ(name.rfind("Library/", 0), 0u) << name << " was written";
            }
        EXPECT_FALSE(fs::exists(documents(run) / "Dot Dot"));
        EXPECT_FALSE(fs::exists(documents(run) / "escaped.txt"));
        EXPECT_FALSE(fs::exists(container(run) / "escaped.txt"));
        EXPECT_FALSE(fs::exists("/tmp/velta-template-escaped.txt"));
    }

    // A failing back end: the tab shows the cache, which stays as it was.
    {
        testsupport::BackendProcess::Options options;
        options.failTemplates = 500;
        testsupport::BackendProcess failing(options);
        continueFrom(1);
        auto walked = walk({}, secondStart + kDesignTab + "expect \"Party Showcase\"\n", settingsFor(failing));
        ASSERT_EQ(walked.status, 0) << walked.errors;
        EXPECT_NE(failing.log().find("-> 500"), std::string::npos) << failing.log();
        EXPECT_EQ(foundation::UserDefaults(preferences(runs_)).stringForKey("GetTemplateJson"), cached);
    }
}

}  // namespace
