// Archives and unarchives 100 draft-like records, each holding 20 text and
// 20 sticker records, and prints the times beside the time Python's
// plistlib takes to parse the same bytes. Target: a full round trip under
// 16 ms. On a shared machine the processor time of the round trip is
// printed too: it leaves out the time other processes held the cores.
//
//   bench_archive [iterations]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "bench/support/BenchContainer.h"
#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace foundation;

namespace {

// A text record with a mix of strings, colours, geometry, numbers and a flag. Both coder methods
// must use the same key with the same kind of value, and keys may differ from field names: color
// is stored under "textColor".
struct BenchText : Archivable {
    std::string text, fontName;
    ArchiveColor color, shadowColor;
    Rect frame;
    AffineTransform transform;
    float alpha = 1, kerning = 0, lineSpacing = 0, fontSize = 0;
    int32_t alignment = 0, tag = 0;
    bool bold = false;

    std::string className() const override { return "Text"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("text", text);
        // Name and size travel as one font value and are split again in initWithCoder.
        c.encodeFont("font", {fontName, fontSize});
        c.encodeColor("textColor", color);
        c.encodeColor("shadowColor", shadowColor);
        c.encodeRect("frame", frame);
        c.encodeTransform("transform", transform);
        c.encodeFloat("alpha", alpha);
        c.encodeFloat("kerning", kerning);
        c.encodeFloat("lineSpacing", lineSpacing);
        c.encodeInt32("alignment", alignment);
        c.encodeInt32("tag", tag);
        c.encodeBool("bold", bold);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        // Strings, fonts and colours decode to optionals, so value_or supplies a default when
        // there is no value.
        text = c.decodeString("text").value_or("");
        auto font = c.decodeFont("font").value_or(ArchiveFont{});
        fontName = font.name;
        fontSize = static_cast<float>(font.pointSize);
        color = c.decodeColor("textColor").value_or(ArchiveColor{});
        shadowColor = c.decodeColor("shadowColor").value_or(ArchiveColor{});
        frame = c.decodeRect("frame");
        transform = c.decodeTransform("transform");
        alpha = c.decodeFloat("alpha");
        kerning = c.decodeFloat("kerning");
        lineSpacing = c.decodeFloat("lineSpacing");
        alignment = c.decodeInt32("alignment");
        tag = c.decodeInt32("tag");
        bold = c.decodeBool("bold");
    }
};

// A sticker record, which adds a time value to the kinds of data covered. The name from className
// must be the one registered in main.
struct BenchSticker : Archivable {
    std::string imageName, packName;
    Rect frame;
    AffineTransform transform;
    float alpha = 1;
    int32_t tag = 0;
    bool flipped = false, animated = false;
    ArchiveTime start;

    std::string className() const override { return "Sticker"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("imageName", imageName);
        c.encodeString("packName", packName);
        c.encodeRect("frame", frame);
        c.encodeTransform("transform", transform);
        c.encodeFloat("alpha", alpha);
        c.encodeInt32("tag", tag);
        c.encodeBool("flipped", flipped);
        c.encodeBool("animated", animated);
        c.encodeTime("startTime", start);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        imageName = c.decodeString("imageName").value_or("");
        packName = c.decodeString("packName").value_or("");
        frame = c.decodeRect("frame");
        transform = c.decodeTransform("transform");
        alpha = c.decodeFloat("alpha");
        tag = c.decodeInt32("tag");
        flipped = c.decodeBool("flipped");
        animated = c.decodeBool("animated");
        start = c.decodeTime("startTime");
    }
};

// The outer record, which owns its texts and stickers through shared pointers; archiving one draft
// therefore takes 40 nested records with it.
struct BenchDraft : Archivable {
    std::string draftName, filterName;
    Date draftDate;
    Size canvasSize;
    std::vector<std::shared_ptr<BenchText>> texts;
    std::vector<std::shared_ptr<BenchSticker>> stickers;

    std::string className() const override { return "Draft"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("draftName", draftName);
        c.encodeString("filterName", filterName);
        c.encodeDate("draftDate", draftDate);
        c.encodeSize("canvasSize", canvasSize);
        c.encodeObjects("arrTexts", texts);
        c.encodeObjects("arrStickers", stickers);
    }
    void initWithCoder(KeyedUnarchiver& c) override {
        draftName = c.decodeString("draftName").value_or("");
        filterName = c.decodeString("filterName").value_or("");
        draftDate = c.decodeDate("draftDate").value_or(Date{});
        canvasSize = c.decodeSize("canvasSize");
        // The element type is named here so that the decoded list fits the typed vector.
        texts = c.decodeArrayOfObjects<BenchText>("arrTexts");
        stickers = c.decodeArrayOfObjects<BenchSticker>("arrStickers");
    }
};

// Builds 100 drafts with 20 texts and 20 stickers each, 4,100 records in all. Values come from the
// loop counters alone, so each run measures the same data.
ArchiveValue::Array makeDrafts() {
    ArchiveValue::Array drafts;
    for (int d = 0; d < 100; ++d) {
        auto draft = std::make_shared<BenchDraft>();
        draft->draftName = "Draft " + std::to_string(d);
        draft->filterName = "Filter" + std::to_string(d % 12);
        // The fraction gives the dates many digits: draft 1 is at about 700003600.123.
        draft->draftDate = Date{700000000.0 + d * 3600.123456789};
        draft->canvasSize = {1080, 1920};
        for (int i = 0; i < 20; ++i) {
            auto t = std::make_shared<BenchText>();
            t->text = "Caption number " + std::to_string(i) + " of draft " + std::to_string(d);
            t->fontName = i % 2 ? "Avenir-Heavy" : "Helvetica-Bold";
            t->fontSize = 24 + static_cast<float>(i);
            // Red rises from 0 to 0.95 and blue falls from 1 to 0.05 over the twenty texts, so
            // colours differ within a draft.
            t->color = {i / 20.0, 0.5, 1 - i / 20.0, 1};
            t->shadowColor = {0, 0, 0, 0.5};
            t->frame = {10.5 * i, 20.25 * i, 300, 80};
            t->transform = AffineTransform::rotation(0.05 * i).scaled(1.1, 1.1);
            t->kerning = 0.5f * static_cast<float>(i);
            t->alignment = i % 3;
            t->tag = 1000 + i;
            t->bold = i % 2 == 0;
            draft->texts.push_back(t);

            auto s = std::make_shared<BenchSticker>();
            // The 2,000 stickers share 150 image names. Draft 7 counts from 140 to 159, so its
            // names run from 140 to 149 and then from 0 to 9.
            s->imageName = "sticker_" + std::to_string((d * 20 + i) % 150) + ".png";
            s->packName = "Pack" + std::to_string(i % 7);
            s->frame = {5.0 * i, 7.0 * i, 120, 120};
            s->transform = AffineTransform::rotation(-0.1 * i).translated(3, 4);
            s->alpha = 0.9f;
            s->tag = 2000 + i;
            s->flipped = i % 4 == 0;
            s->animated = i % 5 == 0;
            s->start = {i * 600, 600, 1, 0};
            draft->stickers.push_back(s);
        }
        drafts.emplace_back(draft);
    }
    return drafts;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time used by the whole process, all threads together, in milliseconds: 1 s and
// 500000000 ns give 1500. Only the difference between two readings is of use.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Collects one timing per iteration. Both results need at least one sample, which main ensures by
// running at least once.
struct Stats {
    std::vector<double> samples;
    double median() {
        // Sorts the samples in place, so their order of arrival is lost. An even count takes the
        // upper of the two middle values: with 30 samples, index 15.
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }
    double min() { return *std::min_element(samples.begin(), samples.end()); }
};

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    // atoi gives 0 for text that is not a number, and max raises that, or a negative count, to 1.
    int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    // Must come before the first unarchiving, which has to turn the stored class names back into
    // these types.
    ArchiveClassRegistry::registerClass<BenchDraft>("Draft");
    ArchiveClassRegistry::registerClass<BenchText>("Text");
    ArchiveClassRegistry::registerClass<BenchSticker>("Sticker");

    // Built once outside the loop, so that creating the records is not part of the timings.
    ArchiveValue::Array drafts = makeDrafts();
    Stats archive, unarchive, roundTrip, roundTripCpu;
    std::string bytes;
    for (int i = 0; i < iterations; ++i) {
        // The processor clock is read first and last, so its span encloses the two steady-clock
        // spans.
        double c0 = cpuMs();
        auto t0 = std::chrono::steady_clock::now();
        auto data = KeyedArchiver::archivedData(drafts);
        auto t1 = std::chrono::steady_clock::now();
        // When archiving gave nothing, back stays empty and the check below ends the run.
        auto back = data ? KeyedUnarchiver::unarchivedValue(*data) : std::nullopt;
        auto t2 = std::chrono::steady_clock::now();
        double c2 = cpuMs();
        const auto* list = back ? back->get<ArchiveValue::Array>() : nullptr;
        // Runs after the clocks have stopped, so it costs no measured time. The size is compared
        // before element 99 is read, which keeps the index in range; the last draft must then have
        // the right type and its 20 stickers.
        if (!list || list->size() != drafts.size() || !(*list)[99].object<BenchDraft>() ||
            (*list)[99].object<BenchDraft>()->stickers.size() != 20) {
            std::fprintf(stderr, "round trip failed\n");
            return 1;
        }
        archive.samples.push_back(ms(t1 - t0));
        unarchive.samples.push_back(ms(t2 - t1));
        roundTrip.samples.push_back(ms(t2 - t0));
        roundTripCpu.samples.push_back(c2 - c0);
        // Moved out only after the samples are taken. The bytes of the last iteration serve for
        // the printed size and for the Python comparison.
        bytes = std::move(*data);
    }

    std::printf("archive of 100 drafts x (20 texts + 20 stickers): %zu bytes\n", bytes.size());
    std::printf("  archive     median %7.2f ms   min %7.2f ms\n", archive.median(), archive.min());
    std::printf("  unarchive   median %7.2f ms   min %7.2f ms\n", unarchive.median(), unarchive.min());
    // Each median is taken from its own samples, so the archive and unarchive medians need not add
    // up to this one.
    std::printf("  round trip  median %7.2f ms   min %7.2f ms   (target < 16 ms)\n", roundTrip.median(),
                roundTrip.min());
    std::printf("  round trip  median %7.2f ms   min %7.2f ms   processor time\n", roundTripCpu.median(),
                roundTripCpu.min());

    // The process id in the name keeps benchmarks running at the same time from sharing a file.
    auto file = std::filesystem::temp_directory_path() / ("velta-bench-archive-" + std::to_string(getpid()) + ".plist");
    if (!writeFileAtomically(file, bytes)) return 1;
    // The shell receives the script in single quotes, so the Python code inside must use double
    // quotes only. It reads the file before timing, parses it at most 20 times and picks the
    // median as Stats does.
    std::string command =
        "python3 -c 'import plistlib,sys,time\n"
        "data = open(sys.argv[1], \"rb\").read()\n"
        "times = []\n"
        "for _ in range(int(sys.argv[2])):\n"
        "    t = time.perf_counter(); plistlib.loads(data); times.append((time.perf_counter() - t) * 1000)\n"
        "times.sort()\n"
        "print(\"  python plistlib parse  median %7.2f ms   min %7.2f ms\" % (times[len(times) // 2], times[0]))' '" +
        file.string() + "' " + std::to_string(std::min(iterations, 20));
    // Pushes out the lines printed so far, so that they come before those of the child process.
    std::fflush(stdout);
    int rc = std::system(command.c_str());
    std::filesystem::remove(file);
    // The file is already removed by now, whatever the outcome; a missing python3 or a failing
    // script makes the exit status 1.
    return rc == 0 ? 0 : 1;
}
