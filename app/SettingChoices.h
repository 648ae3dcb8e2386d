#pragma once
// The export settings chosen from a list on the settings screens: the
// list's title, its defaults key, and its values with their texts. A stored
// value outside its list shows no text; choosing a value repairs it.

#include <cstdint>
#include <string>
#include <vector>

namespace velta {

struct SettingOption {
    std::string title;
    int64_t value = 0;
};

struct SettingChoiceList {
    std::string title;  // the list's heading
    std::string key;    // where the chosen value is written
    std::vector<SettingOption> options;
};

class SettingChoices {
public:
    // "Low" 1, "Medium" 2, "High" 3 under "ImageQuality".
    static const SettingChoiceList& imageQuality();
    // "720p" 720, "1080p" 1080 under "OutputVideoResolution".
    static const SettingChoiceList& videoQuality();
    // "None" 0 ... "Slide Bottom" 11 under "VideoTransitionType".
    static const SettingChoiceList& videoTransition();

    // The text of `value` in the list, "" when it is not one of them.
    static std::string textFor(const SettingChoiceList& list, int64_t value);
    // The resolution as the rows show it: the number followed by "p".
    static std::string resolutionText(int64_t resolution);
};

}  // namespace velta
