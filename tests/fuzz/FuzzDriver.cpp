// Runs a fuzz target over saved inputs without libFuzzer: the first
// argument names the target, each further one is an input file or a folder
// of them (read in name order). A crash or a sanitizer report fails the
// run; otherwise it prints how many ran.
//
//   fuzz_corpus binary_plist tests/fuzz/corpus/binary_plist

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#define VELTA_FUZZ_TARGET(name) extern "C" int fuzz_entry_##name(const uint8_t* data, size_t size);
#include "FuzzTargets.inc"
#undef VELTA_FUZZ_TARGET

namespace {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;
    Entry entry;
};

#define VELTA_FUZZ_TARGET(name) {#name, fuzz_entry_##name},
constexpr Target kTargets[] = {
#include "FuzzTargets.inc"
};
#undef VELTA_FUZZ_TARGET

Entry findTarget(std::string_view name) {
    for (const auto& t : kTargets)
        if (t.name == name) return t.entry;
    return nullptr;
}

bool runFile(Entry entry, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET INPUT_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    Entry entry = findTarget(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    size_t ran = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path arg = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(arg)) {
            for (const auto& e : std::filesystem::directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(arg);
        }
        for (const auto& f : files) {
            if (!runFile(entry, f)) return 1;
            ++ran;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%zu inputs ran\n", ran);
    return 0;
}
