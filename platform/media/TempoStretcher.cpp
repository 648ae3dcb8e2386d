/*
 * Changes tempo by running sound through an FFmpeg filter graph: a buffer source, a chain of
 * atempo steps, a format step and a buffer sink. create builds and configures the graph, or fails
 * with a text if the filter library is not there. read then drives everything: it hands out
 * leftover samples, asks the sink for more, and calls feed to pull input when the filter runs dry.
 * The graph, the one reused frame and the end flags live in State between calls.
 */
#include "platform/media/TempoStretcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/media/FFmpeg.h"
#include "platform/media/OptionalLibraries.h"

namespace media {

// Frees the filter graph the stretcher state owns (named outside the file's
// anonymous namespace, as the state that holds it is).
// A graph exists only once the filter library is loaded.
struct TempoGraphFree { void operator()(AVFilterGraph* g) const { ff::filterLibrary()->graphFree(&g); } };

namespace {

// Frees the endpoint lists if create returns before passing them to the parser.
struct InOutFree { void operator()(AVFilterInOut* io) const { ff::filterLibrary()->inOutFree(&io); } };

// The stretch as a chain of atempo steps, each within the range the
// filter handles best (0.5 to 2).
std::string tempoChain(double tempo) {
    std::string chain;
    char step[48];
    // The steps multiply up to the tempo: 5 becomes 2, 2 and 1.25, and 0.2 becomes 0.5, 0.5 and
    // 0.8. The tempo must be above 0, as zero would stay in this loop; create refuses it.
    while (tempo > 2.0 || tempo < 0.5) {
        double f = tempo > 2.0 ? 2.0 : 0.5;
        std::snprintf(step, sizeof step, "atempo=%.6f,", f);
        chain += step;
        tempo /= f;
    }
    std::snprintf(step, sizeof step, "atempo=%.9f", tempo);
    return chain + step;
}

constexpr int kFeedFrames = 2048;

}  // namespace

struct TempoStretcher::State {
    AudioFormat format;
    double tempo = 1;
    std::unique_ptr<AVFilterGraph, TempoGraphFree> graph;
    // Both filters belong to the graph and go with it, so they are not freed separately.
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    ff::FramePtr frame = ff::makeFrame();
    std::vector<float> input;
    std::vector<float> pending;  // filtered samples not yet handed out
    // Counts samples, not frames: one stereo frame moves it by 2.
    size_t pendingPos = 0;
    // Doubles as the timestamp of the next block.
    int64_t fed = 0;             // input frames given to the filter
    bool inputEnded = false, outputEnded = false;
};

TempoStretcher::TempoStretcher(std::unique_ptr<State> s) : s_(std::move(s)) {}
TempoStretcher::~TempoStretcher() = default;

double TempoStretcher::tempo() const { return s_->tempo; }

std::unique_ptr<TempoStretcher> TempoStretcher::create(AudioFormat format, double tempo, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return nullptr;
    };
    // The negated test also refuses a NaN tempo.
    if (!(tempo > 0) || format.sampleRate <= 0 || format.channels <= 0) return fail("Invalid tempo or sound format");
    ff::quietLogging();
    std::string missing;
    const ff::FilterLibrary* filters = ff::filterLibrary(&missing);
    if (!filters) return fail("Cannot set up the sound's time stretch: " + missing);
    auto s = std::make_unique<State>();
    s->format = format;
    s->tempo = tempo;
    s->graph.reset(filters->graphAlloc());
    if (!s->graph) return fail("Out of memory");
    // Set before filters are added; one thread keeps the graph from starting workers.
    s->graph->nb_threads = 1;

    AVChannelLayout layout;
    av_channel_layout_default(&layout, format.channels);
    // Filter arguments are text, so the layout goes in by name, such as "stereo" for two channels.
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    av_channel_layout_uninit(&layout);
    char args[256];
    // A tick is one sample frame, which lets feed use its frame count as the timestamp: 0, 2048,
    // 4096 and so on.
    std::snprintf(args, sizeof args, "time_base=1/%d:sample_rate=%d:sample_fmt=flt:channel_layout=%s",
                  format.sampleRate, format.sampleRate, layoutName);
    int rc = filters->createFilter(&s->source, filters->filterByName("abuffer"), "in", args, nullptr,
                                   s->graph.get());
    if (rc >= 0)
        rc = filters->createFilter(&s->sink, filters->filterByName("abuffersink"), "out", nullptr, nullptr,
                                   s->graph.get());
    if (rc < 0) return fail("Cannot set up the sound's time stretch: " + ff::errorText(rc));

    // Pins the output to interleaved float at the input's rate and layout, because read copies the
    // first data plane straight out as such.
    std::snprintf(args, sizeof args, ",aformat=sample_fmts=flt:sample_rates=%d:channel_layouts=%s", format.sampleRate,
                  layoutName);
    std::string description = tempoChain(tempo) + args;
    std::unique_ptr<AVFilterInOut, InOutFree> outputs(filters->inOutAlloc()), inputs(filters->inOutAlloc());
    if (!outputs || !inputs) return fail("Out of memory");
    // The names look crossed because the lists describe the open ends around the parsed chain: the
    // source's output is the chain's "in", and the sink's input is its "out".
    outputs->name = av_strdup("in");
    outputs->filter_ctx = s->source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = s->sink;
    // The parser takes both lists by address and may change them, so ownership moves to plain
    // pointers, and what remains is freed after success and failure alike.
    AVFilterInOut* in = inputs.release();
    AVFilterInOut* out = outputs.release();
    rc = filters->parse(s->graph.get(), description.c_str(), &in, &out, nullptr);
    filters->inOutFree(&in);
    filters->inOutFree(&out);
    if (rc >= 0) rc = filters->configure(s->graph.get(), nullptr);
    if (rc < 0) return fail("Cannot set up the sound's time stretch: " + ff::errorText(rc));
    s->input.resize(static_cast<size_t>(kFeedFrames) * format.channels);
    return std::unique_ptr<TempoStretcher>(new TempoStretcher(std::move(s)));
}

// Gives the filter the next block of input, or the end of it.
bool TempoStretcher::feed(const Pull& pull) {
    State& s = *s_;
    // False tells read that nothing more will come, whether from the end of the input or a
    // failure.
    if (s.inputEnded) return false;
    int got = std::max(0, pull(s.input.data(), kFeedFrames));
    if (got > 0) {
        AVFrame* f = s.frame.get();
        av_frame_unref(f);
        f->format = AV_SAMPLE_FMT_FLT;
        f->sample_rate = s.format.sampleRate;
        av_channel_layout_default(&f->ch_layout, s.format.channels);
        f->nb_samples = got;
        f->pts = s.fed;
        // Needs the format, layout and sample count set above to know how much to allocate.
        if (av_frame_get_buffer(f, 0) < 0) return false;
        std::memcpy(f->data[0], s.input.data(), static_cast<size_t>(got) * s.format.channels * sizeof(float));
        s.fed += got;
        if (ff::filterLibrary()->addFrame(s.source, f) < 0) return false;
    }
    if (got < kFeedFrames) {
        // A short block is the last: 5000 frames arrive as 2048, 2048 and 904. The null frame then
        // tells the filter to flush what it still holds, so this returns true and read goes on
        // draining.
        s.inputEnded = true;
        if (ff::filterLibrary()->addFrame(s.source, nullptr) < 0) return false;
    }
    return true;
}

int TempoStretcher::read(const Pull& pull, float* out, int frames) {
    State& s = *s_;
    const auto ch = static_cast<size_t>(s.format.channels);
    int done = 0;
    while (done < frames) {
        if (s.pendingPos < s.pending.size()) {
            // The filter's blocks need not match the request: with 1500 frames pending and 1024
            // asked for, 476 wait for the next call.
            size_t take = std::min((s.pending.size() - s.pendingPos) / ch, static_cast<size_t>(frames - done));
            std::memcpy(out + static_cast<size_t>(done) * ch, s.pending.data() + s.pendingPos, take * ch * sizeof(float));
            s.pendingPos += take * ch;
            done += static_cast<int>(take);
            continue;
        }
        if (s.outputEnded) break;
        AVFrame* f = s.frame.get();
        av_frame_unref(f);
        int rc = ff::filterLibrary()->getFrame(s.sink, f);
        if (rc >= 0) {
            const auto* samples = reinterpret_cast<const float*>(f->data[0]);
            // Copied out so that the shared frame can be released and reused by feed.
            s.pending.assign(samples, samples + static_cast<size_t>(f->nb_samples) * ch);
            s.pendingPos = 0;
            av_frame_unref(f);
        } else if (rc == AVERROR(EAGAIN)) {
            // The filter wants more input first. It works on a window of sound, so several blocks
            // may go in before one comes out.
            if (!feed(pull)) s.outputEnded = true;
        } else {
            // The normal end of the stream and a filter error both arrive here; the caller sees a
            // short count, and later calls return 0.
            s.outputEnded = true;
        }
    }
    return done;
}

}  // namespace media
