#pragma once
// The category sheet's grid: the one-category grid, except that opening a
// template first dismisses the sheet (with the system's animation) and
// pushes the editor on the main navigation stack once the sheet has gone.

#include "templates/catalogue/TemplatePushCointenerViewController.h"

namespace velta {

class TemplatePresentCointenerViewController : public TemplatePushCointenerViewController {
public:
    const char* className() const override { return "TemplatePresentCointenerViewController"; }

protected:
    void pushEditor(const std::shared_ptr<ui::ViewController>& editor) override;
};

}  // namespace velta
