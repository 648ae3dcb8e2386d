// One blur-slider move of the photo editor's background panel: the backdrop
// re-blurred from its source picture (a 1024 x 768 photo, the long side
// 1024 px) at radius r, sigma = 3 r pixels, up to the slider's end (r 60,
// sigma 180). Beside it, in the same run, ffmpeg's gblur filter with the
// same sigma on the same picture through libavfilter, timing only the
// filter: the frame is handed to the graph already in the planar RGBA
// layout gblur works in, so no conversion or file access is counted.
// Target: a slider move under 30 ms at every radius, and no slower than
// gblur. Wall time is the measure.

#include <cmath>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include "editors/photo/PhotoBackdrop.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Colour in both directions with fine detail, so a blur has work to do.
graphics::ImagePtr sourcePhoto() {
    auto img = graphics::Image::create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t n = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
            uint32_t r = (x * 255 / kWidth + (n & 31)) & 0xff, g = (y * 255 / kHeight + (n >> 5 & 31)) & 0xff;
            uint32_t b = ((x / 16 + y / 16) % 2 ? 200u : 60u);
            img->row(y)[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    img->markDirty();
    return img;
}

void backdropBlur(benchmark::State& state) {
    const double radius = static_cast<double>(state.range(0));
    auto source = sourcePhoto();
    for (auto _ : state) {
        auto blurred = velta::PhotoBackdrop::blurred(source, radius);
        benchmark::DoNotOptimize(blurred);
    }
    state.counters["sigma"] = radius * velta::PhotoBackdrop::kTexelSpacing;
}

// buffer -> gblur=sigma=S -> buffersink, fed GBRAP frames.
class GblurGraph {
public:
    explicit GblurGraph(double sigma) {
        graph_ = avfilter_graph_alloc();
        const std::string args = "video_size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                 ":pix_fmt=" + std::to_string(AV_PIX_FMT_GBRAP) + ":time_base=1/25:pixel_aspect=1/1";
        if (!graph_ ||
            avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr, graph_) < 0 ||
            avfilter_graph_create_filter(&blur_, avfilter_get_by_name("gblur"), "blur",
                                         ("sigma=" + std::to_string(sigma)).c_str(), nullptr, graph_) < 0 ||
            avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_) < 0 ||
            avfilter_link(source_, 0, blur_, 0) < 0 || avfilter_link(blur_, 0, sink_, 0) < 0 ||
            avfilter_graph_config(graph_, nullptr) < 0)
            return;
        frame_ = av_frame_alloc();
        out_ = av_frame_alloc();
        frame_->format = AV_PIX_FMT_GBRAP;
        frame_->width = kWidth;
        frame_->height = kHeight;
        if (av_frame_get_buffer(frame_, 0) < 0) return;
        // The same picture, one plane per channel (G, B, R, A).
        auto photo = sourcePhoto();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t p = photo->row(y)[x];
                frame_->data[0][y * frame_->linesize[0] + x] = static_cast<uint8_t>(p >> 8);
                frame_->data[1][y * frame_->linesize[1] + x] = static_cast<uint8_t>(p);
                frame_->data[2][y * frame_->linesize[2] + x] = static_cast<uint8_t>(p >> 16);
                frame_->data[3][y * frame_->linesize[3] + x] = static_cast<uint8_t>(p >> 24);
            }
        ready_ = true;
    }
    ~GblurGraph() {
        av_frame_free(&frame_);
        av_frame_free(&out_);
        avfilter_graph_free(&graph_);
    }
    GblurGraph(const GblurGraph&) = delete;
    GblurGraph& operator=(const GblurGraph&) = delete;

    bool ready() const { return ready_; }
    // One picture through the filter; false when the graph refused it.
    bool run() {
        frame_->pts = pts_++;
        if (av_buffersrc_add_frame_flags(source_, frame_, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
        if (av_buffersink_get_frame(sink_, out_) < 0) return false;
        av_frame_unref(out_);
        return true;
    }

private:
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext *source_ = nullptr, *blur_ = nullptr, *sink_ = nullptr;
    AVFrame *frame_ = nullptr, *out_ = nullptr;
    int64_t pts_ = 0;
    bool ready_ = false;
};

void ffmpegGblur(benchmark::State& state) {
    const double sigma = static_cast<double>(state.range(0)) * velta::PhotoBackdrop::kTexelSpacing;
    GblurGraph graph(sigma);
    if (!graph.ready()) {
        state.SkipWithError("the gblur graph could not be built");
        return;
    }
    for (auto _ : state) {
        if (!graph.run()) {
            state.SkipWithError("gblur refused the frame");
            break;
        }
    }
    state.counters["sigma"] = sigma;
}

BENCHMARK(backdropBlur)->Name("backdrop/blur_slider_move_1024x768")->Arg(5)->Arg(20)->Arg(60)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(ffmpegGblur)->Name("ffmpeg/gblur_1024x768")->Arg(5)->Arg(20)->Arg(60)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

}  // namespace
