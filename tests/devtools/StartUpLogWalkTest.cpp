// A fresh start of the real program, read the way a person reads its log:
// start-up sets the catalogue, the fonts and the built-in packs up without
// failed statements, refused names, missing files or bare debugging lines.

#include <sstream>

#include "tests/devtools/WalkFixture.h"

namespace walktest {
namespace {

using StartUpLogWalkTest = WalkFixture;

TEST_F(StartUpLogWalkTest, AFreshStartReportsNothingMissingOrFailed) {
    auto run = walk({}, kStartUp);
    ASSERT_EQ(run.status, 0) << run.errors;
    enum class Match { Whole, Start, Anywhere };
    struct Noise {
        const char* what;
        std::string text;
        Match match;
    };
    const Noise noises[] = {
        {"debugging output", "query", Match::Whole},
        {"a failed catalogue statement", "query error", Match::Start},
        {"a refused name", "Refused unsafe name", Match::Start},
        {"a font file looked for where none is", "Failed to load font. Data at path is null", Match::Whole},
        {"a pack moved that is not there", "doesn't exists", Match::Anywhere},
    };
    std::istringstream lines(run.errors);
    int lineCount = 0;
    for (std::string line; std::getline(lines, line); ++lineCount)
        for (const auto& noise : noises) {
            const size_t at = line.find(noise.text);
            const bool hit = noise.match == Match::Whole    ? line == noise.text
                             : noise.match == Match::Start ? at == 0
                                                           : at != std::string::npos;
            EXPECT_FALSE(hit) << noise.what << ": " << line;
        }
    EXPECT_GT(lineCount, 0) << "the start logged nothing at all: the check above saw no log";
}

}  // namespace
}  // namespace walktest
