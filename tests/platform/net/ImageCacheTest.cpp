/*
 * Checks a picture cache that looks in memory, then on disk, and only then asks the server. The
 * server's request count tells a fetch from a cached answer, and a second ImageCache on the same
 * client stands for a restart with empty memory but the same disk folder. Other tests cover
 * removal, failures that must not be stored, callers sharing one fetch, and the memory limit.
 */
#include "platform/net/ImageCache.h"

#include "tests/platform/net/NetTestSupport.h"

namespace {

using nettest::NetTest;
using net::HttpError;
using net::ImageCache;
using net::ImageLoadResult;

class ImageCacheTest : public NetTest {
protected:
    // Loads one address and pumps the loop until the answer comes. The callback must run on the
    // main thread and after load() has returned, even for a cached picture, so callers can finish
    // their own setup first.
    ImageLoadResult loadAndWait(ImageCache& cache, const std::string& url) {
        std::optional<ImageLoadResult> out;
        cache.load(url, [&](const ImageLoadResult& r) {
            EXPECT_TRUE(loop().isMainThread());
            out = r;
        });
        EXPECT_FALSE(out.has_value());  // never answered inside load()
        EXPECT_TRUE(waitFor([&] { return out.has_value(); }));
        // If the wait ran out, an empty result is returned instead of reading an unset optional;
        // the failed expectation above has already marked the test.
        return out.value_or(ImageLoadResult{});
    }
};

TEST_F(ImageCacheTest, FetchesOnceThenAnswersFromMemoryAndDisk) {
    std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, '\x01');
    server_.setFile("thumb.png", picture);
    std::string url = server_.url("/files/thumb.png?token=abc");
    ImageCache cache(client());

    auto first = loadAndWait(cache, url);
    ASSERT_TRUE(first.ok()) << first.errorText;
    EXPECT_FALSE(first.fromCache);
    EXPECT_EQ(*first.bytes, picture);
    EXPECT_EQ(server_.requestCount(), 1u);

    auto second = loadAndWait(cache, url);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(*second.bytes, picture);

    ImageCache fresh(client());  // empty memory: the disk copy answers
    auto third = loadAndWait(fresh, url);
    EXPECT_TRUE(third.fromCache);
    EXPECT_EQ(*third.bytes, picture);
    EXPECT_EQ(server_.requestCount(), 1u);
    auto file = ImageCache::diskPath(url);
    EXPECT_EQ(file.parent_path(), container().caches() / "ImageCache");
    // The stored file name must not show the picture's name from the address.
    EXPECT_EQ(file.filename().string().find("thumb"), std::string::npos);

    // Removal has to clear memory and disk together: a copy left in either would let the next load
    // answer from cache, and the request count would stay at 1.
    fresh.removeAll();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(fresh.cachedBytes(url));
    EXPECT_FALSE(loadAndWait(fresh, url).fromCache);
    EXPECT_EQ(server_.requestCount(), 2u);
}

TEST_F(ImageCacheTest, RemovingOneAddressKeepsTheOthers) {
    server_.setFile("a.png", "picture a");
    server_.setFile("b.png", "picture b");
    const std::string a = server_.url("/files/a.png"), b = server_.url("/files/b.png");
    ImageCache cache(client());
    ASSERT_TRUE(loadAndWait(cache, a).ok());
    ASSERT_TRUE(loadAndWait(cache, b).ok());

    cache.remove(a);
    EXPECT_FALSE(std::filesystem::exists(ImageCache::diskPath(a)));
    EXPECT_FALSE(cache.cachedBytes(a)) << "neither memory nor disk holds it";
    // Asserted before the dereference below, as cachedBytes gives an empty value for an address it
    // doesn't hold.
    ASSERT_TRUE(cache.cachedBytes(b));
    EXPECT_EQ(*cache.cachedBytes(b), "picture b");
    cache.remove(a);  // an address no longer held: nothing happens
    EXPECT_FALSE(loadAndWait(cache, a).fromCache);
}

TEST_F(ImageCacheTest, FailuresAreNotCached) {
    ImageCache cache(client());
    // The cap of 1000 bytes turns the 5000-byte body into TooLarge.
    cache.maxPictureBytes = 1000;
    struct Case {
        const char* what;
        std::string url;
        HttpError expected;
    } cases[] = {
        {"missing", server_.url("/files/none.png"), HttpError::Status},
        {"server error", server_.url("/status/500"), HttpError::Status},
        {"too large", server_.url("/bytes/5000"), HttpError::TooLarge},
        {"not http", "file:///etc/passwd", HttpError::Refused},
    };
    for (auto& c : cases) {
        // The second attempt must fail exactly like the first and not come from the cache, so an
        // address that failed once can recover later.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto r = loadAndWait(cache, c.url);
            EXPECT_EQ(r.error, c.expected) << c.what;
            EXPECT_FALSE(r.bytes) << c.what;
            EXPECT_FALSE(r.fromCache) << c.what;
        }
        EXPECT_FALSE(std::filesystem::exists(ImageCache::diskPath(c.url))) << c.what;
    }
    EXPECT_EQ(server_.requestCount(), 6u);  // each failing address asked twice, the refused one never
}

TEST_F(ImageCacheTest, ConcurrentLoadsShareOneRequest) {
    server_.setFile("a.jpg", "jpeg-bytes");
    ImageCache cache(client());
    // Ten bytes in chunks of two, 20 ms apart, keep the fetch open for about 100 ms. The three
    // loads are issued before the loop is pumped, so the later two find the first still under way
    // and join it.
    std::string url = server_.url("/files/a.jpg?chunk=2&delayMs=20");
    std::vector<ImageLoadResult> results;
    for (int i = 0; i < 3; ++i) cache.load(url, [&](const ImageLoadResult& r) { results.push_back(r); });
    ASSERT_TRUE(waitFor([&] { return results.size() == 3; }));
    for (auto& r : results) {
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r.bytes, "jpeg-bytes");
    }
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(ImageCacheTest, MemoryKeepsTheMostRecentWithinItsLimit) {
    ImageCache cache(client());
    // Three pictures of 1000 bytes make 3000, over the limit of 2500, so the oldest has to go and
    // 2000 bytes stay.
    cache.setMemoryLimit(2500);
    for (const char* name : {"1", "2", "3"}) {
        server_.setFile(name, std::string(1000, name[0]));
        ASSERT_TRUE(loadAndWait(cache, server_.url(std::string("/files/") + name)).ok());
    }
    // With the disk copies gone, only memory answers: the two most recent.
    std::filesystem::remove_all(container().caches() / "ImageCache");
    EXPECT_FALSE(cache.cachedBytes(server_.url("/files/1")));
    ASSERT_TRUE(cache.cachedBytes(server_.url("/files/2")));
    ASSERT_TRUE(cache.cachedBytes(server_.url("/files/3")));
    EXPECT_EQ(*cache.cachedBytes(server_.url("/files/3")), std::string(1000, '3'));
}

}  // namespace
