#pragma once
// The one-time migrations that bring an earlier installation's stored data
// to the current layout: settings defaults, pack folders and renames, extra
// collage frames, a template cache purge, the legacy single-slot drafts and
// a catalogue column. Each runs while its flag is NO and sets it; flags are
// never cleared, so a second run changes nothing.
//
// They change the user defaults, files under Documents and the catalogue
// database, and must run on the main thread (the photo-access screen hands
// them there from the photo library's answer).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velta {

class AppMigrations {
public:
    struct Step {
        std::string flag;
        std::function<void()> run;
    };
    // The thirteen steps in order, each with its flag.
    static const std::vector<Step>& steps();
    // Whether any flag is still NO.
    static bool anyPending();
    // Runs the pending steps in order, sets their flags and synchronises
    // the defaults once at the end.
    static void runPending();

    // The collage frames migration 3_0_15 adds: frame string and type.
    static const std::vector<std::pair<std::string, std::string>>& premiumFrames();

    // Moves what is at `source` to `destination` (logged when missing or
    // when the move fails).
    static void renameFileWithNameAtPath(const std::filesystem::path& source, const std::filesystem::path& destination);

    // The steps.
    static void migrate3_0();
    static void migrate3_0_2();
    static void migrate3_0_4();
    static void migrate3_0_15();
    static void migrate3_0_17();
    static void migrate3_1_02();
    static void resetShareCount();
    static void migrate3_2_03();
    static void removeLegacyMenus();
    static void migrate3_3_02();
};

}  // namespace velta
