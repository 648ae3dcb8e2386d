#pragma once
// A walk script: one step a line, `#` starts a comment, words separated by
// blanks, "quoted text" for words with blanks (\" and \\ inside quotes;
// \n is the return key).
//
//   tap "TEXT"                a view by accessibility label or title
//   tap-at X Y                window points
//   drag X1 Y1 X2 Y2
//   trace X1 Y1 X2 Y2 ...     one finger down at the first point, through
//                             the others in turn, lifted at the last
//   pinch X Y SCALE
//   type "TEXT"               to the first responder
//   wait SECONDS              lets that much time pass
//   wait-for Storyboard/Identifier
//   wait-for-title "TEXT"     until a view so titled shows (long background
//                             work such as exports: up to 10 minutes)
//   pick PATH...              answers the media picker
//   screenshot FILE           PNG at the device scale; in a window, the
//                             frame the window last presented, in its pixels
//   expect "TEXT"...          views with these labels or titles are showing,
//                             in reading order (left to right, then down)
//   expect-absent "TEXT"      no view with this label or title is showing
//   network online|offline|system   the network state the app sees
//   push Storyboard/Identifier   pushes that screen on the main navigation
//                             stack (the window's root), as a home entry would
//   expect-pasteboard "TEXT"  the general pasteboard holds exactly this text
//   remove-file PATH          deletes a file behind the app's back, as
//                             another app would (a library item gone)
//   check-layout              the screen on top shows no control in part and
//                             no cut label (see LayoutCheck.h)
//   check-every-screen-layout opens every registered screen in turn, as
//                             --open does, and checks each as check-layout
//   hold SECONDS              keeps the main thread busy that long in real
//                             time, as a loaded machine does (timers fire late)

#include <string>
#include <vector>

namespace walk {

enum class StepKind { Tap, TapAt, Drag, Pinch, Type, Wait, WaitFor, WaitForTitle, Pick, Screenshot, Expect, ExpectAbsent,
                      Network, Push, ExpectPasteboard, Trace, CheckLayout, CheckEveryScreenLayout, RemoveFile,
                      Hold };

struct Step {
    StepKind kind = StepKind::Tap;
    int line = 0;
    std::string text;                  // tap, remove-file, type, wait-for, wait-for-title, screenshot, push, expect-pasteboard
    std::vector<double> numbers;       // tap-at, drag, trace, pinch, wait
    std::vector<std::string> paths;    // pick
    std::vector<std::string> texts;    // expect
};

struct ParsedScript {
    std::vector<Step> steps;
    std::string error;  // "LINE: reason" for the first bad line; empty when good
    bool ok() const { return error.empty(); }
};

ParsedScript parseScript(const std::string& text);

// Splits a line into words (quotes group, `#` outside quotes ends it).
// Returns false for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words);

}  // namespace walk
