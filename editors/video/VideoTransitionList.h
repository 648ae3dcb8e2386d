#pragma once
// The video editor's transition types as panel items, and the rule that
// keeps a project's transition list one entry per gap between clips.
//
// Item t of `arrayTransition()` is type t: its title is the type's name and
// its icon "transition<name>" ("transitionCross Fade"), which is also the
// name of its animated preview ("transitionCross Fade.gif").
//
// A list read from a draft or an opener is normalised: entries past the
// gaps are dropped, missing ones take the default type (the setting
// "VideoTransitionType", itself kept to 0..11), and a type outside 0..11 is
// clamped into it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/EditFeatures.h"

namespace velta {

class VideoTransitionList {
public:
    static constexpr const char* kDefaultKey = "VideoTransitionType";

    static std::vector<std::shared_ptr<EditFeatures>> arrayTransition();
    // The type new gaps get: the setting, clamped to 0..11.
    static int64_t defaultType();
    // `list` made one entry per gap of `clips` clips.
    static std::vector<int64_t> normalised(std::vector<int64_t> list, size_t clips, int64_t defaultType);
};

}  // namespace velta
