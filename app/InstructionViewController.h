#pragma once
// A one-time hint over the screen that owns it: a few lines of text, or an
// animated picture with one line, and the button "Let me try !". The
// button sets the hint's defaults flag to YES and closes the hint; owners
// present a hint only while its flag is NO, so it never comes back.
//
// Each hint is a small subclass naming its flag, its layout and its texts,
// registered under its owner's storyboard.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

struct InstructionHint {
    const char* flag;                  // the defaults key set by the button
    const char* gif;                   // the animated picture's resource; nullptr for a text hint
    std::array<const char*, 3> texts;  // lbl, lb2, lb3 (an animated hint shows only the first)
};

class InstructionViewController : public ui::ViewController {
public:
    static constexpr const char* kButtonTitle = "Let me try !";

    explicit InstructionViewController(InstructionHint hint) : hint_(hint) {}
    const char* className() const override { return "InstructionViewController"; }

    // Presents the hint registered under these names from `owner`, animated,
    // while its flag is NO. True when it was presented.
    static bool presentIfNeeded(const std::string& storyboard, const std::string& identifier,
                                ui::ViewController& owner);
    // The same hint shown on request (a help button), whatever its flag.
    static bool presentAgain(const std::string& storyboard, const std::string& identifier, ui::ViewController& owner);

    const InstructionHint& hint() const { return hint_; }
    // Whether the hint still has to be shown (its flag is NO or absent).
    bool isDue() const;

    // Outlets: the text layout uses lbl, lb2 and lb3; the animated one
    // imgView and lbl.
    std::shared_ptr<ui::Label> lbl, lb2, lb3;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Button> btn;

    // The button: flag YES, defaults written, the hint closed.
    void dismissHint();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    InstructionHint hint_;
};

}  // namespace velta
