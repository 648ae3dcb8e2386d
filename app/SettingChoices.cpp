/*
 * Holds the fixed choice lists for the export settings and turns stored numbers into row texts.
 * Each list is a function-local static, built on first use, so the returned references stay valid
 * while the program runs.
 */
#include "app/SettingChoices.h"

#include <cstdio>

namespace velta {

const SettingChoiceList& SettingChoices::imageQuality() {
    static const SettingChoiceList list{"Image Quality", "ImageQuality", {{"Low", 1}, {"Medium", 2}, {"High", 3}}};
    return list;
}

const SettingChoiceList& SettingChoices::videoQuality() {
    static const SettingChoiceList list{"Video Quality", "OutputVideoResolution", {{"720p", 720}, {"1080p", 1080}}};
    return list;
}

const SettingChoiceList& SettingChoices::videoTransition() {
    static const SettingChoiceList list = [] {
        SettingChoiceList l{"Video Trnasition Effect", "VideoTransitionType", {}};
        int64_t value = 0;
        // The position in this list is the stored number: "None" is 0 and "Left" is 4. Inserting
        // or reordering titles would change the meaning of values already saved, so new ones
        // belong at the end.
        for (const char* title : {"None", "Cross Fade", "Fade In", "Fade Out", "Left", "Right", "Top", "Bottom",
                                  "Slide Left", "Slide Right", "Slide Top", "Slide Bottom"})
            l.options.push_back({title, value++});
        return l;
    }();
    return list;
}

std::string SettingChoices::textFor(const SettingChoiceList& list, int64_t value) {
    for (const auto& option : list.options)
        if (option.value == value) return option.title;
    return "";
}

std::string SettingChoices::resolutionText(int64_t resolution) {
    // The value is shown as an unsigned long, as the rows always did.
    char text[32];
    // Unlike textFor this consults no list, so 480 gives "480p". Twenty digits, the "p" and the
    // terminator fit the buffer.
    std::snprintf(text, sizeof text, "%lup", static_cast<unsigned long>(resolution));
    return text;
}

}  // namespace velta
