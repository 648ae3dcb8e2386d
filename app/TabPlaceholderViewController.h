#pragma once
// A plain screen standing in, in the five-tab container, for a tab whose
// screen is not part of the app yet: it says what the tab will hold.

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class TabPlaceholderViewController : public ui::ViewController {
public:
    explicit TabPlaceholderViewController(std::string text = "") : text_(std::move(text)) {}
    const char* className() const override { return "TabPlaceholderViewController"; }

    std::shared_ptr<ui::Label> lblText;
    const std::string& text() const { return text_; }

protected:
    void loadView() override;

private:
    std::string text_;
};

}  // namespace velta
