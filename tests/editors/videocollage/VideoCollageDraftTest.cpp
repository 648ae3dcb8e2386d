// The video collage's project draft: "Save Project" writes it and leaves,
// and the draft reopens the same collage (cells, places, ranges, ratio,
// spacing, corners and each cell's zoom); Save writes it while the share
// screen is on top, and a second Save replaces it rather than adding one.

#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/Photo.h"
#include "model/StoragePaths.h"
#include "platform/ui/ScrollView.h"
#include "share/ShareViewController.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"

namespace velta::videocollagetest {
namespace {

const std::vector<std::string> kTwo = {"7_7_150_306", "164_7_150_306"};

std::vector<std::shared_ptr<Draft>> storedDrafts() {
    auto drafts = DraftArchive::loadDrafts();
    return drafts ? *drafts : std::vector<std::shared_ptr<Draft>>{};
}

TEST_F(VideoCollageTest, SaveProjectWritesADraftThatReopensTheSameCollage) {
    auto photo = addPhoto("a.jpg", 400, 300);
    auto clip = addMovie("c.mov", 64, 48, 15);
    auto collage = open({clip, photo}, kTwo);
    ASSERT_TRUE(collage && collage->isLoaded());
    collage->selectRatio(3);  // "Story"
    collage->changeSpacing();
    pass(0.5);
    collage->sliderLayoutRadius->setValue(5);
    collage->sliderLayoutCornerValueChanged();
    collage->arrayVideoURLs[0]->setRange(media::Time(3, 30), media::Time(9, 30));
    collage->arrayVideoURLs[0]->videoVolume = 0.3;
    auto& scroll = *collage->cellPlayback[1].scroll;
    scroll.setZoomScale(scroll.minimumZoomScale() * 1.2);
    scroll.setContentOffset({12, 7});
    const double zoom = scroll.zoomScale();

    collage->backClick();
    pass(1);
    auto button = driver_->findByTitle("Save Project");
    ASSERT_TRUE(button);
    driver_->tap(button);
    pass(1);
    EXPECT_EQ(nav_->topViewController(), root_);

    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    auto draft = drafts.front();
    EXPECT_EQ(draft->draftType, Draft::kTypeGridCollage);
    auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::exists(*folder / "DraftThumb.png"));
    ASSERT_TRUE(draft->draftCollage);
    const auto& record = *draft->draftCollage;
    ASSERT_EQ(record.arrayPhotos.size(), 2u);
    EXPECT_EQ(record.arrayPhotos[0]->assetIdentifier, clip->localIdentifier);
    EXPECT_EQ(record.arrayPhotos[1]->assetIdentifier, photo->localIdentifier);
    EXPECT_EQ(record.arrSelectedFrames, kTwo);
    EXPECT_EQ(record.layoutSpacing, 1u);

    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded());
    ASSERT_EQ(reopened->arrayVideoURLs.size(), 2u);
    EXPECT_EQ(reopened->arrayVideoURLs[0]->asset, clip->localIdentifier);
    EXPECT_EQ(reopened->arrayVideoURLs[0]->videoStartTime, media::Time(3, 30));
    EXPECT_EQ(reopened->arrayVideoURLs[0]->videoEndTime, media::Time(9, 30));
    EXPECT_NEAR(reopened->arrayVideoURLs[0]->videoVolume, 0.3, 1e-6);  // kept as a 32-bit float
    EXPECT_EQ(reopened->selectedRatio, 3u);
    EXPECT_EQ(reopened->selectedFrame_space, 1);
    EXPECT_EQ(reopened->sliderLayoutRadius->value(), 5);
    EXPECT_EQ(reopened->viewMain->viewWithTag(1001)->cornerRadius(), 5);
    auto& again = *reopened->cellPlayback[1].scroll;
    EXPECT_NEAR(again.zoomScale(), zoom, 1e-6);
    EXPECT_NEAR(again.contentOffset().x, 12, 1e-6);
    EXPECT_NEAR(again.contentOffset().y, 7, 1e-6);
}

TEST_F(VideoCollageTest, SaveWritesTheDraftBehindTheShareScreenAndASecondSaveReplacesIt) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addPhoto("b.jpg", 60, 80)}, kTwo);
    ASSERT_TRUE(collage && collage->isLoaded());
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        collage->saveClick();
        pass(0.5);
        EXPECT_TRUE(std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController()));
        auto drafts = storedDrafts();
        ASSERT_EQ(drafts.size(), 1u);
        EXPECT_EQ(drafts.front()->draftName, collage->draft->draftName);
        nav_->popViewController(false);
        pass(0.5);
    }
}

TEST_F(VideoCollageTest, ADraftWithoutFramesForItsCellsTakesTheFirstLayout) {
    auto first = addPhoto("a.jpg", 80, 60), second = addPhoto("b.jpg", 60, 80);
    struct Case {
        const char* what;
        std::optional<std::vector<std::string>> frames;
    };
    const Case cases[] = {{"no layout", std::nullopt}, {"one frame for two cells", std::vector<std::string>{"7_7_306_306"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = std::make_shared<Collage>();
        for (const auto& asset : {first, second}) {
            auto photo = std::make_shared<Photo>();
            photo->assetIdentifier = asset->localIdentifier;
            record->arrayPhotos.push_back(photo);
        }
        record->arrSelectedFrames = c.frames;
        auto draft = std::make_shared<Draft>();
        draft->draftType = Draft::kTypeGridCollage;
        draft->draftCollage = record;
        auto collage = openDraft(draft);
        ASSERT_TRUE(collage && collage->isLoaded());
        ASSERT_FALSE(collage->arrayLayout.empty());
        EXPECT_EQ(collage->arrSelectedFrames, collage->arrayLayout.front());
        for (int i = 0; i < 2; ++i) EXPECT_GT(collage->viewMain->viewWithTag(1000 + i)->frame().width(), 0);
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::videocollagetest
