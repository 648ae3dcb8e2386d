#include "kit/TextPanelPolicies.h"

#include <array>

namespace velta {

namespace {

struct TextPanelRow {
    TextPanelScreen screen;
    const char* logName;
    bool closePanelsBeforeNewText, closePanelsOnTextTap, newTextAtVisibleCentre, liftTextForTyping,
        textMenuHidesBar, favouriteKeepsFinalWidth, listsTexts;
};

// screen, log name, closes before adding, closes on tap, visible centre,
// lifted for typing, bar hides, favourite's width, texts listed
constexpr std::array<TextPanelRow, 3> kRows{{
    {TextPanelScreen::VideoCollage, "video collage", true, true, false, true, false, false, true},
    {TextPanelScreen::Slideshow, "slideshow", false, false, true, false, true, false, true},
    {TextPanelScreen::GridSplit, "grid split", true, true, false, true, false, true, false},
}};

// The keyboard opens 0.2 s after the "Keyboard" item or a chosen favourite.
constexpr double kKeyboardDelay = 0.2;

}  // namespace

EditorLayerPolicy textPanelPolicy(TextPanelScreen screen) {
    EditorLayerPolicy policy;
    for (const auto& row : kRows) {
        if (row.screen != screen) continue;
        policy.logName = row.logName;
        policy.keyboardDelay = kKeyboardDelay;
        policy.closePanelsBeforeNewText = row.closePanelsBeforeNewText;
        policy.closePanelsOnTextTap = row.closePanelsOnTextTap;
        policy.newTextAtVisibleCentre = row.newTextAtVisibleCentre;
        policy.liftTextForTyping = row.liftTextForTyping;
        policy.textMenuHidesBar = row.textMenuHidesBar;
        policy.favouriteKeepsFinalWidth = row.favouriteKeepsFinalWidth;
        policy.listsTexts = row.listsTexts;
    }
    return policy;
}

}  // namespace velta
