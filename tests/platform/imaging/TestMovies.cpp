/*
 * Makes small movies and a lookup picture, and compares colours within a tolerance. One movie goes
 * through the media layer's writer, the other through the ffmpeg command; both land in the
 * caller's TempDir.
 */
#include "tests/platform/imaging/TestMovies.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <future>

#include "platform/media/AssetWriter.h"

namespace imaging::test {

// In range up to i = 31 (red 248, green 7); at 32 red would be 256 and green -1.
graphics::Color countingColor(int i) { return graphics::Color::rgba(8 * i / 255.0, (255 - 8 * i) / 255.0, 0); }

std::string writeMovie(const testsupport::TempDir& dir, const std::string& name, int frames, int w, int h,
                       std::function<graphics::ImagePtr(int)> picture) {
    auto path = (dir / name).string();
    auto writer = media::AssetWriter::create(path, media::FileType::QuickTimeMovie);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = w;
    settings.height = h;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    for (int i = 0; i < frames; ++i) {
        auto image = picture ? picture(i) : graphics::Image::filled(w, h, countingColor(i));
        adaptor.appendImage(*image, media::Time(i, 30));
    }
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    // The callback holds `done` by reference, so this wait must outlast it.
    done.get_future().wait();
    return path;
}

std::string writeMovieWithSound(const testsupport::TempDir& dir, const std::string& name, double seconds) {
    auto path = (dir / name).string();
    std::string cmd = "ffmpeg -v error -y -f lavfi -i color=c=red:s=64x48:r=30 -f lavfi -i sine=frequency=440 -t " +
                      std::to_string(seconds) + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac '" + path + "'";
    return std::system(cmd.c_str()) == 0 ? path : "";
}

graphics::ImagePtr channelRotatingTable() {
    auto img = graphics::Image::create(512, 512);
    // Cairo wants a flush before its pixels are written directly, and markDirty after.
    cairo_surface_flush(img->surface());
    auto level = [](int i) { return static_cast<uint32_t>(std::lround(i * 255.0 / 63.0)); };
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            // Input blue picks one of 8 x 8 tiles, red the column and green the row inside it.
            // Pixel (70, 3) has q = 1, r = 6, g = 3 and stores red 4, green 24, blue 12.
            int q = (py / 64) * 8 + px / 64, r = px % 64, g = py % 64;
            img->row(py)[px] = 0xff000000u | level(q) << 16 | level(r) << 8 | level(g);
        }
    img->markDirty();
    return img;
}

bool nearLevels(const graphics::Color& c, int r, int g, int b, int tolerance) {
    return std::abs(int(std::lround(c.r * 255)) - r) <= tolerance && std::abs(int(std::lround(c.g * 255)) - g) <= tolerance &&
           std::abs(int(std::lround(c.b * 255)) - b) <= tolerance;
}

// Runs once, before the suite's first test; the 1 overwrites a value already set.
void MovieTest::SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

}  // namespace imaging::test
