/*
 * Checks what a photo library's image manager answers to picture and video requests: how many
 * answers come, in which order and on which thread, their sizes, and what happens on cancelling,
 * missing network access or damaged files. The fixture supplies one red 400 × 200 JPEG and one
 * movie in a library opened after both were written. Handlers can run off the main thread, so
 * results are collected under a mutex or published through atomics. Tests wait for the expected
 * answers and often call settle() afterwards to prove that no extra one follows.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "platform/foundation/FileUtil.h"
#include "platform/media/ExportSession.h"
#include "platform/photos/ImageManager.h"
#include "tests/platform/photos/PhotosFixture.h"

namespace photostest {
namespace {

namespace fs = std::filesystem;
using photos::ContentMode;
using photos::ImageManager;
using photos::ImageRequestOptions;
using photos::ImageResizeMode;

// onMain is recorded while the handler runs, since the thread cannot be found out afterwards.
struct Answer {
    graphics::ImagePtr image;
    foundation::UserInfo info;
    bool onMain = false;
};

// Collects the answers of one request (from any thread).
struct Answers {
    // Guards list while answers may still arrive. The tests read list without it only after the
    // expected number of answers has been seen.
    std::mutex mutex;
    std::vector<Answer> list;
    // The handler keeps a pointer to this object, so the object must outlive the request,
    // including answers that come after cancelling.
    ImageManager::ImageResultHandler handler() {
        return [this](graphics::ImagePtr image, const foundation::UserInfo& info) {
            std::lock_guard lock(mutex);
            list.push_back({image, info, foundation::RunLoop::main().isMainThread()});
        };
    }
    // Takes the lock because waitFor polls it while another thread may be appending.
    size_t size() {
        std::lock_guard lock(mutex);
        return list.size();
    }
};

class ImageManagerTest : public PhotosTest {
protected:
    void SetUp() override {
        PhotosTest::SetUp();
        writeJpeg(pictures() / "wide.jpg", 400, 200, graphics::Color::rgba(1, 0, 0));
        writeMovie(videos() / "clip.mov", 64, 48, 30);
        library_ = openLibrary();
        // The conditional expression yields one of the two members as the target of the
        // assignment, so whatever is not an image ends up in movie_. The assertion below catches a
        // scan that missed either file.
        for (const auto& a : library_->fetchAssets()) (a->isImage() ? picture_ : movie_) = a;
        ASSERT_TRUE(picture_ && movie_);
    }
    // Waits until every queued answer has been given.
    void settle() {
        // Background work can queue answers on the main loop, and what runs there can start
        // background work again, so both are emptied twice. A single round could leave a late
        // answer unseen.
        foundation::waitForBackgroundIdle();
        loop().drain();
        foundation::waitForBackgroundIdle();
        loop().drain();
    }
    // Used after setMark to get an asset object that carries the new mark. at(0) throws when the
    // identifier is no longer found, instead of reading past an empty list.
    photos::AssetPtr refetch(const photos::AssetPtr& a) {
        return library_->fetchAssetsWithLocalIdentifiers({a->localIdentifier}).at(0);
    }

    ImageManager& manager() { return ImageManager::defaultManager(); }
    std::shared_ptr<photos::PhotoLibrary> library_;
    photos::AssetPtr picture_, movie_;
};

TEST_F(ImageManagerTest, AsynchronousOpportunisticRequestsAnswerDegradedThenFinalOnMain) {
    Answers answers;
    auto id = manager().requestImage(*picture_, {100, 100}, ContentMode::AspectFit, {}, answers.handler());
    EXPECT_NE(id, photos::kInvalidImageRequestID);
    EXPECT_EQ(answers.size(), 0u);  // nothing before the loop runs
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    // The wait ends as soon as two answers are there; settling and counting again shows that there
    // is no third.
    settle();
    ASSERT_EQ(answers.size(), 2u);
    const auto& degraded = answers.list[0];
    const auto& final = answers.list[1];
    EXPECT_TRUE(photos::infoFlag(degraded.info, photos::kImageResultIsDegradedKey));
    EXPECT_FALSE(photos::infoFlag(final.info, photos::kImageResultIsDegradedKey));
    EXPECT_TRUE(degraded.onMain && final.onMain);
    ASSERT_TRUE(final.image && degraded.image);
    // Fitting 400 × 200 into 100 × 100 uses the smaller of the ratios 0.25 and 0.5, which gives
    // 100 × 50.
    EXPECT_EQ(final.image->pixelWidth(), 100);
    EXPECT_EQ(final.image->pixelHeight(), 50);
    EXPECT_LT(degraded.image->pixelWidth(), final.image->pixelWidth());
    EXPECT_GT(final.image->colorAt(50, 25).r, 0.9);
    EXPECT_EQ(photos::infoString(final.info, photos::kImageFileURLKey), picture_->filePath.string());
    // The ID is stored in a std::any, so the type named here must be exactly int.
    EXPECT_EQ(*std::any_cast<int>(&final.info.at(photos::kImageResultRequestIDKey)), id);
}

TEST_F(ImageManagerTest, SynchronousRequestsAnswerOnceBeforeReturning) {
    // A synchronous request gives a single, final answer in every delivery mode, even in
    // Opportunistic, where an asynchronous one answers twice.
    for (auto mode : {photos::DeliveryMode::Opportunistic, photos::DeliveryMode::HighQualityFormat,
                      photos::DeliveryMode::FastFormat}) {
        Answers answers;
        ImageRequestOptions options;
        options.synchronous = true;
        options.deliveryMode = mode;
        manager().requestImage(*picture_, {50, 50}, ContentMode::AspectFit, options, answers.handler());
        // Counted before the loop has run, so the answer must have been given inside the call. The
        // second count, after settling, rules out a late extra answer.
        ASSERT_EQ(answers.size(), 1u) << int(mode);
        EXPECT_FALSE(photos::infoFlag(answers.list[0].info, photos::kImageResultIsDegradedKey));
        ASSERT_TRUE(answers.list[0].image);
        EXPECT_EQ(answers.list[0].image->pixelWidth(), 50);
        settle();
        EXPECT_EQ(answers.size(), 1u);
    }
}

// One request on a 400 × 200 source and its expected pixel size. For a 100 × 100 target the ratios
// are 0.25 and 0.5: fit takes the smaller and gives 100 × 50, fill the larger and gives 200 × 100,
// and Exact with fill gives the target's own 100 × 100. A 1000 × 1000 target would need enlarging,
// so Exact with fill keeps the height of 200 and returns the target's square shape, 200 × 200.
struct SizeCase {
    foundation::Size target;
    ContentMode mode;
    ImageResizeMode resize;
    int width, height;
};
// What a 400 × 200 picture becomes.
const SizeCase kSizeCases[] = {
    {{100, 100}, ContentMode::AspectFit, ImageResizeMode::Fast, 100, 50},
    {{100, 100}, ContentMode::AspectFill, ImageResizeMode::Fast, 200, 100},
    {{100, 100}, ContentMode::AspectFit, ImageResizeMode::Exact, 100, 50},
    {{100, 100}, ContentMode::AspectFill, ImageResizeMode::Exact, 100, 100},
    {{30, 30}, ContentMode::AspectFill, ImageResizeMode::Fast, 60, 30},
    {{1000, 1000}, ContentMode::AspectFill, ImageResizeMode::Exact, 200, 200},
    {{1000, 1000}, ContentMode::AspectFit, ImageResizeMode::Fast, 400, 200},  // never enlarged
    {{100, 100}, ContentMode::AspectFit, ImageResizeMode::None, 400, 200},
    {photos::kImageManagerMaximumSize, ContentMode::AspectFit, ImageResizeMode::Fast, 400, 200},
};

TEST(ImageManagerSizeTest, ResultSizesFollowModeAndResizing) {
    // Calls the resizing step directly on an image in memory, so a failure here points to the size
    // arithmetic and not to decoding or the library.
    auto picture = graphics::Image::filled(400, 200, graphics::Color::rgba(0, 1, 0));
    for (const auto& c : kSizeCases) {
        auto out = ImageManager::resized(*picture, c.target, c.mode, c.resize);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->pixelWidth(), c.width) << c.target.width << " mode " << int(c.mode) << " resize " << int(c.resize);
        EXPECT_EQ(out->pixelHeight(), c.height) << c.target.width << " mode " << int(c.mode) << " resize " << int(c.resize);
    }
}

// A library JPEG is decoded no larger than the request needs, and the
// answer has the same size and colour as from a full decode.
TEST_F(ImageManagerTest, LibraryPicturesAnswerTheSameSizesWhenDecodedReduced) {
    for (const auto& c : kSizeCases) {
        // Names the table row in any failure below, since the assertions themselves do not say
        // which case was running.
        SCOPED_TRACE(std::to_string(c.target.width) + " mode " + std::to_string(int(c.mode)) + " resize " +
                     std::to_string(int(c.resize)));
        Answers answers;
        ImageRequestOptions options;
        options.synchronous = true;
        options.resizeMode = c.resize;
        manager().requestImage(*picture_, c.target, c.mode, options, answers.handler());
        ASSERT_EQ(answers.size(), 1u);
        const auto& image = answers.list[0].image;
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        // The centre pixel lies inside the result for every row and must still be red, so a blank
        // image of the right size would fail.
        EXPECT_GT(image->colorAt(c.width / 2, c.height / 2).r, 0.9);
    }
}

TEST_F(ImageManagerTest, CancelledRequestsAnswerOnceWithTheCancelledKey) {
    // Cancelled at once, and cancelled after the decoder has queued its
    // answers but before the main loop has given them.
    for (bool afterDecoding : {false, true}) {
        Answers answers;
        auto id = manager().requestImage(*picture_, {100, 100}, ContentMode::AspectFit, {}, answers.handler());
        // Waits for the decoder without running the main loop, so the finished answers are still
        // queued when the cancel arrives.
        if (afterDecoding) foundation::waitForBackgroundIdle();
        manager().cancelImageRequest(id);
        settle();
        // The default request would have answered twice. Cancelling replaces both answers by one
        // without an image, so a caller still hears exactly once that the request is over.
        ASSERT_EQ(answers.size(), 1u) << afterDecoding;
        EXPECT_FALSE(answers.list[0].image);
        EXPECT_TRUE(photos::infoFlag(answers.list[0].info, photos::kImageCancelledKey));
    }

    // Cancelling after the final answer changes nothing.
    Answers done;
    ImageRequestOptions sync;
    sync.synchronous = true;
    // A synchronous request has already answered when it returns, so this ID belongs to a finished
    // request.
    auto finished = manager().requestImage(*picture_, {10, 10}, ContentMode::AspectFit, sync, done.handler());
    manager().cancelImageRequest(finished);
    settle();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done.list[0].image);
}

TEST_F(ImageManagerTest, ItemsNotStoredLocallyNeedNetworkAccess) {
    // The mark changes the library's record; picture_ was fetched earlier, so the test goes on
    // with a newly fetched asset.
    ASSERT_TRUE(library_->setMark(picture_->localIdentifier, photos::AssetMark::NotLocal));
    auto remote = refetch(picture_);
    EXPECT_FALSE(remote->locallyAvailable);

    Answers refused;
    ImageRequestOptions options;
    options.synchronous = true;
    // Network access is left at its default here. The answer has both an error text and the
    // in-cloud flag, so a caller can tell this case from a damaged file.
    manager().requestImage(*remote, {100, 100}, ContentMode::AspectFit, options, refused.handler());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_FALSE(refused.list[0].image);
    EXPECT_FALSE(photos::infoString(refused.list[0].info, photos::kImageErrorKey).empty());
    EXPECT_TRUE(photos::infoFlag(refused.list[0].info, photos::kImageResultIsInCloudKey));

    // The progress handler is expected to run off the main thread, hence the mutex for the list
    // and the atomic for the flag.
    std::mutex mutex;
    std::vector<double> progress;
    std::atomic<bool> progressOnMain{false};
    options.synchronous = false;
    options.networkAccessAllowed = true;
    // This mode is expected to give one answer only, so the wait below can stop at the first.
    options.deliveryMode = photos::DeliveryMode::HighQualityFormat;
    options.progressHandler = [&](double p, const std::string& error, bool*, const foundation::UserInfo&) {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(error.empty());
        if (loop().isMainThread()) progressOnMain = true;
        progress.push_back(p);
    };
    Answers fetched;
    manager().requestImage(*remote, {100, 100}, ContentMode::AspectFit, options, fetched.handler());
    ASSERT_TRUE(waitFor([&] { return fetched.size() == 1; }));
    // Read without the lock: the final answer has arrived, and the last progress value, 1.0,
    // belongs before it.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_FALSE(progressOnMain);
    ASSERT_TRUE(fetched.list[0].image);
    EXPECT_EQ(fetched.list[0].image->pixelWidth(), 100);

    // Stopping from the progress handler cancels the request.
    Answers stopped;
    // The same options are used again with a new progress handler. With steps of 0.25 the handler
    // asks to stop at the second call, and because the request is synchronous the cancelled answer
    // is there on return.
    options.synchronous = true;
    options.progressHandler = [](double p, const std::string&, bool* stop, const foundation::UserInfo&) {
        if (p >= 0.5) *stop = true;
    };
    manager().requestImage(*remote, {100, 100}, ContentMode::AspectFit, options, stopped.handler());
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_FALSE(stopped.list[0].image);
    EXPECT_TRUE(photos::infoFlag(stopped.list[0].info, photos::kImageCancelledKey));
}

TEST_F(ImageManagerTest, UnreadableItemsAnswerWithAnError) {
    // Both files are spoiled after the library was scanned, so the asset objects still exist: one
    // points to bytes that are no picture, the other to a file that is gone.
    ASSERT_TRUE(foundation::writeFileAtomically(picture_->filePath, "garbage now"));
    fs::remove(movie_->filePath);
    for (const auto& asset : {picture_, movie_}) {
        Answers answers;
        manager().requestImage(*asset, {100, 100}, ContentMode::AspectFit, {}, answers.handler());
        ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
        settle();
        // Even an opportunistic request gives a single answer on failure, with no degraded one
        // before it.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers.list[0].image);
        EXPECT_FALSE(photos::infoString(answers.list[0].info, photos::kImageErrorKey).empty());
    }
    std::atomic<int> videoAnswers{0};
    std::string error;
    manager().requestAVAsset(*movie_, {}, [&](media::AssetPtr movie, const foundation::UserInfo& info) {
        EXPECT_FALSE(movie);
        // The text is stored before the atomic counter goes up, so once the wait below sees 1,
        // error can be read from this thread.
        error = photos::infoString(info, photos::kImageErrorKey);
        ++videoAnswers;
    });
    ASSERT_TRUE(waitFor([&] { return videoAnswers == 1; }));
    EXPECT_FALSE(error.empty());
}

TEST_F(ImageManagerTest, MoviesGiveAThumbnailPicture) {
    Answers answers;
    ImageRequestOptions options;
    options.synchronous = true;
    manager().requestImage(*movie_, {32, 32}, ContentMode::AspectFit, options, answers.handler());
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers.list[0].image) << photos::infoString(answers.list[0].info, photos::kImageErrorKey);
    // A 64 × 48 movie fitted into 32 × 32 is scaled by 0.5, the smaller ratio, which gives 32 ×
    // 24. The colour check on the centre pixel is looser than the one for pictures.
    EXPECT_EQ(answers.list[0].image->pixelWidth(), 32);
    EXPECT_EQ(answers.list[0].image->pixelHeight(), 24);
    EXPECT_GT(answers.list[0].image->colorAt(16, 12).g, 0.7);
}

TEST_F(ImageManagerTest, VideoRequestsGiveTheFileOrASlowMotionCompositionToExport) {
    // Requests a movie and blocks until it is delivered. The handler sets done last, so result and
    // onMain are complete when the wait ends. onMain starts as true, so a handler that never ran
    // would fail the thread check too.
    auto request = [&](const photos::Asset& asset, photos::RequestVersion version) {
        std::atomic<bool> done{false};
        std::atomic<bool> onMain{true};
        media::AssetPtr result;
        photos::VideoRequestOptions options;
        options.version = version;
        manager().requestAVAsset(asset, options, [&](media::AssetPtr movie, const foundation::UserInfo&) {
            result = movie;
            onMain = loop().isMainThread();
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done.load(); }));
        EXPECT_FALSE(onMain);
        return result;
    };
    auto plain = request(*movie_, photos::RequestVersion::Current);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->path(), movie_->filePath.string());

    ASSERT_TRUE(library_->setMark(movie_->localIdentifier, photos::AssetMark::SlowMotion));
    auto slow = refetch(movie_);
    // The Original version ignores the slow-motion mark and still gives the plain file.
    auto original = request(*slow, photos::RequestVersion::Original);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->path(), movie_->filePath.string());

    auto composed = request(*slow, photos::RequestVersion::Current);
    ASSERT_TRUE(composed);
    EXPECT_TRUE(composed->path().empty());  // a composition: export it first
    // The composition must last 2.5 times as long as the file: a clip of 1 second would play for
    // 2.5.
    EXPECT_NEAR(composed->duration().seconds(), 2.5 * plain->duration().seconds(), 0.05);

    auto session = media::ExportSession::create(composed, media::ExportPreset::HighestQuality);
    session->outputPath = (tempDir_ / "slow.mov").string();
    session->encoderPreset = "ultrafast";
    std::atomic<bool> exported{false};
    session->exportAsynchronously([&] { exported = true; });
    // The flag says only that the callback ran; whether the export succeeded is read from
    // status().
    ASSERT_TRUE(waitFor([&] { return exported.load(); }));
    ASSERT_EQ(session->status(), media::ExportStatus::Completed) << session->error();
    auto written = media::Asset::open(session->outputPath);
    ASSERT_TRUE(written);
    // Measured on the written file, opened again from disk, with a wider tolerance than for the
    // composition.
    EXPECT_NEAR(written->duration().seconds(), composed->duration().seconds(), 0.1);
}

}  // namespace
}  // namespace photostest
