#pragma once
// The template category screen (storyboard "Template",
// "TemplatePushViewController"): a title with the category's name and a
// close control over the one-category grid it embeds
// (TemplatePushCointenerViewController). The Design tab's "See All" pushes
// it with the section's category; the editor a tap opens is pushed above it.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "templates/catalogue/TemplateCategoryTaking.h"
#include "templates/catalogue/TemplatePushCointenerViewController.h"

namespace velta {

class TemplatePushViewController : public ui::ViewController, public TemplateCategoryTaking {
public:
    static constexpr double kHeaderHeight = 56;
    const char* className() const override { return "TemplatePushViewController"; }

    std::shared_ptr<TemplateCategory> category;
    void setCategory(const std::shared_ptr<TemplateCategory>& c) override { category = c; }

    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<TemplatePushCointenerViewController> grid;

    void dismissClicked();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace velta
