#include "tests/platform/media/PlaybackFixtures.h"

#include <cmath>
#include <cstdlib>
#include <future>

#include "platform/media/AssetWriter.h"

namespace mediatest {

graphics::Color countingColor(int i) {
    return graphics::Color::rgba(8 * i / 255.0, (255 - 8 * i) / 255.0, 0);
}

std::string writeCountingMovie(const testsupport::TempDir& dir, const std::string& name, int frames) {
    auto path = (dir / name).string();
    auto writer = media::AssetWriter::create(path, media::FileType::QuickTimeMovie);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    for (int i = 0; i < frames; ++i)
        adaptor.appendImage(*graphics::Image::filled(64, 48, countingColor(i)), media::Time(i, 30));
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    done.get_future().wait();
    return path;
}

int countingFrameOf(const graphics::Image& image) {
    graphics::Color c = image.colorAt(image.pixelWidth() / 2, image.pixelHeight() / 2);
    int i = static_cast<int>(std::lround(c.r * 255 / 8));
    graphics::Color want = countingColor(i);
    bool close = std::fabs(c.r - want.r) * 255 <= 3 && std::fabs(c.g - want.g) * 255 <= 3 && c.b * 255 <= 3;
    return close ? i : -1;
}

void PlaybackTest::SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

}  // namespace mediatest
