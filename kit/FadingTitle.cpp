/*
 * Fades a label out and in, reading the shared target only between the phases, so overlapping
 * calls show the latest text.
 */
#include "kit/FadingTitle.h"

#include "platform/ui/Animation.h"

namespace velta {

void FadingTitle::change(const ui::LabelPtr& label, const std::string& title, double phaseSeconds) {
    if (!label || target_->value_or(label->text()) == title) return;
    *target_ = title;
    std::weak_ptr<std::optional<std::string>> target = target_;
    ui::animate(phaseSeconds, [label] { label->setAlpha(0); }, [label, target, phaseSeconds](bool) {
        // Once the FadingTitle is gone, the old text fades back in.
        if (auto text = target.lock(); text && *text) label->setText(**text);
        ui::animate(phaseSeconds, [label] { label->setAlpha(1); });
    });
}

}  // namespace velta
