#pragma once
// An editor's title that changes by fading: the label fades out, takes the
// new text and fades back in, each phase `phaseSeconds` long. A change to
// the text already shown (or on its way in) does nothing, so quick changes
// end on the last one asked for.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"

namespace velta {

class FadingTitle {
public:
    void change(const ui::LabelPtr& label, const std::string& title, double phaseSeconds);

private:
    std::shared_ptr<std::optional<std::string>> target_ = std::make_shared<std::optional<std::string>>();
};

}  // namespace velta
