/*
 * Shows a hint described by an InstructionHint and remembers in the user defaults that its button
 * was pressed. Both public presenters go through presentHint, which creates the screen by name and
 * asks isDue only for the automatic case. loadView chooses the layout by whether a picture is
 * named, and viewDidLoad fills the views that layout made. dismissHint writes the same flag that
 * isDue reads, which links one showing to the next.
 */
#include "app/InstructionViewController.h"

#include "app/GIFResource.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

constexpr double kMargin = 28, kButtonHeight = 50, kPicture = 200, kLine = 64;

std::shared_ptr<ui::Label> hintLabel() {
    auto label = std::make_shared<ui::Label>();
    label->setFont(graphics::Font("CircularStd-Book", 17));
    label->setTextColor(graphics::Color::whiteColor());
    label->setTextAlignment(graphics::TextAlignment::Center);
    // Zero lifts the limit on lines, so a long hint wraps inside its frame instead of being cut to
    // one line.
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

namespace {

bool presentHint(const std::string& storyboard, const std::string& identifier, ui::ViewController& owner,
                 bool onlyWhenDue) {
    // The flag's name is held by the hint itself, so the screen has to be created before it can be
    // known whether it is due. The cast gives null when the names lead to no screen or to one of
    // another type, and nothing is presented.
    auto hint = std::dynamic_pointer_cast<InstructionViewController>(
        ui::ScreenFactory::instantiate(storyboard, identifier));
    if (!hint || (onlyWhenDue && !hint->isDue())) return false;
    // This style keeps the owner's view in place behind the hint, so it shows through the partly
    // transparent black root.
    hint->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    hint->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    owner.present(hint, true);
    return true;
}

}  // namespace

bool InstructionViewController::presentIfNeeded(const std::string& storyboard, const std::string& identifier,
                                                ui::ViewController& owner) {
    return presentHint(storyboard, identifier, owner, true);
}

bool InstructionViewController::presentAgain(const std::string& storyboard, const std::string& identifier,
                                             ui::ViewController& owner) {
    return presentHint(storyboard, identifier, owner, false);
}

bool InstructionViewController::isDue() const {
    return !foundation::UserDefaults::standard().boolForKey(hint_.flag);
}

void InstructionViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.8));
    double width = size.width - 2 * kMargin;
    double y = size.height * 0.25;
    lbl = hintLabel();
    if (hint_.gif) {
        imgView = std::make_shared<ui::ImageView>(foundation::Rect{(size.width - kPicture) / 2, y, kPicture, kPicture});
        imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
        root->addSubview(imgView);
        y += kPicture + kMargin;
        lbl->setFrame({kMargin, y, width, kLine});
        root->addSubview(lbl);
    } else {
        lb2 = hintLabel();
        lb3 = hintLabel();
        // Each label starts 64 + 14 = 78 points below the one before. On a screen 800 points high
        // they start at 200, 278 and 356, and the last ends at 420, above the button at 624.
        for (const auto& label : {lbl, lb2, lb3}) {
            label->setFrame({kMargin, y, width, kLine});
            root->addSubview(label);
            y += kLine + kMargin / 2;
        }
    }
    btn = std::make_shared<ui::Button>(
        foundation::Rect{2 * kMargin, size.height * 0.78, size.width - 4 * kMargin, kButtonHeight});
    btn->setBackgroundColor(graphics::Color::whiteColor());
    btn->setTitleColor(graphics::Color::black());
    btn->setTitleFont(graphics::Font("CircularStd-Bold", 17));
    btn->setCornerRadius(kButtonHeight / 2);
    root->addSubview(btn);
    setView(root);
}

void InstructionViewController::viewDidLoad() {
    btn->setTitle(kButtonTitle);
    // A hint may name fewer than three texts, which leaves the remaining pointers null. They are
    // replaced by "" because a string must not be built from a null pointer.
    lbl->setText(hint_.texts[0] ? hint_.texts[0] : "");
    // The picture layout never creates lb2 and lb3, so both are checked before use.
    if (lb2) lb2->setText(hint_.texts[1] ? hint_.texts[1] : "");
    if (lb3) lb3->setText(hint_.texts[2] ? hint_.texts[2] : "");
    if (imgView && hint_.gif) imgView->setImage(GIFResource::named(hint_.gif));
    std::weak_ptr<InstructionViewController> weak =
        std::static_pointer_cast<InstructionViewController>(shared_from_this());
    btn->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->dismissHint();
    });
}

void InstructionViewController::dismissHint() {
    auto& defaults = foundation::UserDefaults::standard();
    // The flag is stored before the closing animation starts, so the hint counts as seen even if
    // the app ends during the animation.
    defaults.setBool(hint_.flag, true);
    defaults.synchronize();
    dismiss(true);
}

}  // namespace velta
