// The batch export: every photo composed and saved in list order, one at a
// time; photos that cannot be fetched and saves that fail or never answer
// count as failed without stalling it; it always ends with the indicator
// gone, one toast naming the outcome, and the screen told to leave.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/photos/Asset.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "tests/editors/photo/PhotoEditorFixture.h"
#include "tools/gridsplit/BatchExport.h"

namespace velta {
namespace {

enum class Answer { Saved, Refused, Never };

// Runs the export against fake fetch and save services that record what they are asked for. The
// services refer to the fixture's members, so a job must not be run after its test has ended.
class MultiCutExportTest : public phototest::PhotoEditorTest {
protected:
    // Photo i is a 40 x 20 picture of grey level i / 10; `missing` photos
    // cannot be fetched; save answer `answers[i]` (Saved by default).
    std::shared_ptr<BatchExport> makeExport(size_t count, std::vector<size_t> missing,
                                            std::map<size_t, Answer> answers) {
        std::vector<photos::AssetPtr> assets;
        for (size_t i = 0; i < count; ++i) {
            auto asset = std::make_shared<photos::Asset>();
            asset->localIdentifier = "photo-" + std::to_string(i);
            assets.push_back(asset);
        }
        BatchExport::Services services;
        // The missing list is captured by value, because the service is called long after
        // makeExport has returned. The photo's index is read back from its identifier, after the
        // six characters of "photo-".
        services.fetch = [this, missing](const photos::AssetPtr& asset, foundation::Size target) -> graphics::ImagePtr {
            fetchTargets_.push_back(target);
            const size_t i = std::stoul(asset->localIdentifier.substr(6));
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) return nullptr;
            return graphics::Image::filled(40, 20, graphics::Color::white(double(i) / 10));
        };
        services.save = [this, answers](const graphics::ImagePtr& picture, std::function<void(bool)> done) {
            ++saves_;
            // A save counts as out from here until it is answered, so the maximum stays at 1 only
            // if no save starts before the previous reply. A save that never answers stays counted
            // as out.
            maxSavesOut_ = std::max(maxSavesOut_, saves_ - answered_);
            // The index counts earlier save calls, not photos. A photo that could not be fetched
            // never gets here, so with missing photos the keys in answers would shift against the
            // list.
            const size_t index = savedGreys_.size() + refused_ + never_;
            auto it = answers.find(index);
            const Answer answer = it == answers.end() ? Answer::Saved : it->second;
            if (answer == Answer::Never) {
                ++never_;
                pending_ = done;  // held, never called in time
                return;
            }
            // The counters and results are updated before done is called, because done may start
            // the next photo's save at once, and that call works out its own index from them.
            ++answered_;
            if (answer == Answer::Refused) {
                ++refused_;
                return done(false);
            }
            savedSizes_.push_back({picture->pixelWidth(), picture->pixelHeight()});
            savedGreys_.push_back(picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2).r);
            done(true);
        };
        BatchSize size;
        // The three values must agree: 20 points at scale 2 are 40 pixels. The photos are 40 x 20,
        // so each one has to be composed onto a square, and the saved size shows that it was.
        size.points = {20, 20};
        size.scale = 2;
        size.pixelWidth = size.pixelHeight = 40;
        BatchLook look;
        return BatchExport::create(assets, look, size, 2048, services, [this] { ++finished_; });
    }

    // Clears the records between the cases of a table-driven test. A leftover pending_ would make
    // a later case answer a save that belongs to an earlier job.
    void reset() {
        fetchTargets_.clear();
        savedSizes_.clear();
        savedGreys_.clear();
        pending_ = nullptr;
        saves_ = answered_ = maxSavesOut_ = refused_ = never_ = finished_ = 0;
    }

    void runToEnd() {
        // Time moves in steps of a second until the export reports its end. The limit of 400
        // leaves room for the wait on a save that never answers, and turns a stalled export into a
        // failed check instead of an endless loop.
        for (int step = 0; step < 400 && !finished_; ++step) driver_->advance(1);
    }

    std::vector<foundation::Size> fetchTargets_;
    std::vector<std::pair<int, int>> savedSizes_;
    std::vector<double> savedGreys_;
    std::function<void(bool)> pending_;
    int saves_ = 0, answered_ = 0, maxSavesOut_ = 0, refused_ = 0, never_ = 0, finished_ = 0;
};

TEST_F(MultiCutExportTest, EveryPhotoIsSavedInListOrderAndTheScreenLeaves) {
    auto job = makeExport(3, {}, {});
    job->start();
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::ProgressHUD::text(), BatchExport::kStartText);
    EXPECT_TRUE(fetchTargets_.empty()) << "the first photo waits for the indicator";
    driver_->advance(BatchExport::kStartDelay);
    runToEnd();
    ASSERT_EQ(savedGreys_.size(), 3u);
    // The grey level identifies the photo: 0, 0.1 and 0.2 in this order mean that the list order
    // was kept. It is read at the picture's centre, which the photo covers.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(savedGreys_[i], double(i) / 10, 0.01) << "photo " << i;
    for (const auto& s : savedSizes_) EXPECT_EQ(s, (std::pair<int, int>{40, 40}));
    for (const auto& t : fetchTargets_) EXPECT_EQ(t.width, 2048);
    EXPECT_EQ(maxSavesOut_, 1) << "one photo at a time";
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Images Saved.");
}

TEST_F(MultiCutExportTest, FailuresAreCountedAndTheExportMovesOn) {
    struct Case {
        const char* name;
        size_t count;
        std::vector<size_t> missing;
        std::map<size_t, Answer> answers;
        size_t saved;
        std::string message;
    };
    // A failed fetch, a refused save and a silent save all count alike. In the fetch case with two
    // photos no save is ever asked for, yet the export must still end and report 2 of 2.
    const Case cases[] = {
        {"a deleted library item", 3, {1}, {}, 2, "1 of 3 pictures could not be saved."},
        {"an empty save answer", 3, {}, {{0, Answer::Refused}}, 2, "1 of 3 pictures could not be saved."},
        {"a save that never answers", 3, {}, {{1, Answer::Never}}, 2, "1 of 3 pictures could not be saved."},
        {"nothing can be fetched", 2, {0, 1}, {}, 0, "2 of 2 pictures could not be saved."},
        {"the last save refused", 1, {}, {{0, Answer::Refused}}, 0, "1 of 1 pictures could not be saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        ui::Toast::dismiss();
        auto job = makeExport(c.count, c.missing, c.answers);
        job->start();
        runToEnd();
        EXPECT_EQ(savedGreys_.size(), c.saved);
        EXPECT_EQ(job->failures(), c.count - c.saved);
        EXPECT_EQ(finished_, 1);
        EXPECT_FALSE(ui::ProgressHUD::isVisible());
        EXPECT_EQ(ui::Toast::text(), c.message);
        // A save that answers after it was given up changes nothing.
        if (pending_) {
            pending_(true);
            driver_->advance(1);
            EXPECT_EQ(finished_, 1);
            EXPECT_EQ(job->failures(), c.count - c.saved);
        }
    }
}

TEST(MultiCutExportMessages, ProgressAndOutcomeTexts) {
    EXPECT_EQ(BatchExport::progressText(0, 1),
              "Exporting 1 of 1\nDue to multiple photos it takes some time for exporting...");
    // The index counts from 0 and the text from 1, so index 4 of 12 reads as "Exporting 5 of 12".
    EXPECT_EQ(BatchExport::progressText(4, 12),
              "Exporting 5 of 12\nDue to multiple photos it takes some time for exporting...");
    // The first argument is the number of failures, not of saved pictures: 0 gives the plain
    // success text, and 3 of 12 names the failures.
    EXPECT_EQ(BatchExport::messageFor(0, 12), "Images Saved.");
    EXPECT_EQ(BatchExport::messageFor(3, 12), "3 of 12 pictures could not be saved.");
}

}  // namespace
}  // namespace velta
