// The clip-list export end to end, run by hand:
//   bench_video_chain [--seconds N] [--memory] [workdir]
//
// Three N s (default 10) 1080p clips with sound, each trimmed by 1 s at
// both ends from N + 2 s sources, under a lookup filter, over a blurred
// background (radius 10, so a Gaussian of sigma 30), joined by two 1 s
// cross-fades, rendered 1080 x 1920. Our run is the real program: velta-walk
// opens the share screen with the video editor's hand-over and waits for
// the finished movie. The reference is one ffmpeg command doing trim +
// lut3d + gblur overlay + xfade + amix on the same inputs with the same
// final encoder settings (x264 "fast", CRF 18, AAC). gblur runs with six
// steps: with its default of one, its recursive filter is far from a
// Gaussian of that sigma (a sharper peak, longer tails), so it would not
// draw the same background.
//
// Reports wall time, peak memory (largest resident set of the child
// process) and the PSNR of the two movies against each other, whole and
// over the background band alone. Targets: at most 0.6 times ffmpeg's
// time, PSNR at least 40 dB. With --memory, also the
// peak memory of our run at 60 s clips against 10 s (target: within 10 %).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace fs = std::filesystem;

namespace {

struct Run {
    double seconds = 0;
    long peakKB = 0;
    int status = -1;
};

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

Run runChild(const std::vector<std::string>& args) {
    Run r;
    double start = now();
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    r.seconds = now() - start;
    r.peakKB = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int sh(const std::string& cmd) { return std::system(cmd.c_str()); }

// The look both sides apply: a linear colour mix.
void look(double r, double g, double b, double out[3]) {
    out[0] = 0.8 * r + 0.2 * g;
    out[1] = 0.9 * g + 0.1 * b;
    out[2] = 0.7 * b + 0.3 * r;
}

void writeLookupPicture(const fs::path& png) {
    // 512 x 512, 8 x 8 tiles of 64: blue picks the tile, red grows right, green down.
    fs::path ppm = png.string() + ".ppm";
    std::ofstream out(ppm, std::ios::binary);
    out << "P6 512 512 255\n";
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            int q = (y / 64) * 8 + x / 64;
            double c[3];
            look((x % 64) / 63.0, (y % 64) / 63.0, q / 63.0, c);
            for (double v : c) out.put(static_cast<char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
        }
    out.close();
    sh("ffmpeg -nostdin -v error -y -i '" + ppm.string() + "' '" + png.string() + "'");
}

void writeCube(const fs::path& cube) {
    std::ofstream out(cube);
    const int n = 33;
    out << "LUT_3D_SIZE " << n << "\n";
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                double c[3];
                look(r / double(n - 1), g / double(n - 1), b / double(n - 1), c);
                out << c[0] << " " << c[1] << " " << c[2] << "\n";
            }
}

void makeClip(const fs::path& path, int seconds, int seed) {
    if (fs::exists(path)) return;
    sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=" + std::to_string(seconds) +
       ",hue=h=" + std::to_string(seed * 90) + " -f lavfi -i sine=frequency=" + std::to_string(300 + 100 * seed) +
       ":duration=" + std::to_string(seconds) +
       " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ar 44100 -ac 2 '" + path.string() + "'");
}

Run runOurs(const fs::path& work, const std::vector<fs::path>& clips, int seconds, const fs::path& lookup,
            const fs::path& container) {
    using foundation::Json;
    Json list = Json::array();
    for (const auto& c : clips)
        list.push_back({{"file", c.string()}, {"start", 1}, {"end", 1 + seconds},
                        {"bounds", {0, 0, 1080, 607.5}}, {"center", {540, 960}}, {"uprightSize", {1920, 1080}}});
    Json inputs = {{"clips", list},       {"transitions", {1, 1}}, {"transitionDuration", 1},
                   {"lookup", lookup.string()}, {"intensity", 1},  {"blurRadius", 10},
                   {"canvas", {1080, 1920}},    {"render", {1080, 1920}}};
    std::ofstream(work / "inputs.json") << inputs.dump();
    std::ofstream(work / "walk.txt") << "wait 1\nwait-for-title \"Instagram\"\n";
    fs::remove_all(container);
    return runChild({VELTA_WALK_EXECUTABLE, "--container", container.string(), "--grant-photo-access", "--open",
                     "Comman/ShareViewController", "--inputs", (work / "inputs.json").string(), (work / "walk.txt").string()});
}

Run runFfmpeg(const std::vector<fs::path>& clips, int seconds, const fs::path& cube, const fs::path& out) {
    std::string graph;
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        graph += "[" + n + ":v]trim=1:" + std::to_string(1 + seconds) + ",setpts=PTS-STARTPTS,lut3d=" + cube.string() +
                 ",split[f" + n + "][b" + n + "];";
        graph += "[b" + n + "]gblur=sigma=30:steps=6,scale=3413:1920,crop=1080:1920[bb" + n + "];";
        graph += "[f" + n + "]scale=1080:608[ff" + n + "];";
        graph += "[bb" + n + "][ff" + n + "]overlay=0:656,format=yuv420p,fps=30[v" + n + "];";
        graph += "[" + n + ":a]atrim=1:" + std::to_string(1 + seconds) + ",asetpts=PTS-STARTPTS";
        if (i > 0) {
            int delay = i * (seconds - 1) * 1000;
            graph += ",adelay=" + std::to_string(delay) + "|" + std::to_string(delay);
        }
        graph += "[a" + n + "];";
    }
    graph += "[v0][v1]xfade=transition=fade:duration=1:offset=" + std::to_string(seconds - 1) + "[x1];";
    graph += "[x1][v2]xfade=transition=fade:duration=1:offset=" + std::to_string(2 * seconds - 2) + "[vout];";
    graph += "[a0][a1][a2]amix=inputs=3:normalize=0:duration=longest[aout]";
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    for (const auto& c : clips) args.insert(args.end(), {"-i", c.string()});
    args.insert(args.end(), {"-filter_complex", graph, "-map", "[vout]", "-map", "[aout]", "-c:v", "libx264", "-preset",
                             "fast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-t",
                             std::to_string(3 * seconds - 2), out.string()});
    return runChild(args);
}

// PSNR of two movies, over `crop` (ffmpeg's w:h:x:y) when given.
double psnr(const fs::path& a, const fs::path& b, const std::string& crop = "") {
    std::string graph = crop.empty() ? "[0:v][1:v]psnr" : "[0:v]crop=" + crop + "[a];[1:v]crop=" + crop + "[b];[a][b]psnr";
    std::string cmd = "ffmpeg -nostdin -i '" + a.string() + "' -i '" + b.string() + "' -lavfi '" + graph +
                      "' -f null - 2>&1 | grep -o 'average:[0-9.inf]*' | tail -1";
    FILE* pipe = popen(cmd.c_str(), "r");
    char line[128] = {0};
    if (pipe) {
        if (!fgets(line, sizeof line, pipe)) line[0] = 0;
        pclose(pipe);
    }
    std::string s = line;
    auto colon = s.find(':');
    return colon == std::string::npos ? -1 : std::atof(s.c_str() + colon + 1);
}

std::vector<fs::path> clipsOf(const fs::path& work, int seconds) {
    std::vector<fs::path> clips;
    for (int i = 0; i < 3; ++i) {
        clips.push_back(work / ("clip" + std::to_string(i) + "_" + std::to_string(seconds) + ".mov"));
        makeClip(clips.back(), seconds + 2, i);
    }
    return clips;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    bool memory = false;
    fs::path work = fs::temp_directory_path() / "velta-bench-video-chain";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::max(3, std::atoi(argv[++i]));
        else if (a == "--memory") memory = true;
        else work = a;
    }
    fs::create_directories(work);
    writeLookupPicture(work / "look.png");
    writeCube(work / "look.cube");
    auto clips = clipsOf(work, seconds);

    Run ours = runOurs(work, clips, seconds, work / "look.png", work / "container");
    fs::path oursMovie = work / "container" / "Documents" / "VIDEOS" / "FinalVideo.mov";
    Run ref = runFfmpeg(clips, seconds, work / "look.cube", work / "reference.mov");
    if (ours.status != 0 || ref.status != 0 || !fs::exists(oursMovie)) {
        std::fprintf(stderr, "a run failed (ours %d, ffmpeg %d)\n", ours.status, ref.status);
        return 1;
    }
    double db = psnr(oursMovie, work / "reference.mov");
    double background = psnr(oursMovie, work / "reference.mov", "1080:640:0:0");  // above the clip
    std::printf("clip-list export, 3 x %d s 1080p, lookup + blurred background + 2 cross-fades -> 1080x1920\n", seconds);
    std::printf("  ours    %7.2f s   peak %7.1f MB\n", ours.seconds, ours.peakKB / 1024.0);
    std::printf("  ffmpeg  %7.2f s   peak %7.1f MB\n", ref.seconds, ref.peakKB / 1024.0);
    std::printf("  time ratio %.2f (target <= 0.6)   PSNR %.2f dB, background %.2f dB (target >= 40)\n",
                ours.seconds / ref.seconds, db, background);
    if (memory) {
        auto longClips = clipsOf(work, 60);
        auto shortClips = seconds == 10 ? clips : clipsOf(work, 10);
        Run at10 = seconds == 10 ? ours : runOurs(work, shortClips, 10, work / "look.png", work / "container");
        Run at60 = runOurs(work, longClips, 60, work / "look.png", work / "container");
        std::printf("  peak memory 10 s clips %.1f MB, 60 s clips %.1f MB: %+.1f %% (target within 10 %%)\n",
                    at10.peakKB / 1024.0, at60.peakKB / 1024.0, 100.0 * (at60.peakKB - at10.peakKB) / at10.peakKB);
    }
    return 0;
}
