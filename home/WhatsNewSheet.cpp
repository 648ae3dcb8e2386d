/*
 * Opens the what's-new sheet from a button and marks that button with a badge until its tag has
 * been stored as seen.
 */
#include "home/WhatsNewSheet.h"

#include "app/NotBuiltYet.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

bool WhatsNewSheet::open(ui::View& sender, ui::ViewController* from) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(kUpdateNoKey, sender.tag());
    defaults.synchronize();
    // A copy: the badge must outlive its removal from the list it sits in.
    auto last = sender.subviews().empty() ? nullptr : sender.subviews().back();
    // Only a label counts as the badge, so another kind of last subview stays in place.
    if (std::dynamic_pointer_cast<ui::Label>(last)) last->removeFromSuperview();
    auto sheet = ui::ScreenFactory::instantiate("Extra", "HomeInstructionViewController");
    // The tag is stored and the badge gone by now, so a sheet that cannot be shown still counts as
    // seen.
    if (!sheet || !from) {
        sayNotBuiltYet("Home", "Extra/HomeInstructionViewController");
        return false;
    }
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    from->present(sheet, true);
    return true;
}

void WhatsNewSheet::showBadgeIfUnseen(ui::View& button) {
    // With 0 stored, a button tagged 1 gets the badge; once open has stored 1, it does not. The
    // label is added on each call that passes this test.
    if (foundation::UserDefaults::standard().integerForKey(kUpdateNoKey) >= button.tag()) return;
    const double side = 16;
    auto badge = std::make_shared<ui::Label>(foundation::Rect{button.bounds().width() - side, 0, side, side});
    badge->setText(kBadgeText);
    badge->setFont(graphics::Font("CircularStd-Bold", 10));
    badge->setTextAlignment(graphics::TextAlignment::Center);
    badge->setTextColor(graphics::Color::whiteColor());
    badge->setBackgroundColor(graphics::Color::rgba(1.0, 0.0, 0.43));
    badge->setCornerRadius(side / 2);
    badge->setClipsToBounds(true);
    button.addSubview(badge);
}

}  // namespace velta
