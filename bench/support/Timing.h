#pragma once
// What the benches that time a piece of work by hand share: the process's
// processor seconds (every thread) and the calling thread's, a
// wall-and-processor timing of one call, a stopwatch of the three, and a
// camera-like picture (colour gradients with fine texture in
// every block, so a JPEG of it carries detail as a photo does).

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdint>

#include "platform/graphics/Image.h"

namespace benchsupport {

struct Times {
    double wall = 0, cpu = 0;
};

inline double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor seconds of the calling thread alone (the main thread's share).
inline double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Wall, processor (every thread) and calling-thread seconds since it was
// made: for work that runs on the main thread's loop and on workers.
class Stopwatch {
public:
    double wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0_).count(); }
    double cpu() const { return processSeconds() - cpu0_; }
    double thread() const { return threadSeconds() - thread0_; }

private:
    std::chrono::steady_clock::time_point wall0_ = std::chrono::steady_clock::now();
    double cpu0_ = processSeconds(), thread0_ = threadSeconds();
};

template <class Work>
Times timed(Work&& work) {
    auto start = std::chrono::steady_clock::now();
    double cpu = processSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), processSeconds() - cpu};
}

inline graphics::ImagePtr cameraLikePicture(int width, int height, int seed) {
    auto image = graphics::Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = image->row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t texture = uint32_t((x * 7 + y * 13 + seed * 31) ^ (x * y >> 5)) & 31;
            uint32_t r = (uint32_t(x * 200 / width) + texture + uint32_t(seed * 20)) & 255;
            uint32_t g = (uint32_t(y * 200 / height) + texture) & 255;
            uint32_t b = (uint32_t((x + y) * 120 / (width + height)) + 2 * texture) & 255;
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    image->markDirty();
    return image;
}

}  // namespace benchsupport
